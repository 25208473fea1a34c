// The map-file reader on small maps written here: lookups at the edges of
// procedures, lines and units, rejected line rows, missing tables and maps
// cut short or damaged.
#include <gtest/gtest.h>

#include <string>

#include "crashreport/capture/mapfile_scanner.h"
#include "debuginfo_testfiles.h"

namespace qm::crashreport {
namespace {

using testing::TTemporaryFolder;

// Puts a carriage return before each line feed, so the maps below can be written with plain line
// ends. Text that already has carriage returns would get them twice.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Gives the load address of each segment. The lookups in these tests do not use it: they pass
// offsets within segment 1, so 0x100 and not 0x00401100.
const char kClassTable[] = R"(
 Start         Length     Name                   Class
 0001:00401000 00000400H .text                   CODE
 0002:00402000 00000100H .data                   DATA
)";

// In segment 1 UnitA covers 0x000 to 0x1FF and UnitB 0x200 to 0x3FF. UnitA's data also starts at
// offset 0, but in segment 2, and must not be taken for code.
const char kSegmentMap[] = R"(
Detailed map of segments

 0001:00000000 00000200 C=CODE     S=.text    G=(none)   M=UnitA    ACBP=A9
 0001:00000200 00000200 C=CODE     S=.text    G=(none)   M=UnitB    ACBP=A9
 0002:00000000 00000100 C=DATA     S=.data    G=DGROUP   M=UnitA    ACBP=A9
)";

// UnitA.Data lies at 0x10 of segment 2. If the reader ignored segments, the lookup at 0x0FF would
// find it instead of no procedure.
const char kPublics[] = R"(
  Address             Publics by Name

 0001:00000100       UnitA.First
 0001:00000180       UnitA.Second
 0001:00000280       UnitB.TThing.Third
 0002:00000010       UnitA.Data

  Address             Publics by Value

 0001:00000100       UnitA.First
 0001:00000180       UnitA.Second
 0001:00000280       UnitB.TThing.Third
 0002:00000010       UnitA.Data

)";

const char kLines[] = R"(
Line numbers for UnitA(UnitA.pas) segment .text

    10 0001:00000100    11 0001:00000110    12 0001:00000105    20 0001:00000180

Line numbers for UnitB(UnitB.pas) segment .text

     5 0001:00000280     6 0001:00000290
)";

std::string FullMap() {
  return WithCrLf(std::string(kClassTable) + kSegmentMap + kPublics + kLines);
}

class MapScannerTest : public ::testing::Test {
protected:
  TCLMapScanner& Scan(const std::string& text) {
    // Each call writes the same file name and replaces the scanner, so a reference from an earlier
    // call must not be used afterwards.
    fScanner = std::make_unique<TCLMapScanner>(fFolder.Write("module.map", text));
    return *fScanner;
  }

  TTemporaryFolder fFolder;
  // Declared after the folder, so it is destroyed first, while the map file still exists.
  std::unique_ptr<TCLMapScanner> fScanner;
};

TEST_F(MapScannerTest, AnswersAtTheEdgesOfProcedures) {
  TCLMapScanner& map = Scan(FullMap());
  struct Case {
    uint32_t addr;
    const char* procedure;
    uint32_t offset;
  };
  // A procedure reaches to the next public of its unit, and the last one to the unit's end. UnitB
  // starts at 0x200 with length 0x200, so 0x400 is still accepted, at offset 0x400 - 0x280 =
  // 0x180. At 0x250 the nearest public below is UnitA.Second, but it belongs to another unit and
  // does not count.
  const Case cases[] = {
      {0x0FF, "", 0},              // inside UnitA, before its first public
      {0x100, "UnitA.First", 0},   // first byte
      {0x17F, "UnitA.First", 0x7F},  // last byte
      {0x180, "UnitA.Second", 0},  // just past it
      {0x250, "", 0},              // UnitB, whose first public comes later
      {0x280, "UnitB.TThing.Third", 0},
      {0x400, "UnitB.TThing.Third", 0x180},  // the unit's end is still inside
      {0x401, "", 0},              // past every unit
  };
  for (const Case& c : cases) {
    // Preset to a value no case expects, so a lookup that finds nothing must still write the 0.
    uint32_t offset = 99;
    EXPECT_EQ(map.ProcNameFromAddr(c.addr, offset), c.procedure) << std::hex << c.addr;
    EXPECT_EQ(offset, c.offset) << std::hex << c.addr;
  }
}

TEST_F(MapScannerTest, FindsTheUnitWithItsEndIncluded) {
  TCLMapScanner& map = Scan(FullMap());
  EXPECT_EQ(map.ModuleNameFromAddr(0x000), "UnitA");
  EXPECT_EQ(map.ModuleNameFromAddr(0x1FF), "UnitA");
  EXPECT_EQ(map.ModuleNameFromAddr(0x200), "UnitB");  // the later unit wins the shared byte
  EXPECT_EQ(map.ModuleNameFromAddr(0x400), "UnitB");
  EXPECT_EQ(map.ModuleNameFromAddr(0x401), "");
  EXPECT_EQ(map.ModuleStartFromAddr(0x300), 0x200u);
  // "Not found" needs a value of its own, because 0 is a real start, that of UnitA.
  EXPECT_EQ(map.ModuleStartFromAddr(0x401), TCLMapScanner::kNoModuleStart);
}

TEST_F(MapScannerTest, AnswersLinesAndRejectsRowsThatDoNotAdvance) {
  TCLMapScanner& map = Scan(FullMap());
  EXPECT_EQ(map.LineNumberErrors(), 1);  // line 12 at 0x105 comes after 0x110
  // The linker fault this format once had is never reported by this reader.
  EXPECT_FALSE(map.LinkerBug());
  EXPECT_EQ(map.LinkerBugUnitName(), "");
  struct Case {
    uint32_t addr;
    int32_t line;
    uint32_t offset;
  };
  const Case cases[] = {{0x0FF, 0, 0}, {0x100, 10, 0},   {0x10F, 10, 0xF}, {0x110, 11, 0},
                        {0x17F, 11, 0x6F}, {0x180, 20, 0}, {0x250, 0, 0},   {0x295, 6, 5}};
  for (const Case& c : cases) {
    uint32_t offset = 99;
    EXPECT_EQ(map.LineNumberFromAddr(c.addr, offset), c.line) << std::hex << c.addr;
    EXPECT_EQ(offset, c.offset) << std::hex << c.addr;
  }
}

TEST_F(MapScannerTest, GivesASourceNameFromTheUnitsFirstAcceptedLineOn) {
  TCLMapScanner& map = Scan(FullMap());
  EXPECT_EQ(map.SourceNameFromAddr(0x150), "UnitA.pas");
  EXPECT_EQ(map.SourceNameFromAddr(0x250), "");  // UnitA's entry lies below UnitB's start
  EXPECT_EQ(map.SourceNameFromAddr(0x280), "UnitB.pas");
}

TEST_F(MapScannerTest, AMissingTableLosesNoLaterTable) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text leaves out one table. The checks ask about UnitB, which comes last in the line
  // table, so a reader that ran to the end of the file in search of the missing table would fail
  // them.
  const Case cases[] = {
      {"no class table", std::string(kSegmentMap) + kPublics + kLines},
      {"no publics", std::string(kClassTable) + kSegmentMap + kLines},
  };
  for (const Case& c : cases) {
    TCLMapScanner& map = Scan(WithCrLf(c.text));
    uint32_t offset = 0;
    EXPECT_EQ(map.ModuleNameFromAddr(0x280), "UnitB") << c.what;
    EXPECT_EQ(map.LineNumberFromAddr(0x290, offset), 6) << c.what;
    EXPECT_EQ(map.SourceNameFromAddr(0x290), "UnitB.pas") << c.what;
  }
}

TEST_F(MapScannerTest, AMissingFileHasNoStreamAndAnswersNothing) {
  TCLMapScanner map(fFolder.PathOf("absent.map"));
  // Starts at a value other than 0, to show that the lookup resets it even without a map.
  uint32_t offset = 7;
  EXPECT_FALSE(map.HasStream());
  EXPECT_EQ(map.ModuleNameFromAddr(0x100), "");
  EXPECT_EQ(map.ProcNameFromAddr(0x100, offset), "");
  EXPECT_EQ(offset, 0u);
}

TEST_F(MapScannerTest, AUnitHeaderWithoutParenthesisHasNoSourceName) {
  // The header names no file in parentheses. The rows below it must still be read, with only the
  // source name lost.
  TCLMapScanner& map = Scan(WithCrLf(std::string(kSegmentMap) +
                                     "\nLine numbers for UnitA segment .text\n\n    10 0001:00000100\n"));
  uint32_t offset = 0;
  EXPECT_EQ(map.LineNumberFromAddr(0x100, offset), 10);
  EXPECT_EQ(map.SourceNameFromAddr(0x100), "");
}

TEST_F(MapScannerTest, MapsCutAnywhereOrDamagedAreReadWithoutFault) {
  const std::string full = FullMap();
  // Tries each prefix, from the empty text to the whole map, so cuts also fall inside numbers and
  // names and between carriage return and line feed. The answers are not compared: the test is
  // that the lookups return.
  for (std::size_t length = 0; length <= full.size(); ++length) {
    TCLMapScanner& map = Scan(full.substr(0, length));
    uint32_t offset = 0;
    for (uint32_t addr : {0x0u, 0x100u, 0x17Fu, 0x280u, 0x400u, 0xFFFFFFFFu}) {
      map.ModuleNameFromAddr(addr);
      map.ProcNameFromAddr(addr, offset);
      map.LineNumberFromAddr(addr, offset);
      map.SourceNameFromAddr(addr);
    }
  }
  // Headers that end inside or right after the file name, a segment whose start plus length
  // exceeds 32 bits, a row without its later fields, numbers too long for 64 or 32 bits, and a
  // zero byte within the text.
  const std::string damaged[] = {
      std::string("Line numbers for ("),
      std::string("Line numbers for Unit(Unit.pas"),
      WithCrLf("Detailed map of segments\n 0001:FFFFFFFF FFFFFFFFH C=\n"),
      WithCrLf("Detailed map of segments\n 0001:00000000 00000010\n"),
      std::string("Address Publics by Value\n 1:123456789ABCDEF0123 ") + std::string(1, '\0') + "x",
      WithCrLf(std::string(kSegmentMap) + "\nLine numbers for A(a)\n 99999999999 0001:00000001 7"),
  };
  for (const std::string& text : damaged) {
    TCLMapScanner& map = Scan(text);
    uint32_t offset = 0;
    map.ModuleNameFromAddr(0);
    map.ProcNameFromAddr(1, offset);
    map.LineNumberFromAddr(1, offset);
    map.SourceNameFromAddr(0x10);
  }
}

TEST(MapStringToStr, CutsAtTheRightCharacters) {
  EXPECT_EQ(TCLAbstractMapParser::MapStringToStr(nullptr), "");
  // A parenthesis at the start is skipped and the closing one ends the name; if that is missing,
  // the line end does. Further in, an opening parenthesis ends the name just as a blank does.
  EXPECT_EQ(TCLAbstractMapParser::MapStringToStr("(Unit.pas) segment"), "Unit.pas");
  EXPECT_EQ(TCLAbstractMapParser::MapStringToStr("(Unit.pas\r\n"), "Unit.pas");
  EXPECT_EQ(TCLAbstractMapParser::MapStringToStr("Unit.Proc rest"), "Unit.Proc");
  EXPECT_EQ(TCLAbstractMapParser::MapStringToStr("Unit(Unit.pas)"), "Unit");
}

TEST(MapStringToFileName, KeepsTheBareName) {
  EXPECT_EQ(TCLAbstractMapParser::MapStringToFileName("c:\\src\\UnitA.pas   =x"), "UnitA");
  EXPECT_EQ(TCLAbstractMapParser::MapStringToFileName("c:\\src\\UnitA\r\n"), "UnitA");
  EXPECT_EQ(TCLAbstractMapParser::MapStringToFileName("lib|Unit.pas"), "Unit");
  // The dot stands before the bar here. The prefix has to go before the extension is cut, as
  // cutting at the first dot would leave "a".
  EXPECT_EQ(TCLAbstractMapParser::MapStringToFileName("a.b|Unit"), "Unit");
}

}  // namespace
}  // namespace qm::crashreport
