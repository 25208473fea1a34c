// Module registration: a shared object loaded with dlopen is registered on
// its first lookup with its exported functions at their real addresses;
// quick registrations are completed on their next lookup; entries whose
// file changed are dropped; the refresh lists the executable and libc.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "crashreport/capture/lists_exports.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/safety_debugger.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_files.h"

namespace qm::crashreport {
namespace {

class ModuleRegister : public ::testing::Test {
protected:
  void SetUp() override {
    CreateRuntimeLists();
    // The open handle keeps the library mapped for the whole test, so the address of inflate stays
    // valid through the lookups. Loading alone registers nothing: the register still holds one
    // entry.
    library = dlopen("libz.so.1", RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    inflateAddress = reinterpret_cast<uintptr_t>(dlsym(library, "inflate"));
  }
  void TearDown() override {
    // Switched off here as well, because a test that stops at a failed assertion does not reach
    // its own reset.
    QuickModuleRegistration = false;
    // The registers go first, so the library stays loaded as long as an entry describes it.
    FreeRuntimeLists();
    if (library) dlclose(library);
  }

  void* library = nullptr;
  uintptr_t inflateAddress = 0;
};

TEST_F(ModuleRegister, StartUpRegistersTheLibrarysOwnModule) {
  ASSERT_EQ(RegisteredModules->Count(), 1);
  const TCrashModuleInfo* own = RegisteredModules->GetItem(0);
  EXPECT_EQ(own->Handle, LibraryModuleHandle());
  EXPECT_EQ(own->ModuleType, TCrashModuleType::mtMainModule);
  EXPECT_EQ(own->ExtraInformation.CrashVersion, kLibraryVersion);
  EXPECT_TRUE(own->IsValidEncryptPassword);
  EXPECT_GT(own->Size, 0u);
  EXPECT_GT(own->LastModified, 0.0);
}

// Start-up registers the executable before the program names its build;
// the build's version then reaches the register's entry.
TEST_F(ModuleRegister, TheExecutablesEntryTakesTheVersionOfTheBuild) {
  // The build outlives this test, so it is remembered here and put back at the end.
  const TProgramBuild before = ProgramBuild();
  const TCrashModuleInfo* own = RegisteredModules->GetItem(0);
  ASSERT_EQ(own->Handle, MainModuleHandle());
  SetProgramBuild({"2.5", 0});
  // The pointer was taken before the build was set, so the entry itself is updated, not replaced.
  // "2.5" is filled up to four parts.
  EXPECT_EQ(own->Version, "2.5.0.0");
  SetProgramBuild(before);
}

TEST_F(ModuleRegister, LibraryFoundByAnAddressInsideIt) {
  TCrashModuleInfo* entry = FindModuleInfoAt(inflateAddress);
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(entry->Name.find("libz.so"), std::string::npos);
  EXPECT_EQ(entry->ModuleType, TCrashModuleType::mtOSLibrary);
  ASSERT_NE(entry->ExtraInformation.Options, nullptr);
  EXPECT_EQ(entry->ExtraInformation.Options->ModuleName(), entry->Name);
  EXPECT_EQ(FindModuleInfoAt(inflateAddress + 1), entry) << "the second lookup finds the entry";
  // The main module and libz: neither the second lookup nor the first left a duplicate.
  EXPECT_EQ(RegisteredModules->Count(), 2);

  const TCrashFunctionsList& functions = *entry->FunctionsList;
  // One byte past the entry point must still lead to inflate, as the lookup looks for the function
  // around an address, not for an exact start.
  const int index = functions.IndexOfAddress(inflateAddress + 1);
  ASSERT_GE(index, 0);
  EXPECT_EQ(functions.GetItem(index)->Name, "inflate");
  EXPECT_EQ(functions.GetItem(index)->Addr, inflateAddress);
  EXPECT_GT(functions.GetItem(index)->Size, 0u);
  // Functions must be in ascending order of address. Equal neighbours are allowed, because several
  // exported names can share one address.
  for (int i = 1; i < functions.Count(); ++i)
    EXPECT_LE(functions.GetItem(i - 1)->Addr, functions.GetItem(i)->Addr);
}

TEST_F(ModuleRegister, QuickRegistrationIsCompletedOnTheNextLookup) {
  QuickModuleRegistration = true;
  TCrashModuleInfo* quick = FindModuleInfoAt(inflateAddress);
  ASSERT_NE(quick, nullptr);
  // A quick entry exists, but its type is still unknown and its function list empty.
  EXPECT_EQ(quick->ModuleType, TCrashModuleType::mtUnknown);
  EXPECT_EQ(quick->FunctionsList->Count(), 0);
  QuickModuleRegistration = false;
  // With the flag off, the same lookup supplies what the quick one left out. The count stays at 2,
  // so no second entry is added for the module.
  TCrashModuleInfo* full = FindModuleInfoAt(inflateAddress);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->ModuleType, TCrashModuleType::mtOSLibrary);
  EXPECT_GT(full->FunctionsList->Count(), 0);
  EXPECT_EQ(RegisteredModules->Count(), 2);
}

TEST_F(ModuleRegister, RefreshListsEveryLoadedModuleSortedByHandle) {
  RefreshModulesList();
  // The refresh registers quickly, yet must not leave the flag on, or later lookups would stay
  // incomplete.
  EXPECT_FALSE(QuickModuleRegistration);
  const TCrashModuleInfo* executable = nullptr;
  const TCrashModuleInfo* zlib = nullptr;
  for (int i = 0; i < RegisteredModules->Count(); ++i) {
    const TCrashModuleInfo* entry = RegisteredModules->GetItem(i);
    if (i > 0) {
      // Strictly less, so the check also rules out a handle listed twice.
      EXPECT_LT(RegisteredModules->GetItem(i - 1)->Handle, entry->Handle);
    }
    if (entry->Name == ApplicationFileName()) executable = entry;
    if (entry->Name.find("libz.so") != std::string::npos) zlib = entry;
  }
  EXPECT_NE(executable, nullptr);
  ASSERT_NE(zlib, nullptr);
  EXPECT_EQ(zlib->ModuleType, TCrashModuleType::mtUnknown) << "refreshes register quickly";
}

TEST_F(ModuleRegister, UnknownHandlesAreNotRegistered) {
  EXPECT_EQ(FindModuleInfo(0), nullptr);
  // A local variable gives an address that is mapped and valid but belongs to no loaded module.
  int onTheStack = 0;
  EXPECT_EQ(FindModuleInfoAt(reinterpret_cast<uintptr_t>(&onTheStack)), nullptr);
  // No module is loaded at 0x1000, so registering it and reading its exports both report false.
  EXPECT_FALSE(RegisterModuleByHandle(*RegisteredModules, 0x1000));
  EXPECT_FALSE(LoadExportedFunctions(0x1000, nullptr));
}

TEST(ModuleFiles, ChangedFilesAreDroppedAndRegisterWithFreshFacts) {
  // mkdtemp replaces the six X in place, which is why the path is a modifiable string.
  std::string folder = (std::filesystem::temp_directory_path() / "qm-modules-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string kept = folder + "/libkept.so.1.0";
  const std::string changed = folder + "/libchanged.so.2.0";
  { std::ofstream(kept) << "kept"; }
  { std::ofstream(changed) << "before"; }
  TCrashModulesList list;
  RegisterModule(list, 0x10000, kept, false);
  RegisterModule(list, 0x20000, changed, false);
  // The handles are made up, and the facts come from the file: the version from the "2.0" after
  // ".so", the size from the six bytes of "before".
  EXPECT_EQ(list.GetItem(1)->Version, "2.0.0.0");
  EXPECT_EQ(list.GetItem(1)->Size, 6u);

  // Access and modification time are moved far back while content and size stay the same, so the
  // time alone has to reveal the change. An explicit time also avoids depending on the resolution
  // of the file system's clock.
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, changed.c_str(), past, 0), 0);
  DropChangedModules(list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetItem(0)->Name, kept);

  { std::ofstream(changed) << "after the change"; }
  RegisterModule(list, 0x20000, changed, false);
  // "after the change" has 16 characters, so the size was read again and not taken from the
  // dropped entry.
  EXPECT_EQ(list.GetItem(1)->Size, 16u);
  EXPECT_EQ(list.GetItem(1)->LastModified, FileLastWriteTime(changed));

  std::filesystem::remove(kept);
  DropChangedModules(list);
  EXPECT_EQ(list.Count(), 1) << "a vanished file counts as changed";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qm::crashreport
