// Sheet names: unique without regard to letter case, numbered names for new
// sheets, renames, and the making of valid names.
#include <gtest/gtest.h>

#include "gridxls/sheet_names.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;

// Lists the names in index order, which is the list's sorted order and not the order of adding.
std::vector<std::u16string> Names(const TSheetNameList& list) {
  std::vector<std::u16string> names;
  for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.Item(i)->FullName());
  return names;
}

TEST(SheetNameListTest, GeneratedNamesCountUpFromTheFirstEntryOfTheirRoot) {
  TSheetNameList list;
  for (const char16_t* name : {u"Sheet1", u"Sheet2", u"Sheet3"}) list.Add(name);
  // The bare root is free, so it is used without a number; the next calls pass over the taken 1 to
  // 3 and give 4 and 5.
  EXPECT_EQ(list.AddUniqueName(u"Sheet"), u"Sheet");
  EXPECT_EQ(list.AddUniqueName(u"Sheet"), u"Sheet4");
  EXPECT_EQ(list.AddUniqueName(u"Sheet"), u"Sheet5");
  EXPECT_EQ(Names(list),
            (std::vector<std::u16string>{u"Sheet", u"Sheet1", u"Sheet2", u"Sheet3", u"Sheet4", u"Sheet5"}));
}

TEST(SheetNameListTest, AGapAfterTheFirstGeneratedNameIsFilled) {
  TSheetNameList list;
  EXPECT_EQ(list.AddUniqueName(u"Sheet"), u"Sheet");
  list.Add(u"Sheet1");
  EXPECT_EQ(list.AddUniqueName(u"Sheet"), u"Sheet2");
  list.DeleteSheet(u"Sheet1");
  // The search starts again from the low numbers, so the deleted 1 is used before 3.
  EXPECT_EQ(list.AddUniqueName(u"Sheet"), u"Sheet1");
}

TEST(SheetNameListTest, NamesDifferingOnlyInLetterCaseCannotBothBeUsed) {
  TSheetNameList list;
  list.Add(u"Data");
  EXPECT_EQ(MessageOf([&] { list.Add(u"DATA"); }), u"Sheet name already exists: DATA");
  // Letter case is also ignored outside ASCII: the accented capital and small letters count as
  // equal.
  list.Add(u"\u00C9t\u00E9");
  EXPECT_EQ(MessageOf([&] { list.Add(u"\u00E9T\u00C9"); }), u"Sheet name already exists: \u00E9T\u00C9");
  // "Data" already takes the root, so a number is added, and the new name keeps the letter case it
  // was asked for.
  EXPECT_EQ(list.AddUniqueName(u"data"), u"data1");
}

TEST(SheetNameListTest, RenamesKeepNamesUniqueAndStoreTheNewNameUnnumbered) {
  TSheetNameList list;
  list.Add(u"Sheet1");
  list.Add(u"Other");
  // A sheet does not clash with itself, so renaming it to its own name, or below to another letter
  // case of it, is allowed.
  list.Rename(u"Sheet1", u"Sheet1");
  EXPECT_EQ(MessageOf([&] { list.Rename(u"Sheet1", u"other"); }), u"Sheet name already exists: other");
  // The refused rename has left both names as they were.
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Other", u"Sheet1"}));
  list.Rename(u"Other", u"OTHER");
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"OTHER", u"Sheet1"}));

  EXPECT_EQ(list.AddUniqueName(u"Sheet"), u"Sheet");
  EXPECT_EQ(list.AddUniqueName(u"Sheet"), u"Sheet2");
  list.Rename(u"Sheet2", u"Totals");
  int32_t index = 0;
  ASSERT_TRUE(list.FindFullString(u"Totals", index));
  // The 2 of "Sheet2" must not stay with the new name, which counts as a root without a number.
  EXPECT_EQ(list.Item(index)->n, 0);
  EXPECT_EQ(MessageOf([&] { list.Rename(u"Missing", u"New"); }), u"Invalid sheet: Missing");
  EXPECT_EQ(MessageOf([&] { list.DeleteSheet(u"Missing"); }), u"Invalid sheet: Missing");
}

struct TValidNameCase {
  std::u16string Given;
  std::u16string Valid;
};

TEST(MakeValidSheetNameTest, CutsReplacesAndTrims) {
  // The first name has 40 characters and is cut to 31: 26 letters and five digits. A colon becomes
  // a dot, the other forbidden characters an underscore. Quotes go only at the ends, and a name
  // with nothing left becomes "Sheet".
  const TValidNameCase cases[] = {
      {u"abcdefghijklmnopqrstuvwxyz0123456789ABCD", u"abcdefghijklmnopqrstuvwxyz01234"},
      {u"a/b:c[d]e*f\\g?h", u"a_b.c_d_e_f_g_h"},
      {u"'Quoted'", u"Quoted"},
      {u"It's", u"It's"},
      {u"", u"Sheet"},
      {u"''", u"Sheet"},
  };
  for (const TValidNameCase& c : cases) EXPECT_EQ(MakeValidSheetName(c.Given), c.Valid);
}

}  // namespace
}  // namespace qm::gridxls
