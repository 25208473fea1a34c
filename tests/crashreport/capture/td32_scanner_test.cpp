// The TD32 reader on blocks written here: lookups at the edges of modules,
// procedures, lines and source ranges, the shortening of decorated names,
// the two places a block is found, and damaged blocks refused cleanly.
#include <gtest/gtest.h>

#include <functional>

#include "crashreport/capture/td32_image.h"
#include "crashreport/capture/td32_scanner.h"
#include "debuginfo_testbytes.h"
#include "debuginfo_testfiles.h"

namespace qm::crashreport {
namespace {

using testing::TByteWriter;

// Where the writer put the fields that the damage cases change.
struct TTD32Fields {
  // Each field is a byte offset into the fixture's bytes, as returned by the writer call that
  // wrote it, so that a test can overwrite that one value in place.
  std::size_t directoryEntrySize, directoryCount, directoryNext, firstEntryOffset;
  std::size_t namesCount, moduleSegmentCount, sourceFileOffset, linePairCount;
  std::size_t firstSymbolLength, procSymbolLength, trailerOffset;
};

struct TTD32Fixture {
  std::vector<uint8_t> bytes;
  TTD32Fields at;
};

// Appends one procedure record. Its length, 42, does not count the two length bytes themselves:
// the record ends at start + 44, right after the name index at start + 40. The gaps between the
// known fields are padded. The position of the length goes to lengthField if the caller asks for
// it.
void WriteProcSymbol(TByteWriter& w, uint16_t type, uint32_t offset, uint32_t size, uint32_t name,
                     std::size_t* lengthField = nullptr) {
  const std::size_t start = w.U16(42);
  if (lengthField) *lengthField = start;
  w.U16(type);
  w.PadTo(start + 16);
  w.U32(size);
  w.PadTo(start + 28);
  w.U32(offset);
  w.PadTo(start + 40);
  w.U32(name);
}

// Names 1 UnitA, 2 UnitA.pas, 3 @UnitA@TThing@Run$qqrv, 4 @UnitA@Helper$qqrv,
// 5 UnitB. UnitA's code is [0x100, 0x100 + 0x100], UnitB's [0x200, 0x280];
// one source file over [0x100, 0x180) with lines 10, 11, 12 at 0x100, 0x110,
// 0x140; procedures Run [0x100, 0x140) and Helper [0x140, 0x180).
TTD32Fixture WriteFixture() {
  TTD32Fixture f;
  TByteWriter w;
  w.Text("FB09");
  // The directory is written last, so its offset is a placeholder here and is patched once the
  // position is known.
  const std::size_t directoryField = w.U32(0);

  const std::size_t names = w.Size();
  f.at.namesCount = w.U32(5);
  for (const char* name : {"UnitA", "UnitA.pas", "@UnitA@TThing@Run$qqrv", "@UnitA@Helper$qqrv", "UnitB"}) {
    // A name is stored as a length byte, the text and a closing zero that the length does not
    // count.
    w.U8(uint8_t(std::strlen(name)));
    w.Text(name);
    w.U8(0);
  }
  const std::size_t namesSize = w.Size() - names;

  // Writes a module subsection with one code segment, 40 bytes in all, and returns its offset and
  // size for the directory entry. The segment count is at start + 4, the name index at start + 8
  // and the segment itself at start + 28.
  auto writeModule = [&](uint32_t name, uint32_t offset, uint32_t size, std::size_t* countField) {
    const std::size_t start = w.Size();
    w.PadTo(start + 4);
    const std::size_t count = w.U16(1);
    if (countField) *countField = count;
    w.PadTo(start + 8);
    w.U32(name);
    w.PadTo(start + 28);
    w.U16(1);
    w.U16(0);
    w.U32(offset);
    w.U32(size);
    return std::pair(start, w.Size() - start);
  };
  const auto moduleA = writeModule(1, 0x100, 0x100, &f.at.moduleSegmentCount);
  const auto moduleB = writeModule(5, 0x200, 0x80, nullptr);

  const std::size_t source = w.Size();
  w.U16(1);
  w.U16(1);
  f.at.sourceFileOffset = w.U32(8);  // the file entry follows at subsection offset 8
  w.U16(1);                          // one line block
  w.U32(2);                          // name index
  // Counted from the start of the subsection: 8 bytes of header, 6 for the block count and name
  // index, 4 for this field and 8 for the range make 26.
  w.U32(8 + 6 + 4 + 8);              // the block follows the range
  w.U32(0x100);
  w.U32(0x180);
  w.U16(1);
  f.at.linePairCount = w.U16(3);
  for (uint32_t offset : {0x100u, 0x110u, 0x140u}) w.U32(offset);
  for (uint16_t line : {10, 11, 12}) w.U16(line);
  const std::size_t sourceSize = w.Size() - source;

  const std::size_t symbols = w.Size();
  w.U32(1);  // the subsection's own signature
  WriteProcSymbol(w, 0x205, 0x100, 0x40, 3, &f.at.firstSymbolLength);
  // Both damage cases for symbols change this same length: 0xFFFF runs past the data, and 10 ends
  // the record before its size, offset and name.
  f.at.procSymbolLength = f.at.firstSymbolLength;
  WriteProcSymbol(w, 0x204, 0x140, 0x40, 4);
  // The length 2 covers just the type, so this is the shortest record that can be stepped over.
  w.U16(2);
  w.U16(0x999);  // a record type the reader does not keep
  const std::size_t symbolsSize = w.Size() - symbols;

  const std::size_t directory = w.Size();
  w.Patch32(directoryField, uint32_t(directory));
  // The directory header is 16 bytes long and each entry 12. The reader has to take both sizes as
  // given here, and the five entries follow the header directly.
  w.U16(16);
  f.at.directoryEntrySize = w.U16(12);
  f.at.directoryCount = w.U32(5);
  f.at.directoryNext = w.U32(0);
  w.U32(0);
  // Appends a directory entry and returns where its offset field lies, for the case that moves a
  // subsection past the end.
  auto entry = [&](uint16_t type, std::size_t offset, std::size_t size) {
    w.U16(type);
    w.U16(1);
    const std::size_t at = w.U32(uint32_t(offset));
    w.U32(uint32_t(size));
    return at;
  };
  f.at.firstEntryOffset = entry(0x130, names, namesSize);
  entry(0x120, moduleA.first, moduleA.second);
  entry(0x120, moduleB.first, moduleB.second);
  entry(0x127, source, sourceSize);
  entry(0x125, symbols, symbolsSize);

  w.Text("FB09");
  // The trailer holds the distance from the end of the block back to its start. The size is taken
  // before these four bytes are appended, hence the 4 added.
  f.at.trailerOffset = w.U32(uint32_t(w.Size() + 4));
  f.bytes = w.Bytes();
  return f;
}

TEST(TD32Scanner, AnswersAtTheEdgesOfModulesProceduresAndLines) {
  const TTD32Fixture f = WriteFixture();
  TCLTD32InfoScanner scanner(f.bytes);
  ASSERT_TRUE(scanner.ValidData());
  // Five names were written; the count is one higher because name indices start at 1.
  EXPECT_EQ(scanner.NameCount(), 6);
  EXPECT_EQ(scanner.ModuleCount(), 2);
  // Three records were written, but the one of type 0x999 is not counted.
  EXPECT_EQ(scanner.SymbolCount(), 2);

  struct Case {
    uint32_t addr;
    const char *module, *procedure;
    uint32_t procOffset;
    int32_t line;
    uint32_t lineOffset;
    const char* source;
  };
  const Case cases[] = {
      {0x0FF, "", "", 0, 0, 0, ""},
      {0x100, "UnitA", "TThing.Run", 0, 10, 0, "UnitA.pas"},
      {0x10F, "UnitA", "TThing.Run", 0xF, 10, 0xF, "UnitA.pas"},
      {0x110, "UnitA", "TThing.Run", 0x10, 11, 0, "UnitA.pas"},
      {0x13F, "UnitA", "TThing.Run", 0x3F, 11, 0x2F, "UnitA.pas"},
      {0x140, "UnitA", "Helper", 0, 12, 0, "UnitA.pas"},
      {0x17F, "UnitA", "Helper", 0x3F, 12, 0x3F, "UnitA.pas"},  // after the last line entry
      {0x180, "UnitA", "", 0, 0, 0, ""},                        // range and procedure ends excluded
      {0x200, "UnitA", "", 0, 0, 0, ""},                        // module end included
      {0x280, "UnitB", "", 0, 0, 0, ""},
      {0x281, "", "", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows that a lookup that finds nothing still sets the offset to 0.
    uint32_t procOffset = 99, lineOffset = 99;
    EXPECT_EQ(scanner.ModuleNameFromAddr(c.addr), c.module) << std::hex << c.addr;
    EXPECT_EQ(scanner.ProcNameFromAddr(c.addr, procOffset), c.procedure) << std::hex << c.addr;
    EXPECT_EQ(procOffset, c.procOffset) << std::hex << c.addr;
    EXPECT_EQ(scanner.LineNumberFromAddr(c.addr, lineOffset), c.line) << std::hex << c.addr;
    EXPECT_EQ(lineOffset, c.lineOffset) << std::hex << c.addr;
    EXPECT_EQ(scanner.SourceNameFromAddr(c.addr), c.source) << std::hex << c.addr;
  }
}

TEST(ShortenTD32ProcName, DropsDecorationAndTheModulesOwnName) {
  struct Case {
    const char *module, *name, *shortened;
  };
  // The text from "$" on is dropped, the unit name goes if it matches the module regardless of
  // case, and the remaining "@" separators become dots. A doubled "@" leaves one as part of the
  // name, as in "@LStrClr". A name without a leading "@" is kept as it is.
  const Case cases[] = {
      {"UnitA", "@UnitA@TThing@Run$qqrv", "TThing.Run"},
      {"unita", "@UnitA@TThing@Run$qqrv", "TThing.Run"},
      {"System", "@System@@LStrClr$qqrpv", "@LStrClr"},
      {"UnitA", "@UnitA@TThing@$bctr$qqrv", "TThing"},
      {"Other", "@UnitA@Proc", "UnitA.Proc"},
      {"UnitA", "@UnitA", ""},
      {"UnitA", "PlainName", "PlainName"},
      {"UnitA", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortenTD32ProcName(c.module, c.name), c.shortened) << c.name << " in " << c.module;
}

TEST(TD32Validity, RefusesBlocksThatAreTooSmallOrWhoseTrailerPointsOutside) {
  const TTD32Fixture f = WriteFixture();
  EXPECT_TRUE(TCLTD32InfoParser::IsTD32DebugInfoValid(f.bytes));
  // The size in this trailer is right, 8 for 8 bytes, so the block is refused for its smallness
  // alone.
  const std::vector<uint8_t> eightBytes = {'F', 'B', '0', '9', 8, 0, 0, 0};
  EXPECT_FALSE(TCLTD32InfoParser::IsTD32DebugInfoValid(eightBytes));
  std::vector<uint8_t> far = f.bytes;
  // One more than the real size would put the start of the block one byte before the data.
  // Patching the two low bytes is enough, as the fixture is shorter than 64 KB.
  far[f.at.trailerOffset] = uint8_t(far.size() + 1);
  far[f.at.trailerOffset + 1] = uint8_t((far.size() + 1) >> 8);
  EXPECT_FALSE(TCLTD32InfoParser::IsTD32DebugInfoValid(far));
  std::vector<uint8_t> wrongSign = f.bytes;
  wrongSign[3] = '8';
  EXPECT_FALSE(TCLTD32InfoParser::IsTD32DebugInfoValid(wrongSign));
}

TEST(TD32Validity, DamagedBlocksAreNotValidData) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&, const TTD32Fields&)> damage;
  };
  auto put32 = [](std::vector<uint8_t>& b, std::size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put16 = [](std::vector<uint8_t>& b, std::size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  // Each case breaks one field and leaves the trailer intact, so the parse itself has to notice.
  // The looping case points the next directory at this one: the entry size lies 2 bytes into the
  // directory, so subtracting 2 gives its start.
  const Case cases[] = {
      {"directory entry size", [&](auto& b, auto& at) { put16(b, at.directoryEntrySize, 11); }},
      {"directory count", [&](auto& b, auto& at) { put32(b, at.directoryCount, 0x10000000); }},
      {"next directory loops",
       [&](auto& b, auto& at) { put32(b, at.directoryNext, uint32_t(at.directoryEntrySize - 2)); }},
      {"directory past the end", [&](auto& b, auto&) { put32(b, 4, 0xFFFFFFF0); }},
      {"subsection past the end", [&](auto& b, auto& at) { put32(b, at.firstEntryOffset, 0xFFFFFFF0); }},
      {"names count", [&](auto& b, auto& at) { put32(b, at.namesCount, 6); }},
      {"module segment count", [&](auto& b, auto& at) { put16(b, at.moduleSegmentCount, 0xFFFF); }},
      {"source file offset", [&](auto& b, auto& at) { put32(b, at.sourceFileOffset, 0x7FFFFFFF); }},
      {"line pair count", [&](auto& b, auto& at) { put16(b, at.linePairCount, 0xFFFF); }},
      {"symbol length", [&](auto& b, auto& at) { put16(b, at.firstSymbolLength, 0xFFFF); }},
      {"procedure record cut", [&](auto& b, auto& at) { put16(b, at.procSymbolLength, 10); }},
  };
  const TTD32Fixture f = WriteFixture();
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = f.bytes;
    c.damage(bytes, f.at);
    TCLTD32InfoScanner scanner(bytes);
    EXPECT_FALSE(scanner.ValidData()) << c.what;
    // The 7 must be replaced by 0 even though there is no valid data to search.
    uint32_t offset = 7;
    EXPECT_EQ(scanner.ProcNameFromAddr(0x100, offset), "") << c.what;
    EXPECT_EQ(offset, 0u) << c.what;
  }
}

TEST(TD32Validity, BlocksCutAnywhereAreReadWithoutFault) {
  const TTD32Fixture f = WriteFixture();
  // The answers are not compared, since a cut may leave some of the tables readable; what counts
  // is that every length, from 0 up, is parsed and queried without a crash.
  for (std::size_t length = 0; length < f.bytes.size(); ++length) {
    std::vector<uint8_t> cut(f.bytes.begin(), f.bytes.begin() + long(length));
    // Keep a trailer so that the parse, not just the validity test, runs.
    const uint32_t size = uint32_t(cut.size() + 8);
    cut.insert(cut.end(), {'F', 'B', '0', '9'});
    // The size includes the eight trailer bytes, so the trailer leads back to the first byte of
    // the cut block.
    cut.insert(cut.end(), {uint8_t(size), uint8_t(size >> 8), 0, 0});
    TCLTD32InfoScanner scanner(cut);
    uint32_t offset = 0;
    scanner.ProcNameFromAddr(0x100, offset);
    scanner.LineNumberFromAddr(0x110, offset);
  }
}

class TD32ImageTest : public ::testing::Test {
protected:
  testing::TTemporaryFolder fFolder;
};

TEST_F(TD32ImageTest, FindsTheBlockThroughTheDebugDirectory) {
  const TTD32Fixture f = WriteFixture();
  // One debug directory entry of 28 bytes: the size of the data at 16, its address in the loaded
  // image at 20 and its file position at 24. The file position is 0, so the block has to be found
  // through the address 0x2000, where the second section lies.
  testing::TByteWriter entry;
  entry.PadTo(16);
  entry.U32(uint32_t(f.bytes.size()));
  entry.U32(0x2000);
  entry.U32(0);
  const std::vector<uint8_t> image = testing::MakePEImage(
      {{".debug", 0x1000, entry.Bytes()}, {".tdata", 0x2000, f.bytes}}, 0x1000, 28);
  TCLPeTD32Image td32(image, fFolder.PathOf("module.exe"));
  ASSERT_TRUE(td32.IsTD32DebugPresent());
  uint32_t offset = 0;
  EXPECT_EQ(td32.TD32Scanner()->ProcNameFromAddr(0x140, offset), "Helper");
}

TEST_F(TD32ImageTest, FallsBackToTheTdsFileNextToTheModule) {
  const TTD32Fixture f = WriteFixture();
  fFolder.Write("module.tds", f.bytes);
  // An ELF start has no PE debug directory, so the block can come only from the file whose name is
  // the module's with the extension changed to .tds.
  const std::vector<uint8_t> elfLike = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
  TCLPeTD32Image td32(elfLike, fFolder.PathOf("module.so"));
  ASSERT_TRUE(td32.IsTD32DebugPresent());
  EXPECT_EQ(td32.TD32Scanner()->SourceNameFromAddr(0x100), "UnitA.pas");
}

TEST_F(TD32ImageTest, NoBlockOrADamagedOneIsNotPresent) {
  const std::vector<uint8_t> noDebug = testing::MakePEImage({{".text", 0x1000, {0xC3}}});
  EXPECT_FALSE(TCLPeTD32Image(noDebug, fFolder.PathOf("module.exe")).IsTD32DebugPresent());

  std::vector<uint8_t> damaged = WriteFixture().bytes;
  // Every call of WriteFixture writes the same bytes, so the offset from a second call fits the
  // first. The entry size becomes 11 instead of 12.
  damaged[WriteFixture().at.directoryEntrySize] = 11;
  fFolder.Write("damaged.tds", damaged);
  TCLPeTD32Image td32(noDebug, fFolder.PathOf("damaged.exe"));
  EXPECT_FALSE(td32.IsTD32DebugPresent());
  // A block that was found but failed to parse leaves no scanner behind, so callers must check for
  // presence before they use it.
  EXPECT_EQ(td32.TD32Scanner(), nullptr);
}

}  // namespace
}  // namespace qm::crashreport
