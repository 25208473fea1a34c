// The first lookup tier over debug tables written here: edges of procedures
// and units, nested units, the procedure's line offset, the library's own
// units, protected names without the password, and damaged tables.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "crashreport/capture/libdata_lookup.h"
#include "libdata_testwriter.h"

namespace qm::crashreport {
namespace {

using namespace testing;

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// UnitA: lines from 10, code [0x100, 0x200). Nothing named at 0x100, Run
// (class TThing) from 0x101 on line 11, line 12 from 0x111, Stop (".Stop",
// of TThing) from 0x140 on line 14, line 17 from 0x180 to the unit's end.
// UnitInner [0x1C0, 0x1E0) inside it: Inner from 0x1C1 on line 101.
// ExceptionLog [0x200, 0x240): one of the library's own units.
std::vector<TTestUnit> FixtureUnits(uint16_t version, const std::string& password) {
  auto name = [&](const std::string& n) { return DebugName(version, password, {n}); };
  return {
      {"UnitA", 10, 0x100, 0x100,
       Join({ShortProcedureEntry(1, 1), name("TThing.Run"), ShortEntry(1, 0x10),
             WordEntry(2, 0x2F, true), name(".Stop"), DwordEntry(2, 0x3F, false)})},
      {"UnitInner", 100, 0x1C0, 0x20, Join({ShortProcedureEntry(1, 1), name("Inner")})},
      {"ExceptionLog", 1, 0x200, 0x40, Join({ShortProcedureEntry(1, 1), name("Handle")})},
  };
}

class LookupTest : public ::testing::Test {
protected:
  bool Lookup(uint32_t offset, TCLModuleDebugLocation& location, uint16_t version = 6103,
              bool validPassword = true) {
    fDebug = DebugInformation(version, "pw", FixtureUnits(version, "pw"));
    TCLModuleDebugTables tables;
    tables.DebugInformation = fDebug;
    tables.Names = {version, "pw", validPassword};
    tables.ReadCode = [this](uint32_t at, uint8_t* bytes, std::size_t count) {
      auto code = fCode.find(at);
      if (code == fCode.end() || code->second.size() < count) return false;
      std::memcpy(bytes, code->second.data(), count);
      return true;
    };
    return LookupModuleDebugData(tables, offset, fFilter, location);
  }

  std::vector<uint8_t> fDebug;
  std::map<uint32_t, std::vector<uint8_t>> fCode;
  TCLLibraryUnitFilter fFilter{std::make_shared<TLibraryUnitNames>(TLibraryUnitNames{"exceptionlog.pas"}), false};
};

TEST_F(LookupTest, AnswersAtTheEdgesOfProceduresAndUnits) {
  fCode[0x101] = {0x55, 0x8B, 0xEC};  // Run opens a stack frame
  struct Case {
    uint32_t offset;
    const char *unit, *className, *procedure;
    int32_t line, procOffsetLine;
  };
  const Case cases[] = {
      {0x100, "UnitA.pas", "", "", 10, 0},              // before the first procedure
      {0x101, "UnitA.pas", "TThing", "Run", 11, 0},     // first byte of Run
      {0x111, "UnitA.pas", "TThing", "Run", 12, 1},
      {0x13F, "UnitA.pas", "TThing", "Run", 12, 1},     // last byte of Run
      {0x140, "UnitA.pas", "TThing", "Stop", 14, 1},    // just past it; Stop has no frame
      {0x1BF, "UnitA.pas", "TThing", "Stop", 17, 4},
      {0x1C0, "UnitInner.pas", "", "", 100, 0},         // the inner unit wins
      {0x1C5, "UnitInner.pas", "", "Inner", 101, 1},
      {0x1E0, "UnitA.pas", "TThing", "Stop", 17, 4},
      {0x1FF, "UnitA.pas", "TThing", "Stop", 17, 4},    // last byte of UnitA
  };
  for (const Case& c : cases) {
    TCLModuleDebugLocation location;
    ASSERT_TRUE(Lookup(c.offset, location)) << std::hex << c.offset;
    EXPECT_FALSE(location.ModuleLevelOnly);
    EXPECT_EQ(location.UnitName, c.unit) << std::hex << c.offset;
    EXPECT_EQ(location.ClassName, c.className) << std::hex << c.offset;
    EXPECT_EQ(location.ProcedureName, c.procedure) << std::hex << c.offset;
    EXPECT_EQ(location.Line, c.line) << std::hex << c.offset;
    EXPECT_EQ(location.ProcOffsetLine, c.procOffsetLine) << std::hex << c.offset;
  }
  TCLModuleDebugLocation outside;
  EXPECT_FALSE(Lookup(0x0FF, outside));
  EXPECT_FALSE(Lookup(0x240, outside));
}

TEST_F(LookupTest, TheLibrarysOwnUnitsAreShownAtModuleLevelUnlessAsked) {
  TCLModuleDebugLocation location;
  ASSERT_TRUE(Lookup(0x201, location));
  EXPECT_TRUE(location.ModuleLevelOnly);
  EXPECT_EQ(location.UnitName, "");
  EXPECT_EQ(location.ProcedureName, "");
  EXPECT_EQ(location.Line, 0);

  fFilter.ShowLibraryUnits = true;
  ASSERT_TRUE(Lookup(0x201, location));
  EXPECT_FALSE(location.ModuleLevelOnly);
  EXPECT_EQ(location.UnitName, "ExceptionLog.pas");
  EXPECT_EQ(location.ProcedureName, "Handle");
}

TEST_F(LookupTest, WithoutThePasswordNamesAreMarkedButLinesStayRight) {
  TCLModuleDebugLocation location;
  ASSERT_TRUE(Lookup(0x120, location, 6103, false));
  EXPECT_EQ(location.UnitName.substr(0, 2), "?p");
  EXPECT_EQ(location.ProcedureName.substr(0, 1), "?");
  EXPECT_EQ(location.Line, 12);
}

TEST_F(LookupTest, ReadsOldDataWithItsSkippedBlockAndKeyedNames) {
  TCLModuleDebugLocation location;
  ASSERT_TRUE(Lookup(0x141, location, 450));
  EXPECT_EQ(location.UnitName, "UnitA.pas");
  EXPECT_EQ(location.ClassName, "TThing");
  EXPECT_EQ(location.ProcedureName, "Stop");
  EXPECT_EQ(location.Line, 14);
}

TEST(LookupModuleDebugData, RefusesDamagedTables) {
  const std::vector<uint8_t> good = DebugInformation(6103, "pw", FixtureUnits(6103, "pw"));
  auto with32 = [&](std::size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
  };
  const std::size_t tableSizeField = 4 + 1 + 5 + 16 - 4;  // count, name length, "UnitA", 3 fields
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"unit count too large", with32(0, 1000000)},
      {"table size past the end", with32(tableSizeField, 0x7FFFFFFF)},
      {"negative table size", with32(tableSizeField, 0xFFFFFFFF)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    TCLModuleDebugTables tables;
    tables.DebugInformation = c.bytes;
    tables.Names = {6103, "pw", true};
    TCLModuleDebugLocation location;
    EXPECT_FALSE(LookupModuleDebugData(tables, 0x1000, {}, location)) << c.what;
  }
  for (std::size_t length = 0; length < good.size(); ++length) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(length));
    TCLModuleDebugTables tables;
    tables.DebugInformation = cut;
    tables.Names = {6103, "pw", true};
    TCLModuleDebugLocation location;
    for (uint32_t offset : {0x120u, 0x1C5u, 0x1FFu, 0x210u}) LookupModuleDebugData(tables, offset, {}, location);
  }
}

}  // namespace
}  // namespace qm::crashreport
