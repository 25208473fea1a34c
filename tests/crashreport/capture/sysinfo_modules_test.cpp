// Module facts of the running test: its executable, a shared object loaded
// with dlopen and found by an address inside it, version texts taken from
// the names of the files modules lead to, and the file helpers.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A shared object is loaded by its soname's link; the file the link leads
// to carries its whole version.
TEST(SysinfoModules, VersionOfASharedObjectFromTheFileItsNameLeadsTo) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qm-versions-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  struct Case {
    const char* name;
    std::vector<const char*> leadsTo;  // links, each to the next; the file last
    const char* version;
  };
  const Case cases[] = {
      {"libalpha.so.72", {"libalpha.so.72.1"}, "72.1.0.0"},
      {"libbeta.so.0", {"libbeta.so.0.4.0"}, "0.4.0.0"},
      {"libgamma.so", {"libgamma.so.3", "libgamma.so.3.2.1"}, "3.2.1.0"},
      {"libdelta.so.6.0.30", {}, "6.0.30.0"},
      {"libepsilon.so.1.2.3.4.5", {}, "1.2.3.4"},
      {"libzeta.so.2.1rc", {}, "2.0.0.0"},
      {"libeta.so.0", {}, ""},  // all zeros: no version
      {"libtheta.so.0", {"libtheta.so.0.0.0"}, ""},
      {"libiota.so", {}, ""},
      {"libkappa.so.beta", {}, ""},
      {"keywords", {}, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::path at = folder / c.name;
    for (const char* next : c.leadsTo) {
      std::filesystem::create_symlink(next, at);
      at = folder / next;
    }
    std::ofstream(at) << "an object";
    const TFileVersionTexts texts = GetFileVersionTexts((folder / c.name).string());
    EXPECT_EQ(texts.Version, c.version) << c.name;
    EXPECT_EQ(texts.Description, "") << c.name;
  }
  // A name that leads to no file keeps its own version.
  EXPECT_EQ(GetFileVersionTexts((folder / "liblambda.so.5").string()).Version, "5.0.0.0");
  std::filesystem::remove_all(folder);
}

// The executable carries no version in its name: it is the one its build
// gave, in the four parts of a file version, and so is the application's.
TEST(SysinfoModules, TheExecutableHasTheBuildsVersionInFourParts) {
  const TProgramBuild before = ProgramBuild();
  const std::pair<const char*, const char*> cases[] = {{"1.0.0", "1.0.0.0"}, {"2", "2.0.0.0"}, {"3.1", "3.1.0.0"},
                                                       {"1.2.3.4", "1.2.3.4"}, {"0.0.0", ""},    {"", ""},
                                                       {"beta", "beta"}};
  for (const auto& [built, version] : cases) {
    SetProgramBuild({built, 0});
    EXPECT_EQ(GetFileVersionTexts(ApplicationFileName()).Version, version) << built;
    EXPECT_EQ(ApplicationVersion(), version) << built;
  }
  SetProgramBuild({"1.0.0", 0});
  EXPECT_EQ(GetFileVersionTexts(GetModuleFileNameLong(MainModuleHandle())).Version, "1.0.0.0");
  EXPECT_EQ(GetFileVersionTexts("/nowhere/libz.so.1.2.13").Version, "1.2.13.0") << "another file keeps its own";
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
