// The location lookup: exported names, the search over exported functions,
// the outside debug sources found next to a module, and the tiers in order.
#include <gtest/gtest.h>

#include <vector>

#include "crashreport/capture/debuginfo_elf.h"
#include "crashreport/capture/debuginfo_exports.h"
#include "crashreport/capture/debuginfo_lookup.h"
#include "crashreport/capture/lists_modules.h"
#include "debuginfo_testfiles.h"
#include "libdata_testwriter.h"

namespace qm::crashreport {
namespace {

using testing::TTemporaryFolder;

// A name that cannot be split must leave the row at module level with its three name fields empty.
// The expected values therefore cover both what is filled in and what stays untouched.
TEST(ParseExportedName, SplitsDecoratedQualifiedAndBareNames) {
  struct Case {
    const char* name;
    TCrashDebugDetail detail;
    const char *unit, *className, *procedure;
  };
  // Everything from the dollar sign on is dropped before splitting, so the @ inside
  // "p14System@TObject" does not count as a separator and Forms, TApplication and HandleException
  // remain. In "@System@@LStrClr" the second @ of the pair stands for a leading underscore, giving
  // _LStrClr. Dotted names lose a suffix such as @8. A bare name gives a procedure without a unit,
  // and four dotted parts are too many to split.
  const Case cases[] = {
      {"@System@@LStrClr$qqrpv", TCrashDebugDetail::ddUnitAndProcedure, "System.pas", "", "_LStrClr"},
      {"@Forms@TApplication@HandleException$qqrp14System@TObject", TCrashDebugDetail::ddUnitAndProcedure,
       "Forms.pas", "TApplication", "HandleException"},
      {"@Unit@Routine", TCrashDebugDetail::ddUnitAndProcedure, "Unit.pas", "", "Routine"},
      {"Unit.TThing.Run@8", TCrashDebugDetail::ddUnitAndProcedure, "Unit.pas", "TThing", "Run"},
      {"inflateInit_", TCrashDebugDetail::ddProcedure, "", "", "inflateInit_"},
      {"?Method@Class@@QAEXXZ", TCrashDebugDetail::ddModule, "", "", ""},
      {"@$xp$6Thing", TCrashDebugDetail::ddModule, "", "", ""},
      {"@", TCrashDebugDetail::ddModule, "", "", ""},
      {"a.b.c.d", TCrashDebugDetail::ddModule, "", "", ""},
      {"", TCrashDebugDetail::ddModule, "", "", ""},
  };
  for (const Case& c : cases) {
    TCrashDebugInfo row;
    // Preset to the level that the unsplittable names are expected to keep.
    row.DebugDetail = TCrashDebugDetail::ddModule;
    ParseExportedName(c.name, row);
    EXPECT_EQ(row.DebugDetail, c.detail) << c.name;
    EXPECT_EQ(row.UnitName, c.unit) << c.name;
    EXPECT_EQ(row.ClassName, c.className) << c.name;
    EXPECT_EQ(row.ProcedureName, c.procedure) << c.name;
  }
}

// Holds just the two fields that the search works on. A Size of 0 means that the size has not been
// measured yet.
struct TFunction {
  uintptr_t Addr;
  uint64_t Size;
};

// The list is in ascending address order. The end address itself still belongs to a function:
// 0x1000 with size 0x10 answers for 0x1010 but not for 0x1011.
TEST(FindExportedFunction, IncludesTheEndAndMeasuresSizesOnce) {
  std::vector<TFunction> functions = {{0x1000, 0x10}, {0x2000, 0}, {0x80000000, 0x20}};
  int measured = 0;
  // Stands in for measuring a function's code. The counter shows how often the search asks for a
  // size.
  auto measure = [&](uintptr_t) -> uint64_t {
    ++measured;
    return 0x30;
  };
  struct Case {
    uintptr_t addr;
    bool found;
    int index;
  };
  // On a miss the index is the position where the address would be inserted: 0 before the first
  // function, 1 for 0x1011, and 3, the size of the list, past the last one. The second function
  // has no size at first, so 0x2030 is found only because 0x2000 plus the measured 0x30 reaches
  // exactly that far.
  const Case cases[] = {{0x0FFF, false, 0},     {0x1000, true, 0},       {0x1010, true, 0},
                        {0x1011, false, 1},     {0x2030, true, 1},       {0x2031, false, 2},
                        {0x80000020, true, 2},  {0x80000021, false, 3}};
  for (const Case& c : cases) {
    int index = -1;
    EXPECT_EQ(FindExportedFunction(c.addr, functions, measure, index), c.found) << std::hex << c.addr;
    EXPECT_EQ(index, c.index) << std::hex << c.addr;
  }
  // The measured size is written back into the list. That is why the second address that needs it,
  // 0x2031, does not cause another measurement.
  EXPECT_EQ(functions[1].Size, 0x30u);
  EXPECT_EQ(measured, 1);
  // An empty list is an ordinary miss. The index is not checked here.
  std::vector<TFunction> none;
  int index = -1;
  EXPECT_FALSE(FindExportedFunction(0x1000, none, measure, index));
}

// A module whose file lies in a temporary folder and whose image is given.
class TFakeModuleImages final : public TCLModuleImages {
public:
  TFakeModuleImages(std::string fileName, std::vector<uint8_t> image)
      : fFileName(std::move(fileName)), fImage(std::move(image)) {}
  // A handle other than kModule gets an empty name, and an empty image below, as an unknown module
  // would.
  std::string FileName(TModuleHandle module) const override { return module == kModule ? fFileName : ""; }
  // The span points into fImage, so it is valid only as long as this object lives.
  std::span<const uint8_t> Image(TModuleHandle module) const override {
    return module == kModule ? std::span<const uint8_t>(fImage) : std::span<const uint8_t>();
  }
  // Serves as the handle and also as the load address to which the tests add their code offsets.
  static constexpr TModuleHandle kModule = 0x400000;

private:
  std::string fFileName;
  std::vector<uint8_t> fImage;
};

// One code segment of 0x200 bytes belongs to the unit Things and holds three public names and
// three line entries. Other.Routine lies inside that segment although its name starts differently,
// which gives the lookup a name whose first part is not the unit.
const char kMap[] =
    "\r\nDetailed map of segments\r\n\r\n"
    " 0001:00000000 00000200 C=CODE S=.text G=(none) M=Things ACBP=A9\r\n"
    "\r\n  Address Publics by Value\r\n\r\n"
    " 0001:00000100 Things.TThing.Run\r\n"
    " 0001:00000180 Things.Helper\r\n"
    " 0001:000001C0 Other.Routine\r\n"
    "\r\nLine numbers for Things(Things.pas) segment .text\r\n\r\n"
    "    10 0001:00000100    12 0001:00000110    20 0001:00000180\r\n";

// A JDBG block with no units: valid, but it answers nothing.
std::vector<uint8_t> EmptyJdbgBlock() {
  std::vector<uint8_t> block(36, 0);
  // Copies four bytes without the literal's terminator; byte 4 is set separately below.
  std::memcpy(block.data(), "JDBG", 4);
  block[4] = 1;
  return block;
}

class DebugSourceTest : public ::testing::Test {
protected:
  // Runs the search with an unassigned source and returns what it found, or null. The module's own
  // file is never written: only its path matters, because the debug files are looked for beside it
  // under the same base name. The image is empty, so no answer can come from the module itself.
  // The fake is kept in a member so that a test can go on using it after the call.
  std::unique_ptr<TCLDebugInfoSource> Load(bool& loaded) {
    fImages = std::make_unique<TFakeModuleImages>(fFolder.PathOf("module.exe"), std::vector<uint8_t>{});
    std::unique_ptr<TCLDebugInfoSource> source;
    loaded = LoadOtherDebugData(TFakeModuleImages::kModule, source, *fImages);
    return source;
  }

  TTemporaryFolder fFolder;
  std::unique_ptr<TFakeModuleImages> fImages;
};

// The files are added from the last choice to the first, so each new result shows that a better
// source displaces the ones already in the folder.
TEST_F(DebugSourceTest, TriesTheMapThenTD32ThenJdbg) {
  bool loaded = false;
  EXPECT_EQ(Load(loaded), nullptr);
  EXPECT_FALSE(loaded);

  // Both files are present, but the 16-byte .tds file is not accepted as a source. The search has
  // to go on to the JDBG block instead of stopping at the first file that exists.
  fFolder.Write("module.jdbg", EmptyJdbgBlock());
  fFolder.Write("module.tds", std::vector<uint8_t>{'F', 'B', '0', '9', 1, 0, 0, 0, 'F', 'B', '0', '9', 0x40, 0, 0, 0});
  std::unique_ptr<TCLDebugInfoSource> jdbg = Load(loaded);
  EXPECT_TRUE(loaded);
  EXPECT_NE(dynamic_cast<TCLDebugInfoJdbg*>(jdbg.get()), nullptr);

  // The other two files are still in the folder, so getting the map reader shows that the map is
  // tried before them.
  fFolder.Write("module.map", kMap);
  std::unique_ptr<TCLDebugInfoSource> map = Load(loaded);
  EXPECT_TRUE(loaded);
  EXPECT_NE(dynamic_cast<TCLDebugInfoMap*>(map.get()), nullptr);

  // An assigned source is kept as it is.
  EXPECT_FALSE(LoadOtherDebugData(TFakeModuleImages::kModule, jdbg, *fImages));
  // A new search would now pick the map, so a source that is still JDBG shows that none was made.
  // The false result means that nothing was loaded by this call.
  EXPECT_NE(dynamic_cast<TCLDebugInfoJdbg*>(jdbg.get()), nullptr);
}

TEST_F(DebugSourceTest, TheSecondTierSplitsTheSourcesNames) {
  fFolder.Write("module.map", kMap);
  bool loaded = false;
  std::unique_ptr<TCLDebugInfoSource> source = Load(loaded);
  ASSERT_TRUE(loaded);
  TCLAddressModule module;
  module.Handle = TFakeModuleImages::kModule;
  // A plain pointer: the local source keeps ownership and has to outlive the lookups below.
  module.OtherDebugData = source.get();

  struct Case {
    uintptr_t codeOffset;
    const char *unit, *className, *procedure;
    uint32_t line, procOffsetLine;
    TCrashDebugDetail detail;
  };
  const Case cases[] = {
      {0x100, "Things.pas", "TThing", "Run", 10, 0, TCrashDebugDetail::ddSourceCode},
      {0x115, "Things.pas", "TThing", "Run", 12, 2, TCrashDebugDetail::ddSourceCode},
      {0x180, "Things.pas", "", "Helper", 20, 0, TCrashDebugDetail::ddSourceCode},
      {0x1C0, "Things.pas", "Other", "Routine", 20, 0, TCrashDebugDetail::ddSourceCode},
  };
  for (const Case& c : cases) {
    TCrashDebugInfo row;
    // Offsets in the map count from the start of the code section, which the lookup places 0x1000
    // above the module's base.
    const uintptr_t addr = TFakeModuleImages::kModule + 0x1000 + c.codeOffset;
    ASSERT_TRUE(LookupOtherDebugData(addr, row, module)) << std::hex << c.codeOffset;
    EXPECT_EQ(row.Addr, addr);
    EXPECT_EQ(row.UnitName, c.unit) << std::hex << c.codeOffset;
    EXPECT_EQ(row.ClassName, c.className) << std::hex << c.codeOffset;
    EXPECT_EQ(row.ProcedureName, c.procedure) << std::hex << c.codeOffset;
    EXPECT_EQ(row.Line, c.line) << std::hex << c.codeOffset;
    EXPECT_EQ(row.ProcOffsetLine, c.procOffsetLine) << std::hex << c.codeOffset;
    EXPECT_EQ(row.DebugDetail, c.detail) << std::hex << c.codeOffset;
  }
  TCrashDebugInfo row;
  // Offset 0x50 is inside the segment of Things but before its first public name at 0x100, while
  // 0x300 is past the segment's end at 0x200. Either gap makes the whole tier fail, so that the
  // next one can be asked.
  EXPECT_FALSE(LookupOtherDebugData(TFakeModuleImages::kModule + 0x1000 + 0x50, row, module));  // no procedure
  EXPECT_FALSE(LookupOtherDebugData(TFakeModuleImages::kModule + 0x1000 + 0x300, row, module));  // no unit
}

// The tiers in order, with an embedded table for [0x100, 0x140) of the code
// section, other debug data from the map, and one exported function.
class TierTest : public DebugSourceTest {
protected:
  void SetUp() override {
    using namespace testing;
    fDebug = DebugInformation(6103, "", {{"Embedded", 1, 0x100, 0x40,
                                          [] {
                                            std::vector<uint8_t> t = ShortProcedureEntry(1, 1);
                                            const std::vector<uint8_t> n = DebugName(6103, "", {"Proc"});
                                            t.insert(t.end(), n.begin(), n.end());
                                            return t;
                                          }()}});
    fTables.DebugInformation = fDebug;
    fTables.Names = {6103, "", true};
    fFolder.Write("module.map", kMap);
    bool loaded = false;
    fSource = Load(loaded);
    // The module holds plain pointers to the entry, the tables and the source, which are fixture
    // members so that they stay alive during the lookups.
    fModule.ModuleInfo = &fEntry;
    fModule.Handle = TFakeModuleImages::kModule;
    fModule.EmbeddedTables = &fTables;
    fModule.OtherDebugData = fSource.get();
    // Answers for kExport up to and including kExport + 0x10, counting the end as the real search
    // does. The name is given in decorated form, so the lookup still has to split it into Exports,
    // TThing and Go.
    fModule.ExportedFunctionAt = [](uintptr_t addr, std::string& name) {
      if (addr < kExport || addr > kExport + 0x10) return false;
      name = "@Exports@TThing@Go$qqrv";
      return true;
    };
  }

  static constexpr uintptr_t kCode = TFakeModuleImages::kModule + 0x1000;
  static constexpr uintptr_t kExport = TFakeModuleImages::kModule + 0x9000;
  TCrashModuleInfo fEntry;
  std::vector<uint8_t> fDebug;
  TCLModuleDebugTables fTables;
  std::unique_ptr<TCLDebugInfoSource> fSource;
  TCLAddressModule fModule;
};

TEST_F(TierTest, TheFirstTierThatAnswersWins) {
  struct Case {
    const char* what;
    uintptr_t addr;
    bool errorLine;
    TCrashDebugDetail detail;
    const char *unit, *procedure;
  };
  // Offset 0x101 is covered by the embedded table and by Run in the map, so the first row proves
  // the order of these two. Offset 0x180 is outside the embedded range and falls to the map. The
  // export lies beyond the map's segment, and one byte past its end no tier answers, which leaves
  // the module level.
  const Case cases[] = {
      {"embedded tables", kCode + 0x101, false, TCrashDebugDetail::ddSourceCode, "Embedded.pas", "Proc"},
      {"map file", kCode + 0x180, false, TCrashDebugDetail::ddSourceCode, "Things.pas", "Helper"},
      {"exported function", kExport + 0x10, false, TCrashDebugDetail::ddUnitAndProcedure, "Exports.pas", "Go"},
      {"module only", kExport + 0x11, false, TCrashDebugDetail::ddModule, "", ""},
      {"module only, error line", kExport + 0x11, true, TCrashDebugDetail::ddSourceCode, "", ""},
  };
  for (const Case& c : cases) {
    TCrashDebugInfo row;
    // A row may be reused, so text from an earlier lookup must not survive.
    row.CustomMsg = "left over";
    FillDebugInfoForAddress(c.addr, 42, row, true, c.errorLine, &fModule);
    EXPECT_EQ(row.DebugDetail, c.detail) << c.what;
    EXPECT_EQ(row.UnitName, c.unit) << c.what;
    EXPECT_EQ(row.ProcedureName, c.procedure) << c.what;
    EXPECT_EQ(row.Addr, c.addr) << c.what;
    EXPECT_EQ(row.ThreadID, 42u) << c.what;
    EXPECT_EQ(row.ModuleInfo, fModule.ModuleInfo) << c.what;
    EXPECT_TRUE(row.RunningThread) << c.what;
    EXPECT_EQ(row.ErrorLine, c.errorLine) << c.what;
    EXPECT_EQ(row.CustomMsg, "") << c.what;
  }
}

// A null module pointer means that no module contains the address. The row then keeps the address
// and gets no module.
TEST(FillDebugInfoForAddress, AnAddressOutsideEveryModuleHasNoNames) {
  TCrashDebugInfo row;
  FillDebugInfoForAddress(0x1234, 7, row, false, false, nullptr);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddNone);
  EXPECT_EQ(row.Addr, 0x1234u);
  EXPECT_EQ(row.ModuleInfo, nullptr);
  // The error-line flag raises the detail to source code level even without a module, just as it
  // does for the module-only case above.
  FillDebugInfoForAddress(0x1234, 7, row, false, true, nullptr);
  EXPECT_EQ(row.DebugDetail, TCrashDebugDetail::ddSourceCode);
}

// No fake images are passed, so the real file of the running program is read. The test therefore
// needs a program built with debug information.
TEST(LoadOtherDebugData, FallsBackToTheDwarfDataOfThisProgram) {
  const TModuleHandle self = ModuleHandleOfName(ApplicationFileName());
  std::unique_ptr<TCLDebugInfoSource> source;
  EXPECT_TRUE(LoadOtherDebugData(self, source));
  EXPECT_NE(dynamic_cast<TCLDebugInfoElf*>(source.get()), nullptr);
}

TEST(ProcessModuleImages, GivesTheFileAndHeadersOfThisProgram) {
  const TModuleHandle self = ModuleHandleOfName(ApplicationFileName());
  // Stops here on a zero handle, because the image of handle 0 is empty, as the last check shows.
  ASSERT_NE(self, 0u);
  EXPECT_EQ(ProcessModuleImages().FileName(self), ApplicationFileName());
  const std::span<const uint8_t> image = ProcessModuleImages().Image(self);
  // Must stop the test on failure, since the bytes are indexed next.
  ASSERT_GE(image.size(), 4u);
  EXPECT_EQ(image[0], 0x7F);
  EXPECT_EQ(image[1], 'E');
  EXPECT_TRUE(ProcessModuleImages().Image(0).empty());
}

}  // namespace
}  // namespace qm::crashreport
