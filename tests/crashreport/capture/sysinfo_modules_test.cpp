// Module facts of the running test: its executable, a shared object loaded
// with dlopen and found by an address inside it, version texts taken from
// file names, and the file helpers.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {
namespace {

// libz, loaded for the test and closed afterwards.
class LoadedLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    library = dlopen("libz.so.1", RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    inflateAddress = reinterpret_cast<uintptr_t>(dlsym(library, "inflate"));
    ASSERT_NE(inflateAddress, 0u);
  }
  void TearDown() override { dlclose(library); }

  void* library = nullptr;
  uintptr_t inflateAddress = 0;
};

TEST_F(LoadedLibrary, AddressInsideTheLibraryNamesIt) {
  const TModuleHandle module = ModuleHandleOfAddress(inflateAddress);
  ASSERT_NE(module, 0u);
  EXPECT_NE(GetModuleFileNameLong(module).find("libz.so"), std::string::npos);
  EXPECT_TRUE(IsModuleDLL(module));
  EXPECT_EQ(GetModuleType(module), TCrashModuleType::mtOSLibrary);
  const std::vector<TModuleHandle> loaded = LoadedModuleHandles();
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), module), loaded.end());
}

TEST(SysinfoModules, TheExecutableIsTheMainModule) {
  const TModuleHandle main = ModuleHandleOfAddress(reinterpret_cast<uintptr_t>(&MainModuleHandle));
  EXPECT_EQ(main, MainModuleHandle());
  EXPECT_EQ(GetModuleFileNameLong(main), ApplicationFileName());
  EXPECT_FALSE(IsModuleDLL(main));
  EXPECT_EQ(GetModuleType(main), TCrashModuleType::mtMainModule);
}

TEST(SysinfoModules, NoModuleAtUnmappedAddresses) {
  EXPECT_EQ(ModuleHandleOfAddress(0), 0u);
  EXPECT_EQ(GetModuleType(0), TCrashModuleType::mtUnknown);
  int onTheStack = 0;
  const auto stackModule = ModuleHandleOfAddress(reinterpret_cast<uintptr_t>(&onTheStack));
  EXPECT_EQ(GetModuleType(stackModule), TCrashModuleType::mtUnknown);
}

TEST(SysinfoModules, VersionFromTheSharedObjectName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/lib/libz.so.1.2.13", "1.2.13"}, {"/lib/libc.so.6", "6"},
      {"/usr/bin/keywords", ""},            {"/lib/libx.so", ""},
      {"/lib/libx.so.1.", ""},              {"/lib/libx.so.beta", ""}};
  for (const auto& [path, version] : cases) {
    const TFileVersionTexts texts = GetFileVersionTexts(path);
    EXPECT_EQ(texts.Version, version) << path;
    EXPECT_EQ(texts.Description, "");
  }
}

// The executable carries no version in its name: it is the one its build
// gave, in the four parts of a file version, and so is the application's.
TEST(SysinfoModules, TheExecutableHasTheBuildsVersionInFourParts) {
  const TProgramBuild before = ProgramBuild();
  const std::pair<const char*, const char*> cases[] = {
      {"1.0.0", "1.0.0.0"}, {"2", "2.0.0.0"}, {"3.1", "3.1.0.0"}, {"1.2.3.4", "1.2.3.4"}, {"", ""}, {"beta", "beta"}};
  for (const auto& [built, version] : cases) {
    SetProgramBuild({built, 0});
    EXPECT_EQ(GetFileVersionTexts(ApplicationFileName()).Version, version) << built;
    EXPECT_EQ(ApplicationVersion(), version) << built;
  }
  SetProgramBuild({"1.0.0", 0});
  EXPECT_EQ(GetFileVersionTexts(GetModuleFileNameLong(MainModuleHandle())).Version, "1.0.0.0");
  EXPECT_EQ(GetFileVersionTexts("/usr/lib/libz.so.1.2.13").Version, "1.2.13") << "another file keeps its own";
  SetProgramBuild(before);
}

TEST(SysinfoModules, CodeAddressAndParentProcess) {
  // Debug tables count code from the section 4096 bytes past the base.
  EXPECT_EQ(ModuleCodeAddress(0x400000, 0), 0x401000u);
  EXPECT_EQ(ModuleCodeAddress(0x7f0000000000, 0x2A), 0x7f000000102Au);
  EXPECT_EQ(GetParentProcessID(), static_cast<uint32_t>(getppid()));
}

TEST(SysinfoModules, FileSizeAndForcedDelete) {
  std::string folder = (std::filesystem::temp_directory_path() / "qm-sysinfo-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/read-only.txt";
  { std::ofstream(path) << "twelve bytes"; }
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(FileSizeOf(path), 12u);
  EXPECT_TRUE(DeleteFileForced(path));
  EXPECT_EQ(FileSizeOf(path), 0u);
  errno = 0;
  EXPECT_FALSE(DeleteFileForced(path));
  EXPECT_EQ(errno, ENOENT);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qm::crashreport
