// The lookup over the registered modules of this test program: rows for its
// own code, for the library's own code (at module level) and for an
// exported function of a shared library, and the lazy loading of outside
// debug data.
#include <gtest/gtest.h>
#include <zlib.h>

#include "crashreport/capture/debuginfo_elf.h"
#include "crashreport/capture/debuginfo_libraryunits.h"
#include "crashreport/capture/debuginfo_modulelookup.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

class ModuleLookupTest : public ::testing::Test {
protected:
  void SetUp() override { CreateRuntimeLists(); }
  void TearDown() override {
    FreeRuntimeLists();
    ModuleRegistrationHooks() = {};
  }

  __attribute__((noinline)) static uintptr_t CallerAddress() {
    return uintptr_t(__builtin_return_address(0)) - 1;
  }
};

TEST_F(ModuleLookupTest, OwnCodeIsFoundInItsModuleAndItsDwarfDataLoadedOnDemand) {
  const uintptr_t address = CallerAddress();
  TCrashDebugInfo row;
  FillDebugInfoForAddress(address, 3, row, true, false);
  ASSERT_NE(row.ModuleInfo, nullptr);
  EXPECT_EQ(row.ModuleInfo, FindModuleInfoAt(address));
  EXPECT_EQ(row.ThreadID, 3u);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddModule);

  LookupWithOtherDebugData(address, row);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddSourceCode);
  EXPECT_EQ(row.UnitName, "debuginfo_modulelookup_test.cpp");
  EXPECT_NE(FindModuleInfoAt(address)->OtherDebugData, nullptr);
}

TEST_F(ModuleLookupTest, TheLibrarysOwnCodeIsShownAtModuleLevel) {
  const uintptr_t inLibrary = reinterpret_cast<uintptr_t>(&ExtractFileName) + 1;
  BuildLibraryUnitNames();
  TCrashDebugInfo row;
  LookupWithOtherDebugData(inLibrary, row);
  ASSERT_NE(FindModuleInfoAt(inLibrary)->OtherDebugData, nullptr);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddModule);
  EXPECT_EQ(row.ModuleInfo, FindModuleInfoAt(inLibrary));
  EXPECT_EQ(row.UnitName, "");
  EXPECT_EQ(row.ProcedureName, "");
  EXPECT_EQ(row.Line, 0u);
  // The same module's other code keeps its names.
  FillDebugInfoForAddress(CallerAddress(), 0, row, true, false);
  EXPECT_EQ(row.UnitName, "debuginfo_modulelookup_test.cpp");

  FreeLibraryUnitNames();
  FillDebugInfoForAddress(inLibrary, 0, row, true, false);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddSourceCode);
  EXPECT_EQ(row.UnitName, "utils_paths.cpp");
}

TEST_F(ModuleLookupTest, AnExportedFunctionNamesTheRow) {
  InstallDebugDataRegistrationHooks();
  const uintptr_t address = reinterpret_cast<uintptr_t>(&inflateEnd) + 1;
  TCrashDebugInfo row;
  FillDebugInfoForAddress(address, 0, row, true, false);
  ASSERT_NE(row.ModuleInfo, nullptr);
  // Through the export list, or through the library's own symbols when the
  // DWARF reader is linked.
  EXPECT_GE(row.DebugDetail, TCrashDebugDetail::ddProcedure);
  EXPECT_EQ(row.ProcedureName, "inflateEnd");
}

TEST_F(ModuleLookupTest, AnAddressOutsideEveryModuleKeepsOnlyItsAddress) {
  TCrashDebugInfo row;
  FillDebugInfoForAddress(0x10, 0, row, true, false);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddNone);
  EXPECT_EQ(row.ModuleInfo, nullptr);
  EXPECT_EQ(row.Addr, 0x10u);
  FillDebugInfoForAddress(0x10, 0, row, true, true);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddSourceCode);
}

}  // namespace
}  // namespace qm::crashreport
