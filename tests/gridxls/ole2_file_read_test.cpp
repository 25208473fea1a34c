// Reading streams out of compound files: where the file starts, regular and
// mini-stream streams, reads across sector boundaries, the end of a stream,
// names, input that is not a compound file and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "gridxls/ole2_file.h"
#include "gridxls/xls_messages.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::CompoundFileBytes;
using test::MessageOf;
using test::PatternBytes;
using test::TBytes;

// Opens compound files built in memory with TOle2File and reads their streams back, first from
// good files and then from copies with single fields damaged. The order of calls is fixed:
// construct on an input that stands at the file's first byte, select a stream by name, then read
// or seek forward within it. Length, Position and Eof refer to the selected stream. The damage
// cases patch raw header, FAT and directory bytes by offset, and this one message is expected for
// them.
constexpr std::u16string_view kExcelFileInvalid = u"Error reading Excel records. File invalid";

// Selecting a stream starts at its beginning, so a single read of Length bytes gets it whole,
// whatever was read from the file before.
TBytes ReadAll(TOle2File& file, std::u16string_view name) {
  file.SelectStream(name);
  TBytes bytes(static_cast<std::size_t>(file.Length()));
  file.ReadMem(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

class Ole2ReadTest : public ::testing::Test {
 protected:
  // A regular stream, a mini-stream stream and a storage holding a stream.
  const TBytes fWorkbook = PatternBytes(10000, 1);
  // One byte under the 4096-byte cut-off, so this is the longest stream that still lives in the
  // mini stream.
  const TBytes fSmall = PatternBytes(4095, 2);
  const TBytes fInner = PatternBytes(300, 3);
  const TBytes fFile = CompoundFileBytes({{u"Workbook", fWorkbook}, {u"Small", fSmall}}, u"Folder", {{u"Inner", fInner}});
};

TEST_F(Ole2ReadTest, ReadsRegularMiniAndNestedStreamsWhole) {
  platform::TMemoryStream input(fFile);
  TOle2File file(input);
  EXPECT_EQ(ReadAll(file, u"Workbook"), fWorkbook);
  EXPECT_EQ(ReadAll(file, u"Small"), fSmall);
  EXPECT_EQ(ReadAll(file, u"Inner"), fInner);
}

TEST_F(Ole2ReadTest, FindsTheFileAfterOtherBytesInTheStream) {
  TBytes bytes = PatternBytes(777, 9);
  bytes.insert(bytes.end(), fFile.begin(), fFile.end());
  platform::TMemoryStream input(bytes);
  // The compound file starts where the input stands when TOle2File is constructed, so its sector
  // offsets count from 777 and not from 0.
  input.Seek(777);
  TOle2File file(input);
  EXPECT_EQ(ReadAll(file, u"Workbook"), fWorkbook);
}

TEST_F(Ole2ReadTest, ReadsPiecesAcrossSectorBoundariesInOrder) {
  platform::TMemoryStream input(fFile);
  TOle2File file(input);
  for (std::u16string_view name : {u"Workbook", u"Small"}) {
    file.SelectStream(name);
    const TBytes& expected = name == u"Workbook" ? fWorkbook : fSmall;
    TBytes got;
    // 61 crosses every 64-byte mini sector and 512-byte sector edge in turn.
    while (!file.Eof()) {
      // The last piece is cut to what is left, as a read past the end raises: 10000 bytes are 163
      // pieces of 61 and one of 57.
      TBytes piece(static_cast<std::size_t>(std::min<int64_t>(61, file.Length() - file.Position())));
      file.Read(piece, static_cast<int32_t>(piece.size()));
      got.insert(got.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(got, expected);
  }
}

TEST_F(Ole2ReadTest, ReadPastTheEndRaisesAndKeepsThePosition) {
  platform::TMemoryStream input(fFile);
  TOle2File file(input);
  file.SelectStream(u"Workbook");
  file.SeekForward(file.Length() - 4);
  TBytes buffer(10);
  // 10 bytes were asked for with 4 left, so the message names the 6 that are missing. The refused
  // read takes nothing, which lets the read of 4 below still succeed.
  EXPECT_EQ(MessageOf([&] { file.Read(buffer, 10); }), u"End of stream reached with 6 bytes left to read");
  EXPECT_EQ(file.Position(), file.Length() - 4);
  EXPECT_FALSE(file.Eof());
  // True because taking 4 more bytes would reach the end, although the position itself is not
  // there yet.
  EXPECT_TRUE(file.NextEof(4));
  file.Read(buffer, 4);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 4, fWorkbook.end() - 4));
  EXPECT_TRUE(file.Eof());
}

TEST_F(Ole2ReadTest, SeekingBackwardsRaises) {
  platform::TMemoryStream input(fFile);
  TOle2File file(input);
  file.SelectStream(u"Workbook");
  file.SeekForward(100);
  // SeekForward takes a position in the stream, not a distance: 99 lies behind 100 and is refused,
  // while 100 itself is allowed and moves nothing.
  EXPECT_EQ(MessageOf([&] { file.SeekForward(99); }), u"GridXls can't read the properties of this file.");
  file.SeekForward(100);
  EXPECT_EQ(file.Position(), 100);
}

TEST_F(Ole2ReadTest, NamesMatchWithoutRegardToLetterCase) {
  platform::TMemoryStream input(fFile);
  TOle2File file(input);
  file.SelectStream(u"workbook");
  EXPECT_EQ(file.Length(), 10000);
  const auto folder = file.FindDir(u"FOLDER");
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->ObjType, STGTY::STGTY_STORAGE);
  EXPECT_FALSE(file.FindDir(u"Missing").has_value());
  EXPECT_EQ(MessageOf([&] { file.SelectStream(u"Missing"); }), u"The file \"\" is invalid");
  // A failed selection also drops the stream selected before it, so the length is no longer 10000.
  EXPECT_EQ(file.Length(), 0);
}

TEST(Ole2NotCompoundTest, TextInputIsRefusedOrFlaggedWithThePositionKept) {
  const std::string text = "Plain text that is certainly not a compound file, but long enough for a header check.";
  platform::TMemoryStream input(TBytes(text.begin(), text.end()));
  input.Seek(6);
  EXPECT_EQ(MessageOf([&] { TOle2File file(input); }), u"The file \"\" is invalid");
  EXPECT_EQ(input.Position(), 6);
  // With the second argument true, input that is no compound file sets NotXls97 instead of
  // raising. In both modes the input is put back at 6, so another reader can try it from there.
  TOle2File flagged(input, true);
  EXPECT_TRUE(flagged.NotXls97());
  EXPECT_EQ(input.Position(), 6);
}

// A damaged copy of a good file: what is changed, and the message expected.
struct TDamageCase {
  const char* name;
  std::function<void(TBytes&)> damage;
};

// Writes little-endian, the byte order of compound file fields; the buffer must already hold the 4
// bytes at that offset.
void Put32(TBytes& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t Get32(const TBytes& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
  return value;
}
// Offset of sector n's FAT entry, the FAT being one sector.
std::size_t FatEntry(const TBytes& bytes, uint32_t n) { return 512 + 512 * std::size_t{Get32(bytes, 76)} + 4 * n; }
// Offset of the directory entry whose name is "Workbook".
std::size_t WorkbookEntry(const TBytes& bytes) {
  const char16_t name[] = u"Workbook";
  // Directory entries are 128 bytes and sectors 512, so stepping by 128 from the end of the header
  // meets each entry at its start. Comparing 16 bytes covers the 8 UTF-16 characters of the name.
  for (std::size_t at = 512; at + 128 <= bytes.size(); at += 128)
    if (std::memcmp(bytes.data() + at, name, 16) == 0) return at;
  throw std::runtime_error("no Workbook entry");
}

class Ole2DamagedFileTest : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(Ole2DamagedFileTest, IsRefusedWhenOpenedOrSelected) {
  // 9000 bytes put Workbook in regular sectors with a FAT chain of its own, which the chain cases
  // need; Small makes the file have a mini stream as well.
  TBytes bytes = CompoundFileBytes({{u"Workbook", PatternBytes(9000, 4)}, {u"Small", PatternBytes(100, 5)}});
  GetParam().damage(bytes);
  platform::TMemoryStream input(bytes);
  // Opening, selecting and reading run in one go, so a case may fail at whichever step meets the
  // damage first. The flag for foreign input is set, yet a file with a valid signature and bad
  // contents must still raise.
  const std::u16string message = MessageOf([&] {
    TOle2File file(input, true);
    file.SelectStream(u"Workbook");
    TBytes all(static_cast<std::size_t>(file.Length()));
    file.Read(all, static_cast<int32_t>(all.size()));
  });
  EXPECT_EQ(message, kExcelFileInvalid);
}

// Byte 30 holds the sector shift, 9 for 512 bytes, and byte 32 the mini sector shift, 6 for 64
// bytes. In a directory entry, offset 64 is the name length in bytes, where the field has room for
// 64, offset 116 the first sector and offset 120 the size.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ole2DamagedFileTest,
    ::testing::Values(
        TDamageCase{"Truncated", [](TBytes& b) { b.resize(b.size() - 1000); }},
        TDamageCase{"HeaderOnly", [](TBytes& b) { b.resize(200); }},
        TDamageCase{"UnknownSectorShift", [](TBytes& b) { b[30] = 10; }},
        TDamageCase{"UnknownMiniSectorShift", [](TBytes& b) { b[32] = 5; }},
        TDamageCase{"DifChainEndsEarly",
                    [](TBytes& b) {
                      // Claims 110 FAT sectors, one more than the 109 the header can list, and one
                      // DIF sector for the rest, but the DIF chain starts with the end mark
                      // 0xFFFFFFFE.
                      Put32(b, 44, 110);
                      Put32(b, 68, 0xFFFFFFFE);
                      Put32(b, 72, 1);
                    }},
        TDamageCase{"DirectoryChainLoops",
                    [](TBytes& b) {
                      // The first directory sector names itself as its successor, so following the
                      // chain without a limit would never end.
                      const uint32_t dir = Get32(b, 48);
                      Put32(b, FatEntry(b, dir), dir);
                    }},
        TDamageCase{"StreamChainLoops",
                    [](TBytes& b) {
                      // The second sector of the stream points back to the first. 9000 bytes need
                      // 18 sectors, so the reader does run into the loop.
                      const uint32_t start = Get32(b, WorkbookEntry(b) + 116);
                      Put32(b, FatEntry(b, start + 1), start);
                    }},
        TDamageCase{"StreamLargerThanFile", [](TBytes& b) { Put32(b, WorkbookEntry(b) + 120, 0x7FFFFFFF); }},
        TDamageCase{"StreamStartsOutsideFile", [](TBytes& b) { Put32(b, WorkbookEntry(b) + 116, 0x00FFFFFF); }},
        TDamageCase{"NameLengthTooLong", [](TBytes& b) { b[WorkbookEntry(b) + 64] = 200; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::gridxls
