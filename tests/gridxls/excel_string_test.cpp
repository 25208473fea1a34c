// BIFF8 strings: made from text in the narrowest form, read across
// CONTINUE records with width switches, written back byte for byte, and
// ordered.
#include <gtest/gtest.h>

#include "gridxls/excel_string.h"
#include "gridxls/xls_messages.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Checks that strings are encoded to exact stored bytes and decoded from record data to the same
// text. Made strings run through a table of cases, each compared with literal bytes. Strings that
// are read come from Split, which builds a chain of records; the reading constructor takes a
// record pointer and a position by reference and moves both past the string. Other tests expect a
// message for sizes that do not fit and fix the sign of Compare.
struct TMadeString {
  const char* name;
  // Width in bytes of the character count, which is also how many leading bytes Bytes(false)
  // leaves out.
  int32_t strLenLength;
  std::u16string text;
  bool forceWide;
  TBytes bytes;
};

class MadeStringTest : public ::testing::TestWithParam<TMadeString> {};

TEST_P(MadeStringTest, StoresTheTextInItsNarrowestFormUnlessForced) {
  const TMadeString& c = GetParam();
  const TExcelString s(c.strLenLength, c.text, c.forceWide);
  EXPECT_EQ(s.Bytes(), c.bytes);
  EXPECT_EQ(s.TotalSize(), static_cast<int32_t>(c.bytes.size()));
  EXPECT_EQ(s.Value(), c.text);
  // Without its count the string still starts with the option byte: Latin1 gives 0, E9, FC, FF.
  EXPECT_EQ(s.Bytes(false), TBytes(c.bytes.begin() + c.strLenLength, c.bytes.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MadeStringTest,
    ::testing::Values(TMadeString{"Latin1", 1, u"\u00E9\u00FC\u00FF", false, {3, 0, 0xE9, 0xFC, 0xFF}},
                      TMadeString{"OneWideCharacter", 2, u"a\u0416", false, {2, 0, 1, 'a', 0, 0x16, 0x04}},
                      TMadeString{"ForcedWide", 1, u"ab", true, {2, 1, 'a', 0, 'b', 0}},
                      TMadeString{"EmptyShortCount", 1, u"", false, {0, 0}},
                      TMadeString{"EmptyLongCount", 2, u"", false, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcelStringTest, ACountTooSmallForTheTextIsRefused) {
  const std::u16string text(300, u'x');
  EXPECT_EQ(MessageOf([&] { TExcelString(1, text, false); }), u"Invalid String record");
  const TExcelString s(2, text, false);
  // 300 is 0x012C, so the two-byte count is stored as 2C 01.
  EXPECT_EQ(s.Bytes()[0], 300 & 0xFF);
  EXPECT_EQ(s.Bytes()[1], 300 >> 8);
  // 65536 is one more than a two-byte count can hold.
  EXPECT_EQ(MessageOf([&] { TExcelString(2, std::u16string(65536, u'x'), false); }), u"Invalid String record");
  EXPECT_EQ(MessageOf([] { TExcelString(3, u"x", false).Bytes(); }), u"StrLenLength should be 1 or 2");
}

// Record data of one string split over a record and its continuation.
std::unique_ptr<TBaseRecord> Split(const TBytes& first, const std::vector<TBytes>& rest) {
  auto record = std::make_unique<TBaseRecord>(0x00FC, first);
  TBaseRecord* link = record.get();
  for (const TBytes& part : rest) {
    auto next = std::make_unique<TContinueRecord>(0x003C, part);
    // The raw pointer is taken before the move, which leaves next empty; the following part is
    // then hung on this link and not on the head.
    TBaseRecord* added = next.get();
    link->AddContinue(std::move(next));
    link = added;
  }
  return record;
}

TEST(ExcelStringTest, EightBitStartAndSixteenBitRestReadAsOneWideString) {
  std::u16string text(100, u'a');
  for (int i = 0; i < 100; ++i) text[i] = static_cast<char16_t>(u'a' + i % 26);
  // Count 150 covers both parts; option 0 says that the 100 characters here take one byte each.
  TBytes first = {150, 0, 0};
  for (char16_t c : text) first.push_back(static_cast<uint8_t>(c));
  // Characters that go on in a continuation start with a new option byte; 1 switches to two bytes
  // each.
  TBytes rest = {1};
  for (int i = 0; i < 50; ++i) {
    const char16_t c = static_cast<char16_t>(0x0410 + i);
    text.push_back(c);
    rest.push_back(static_cast<uint8_t>(c));
    rest.push_back(static_cast<uint8_t>(c >> 8));
  }
  rest.push_back(0x55);  // what follows the string
  const auto record = Split(first, {rest});
  const TBaseRecord* at = record.get();
  int32_t pos = 0;
  const TExcelString s(2, at, pos);
  EXPECT_EQ(s.Value(), text);
  EXPECT_EQ(s.OptionFlags() & 1, 1);
  EXPECT_EQ(at, record->Continue());
  // One option byte and 50 characters of two bytes end at 101, the position of the 0x55.
  EXPECT_EQ(pos, 101);
  EXPECT_EQ(s.TotalSize(), 3 + 300);
  EXPECT_EQ(s.Bytes(), TExcelString(2, text, false).Bytes());
}

TEST(ExcelStringTest, RunsAndFarEastDataWriteBackByteForByteEvenWhenContinued) {
  // Count 3, options rich text and far-east, 2 runs, 5 far-east bytes.
  const TBytes whole = {3, 0, 0x0C, 2, 0, 5, 0, 0, 0, 'x', 'y', 'z', 0, 0, 1, 0, 2, 0, 3, 0, 9, 8, 7, 6, 5};
  // Nine bytes of header and three characters come first, so the cut at 15 falls inside the first
  // four-byte run. Past the characters, the continuation carries no option byte.
  const TBytes first(whole.begin(), whole.begin() + 15);
  const TBytes second(whole.begin() + 15, whole.end());
  const auto record = Split(first, {second});
  const TBaseRecord* at = record.get();
  int32_t pos = 0;
  const TExcelString s(2, at, pos);
  EXPECT_EQ(s.Value(), u"xyz");
  EXPECT_TRUE(s.HasRichText());
  EXPECT_TRUE(s.HasFarInfo());
  EXPECT_EQ(s.Bytes(), whole);
  EXPECT_EQ(s.TotalSize(), static_cast<int32_t>(whole.size()));
  TBytes copy(whole.size() + 2, 0xEE);
  s.CopyToPtr(copy, 2);
  EXPECT_EQ(TBytes(copy.begin() + 2, copy.end()), whole);
  // From offset 2 the string fits exactly; from 3 it is one byte too long.
  EXPECT_EQ(MessageOf([&] { s.CopyToPtr(copy, 3); }), u"Error reading record");
}

TEST(ExcelStringTest, SizesBeyondTheRecordDataAreRefusedBeforeAnyAllocation) {
  // In turn: five characters announced but two present, a far-east size of 0xFFFFFFFF, 65535 runs,
  // and data that ends inside the count.
  for (const TBytes& data : {TBytes{5, 0, 0, 'a', 'b'}, TBytes{1, 0, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
                             TBytes{1, 0, 0x08, 0xFF, 0xFF, 'a'}, TBytes{1}}) {
    const auto record = Split(data, {});
    const TBaseRecord* at = record.get();
    int32_t pos = 0;
    EXPECT_EQ(MessageOf([&] { TExcelString(2, at, pos); }), u"Error reading record");
  }
}

TEST(ExcelStringTest, OrdersByCountSizeThenOptionsThenText) {
  auto order = [](const TExcelString& a, const TExcelString& b) {
    const int32_t c = a.Compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  };
  EXPECT_EQ(order(TExcelString(1, u"zz", false), TExcelString(2, u"a", false)), -1);
  EXPECT_EQ(order(TExcelString(2, u"zz", false), TExcelString(2, u"a", true)), -1);
  // Among narrow strings the shorter comes first, whatever its letters; the wide pairs below show
  // "ab" before "b", yet after "a".
  EXPECT_EQ(order(TExcelString(2, u"b", false), TExcelString(2, u"ab", false)), -1);
  EXPECT_EQ(order(TExcelString(2, u"ab", false), TExcelString(2, u"ac", false)), -1);
  EXPECT_EQ(order(TExcelString(2, u"\u00E9", false), TExcelString(2, u"e", false)), 1);
  EXPECT_EQ(order(TExcelString(2, u"ab", true), TExcelString(2, u"b", true)), -1);
  EXPECT_EQ(order(TExcelString(2, u"ab", true), TExcelString(2, u"a", true)), 1);
  EXPECT_EQ(order(TExcelString(2, u"same", false), TExcelString(2, u"same", false)), 0);
}

}  // namespace
}  // namespace qm::gridxls
