// The tagged string of a cell's extra properties.
#include <gtest/gtest.h>

#include "xlswriter/xls_tagged_string.h"

namespace qm::xlswriter {
namespace {

using namespace std::string_literals;

const std::string kSep = "\xFF\x00\xFF\x63"s;

TEST(TaggedStringTest, AnEntryHasItsSeparatorsAroundNameAndValue) {
  const std::string data = SetTaggedValue("", "F", "=A1");
  EXPECT_EQ(data, "\xFF\x00\xFF\x63" "F" "\xFF\x00\xFF\x63" "=A1"
                  "\xFF\x00\xFF\x63"s);
  EXPECT_EQ(GetTaggedValue(data, "F"), "=A1");
  EXPECT_EQ(SetTaggedValue(data, "F", ""), "");
}

TEST(TaggedStringTest, EntriesAreReplacedInPlaceAndRemoved) {
  std::string data = SetTaggedValue("", "F", "=A1");
  data = SetTaggedValue(data, "L", "\x02");
  data = SetTaggedValue(data, "R", "rich");
  data = SetTaggedValue(data, "L", "\x03\x04");
  EXPECT_EQ(data, kSep + "F" + kSep + "=A1" + kSep + kSep + "L" + kSep +
                      "\x03\x04" + kSep + kSep + "R" + kSep + "rich" + kSep);
  data = SetTaggedValue(data, "L", "");
  EXPECT_EQ(GetTaggedValue(data, "L"), "");
  EXPECT_EQ(GetTaggedValue(data, "F"), "=A1");
  EXPECT_EQ(GetTaggedValue(data, "R"), "rich");
  EXPECT_EQ(SetTaggedValue(data, "H", ""), data);
}

TEST(TaggedStringTest, AnAbsentNameHasNoValue) {
  EXPECT_EQ(GetTaggedValue("", "F"), "");
  EXPECT_EQ(GetTaggedValue(SetTaggedValue("", "F", "=A1"), "H"), "");
  EXPECT_EQ(GetTaggedValue("garbage", "F"), "");
}

// A hyperlink holding U+00FF then U+63FF has the bytes FF 00 FF 63 of the
// separator; stored as they stand they would cut the entry short and spill
// into the entries after it.
TEST(TaggedStringTest, AValueMayHoldTheSeparatorBytes) {
  const std::string link = "h\0\xFF\x00\xFF\x63"s;
  std::string data = SetTaggedValue("", "H", link);
  data = SetTaggedValue(data, "F", "=B2");
  EXPECT_EQ(GetTaggedValue(data, "H"), link);
  EXPECT_EQ(GetTaggedValue(data, "F"), "=B2");
  const std::string trailing = "x\xFF";
  data = SetTaggedValue(data, "R", trailing);
  EXPECT_EQ(GetTaggedValue(data, "R"), trailing);
  data = SetTaggedValue(data, "H", "");
  EXPECT_EQ(GetTaggedValue(data, "F"), "=B2");
  EXPECT_EQ(GetTaggedValue(data, "R"), trailing);
}

// A value that reads like a name must not be found as that name's entry.
TEST(TaggedStringTest, AValueEqualToANameIsNotAnEntry) {
  std::string data = SetTaggedValue("", "L", "F");
  EXPECT_EQ(GetTaggedValue(data, "F"), "");
  data = SetTaggedValue(data, "F", "=C3");
  EXPECT_EQ(GetTaggedValue(data, "L"), "F");
  EXPECT_EQ(GetTaggedValue(data, "F"), "=C3");
}

}  // namespace
}  // namespace qm::xlswriter
