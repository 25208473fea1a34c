// The "JDBG" reader on blocks written here: numbers, names, validation with
// and without checksum, lookups at unit and procedure edges in both caching
// modes, the two places a block is found, and damaged blocks.
#include <gtest/gtest.h>

#include <bit>
#include <map>

#include "crashreport/capture/jdbg_block.h"
#include "crashreport/capture/jdbg_names.h"
#include "crashreport/capture/jdbg_scanner.h"
#include "debuginfo_testbytes.h"
#include "debuginfo_testfiles.h"

namespace qm::crashreport {
namespace {

using testing::TByteWriter;

// Builds small JDBG blocks byte by byte and checks that the reader gets the same facts back from
// them. WriteNumber, PackedName and ScrambledName encode what ReadJdbgNumber and DecodeJdbgName
// decode; TJdbgWriter joins their output into a block, and FixtureBlock fills one with the units,
// procedures and lines that the lookups expect. Numbers are stored seven bits at a time, lowest
// first, with the high bit set on each byte except the last, so 129 becomes 0x81 0x01. The last
// tests find a block in an image section or in a neighbouring file.
void WriteNumber(std::vector<uint8_t>& out, uint32_t value) {
  do {
    uint8_t byte = value & 0x7F;
    value >>= 7;
    if (value != 0) byte |= 0x80;
    out.push_back(byte);
  } while (value != 0);
}

// Six-bit codes: digits take 1 to 10, capitals 11 to 36, small letters 37 to 62. Code 0 is left
// free to end a name. Whatever else comes in becomes 63, so of those characters only the
// underscore survives a round trip.
unsigned CodeOf(char c) {
  if (c >= '0' && c <= '9') return unsigned(c - '0' + 1);
  if (c >= 'A' && c <= 'Z') return unsigned(c - 'A' + 11);
  if (c >= 'a' && c <= 'z') return unsigned(c - 'a' + 37);
  return 63;
}

std::vector<uint8_t> PackedName(const std::string& name) {
  std::vector<uint8_t> out;
  std::string rest = name;
  // A leading @ has no code of its own; it is stored as a byte 2 in front of the packed rest.
  if (!rest.empty() && rest[0] == '@') {
    out.push_back(2);
    rest.erase(0, 1);
  }
  uint32_t bits = 0;
  int count = 0;
  auto push = [&](unsigned code) {
    // Codes are packed from the low bits upwards. For "B" the code 12 and the closing 0 make 12
    // bits, written as 0x0C and then 0x00.
    bits |= code << count;
    count += 6;
    while (count >= 8) {
      out.push_back(uint8_t(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  for (char c : rest) push(CodeOf(c));
  push(0);
  // Flushes the bits left over from the last whole byte; without it the end of the name could be
  // lost.
  if (count > 0) out.push_back(uint8_t(bits));
  return out;
}

std::vector<uint8_t> ScrambledName(const std::string& name) {
  std::vector<uint8_t> out = {1};
  // A character equal to the key would turn into 0 and end the name early, so it is stored
  // unchanged.
  for (char c : name) out.push_back(uint8_t(c) == kJdbgScrambleKey ? uint8_t(c) : uint8_t(c) ^ kJdbgScrambleKey);
  out.push_back(0);
  return out;
}

// A block writer: names are added to the name area and referred to by their
// position + 1; lists are tuples of absolute values, written as deltas.
class TJdbgWriter {
public:
  uint32_t Name(const std::vector<uint8_t>& encoded) {
    // Counting from 1 keeps 0 free for "no name", which the fixture uses for procedures without a
    // second name part.
    const uint32_t reference = uint32_t(fNames.size()) + 1;
    fNames.insert(fNames.end(), encoded.begin(), encoded.end());
    return reference;
  }
  uint32_t Name(const std::string& name) { return Name(PackedName(name)); }

  // An entry has at most three values, the address first, because Write keeps just three previous
  // values.
  std::vector<std::vector<uint32_t>> units, sourceNames, symbols, lineNumbers;
  uint32_t moduleName = 0;

  std::vector<uint8_t> Write(bool withChecksum) const {
    // The header takes 34 bytes: list positions at 5, 9, 13 and 17, the name area at 21, the
    // module name at 25, the checksum at 29 and its flag at 33.
    std::vector<uint8_t> block(34, 0);
    block[0] = 'J', block[1] = 'D', block[2] = 'B', block[3] = 'G', block[4] = 1;
    std::size_t field = 5;
    for (const auto* list : {&units, &sourceNames, &symbols, &lineNumbers}) {
      Put32(block, field, uint32_t(block.size()));
      field += 4;
      // Deltas start from zero again in each list.
      std::vector<uint32_t> previous(3, 0);
      for (const std::vector<uint32_t>& entry : *list)
        for (std::size_t i = 0; i < entry.size(); ++i) {
          WriteNumber(block, entry[i] - previous[i]);
          previous[i] = entry[i];
        }
      // Marks the end of the list.
      WriteNumber(block, 0x7FFFFFFF);
    }
    Put32(block, 21, uint32_t(block.size()));
    Put32(block, 25, moduleName);
    block.insert(block.end(), fNames.begin(), fNames.end());
    // Whole words are needed both by the reader's size check and by the sum below: 61 bytes, for
    // example, become 64.
    block.resize((block.size() + 3) / 4 * 4, 0);
    if (withChecksum) {
      // Set before summing, because the flag byte is part of the sum.
      block[33] = 1;
      uint32_t sum = 0;  // with the checksum field still zero
      for (std::size_t at = 0; at < block.size(); at += 4) {
        uint32_t word;
        std::memcpy(&word, &block[at], 4);
        sum += word;
      }
      Put32(block, 29, sum);
    }
    return block;
  }

private:
  static void Put32(std::vector<uint8_t>& block, std::size_t at, uint32_t value) {
    // Copied bytewise, since header fields such as the one at 5 are not aligned.
    std::memcpy(&block[at], &value, 4);
  }
  std::vector<uint8_t> fNames;
};

// Units UnitA [0x100, 0x200) and UnitB from 0x200; procedures TThing.Run at
// 0x100, Helper at 0x140 and Start at 0x200; lines 10, 11, 12 at 0x100,
// 0x110, 0x140 and 5 at 0x220; sources UnitA.pas at 0x100, UnitB.pas at 0x280.
std::vector<uint8_t> FixtureBlock(bool withChecksum = false) {
  TJdbgWriter w;
  // Names go in before the lists, which need their references.
  w.moduleName = w.Name("@Module");
  const uint32_t unitA = w.Name("UnitA"), unitB = w.Name("UnitB");
  // One part is packed and the other scrambled, so reading TThing.Run takes both decoders.
  const uint32_t thing = w.Name("TThing"), run = w.Name(ScrambledName("Run"));
  const uint32_t helper = w.Name("Helper"), start = w.Name("Start");
  const uint32_t sourceA = w.Name(ScrambledName("UnitA.pas")), sourceB = w.Name(ScrambledName("UnitB.pas"));
  w.units = {{0x100, unitA}, {0x200, unitB}};
  // UnitB.pas begins 0x80 after its unit does, which leaves a stretch of UnitB without a source.
  w.sourceNames = {{0x100, sourceA}, {0x280, sourceB}};
  w.symbols = {{0x100, thing, run}, {0x140, helper, 0}, {0x200, start, 0}};
  w.lineNumbers = {{0x100, 10}, {0x110, 11}, {0x140, 12}, {0x220, 5}};
  return w.Write(withChecksum);
}

TEST(JdbgNumbers, DecodeGroupsAndStopAfterFiveBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool read;
    uint32_t value;
    std::size_t used;
  };
  // The longest accepted number has five bytes: four times seven set bits and a final 7 give
  // 0x7FFFFFFF. A failed read is checked only for its result, not for value or position.
  const Case cases[] = {
      {{0x05}, true, 5, 1},
      {{0x81, 0x01}, true, 129, 2},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, true, 0x7FFFFFFF, 5},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, false, 0, 0},  // too long
      {{0x81}, false, 0, 0},                                // cut
      {{}, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::size_t position = 0;
    uint32_t value = 0;
    EXPECT_EQ(ReadJdbgNumber(c.bytes, position, value), c.read) << c.bytes.size();
    if (c.read) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(position, c.used);
    }
  }
}

TEST(JdbgNames, DecodeEachStoredForm) {
  struct Case {
    std::vector<uint8_t> stored;
    const char* name;
  };
  const Case cases[] = {
      {PackedName("Helper_9z"), "Helper_9z"},
      {PackedName("@Module"), "@Module"},
      {ScrambledName("Unit.pas"), "Unit.pas"},
      {{1, 0xA5, 'a' ^ 0xA5, 0}, "\xA5" "a"},   // the key itself stays as it is
      {{0x0C}, "B"},                            // cut after one code
      {{2}, "@"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeJdbgName(c.stored, 0), c.name);
  // Packed "A" is two bytes long, so position 5 lies beyond it and gives an empty name.
  EXPECT_EQ(DecodeJdbgName(PackedName("A"), 5), "");  // past the block
  const std::string longName(300, 'x');
  // Names are cut at 255 characters in either form.
  EXPECT_EQ(DecodeJdbgName(PackedName(longName), 0).size(), 255u);
  EXPECT_EQ(DecodeJdbgName(ScrambledName(longName), 0).size(), 255u);
}

TEST(JdbgValidation, NeedsSizeSignatureVersionAndAMatchingChecksum) {
  // The 34 header bytes rounded up to whole words. The checksum flag is 0, so no sum is compared.
  std::vector<uint8_t> minimal(36, 0);
  std::memcpy(minimal.data(), "JDBG", 4);
  minimal[4] = 1;
  EXPECT_TRUE(TCLBinDebugScanner(minimal, true).ValidFormat());

  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  std::vector<uint8_t> short34(minimal.begin(), minimal.begin() + 34);
  std::vector<uint8_t> notMultipleOfFour = minimal;
  notMultipleOfFour.push_back(0);
  std::vector<uint8_t> version2 = minimal;
  version2[4] = 2;
  std::vector<uint8_t> signature = minimal;
  signature[0] = 'X';
  std::vector<uint8_t> wrongChecksum = FixtureBlock(true);
  // One flipped bit behind the header leaves signature, version and size intact, so only the sum
  // can give it away.
  wrongChecksum[wrongChecksum.size() - 1] ^= 1;
  const Case invalid[] = {{"34 bytes", short34},   {"size", notMultipleOfFour},
                          {"version", version2},   {"signature", signature},
                          {"checksum", wrongChecksum}, {"empty", {}}};
  for (const Case& c : invalid) EXPECT_FALSE(TCLBinDebugScanner(c.block, true).ValidFormat()) << c.what;
  EXPECT_TRUE(TCLBinDebugScanner(FixtureBlock(true), true).ValidFormat());
}

TEST(JdbgScanner, AnswersAtUnitAndProcedureEdgesWithAndWithoutCache) {
  const std::vector<uint8_t> block = FixtureBlock();
  struct Case {
    uint32_t addr;
    // Wider than an address, so that -1 for "no unit" cannot be mistaken for a real start.
    int64_t unitStart;
    const char *unit, *procedure;
    uint32_t procOffset;
    int32_t line;
    uint32_t lineOffset;
    const char* source;
  };
  const Case cases[] = {
      {0x0FF, -1, "", "", 0, 0, 0, ""},
      {0x100, 0x100, "UnitA", "TThing.Run", 0, 10, 0, "UnitA.pas"},
      {0x10F, 0x100, "UnitA", "TThing.Run", 0xF, 10, 0xF, "UnitA.pas"},
      {0x13F, 0x100, "UnitA", "TThing.Run", 0x3F, 11, 0x2F, "UnitA.pas"},
      {0x140, 0x100, "UnitA", "Helper", 0, 12, 0, "UnitA.pas"},
      {0x1FF, 0x100, "UnitA", "Helper", 0xBF, 12, 0xBF, "UnitA.pas"},
      {0x210, 0x200, "UnitB", "Start", 0x10, 0, 0, ""},  // UnitA's line and source do not count
      {0x280, 0x200, "UnitB", "Start", 0x80, 5, 0x60, "UnitB.pas"},
  };
  // Both caching modes must give the same answers.
  for (bool cache : {true, false}) {
    TCLBinDebugScanner scanner(block, cache);
    ASSERT_TRUE(scanner.ValidFormat());
    EXPECT_EQ(scanner.ModuleName(), "@Module");
    for (const Case& c : cases) {
      // Preset to 99 so that an expected 0 proves the lookup wrote it, even where nothing was
      // found.
      uint32_t procOffset = 99, lineOffset = 99;
      EXPECT_EQ(scanner.ModuleStartFromAddr(c.addr), c.unitStart) << std::hex << c.addr << cache;
      EXPECT_EQ(scanner.ModuleNameFromAddr(c.addr), c.unit) << std::hex << c.addr << cache;
      EXPECT_EQ(scanner.ProcNameFromAddr(c.addr, procOffset), c.procedure) << std::hex << c.addr << cache;
      EXPECT_EQ(procOffset, c.procOffset) << std::hex << c.addr << cache;
      EXPECT_EQ(scanner.LineNumberFromAddr(c.addr, lineOffset), c.line) << std::hex << c.addr << cache;
      EXPECT_EQ(lineOffset, c.lineOffset) << std::hex << c.addr << cache;
      EXPECT_EQ(scanner.SourceNameFromAddr(c.addr), c.source) << std::hex << c.addr << cache;
    }
  }
}

TEST(JdbgScanner, DamagedBlocksGiveNoAnswersAndNoFault) {
  const std::vector<uint8_t> good = FixtureBlock();
  // Overwrites one header field of a good block: the position of a list, the name area or the
  // module name.
  auto with32 = [&](std::size_t at, uint32_t value) {
    std::vector<uint8_t> block = good;
    std::memcpy(&block[at], &value, 4);
    return block;
  };
  std::vector<uint8_t> noEndMarker = good;
  // Keeps the header and two bytes of the unit list. Both bytes announce a further one, so the
  // number never ends.
  noEndMarker.resize(36);
  for (std::size_t i = 34; i < 36; ++i) noEndMarker[i] = 0x81;  // numbers running off the end
  const std::vector<uint8_t> damaged[] = {
      with32(5, 0xFFFFFFF0),  with32(13, 0xFFFFFFFF), with32(17, uint32_t(good.size())),
      with32(21, 0xFFFFFFFF), with32(25, 0xFFFFFFFF), noEndMarker,
  };
  for (const std::vector<uint8_t>& block : damaged) {
    for (bool cache : {true, false}) {
      TCLBinDebugScanner scanner(block, cache);
      uint32_t offset = 0;
      for (uint32_t addr : {0u, 0x100u, 0x140u, 0xFFFFFFFFu}) {
        // The answers are not compared; the check is that each lookup returns without reading
        // outside the block.
        scanner.ModuleNameFromAddr(addr);
        scanner.ProcNameFromAddr(addr, offset);
        scanner.LineNumberFromAddr(addr, offset);
        scanner.SourceNameFromAddr(addr);
      }
      scanner.ModuleName();
    }
  }
  // Cut anywhere and padded back to whole words: read up to the cut only.
  for (std::size_t length = 35; length <= good.size(); ++length) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(length));
    // Padding lets the cut block pass the size check, so that the lookups really reach the
    // shortened lists and names.
    cut.resize((cut.size() + 3) / 4 * 4, 0);
    TCLBinDebugScanner scanner(cut, true);
    uint32_t offset = 0;
    scanner.ProcNameFromAddr(0x140, offset);
    scanner.LineNumberFromAddr(0x140, offset);
    scanner.SourceNameFromAddr(0x280);
  }
}

class JdbgBlockTest : public ::testing::Test {
protected:
  testing::TTemporaryFolder fFolder;
};

TEST_F(JdbgBlockTest, ComesFromTheSectionOrElseTheFileNextToTheModule) {
  const std::vector<uint8_t> block = FixtureBlock();
  const std::vector<uint8_t> image =
      testing::MakePEImage({{".text", 0x1000, {0xC3}}, {"JCLDEBUG", 0x2000, block}});
  // No file has been written yet, so these bytes can only come from the section.
  TCLJdbgBlock inImage(image, fFolder.PathOf("module.exe"));
  EXPECT_EQ(std::vector<uint8_t>(inImage.Bytes().begin(), inImage.Bytes().end()), block);

  fFolder.Write("module.jdbg", block);
  const std::vector<uint8_t> notPE = {0x7F, 'E', 'L', 'F'};
  // The image is no PE file, so the block is looked for next to the module under its name with the
  // extension jdbg: module.so leads to module.jdbg.
  TCLJdbgBlock fromFile(notPE, fFolder.PathOf("module.so"));
  EXPECT_EQ(std::vector<uint8_t>(fromFile.Bytes().begin(), fromFile.Bytes().end()), block);

  // There is no other.jdbg, so nothing is found, and the scanner has to treat the empty block as
  // invalid.
  TCLJdbgBlock none(notPE, fFolder.PathOf("other.so"));
  EXPECT_TRUE(none.Bytes().empty());
  EXPECT_FALSE(TCLBinDebugScanner(none.Bytes(), true).ValidFormat());
}

TEST_F(JdbgBlockTest, ASectionReachingPastTheImageIsNotRead) {
  std::vector<uint8_t> image = testing::MakePEImage({{"JCLDEBUG", 0x1000, FixtureBlock()}});
  image.resize(0x1010);  // the section's data is cut off
  TCLJdbgBlock block(image, "");
  EXPECT_TRUE(block.Bytes().empty());
}

}  // namespace
}  // namespace qm::crashreport
