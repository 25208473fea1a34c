// Line-table entries of the embedded debug data, form by form, and debug
// names in each of their stored forms.
#include <gtest/gtest.h>

#include "crashreport/capture/libdata_linetable.h"
#include "crashreport/capture/libdata_names.h"
#include "libdata_testwriter.h"

namespace qm::crashreport {
namespace {

using namespace testing;

// Feeds stored bytes through a TByteCursor to the line-entry and name decoders and compares the
// values, and in most cases the position reached. The position matters because entries and names
// follow each other without a gap, so one byte too many or too few would misread all that comes
// after. The last two tests take names that are already decoded and check how units and procedures
// are written out.
TEST(DecodeLineEntry, ReadsEveryForm) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint16_t version;
    int16_t line;
    uint32_t address;
    bool procedure;
    std::size_t used;
  };
  const Case cases[] = {
      {"0x00", {0x00}, 6103, 1, 1, false, 1},
      {"0x01", {0x01}, 6103, 1, 1, true, 1},
      {"short, largest", {0xFE}, 6103, 4, 32, false, 1},
      {"short procedure, largest", {0xFD}, 6103, 8, 8, true, 1},
      {"word", WordEntry(32, 128, false), 6103, 32, 128, false, 2},
      {"word procedure", WordEntry(3, 5, true), 6103, 3, 5, true, 2},
      {"dword", DwordEntry(999, 0x200, false), 6103, 1000, 0x201, false, 4},
      {"dword, zero address", DwordEntry(0, 0xFFF, true), 6103, 1, 0, true, 4},
      {"dword, line delta -1", DwordEntry(0xFFFE, 0, false), 6103, -1, 1, false, 4},
      {"dword, line delta wraps to 0", DwordEntry(0xFFFF, 0, false), 6103, 0, 1, false, 4},
      {"escape from 423", EscapeEntry(0x1233, 0x4566, false), 423, 0x1234, 0x4567, false, 8},
      {"escape before 423", EscapeEntry(0x1233, 0x4566, true), 422, -1, 0xFFF, true, 4},
  };
  for (const Case& c : cases) {
    TByteCursor stream(c.bytes);
    TCLLineEntry entry;
    ASSERT_TRUE(DecodeLineEntry(stream, c.version, entry)) << c.what;
    EXPECT_EQ(entry.LineDelta, c.line) << c.what;
    EXPECT_EQ(entry.AddressDelta, c.address) << c.what;
    EXPECT_EQ(entry.NewProcedure, c.procedure) << c.what;
    EXPECT_EQ(stream.Position(), c.used) << c.what;
  }
}

TEST(DecodeLineEntry, RefusesEntriesCutShort) {
  // No byte at all, then the first byte of a longer form, three bytes of a four-byte entry, and an
  // escape entry without its last byte.
  const std::vector<uint8_t> cut[] = {
      {}, {0x03}, {0x0B, 0x00, 0x00}, [] {
        std::vector<uint8_t> e = EscapeEntry(1, 1, false);
        e.pop_back();
        return e;
      }()};
  for (const std::vector<uint8_t>& bytes : cut) {
    TByteCursor stream(bytes);
    TCLLineEntry entry;
    EXPECT_FALSE(DecodeLineEntry(stream, 6103, entry)) << bytes.size() << " bytes";
  }
}

TEST(ReadDebugName, DecodesEachStoredForm) {
  struct Case {
    const char* what;
    TCLDebugNameContext context;
    std::vector<uint8_t> stored;
    std::string name;
  };
  const std::string base64OfEnciphered = [] {
    // "Run" enciphered under "pw", as base64, for the reader without the password.
    const std::vector<uint8_t> e = EncryptCBC("pw", {'R', 'u', 'n'});
    static const char a[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Packs three bytes into 24 bits and takes four groups of 6, so no padding is needed.
    const uint32_t g = uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
    return std::string{a[g >> 18], a[(g >> 12) & 63], a[(g >> 6) & 63], a[g & 63]};
  }();
  // Continued pieces are joined with a dot. With a wrong password the name becomes "?" and the
  // base64 of its enciphered bytes, but an empty name stays empty and gets no mark.
  const Case cases[] = {
      {"old key", {450, "", true}, DebugName(450, "", {"Unit"}), "Unit"},
      {"enciphered", {6103, "pw", true}, DebugName(6103, "pw", {"TThing.Run"}), "TThing.Run"},
      {"continued", {502, "pw", true}, DebugName(502, "pw", {"TThing", "Run"}), "TThing.Run"},
      {"wrong password", {6103, "pw", false}, DebugName(6103, "pw", {"Run"}), "?" + base64OfEnciphered},
      {"empty, wrong password", {6103, "", false}, {0}, ""},
  };
  for (const Case& c : cases) {
    TByteCursor stream(c.stored);
    std::string name;
    ASSERT_TRUE(ReadDebugName(c.context, stream, name)) << c.what;
    EXPECT_EQ(name, c.name) << c.what;
    EXPECT_TRUE(stream.AtEnd()) << c.what;
  }
}

TEST(ReadDebugName, TheContinuationBitIsALengthBitBefore502) {
  // From 502 on, 0x81 means one byte with another piece to follow; earlier versions read the whole
  // byte as a length, 0x80 + 1 = 129.
  const std::vector<uint8_t> stored = DebugName(501, "pw", {"A", "B"});  // 0x81 'A' ...
  for (uint16_t version : {501, 450}) {
    TByteCursor stream(stored);
    std::string name;
    EXPECT_FALSE(ReadDebugName({version, "pw", true}, stream, name)) << version;  // 129 bytes are not there
  }
}

TEST(ReadDebugName, RefusesCutNamesAndKeepsLongChainsShort) {
  std::vector<uint8_t> cut = DebugName(6103, "pw", {"Procedure"});
  cut.pop_back();
  TByteCursor cutStream(cut);
  std::string name;
  EXPECT_FALSE(ReadDebugName({6103, "pw", true}, cutStream, name));

  // Ten thousand continued pieces: read to their end, the name kept to 255.
  std::vector<uint8_t> chain;
  // The letters are not enciphered, which does no harm as only the length and the position are
  // checked. The pieces beyond 255 characters must still be consumed, or the next read would start
  // inside the chain.
  for (int i = 0; i < 10000; ++i) chain.insert(chain.end(), {0x81, 'x'});
  chain.insert(chain.end(), {0x01, 'y'});
  TByteCursor chainStream(chain);
  ASSERT_TRUE(ReadDebugName({6103, "", false}, chainStream, name));
  EXPECT_EQ(name.size(), 255u);
  EXPECT_TRUE(chainStream.AtEnd());
}

TEST(AdjustUnitName, MarksProtectedNamesAndAddsTheExtension) {
  EXPECT_EQ(AdjustUnitName({6103, "pw", true}, "UnitA"), "UnitA.pas");
  EXPECT_EQ(AdjustUnitName({6103, "pw", true}, "UnitA.pas"), "UnitA.pas");
  // A protected name gets a "p" after its "?" and no extension, since what follows is not a
  // readable file name.
  EXPECT_EQ(AdjustUnitName({6103, "pw", false}, "?QUJD"), "?pQUJD");
  EXPECT_EQ(AdjustUnitName({6103, "pw", false}, ""), "");
}

TEST(SplitProcedureName, GivesLeadingDotNamesTheLastClass) {
  // lastClass carries over between the calls, so their order matters: the first sets it to TThing,
  // ".Stop" takes its class from it, and "@Free" has no class but leaves it as it was.
  std::string lastClass, className, procedure;
  SplitProcedureName("TThing.Run", lastClass, className, procedure);
  EXPECT_EQ(className, "TThing");
  EXPECT_EQ(procedure, "Run");
  SplitProcedureName(".Stop", lastClass, className, procedure);
  EXPECT_EQ(className, "TThing");
  EXPECT_EQ(procedure, "Stop");
  SplitProcedureName("@Free", lastClass, className, procedure);
  EXPECT_EQ(className, "");
  EXPECT_EQ(procedure, "_Free");
  EXPECT_EQ(lastClass, "TThing");
}

}  // namespace
}  // namespace qm::crashreport
