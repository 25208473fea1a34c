// Hyperlinks: the type a text is taken for, the hyperlink object of each
// kind (bytes derived by hand from the published hyperlink object), HLINK
// bodies read back, bodies of other writers, damaged bodies and links too
// long for a record.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <ostream>

#include "formula_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_hyperlink.h"

namespace qm::xlswriter::testing {
namespace {

using H = TCellHyperlinkType;

std::string Units(std::u16string_view AText) {
  std::string Bytes;
  for (char16_t C : AText) Bytes += U16(C);
  return Bytes;
}

// {79EAC9D0-BAF9-11CE-8C82-00AA004BA90B}, then stream version 2.
const std::string kStdLink = "\xD0\xC9\xEA\x79\xF9\xBA\xCE\x11\x8C\x82\x00\xAA\x00\x4B\xA9\x0B"s + U32(2);
// {79EAC9E0-BAF9-11CE-8C82-00AA004BA90B}
const std::string kURLMoniker = "\xE0\xC9\xEA\x79\xF9\xBA\xCE\x11\x8C\x82\x00\xAA\x00\x4B\xA9\x0B"s;
// {00000303-0000-0000-C000-000000000046}
const std::string kFileMoniker = "\x03\x03\x00\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s;
// FF FF AD DE and 20 zero bytes.
const std::string kFileFiller = "\xFF\xFF\xAD\xDE"s + std::string(20, '\0');

std::string URLObject(std::u16string_view AText) {
  // flags 3: moniker, absolute; byte length + 2; the text; its terminator
  return kStdLink + U32(3) + kURLMoniker + U32(static_cast<uint32_t>(2 * AText.size() + 2)) + Units(AText) + U16(0);
}
std::string FileObject(std::u16string_view AText, uint32_t AFlags) {
  // no parent steps; an empty 8-bit path (count 1, its zero); the filler;
  // byte length + 6; byte length; key 3; the text without terminator
  const auto Length = static_cast<uint32_t>(2 * AText.size());
  return kStdLink + U32(AFlags) + kFileMoniker + U16(0) + U32(1) + U8(0) + kFileFiller + U32(Length + 6) +
         U32(Length) + U16(3) + Units(AText);
}
std::string TextObject(std::u16string_view AText, uint32_t AFlags) {
  // character count + 1; the text; its terminator
  return kStdLink + U32(AFlags) + U32(static_cast<uint32_t>(AText.size() + 1)) + Units(AText) + U16(0);
}
// Rows 2..3, columns 1..4.
const std::string kRange = U16(2) + U16(3) + U16(1) + U16(4);

struct LinkCase {
  const char* Name;
  std::u16string Text;
  H Type;
  H Detected;
  std::string Object;
  friend void PrintTo(const LinkCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

class HyperlinkCoding : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HyperlinkCoding, WritesTheObjectOfItsType) {
  const LinkCase& Case = GetParam();
  EXPECT_EQ(DetectHyperlinkType(Case.Text, Case.Type), Case.Detected);
  EXPECT_EQ(Hex(EncodeHyperlink(Case.Text, Case.Type)), Hex(Case.Object));
}

TEST_P(HyperlinkCoding, ReadsBackTheTextTypeAndRange) {
  const LinkCase& Case = GetParam();
  H Type = H::hltAuto;
  uint16_t RowFirst = 0, RowLast = 0, ColFirst = 0, ColLast = 0;
  std::u16string Text;
  DecodeHyperlink(kRange + EncodeHyperlink(Case.Text, Case.Type), Type, RowFirst, RowLast, ColFirst, ColLast, Text);
  EXPECT_EQ(Type, Case.Detected);
  EXPECT_EQ(Text, Case.Text);
  EXPECT_EQ((std::array<uint16_t, 4>{RowFirst, RowLast, ColFirst, ColLast}), (std::array<uint16_t, 4>{2, 3, 1, 4}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HyperlinkCoding,
    ::testing::Values(
        LinkCase{"UrlInCapitals", u"HTTP://Example.ORG/", H::hltAuto, H::hltURL, URLObject(u"HTTP://Example.ORG/")},
        LinkCase{"MailAddress", u"mailto:me@example.org", H::hltAuto, H::hltURL, URLObject(u"mailto:me@example.org")},
        LinkCase{"BareWord", u"example", H::hltAuto, H::hltURL, URLObject(u"example")},
        LinkCase{"PlaceInWorkbook", u"Sheet2!B3", H::hltAuto, H::hltCurrentWorkbook, TextObject(u"Sheet2!B3", 8)},
        LinkCase{"AbsoluteFile", u"C:\\Data\\x.xls", H::hltAuto, H::hltFile, FileObject(u"C:\\Data\\x.xls", 3)},
        LinkCase{"RelativeFile", u"dir\\f.xls", H::hltAuto, H::hltFile, FileObject(u"dir\\f.xls", 1)},
        LinkCase{"UncPath", u"\\\\server\\share\\f.xls", H::hltAuto, H::hltUNC,
                 TextObject(u"\\\\server\\share\\f.xls", 0x103)},
        LinkCase{"GivenTypeKept", u"Sheet1!A1", H::hltURL, H::hltURL, URLObject(u"Sheet1!A1")},
        LinkCase{"NonLatinUrl", u"http://\u4F8B.jp/", H::hltAuto, H::hltURL, URLObject(u"http://\u4F8B.jp/")}));

TEST(Hyperlink, AnEmptyLinkHasNoObject) { EXPECT_EQ(EncodeHyperlink(u"", H::hltURL), ""); }

TEST(Hyperlink, ALinkLongerThanARecordIsRefused) {
  // The URL object takes 46 bytes and 2 per character, the range 8:
  // 4,085 characters fill the 8,224 bytes of a record body exactly.
  EXPECT_EQ(kHyperlinkRangeSize + EncodeHyperlink(std::u16string(4085, u'x'), H::hltURL).size(), 8224u);
  EXPECT_THROW(EncodeHyperlink(std::u16string(4086, u'x'), H::hltURL), EXLSError);
  for (H Type : {H::hltURL, H::hltFile, H::hltUNC, H::hltCurrentWorkbook}) {
    try {
      EncodeHyperlink(std::u16string(4100, u'x'), Type);
      FAIL() << "a link too long for a record was accepted";
    } catch (const EXLSError& Error) {
      EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_INVALIDHLINK);
      EXPECT_EQ(std::string(Error.what()),
                "Invalid data. Error in hyperlink. The hyperlink needs a record longer than 8224 bytes.");
    }
  }
}

// Decodes ABody; the type and text, or the error code.
struct TDecoded {
  H Type = H::hltAuto;
  std::u16string Text = u"unchanged";
  TXLSErrorCode Error = TXLSErrorCode::EXLS_NOERROR;
};
TDecoded Decode(std::string_view ABody) {
  TDecoded Result;
  uint16_t RowFirst = 0, RowLast = 0, ColFirst = 0, ColLast = 0;
  try {
    DecodeHyperlink(ABody, Result.Type, RowFirst, RowLast, ColFirst, ColLast, Result.Text);
  } catch (const EXLSError& Error) {
    Result.Error = Error.ErrorCode();
  }
  return Result;
}

TEST(Hyperlink, ReadsTheObjectsOfOtherWriters) {
  struct {
    const char* Name;
    std::string Object;
    H Type;
    std::u16string Text;
  } const Cases[] = {
      // a display name (0x10) without 0x04, then a URL moniker
      {"DisplayName", kStdLink + U32(0x13) + U32(6) + Units(u"Click") + U16(0) + kURLMoniker + U32(8) +
                          Units(u"a.b") + U16(0),
       H::hltURL, u"a.b"},
      // a display name with 0x04 and a frame name (0x80)
      {"DisplayAndFrameNames", kStdLink + U32(0x97) + U32(2) + Units(u"D") + U16(0) + U32(3) + Units(u"_t") +
                                   U16(0) + kURLMoniker + U32(6) + Units(u"u/") + U16(0),
       H::hltURL, u"u/"},
      // a file moniker with an 8-bit path only
      {"EightBitPath", kStdLink + U32(1) + kFileMoniker + U16(0) + U32(6) + "a.xls\0"s + kFileFiller + U32(0),
       H::hltFile, u"a.xls"},
      // a UTF-16 path shorter than the 8-bit one loses to it
      {"ShortUnicodePath", kStdLink + U32(1) + kFileMoniker + U16(0) + U32(6) + "b.xls\0"s + kFileFiller +
                               U32(8) + U32(2) + U16(3) + Units(u"b"),
       H::hltFile, u"b.xls"},
      // a place without location text
      {"PlaceWithoutLocation", kStdLink + U32(0), H::hltCurrentWorkbook, u""},
  };
  for (const auto& Case : Cases) {
    const TDecoded Read = Decode(kRange + Case.Object);
    EXPECT_EQ(Read.Error, TXLSErrorCode::EXLS_NOERROR) << Case.Name;
    EXPECT_EQ(Read.Type, Case.Type) << Case.Name;
    EXPECT_EQ(Read.Text, Case.Text) << Case.Name;
  }
}

TEST(Hyperlink, DamagedBodiesAreRefusedAndLeaveTheResultsAlone) {
  const std::string Bodies[] = {kRange + URLObject(u"http://a.b/"), kRange + FileObject(u"C:\\f.xls", 3),
                                kRange + TextObject(u"\\\\s\\f", 0x103), kRange + TextObject(u"S!A1", 8)};
  for (const std::string& Body : Bodies)
    for (size_t Size = 0; Size < Body.size(); ++Size) {
      const TDecoded Read = Decode(std::string_view(Body).substr(0, Size));
      EXPECT_EQ(Read.Error, TXLSErrorCode::EXLS_INVALIDHLINK) << Size << " of " << Body.size() << " bytes";
      EXPECT_EQ(Read.Text, u"unchanged");
      EXPECT_EQ(Read.Type, H::hltAuto);
    }
  // Counts near the top of 32 bits, and an unknown moniker.
  EXPECT_EQ(Decode(kRange + kStdLink + U32(8) + U32(0xFFFFFFFF) + U16(0)).Error, TXLSErrorCode::EXLS_INVALIDHLINK);
  EXPECT_EQ(Decode(kRange + kStdLink + U32(3) + kURLMoniker + U32(0xFFFFFFFE)).Error,
            TXLSErrorCode::EXLS_INVALIDHLINK);
  EXPECT_EQ(Decode(kRange + kStdLink + U32(3) + std::string(16, '\x11') + U32(0)).Error,
            TXLSErrorCode::EXLS_INVALIDHLINK);
}

TEST(Hyperlink, ChangedBytesGiveALinkOrTheHyperlinkError) {
  const std::string Bodies[] = {kRange + URLObject(u"http://a.b/"), kRange + FileObject(u"C:\\f.xls", 3),
                                kRange + TextObject(u"\\\\s\\f", 0x103)};
  std::mt19937 Random(7);
  for (const std::string& Body : Bodies)
    for (int Round = 0; Round < 2000; ++Round) {
      std::string Changed = Body;
      for (int I = 0; I < 3; ++I)
        Changed[Random() % Changed.size()] = static_cast<char>(Random() & 0xFF);
      const TDecoded Read = Decode(Changed);
      EXPECT_TRUE(Read.Error == TXLSErrorCode::EXLS_NOERROR || Read.Error == TXLSErrorCode::EXLS_INVALIDHLINK);
    }
}

}  // namespace
}  // namespace qm::xlswriter::testing
