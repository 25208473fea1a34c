// Colour categories: the condition names offered, the descriptions of
// filled-in conditions, categories built from the user's choices and the
// choices found missing, the list of categories with Find on a small list,
// and the dialog's controls kept in its settings file.
#include <gtest/gtest.h>

#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/ui/image.h"
#include "tests/views/picture_pixels.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/views/fake_list.h"
#include "tests/views/settings_folder.h"
#include "views/colour_categories_form.h"
#include "views/colour_category_building.h"
#include "views/colour_category_items.h"
#include "views/colour_category_texts.h"
#include "views/recent_colour_categories.h"

namespace qm::views {
namespace {

using datamodel::cct_FIRST;
using datamodel::cct_SECOND;
using datamodel::TColourCatLinkType;
using platform::testing::TScriptedAnswers;

// Follows a colour category from the user's choices to coloured rows in a list.
// BuildCategoryFromChoices turns a TCategoryChoices into a record with its description,
// TColourCategoryItems holds such records, and Find runs the ticked ones on a list and fills in
// their counts. The form tests do the same through the dialog's controls, and the last group
// builds the form repeatedly on one settings file to see what it keeps. Scripted answers stand in
// for the user wherever a message would be shown.
TEST(ColourConditionTexts, SixteenReadableChoicesWithLettersForPlaceholders) {
  const std::vector<std::u16string> choices = ConditionChoices();
  ASSERT_EQ(choices.size(), 16u);
  EXPECT_EQ(choices[0], u"ignore");
  EXPECT_EQ(choices[1], u"X found in Y");
  EXPECT_EQ(choices[2], u"X in Y found within N words of Z");
  EXPECT_EQ(choices[5], u"X ends with Y");
  EXPECT_EQ(choices[12], u"X is between Y and Z");
  EXPECT_EQ(choices[13], u"X length equals Y");
  EXPECT_EQ(choices[15], u"X length is less than Y");
  for (const auto& choice : choices) EXPECT_EQ(choice.find(u'%'), std::u16string::npos);
  // The choices run from 0 to 15, so 16 is the first index past the end and gives an empty text.
  EXPECT_EQ(ConditionText(16), u"");
  // X and Y are already taken, so the next letter is Z, with a blank on each side.
  EXPECT_EQ(NextPlaceholderLetter(u"a X b Y c"), u" Z ");
}

TEST(ColourConditionTexts, DescriptionsQuoteValuesAndChooseNumberOrTextWording) {
  struct TCase {
    TConditionWords words;
    std::u16string text;
  };
  const TCase cases[] = {
      {{.how = 5, .typed = u"ing", .heading = u"Word"}, u"Word ends with 'ing'"},
      {{.how = 6, .typed = u"it's", .heading = u"Word"}, u"Word starts with 'it''s'"},
      {{.how = 7, .typed = u"12", .heading = u"Freq."}, u"Freq. is greater than '12'"},
      {{.how = 7, .typed = u"abc", .heading = u"Word"}, u"Word comes after 'abc'"},
      {{.how = 10, .typed = u"2.5", .heading = u"%"}, u"% is less than or equal to '2.5'"},
      {{.how = 12, .typed = u"3", .upper = u"9", .heading = u"Freq."}, u"Freq. is between '3' and '9'"},
      {{.how = 2, .typed = u"cat", .span = 4, .heading = u"Word", .second_word = u"dog"},
       u"'cat' in Word found within 4 words of 'dog'"},
      {{.how = 14, .typed = u"5", .heading = u"Word"}, u"Word length is greater than 5"},
      {{.how = 13, .typed = u"five", .heading = u"Word"}, u"Word length equals ??"},
      {{.how = 0, .typed = u"x"}, u"ignore"},
      {{.how = 16, .typed = u"x"}, u""},
  };
  for (const TCase& c : cases) EXPECT_EQ(ConditionDescription(c.words), c.text) << c.words.how;
}

// A condition on the text column Word. The false marks the column as not numerical, in contrast to
// the Freq. column used further down, and the 1 comes out as the record's data_column.
TConditionChoice WordChoice(int32_t how, std::u16string typed) {
  return {.column = THeaderInfoRec{false, 1}, .heading = u"Word", .how = how, .typed = std::move(typed)};
}

TEST(ColourCategoryBuilding, RecordsHoldTheSoughtTextAsTheListComparesIt) {
  TCategoryChoices choices;
  choices.conditions[0] = WordChoice(5, u"ing");
  choices.colour = 0x00FF00;
  TColourCategoryExtraRec category = BuildCategoryFromChoices(choices);
  EXPECT_EQ(category.text_version, u"if Word ends with 'ing'");
  const auto& first = category.recs[cct_FIRST];
  // Without the "==" prefix the sought text is stored in capitals, so that case makes no
  // difference.
  EXPECT_EQ(first.s_seek_low, u"ING");
  // -1 means not searched yet, which keeps it apart from a search that found 0.
  EXPECT_EQ(first.found, -1);
  EXPECT_EQ(first.colour, 0x00FF00u);
  EXPECT_EQ(first.data_column, 1);
  EXPECT_FALSE(category.recs[cct_SECOND].InUse());

  // "==" makes the test case-sensitive and keeps the case.
  choices.conditions[0].typed = u"==Ing";
  category = BuildCategoryFromChoices(choices);
  // The "==" itself is stripped, and the flag tells the search to respect case.
  EXPECT_EQ(category.recs[cct_FIRST].s_seek_low, u"Ing");
  EXPECT_NE(category.recs[cct_FIRST].seek_low_flags & datamodel::kCategoryCaseSensitive, 0);

  choices.conditions[0] = {
      .column = THeaderInfoRec{true, 2}, .heading = u"Freq.", .how = 12, .typed = u"3", .upper = u"9.5"};
  category = BuildCategoryFromChoices(choices);
  EXPECT_TRUE(category.recs[cct_FIRST].data_numerical);
  // A numerical column fills the numeric bounds, from the typed value and the upper one.
  EXPECT_FLOAT_EQ(category.recs[cct_FIRST].n_seek_low, 3);
  EXPECT_FLOAT_EQ(category.recs[cct_FIRST].n_seek_high, 9.5);
}

TEST(ColourCategoryBuilding, SecondConditionJoinsByTheLinkOrIsDroppedWhenIncomplete) {
  TCategoryChoices choices;
  choices.conditions[0] = WordChoice(6, u"un");
  // The second condition has a column and a test but no value. That is enough to drop it silently,
  // whereas the same gap in the first condition is reported to the user.
  choices.conditions[1] = WordChoice(5, u"");
  choices.link_index = 2;
  TColourCategoryExtraRec category = BuildCategoryFromChoices(choices);
  EXPECT_EQ(category.text_version, u"if Word starts with 'un'");
  EXPECT_FALSE(category.recs[cct_SECOND].InUse());

  choices.conditions[1].typed = u"ed";
  category = BuildCategoryFromChoices(choices);
  EXPECT_EQ(category.text_version, u"if Word starts with 'un' but not Word ends with 'ed'");
  EXPECT_TRUE(category.recs[cct_SECOND].InUse());
  // The link is written to both records, so either one tells how the pair is joined.
  EXPECT_EQ(category.recs[cct_SECOND].link_type, TColourCatLinkType::ccl_but_not);
  EXPECT_EQ(category.recs[cct_FIRST].link_type, TColourCatLinkType::ccl_but_not);
}

TEST(ColourCategoryBuilding, MissingChoicesAreReportedAndBuildNothing) {
  struct TCase {
    const char* what;
    TConditionChoice first;
    std::u16string reported;
  };
  const TCase cases[] = {
      {"no column", {.how = 5, .typed = u"ing"}, u"the data column"},
      {"no condition", WordChoice(-1, u"ing"), u"condition 1"},
      {"ignore chosen", WordChoice(0, u"ing"), u"condition 1"},
      {"no value", WordChoice(5, u""), u"condition 1"},
  };
  for (const TCase& c : cases) {
    // Made anew for each case, so the single request counted below belongs to this case.
    TScriptedAnswers answers(platform::mrOk);
    TCategoryChoices choices;
    choices.conditions[0] = c.first;
    // An empty text_version is the sign that nothing was built.
    EXPECT_EQ(BuildCategoryFromChoices(choices).text_version, u"") << c.what;
    ASSERT_EQ(answers.Requests().size(), 1u) << c.what;
    EXPECT_NE(answers.Requests()[0].text.find(c.reported), std::u16string::npos) << c.what;
  }
}

TEST(ColourCategoryBuilding, GoalShowsTheConditionsAsChosen) {
  TCategoryChoices choices;
  EXPECT_EQ(GoalDescription(choices), u"");
  choices.conditions[0] = WordChoice(5, u"ing");
  // A single condition is shown bare, and the leading "if" comes in with the second one.
  EXPECT_EQ(GoalDescription(choices), u"Word ends with 'ing'");
  choices.conditions[1] = WordChoice(6, u"re");
  choices.link_index = 1;
  EXPECT_EQ(GoalDescription(choices), u"if Word ends with 'ing' or Word starts with 're'");
  // No link has this index, so the goal falls back to the first condition alone.
  choices.link_index = 7;
  EXPECT_EQ(GoalDescription(choices), u"Word ends with 'ing'");
}

// Four words with known endings: "ing" fits walking, sing and SHOUTING when case is ignored,
// "==ing" fits just the first two, and "ed" fits talked.
class ColourCategoryFind : public ::testing::Test {
protected:
  ColourCategoryFind() : list(platform::list_type::WordList) {
    for (const char16_t* word : {u"walking", u"sing", u"SHOUTING", u"talked"}) list.AddEntry(word, 1);
  }
  TColourCategoryExtraRec EndsWith(std::u16string typed, datamodel::TColor colour = 0x0000FF) {
    TCategoryChoices choices;
    choices.conditions[0] = WordChoice(5, std::move(typed));
    choices.colour = colour;
    return BuildCategoryFromChoices(choices);
  }
  testing::TFakeList list;
  TColourCategoryItems items;
};

TEST_F(ColourCategoryFind, AnIdenticalCategoryIsNotAddedTwiceButAnotherColourIs) {
  EXPECT_TRUE(items.Add(EndsWith(u"ing")));
  EXPECT_FALSE(items.Add(EndsWith(u"ing")));
  // The colour counts as part of a category's identity, although both items then show the same
  // description.
  EXPECT_TRUE(items.Add(EndsWith(u"ing", 0x00FF00)));
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Items()[0].description, items.Items()[1].description);
  // A blank record, such as a failed build gives, is refused.
  EXPECT_FALSE(items.Add(TColourCategoryExtraRec{}));
}

TEST_F(ColourCategoryFind, CountsShowAfterFindOnlyForTickedItems) {
  items.Add(EndsWith(u"ing"));
  items.Add(EndsWith(u"==ing"));
  items.Add(EndsWith(u"ed"));
  EXPECT_EQ(FoundCountLine(items.Items()[0]), u"");

  // Items are ticked when added, so this takes "ed" out of the first search.
  items.SetTicked(2, false);
  items.Find(list);
  EXPECT_EQ(items.Items()[0].holder.data[cct_FIRST].found, 3);
  // Three of the list's four entries, hence 75.00%.
  EXPECT_EQ(FoundCountLine(items.Items()[0]), u"3 entries found = 75.00%");
  EXPECT_EQ(items.Items()[1].holder.data[cct_FIRST].found, 2);
  // An item that has not been searched for shows no line at all, rather than a count of zero.
  EXPECT_EQ(FoundCountLine(items.Items()[2]), u"");

  // An item unticked later keeps its last count.
  items.SetTicked(0, false);
  items.SetTicked(2, true);
  // Item 0 is skipped this time, and its 3 is left over from the first search. Item 2 is now
  // searched and finds talked.
  items.Find(list);
  EXPECT_EQ(items.Items()[0].holder.data[cct_FIRST].found, 3);
  EXPECT_EQ(items.Items()[2].holder.data[cct_FIRST].found, 1);
}

TEST_F(ColourCategoryFind, ClearColoursTakesOffCategoryColoursButKeepsTypedSets) {
  const int32_t set_column = platform::PredefinedSetColumnNumber(list.ListType());
  ASSERT_GE(set_column, 0);
  // Row 3 is talked, which "ing" does not match, so it holds a typed set and gets no colour.
  list.SetACategoryString(3, set_column, u"verb");
  items.Add(EndsWith(u"ing", 0x0000FF));
  items.Find(list);
  ASSERT_EQ(list.GetACategoryColour(0, set_column), 0x0000FFu);
  {
    TScriptedAnswers answers(platform::mrNo);
    // Clearing asks first, and No leaves the colours as they were. The inner block removes this
    // responder before the one answering Yes is set up.
    EXPECT_FALSE(TColourCategoryItems::ClearColours(list));
    EXPECT_EQ(list.GetACategoryColour(0, set_column), 0x0000FFu);
  }
  TScriptedAnswers answers(platform::mrYes);
  EXPECT_TRUE(TColourCategoryItems::ClearColours(list));
  // Rows 0 to 2 are the three that "ing" had coloured.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(list.GetACategoryColour(i, set_column), 0u) << i;
  EXPECT_EQ(list.GetACategoryString(3, set_column), u"verb");
  // The colours go from the list, but the category itself stays and can be searched for again.
  EXPECT_EQ(items.Count(), 1);
}

TEST_F(ColourCategoryFind, DeleteAsksNamingTheItemsNumber) {
  items.Add(EndsWith(u"ing"));
  items.Add(EndsWith(u"ed"));
  {
    TScriptedAnswers answers(platform::mrNo);
    EXPECT_FALSE(items.Delete(1));
    ASSERT_EQ(answers.Requests().size(), 1u);
    // Index 1 is shown to the user as number 2, counting from one.
    EXPECT_NE(answers.Requests()[0].text.find(u"condition 2"), std::u16string::npos);
  }
  TScriptedAnswers answers(platform::mrYes);
  EXPECT_TRUE(items.Delete(1));
  EXPECT_EQ(items.Count(), 1);
  // An index past the end deletes nothing and returns false.
  EXPECT_FALSE(items.Delete(5));
}

class ColourCategoriesForm : public ColourCategoryFind {
protected:
  ColourCategoriesForm() {
    // The column must be hidden before SetTheHeaders, which fills the column boxes from the
    // headings still visible.
    list.GridHeadings().SetHeading(testing::TFakeList::kShare, HiddenHeading(testing::TFakeList::kShare));
    // Counts how often the form reports that it has coloured the list.
    form.OnListColoured = [this] { ++redraws; };
    form.SetTheHeaders(list, testing::TFakeList::kFreq);
  }
  datamodel::grid_head_type32 HiddenHeading(int32_t column) {
    datamodel::grid_head_type32 heading = list.GridHeadings().GetHeading(column);
    heading.visible = false;
    return heading;
  }
  TFormColourCategories form{""};
  int redraws = 0;
};

TEST_F(ColourCategoriesForm, HeadersOfferTheShownColumnsAndEveryTest) {
  std::vector<std::u16string> columns;
  const platform::TStrings& items = form.GvComboBoxDataColumn1.Items;
  for (int i = 0; i < items.Count(); ++i) columns.push_back(items[i]);
  EXPECT_EQ(columns, (std::vector<std::u16string>{u"Word", u"Freq.", u"Plot", u"Date"}));
  // Index 1 is Freq., the column handed to SetTheHeaders.
  EXPECT_EQ(form.GvComboBoxDataColumn2.ItemIndex(), 1);
  EXPECT_EQ(form.GvComboBoxCondition2.Items.Count(), 16);
  // Index 0 is "ignore", which needs no value, so the value box stays hidden. OK is disabled
  // because no category has been added.
  EXPECT_EQ(form.GvComboBoxCondition1.ItemIndex(), 0);
  EXPECT_FALSE(form.ElCombo1.Visible);
  EXPECT_FALSE(form.ButtonOK.Enabled);
}

// The colours are offered as a person reads them: a web colour's name, or
// "#RRGGBB", never the settings files' codes.
TEST_F(ColourCategoriesForm, TheWindowIsNamedAndItsColoursOfferedByNameOrAsRgb) {
  EXPECT_EQ(form.Caption, u"Colour categories") << "not the data file's name";
  const platform::TStrings& colours = form.WebColourListBox1.Items;
  // Six levels for each of red, green and blue give 6 x 6 x 6 = 216 colours.
  ASSERT_EQ(colours.Count(), 216);
  EXPECT_EQ(colours[0], u"White") << "lightest first";
  EXPECT_EQ(colours[colours.Count() - 1], u"Black");
  for (int i = 0; i < colours.Count(); ++i) {
    const std::u16string& item = colours[i];
    const bool rgb = item.size() == 7 && item[0] == u'#';
    const bool named = !item.empty() && item[0] >= u'A' && item[0] <= u'Z' && !item.starts_with(u"cl");
    EXPECT_TRUE(rgb || named) << platform::Utf16ToUtf8(item);
  }
  // The settings keep red in the lowest byte, so 0x00CCFFFF has red FF, green FF and blue CC, and
  // is offered as #FFFFCC.
  EXPECT_GE(colours.IndexOf(u"#FFFFCC"), 0) << "a light yellow, 0x00CCFFFF in the settings";
  EXPECT_GE(colours.IndexOf(u"Yellow"), 0);
}

TEST_F(ColourCategoriesForm, ChosenTestsShowTheBoxesTheyNeed) {
  form.GvComboBoxCondition1.ChooseItem(datamodel::cc_between);
  EXPECT_TRUE(form.ElCombo1.Visible);
  EXPECT_TRUE(form.ElCombo1UpTo.Visible && form.Label1.Visible);
  EXPECT_FALSE(form.ElCombo2ndWord1.Visible || form.GvSpinEdit1.Visible);
  // Changing from one test to another must also hide the boxes that just the former one needed.
  form.GvComboBoxCondition1.ChooseItem(datamodel::cc_near_left_side);
  EXPECT_FALSE(form.ElCombo1UpTo.Visible);
  EXPECT_TRUE(form.ElCombo2ndWord1.Visible && form.LabelWords1.Visible && form.GvSpinEdit1.Visible);
}

TEST_F(ColourCategoriesForm, AddThenFindColoursTheListAndCounts) {
  form.GvComboBoxDataColumn1.ChooseItem(0);
  form.GvComboBoxCondition1.ChooseItem(datamodel::cc_ends_with);
  form.ElCombo1.SetText(u"ing");
  EXPECT_EQ(form.LabelGoal.Caption, u"Word ends with 'ing'");
  form.GvGlowButtonAdd.Click();
  // The second click offers an identical category, which the list refuses, so one item remains.
  form.GvGlowButtonAdd.Click();
  ASSERT_EQ(form.CheckListBox1.Items.Count(), 1);
  EXPECT_TRUE(form.CheckListBox1.Checked(0));
  EXPECT_TRUE(form.ButtonOK.Enabled);
  form.ButtonOK.Click();
  EXPECT_EQ(form.Categories().Items()[0].holder.data[cct_FIRST].found, 3);
  // No colour was chosen here, so the category takes the one at index 80, where the colour list
  // starts.
  EXPECT_EQ(form.Categories().Items()[0].holder.data[cct_FIRST].colour, CategoryColourChoices()[80]);
  EXPECT_EQ(redraws, 1);

  // Unticks the sole item. With nothing left to search for, OK is disabled again.
  form.CheckListBox1.ClickCheck(0);
  EXPECT_FALSE(form.ButtonOK.Enabled);
}

// The rows of the picture that hold ink between the box and (well clear
// of) the swatch.
int InkRows(const platform::TBitmap& b, platform::TColor back) {
  const int32_t from = TColourCategoryListBox::kCheckWidth + 2;
  // Stops two swatch widths short of the right edge, so the item's colour is not mistaken for
  // text.
  const int32_t to = b.Width() - 2 * TColourCategoryListBox::kSwatchWidth;
  int rows = 0;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = from; x < to; ++x)
      if (b.Pixel(x, y) != back) {
        // A row counts once however many of its pixels differ, so the result measures the height
        // of the text and grows when a line is added.
        ++rows;
        break;
      }
  return rows;
}

TEST_F(ColourCategoriesForm, AnItemShowsItsColourAndItsCountOnceFound) {
  form.GvComboBoxDataColumn1.ChooseItem(0);
  form.GvComboBoxCondition1.ChooseItem(datamodel::cc_ends_with);
  form.ElCombo1.SetText(u"ing");
  form.WebColourListBox1.SetItemIndex(200);
  form.GvGlowButtonAdd.Click();
  form.CheckListBox1.SetBounds(0, 0, 300, 60);
  // One item fills the whole picture, which leaves room for the count line that appears after the
  // search.
  form.CheckListBox1.ItemHeight = 60;
  const platform::TColor back = StyleBackgroundColour(form.CheckListBox1.ComponentStyle);

  // Painted before OK is clicked, as the picture without a count to compare the later one with.
  platform::TImage before(300, 60);
  form.CheckListBox1.PaintTo(before.Canvas(), 0, 0);
  const platform::TBitmap unfound = testing::PixelsOf(before);
  // x = 295 lies near the right edge of the 300 wide item, inside the swatch.
  EXPECT_EQ(unfound.Pixel(295, 5), CategoryColourChoices()[200]);

  form.ButtonOK.Click();
  platform::TImage after(300, 60);
  form.CheckListBox1.PaintTo(after.Canvas(), 0, 0);
  EXPECT_GT(InkRows(testing::PixelsOf(after), back), InkRows(unfound, back));
}

TEST(ColourCategoryItemLayout, ANarrowListStillGivesWholeLines) {
  EXPECT_EQ(CategoryTextAreaWidth(300, 15), 260);
  // Taking off the same 40 as above would leave less than nothing, so the width stops at 10.
  EXPECT_EQ(CategoryTextAreaWidth(20, 15), 10);
  // Heights are whole multiples of the line height: four lines of 16 make 64.
  EXPECT_EQ(CategoryItemHeight(16, 500, 260), 16 * 4);
  // The narrowest area used to divide by zero.
  EXPECT_EQ(CategoryItemHeight(16, 50, CategoryTextAreaWidth(20, 15)), 16 * 52);
}

class RecentColourCategories : public testing::SettingsFolderTest {
protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    fPath = PathOf("recent_colour_categories.ini");
  }
  std::string fPath;
  // Has no entries, since these tests need just its headings to fill the boxes.
  testing::TFakeList fList{platform::list_type::WordList};
};

// No save is called: the settings must be in the file by the time the first form goes out of
// scope, and the second form reads them when it is built.
TEST_F(RecentColourCategories, TheDialogKeepsItsControlsFromOneRunToTheNext) {
  {
    TFormColourCategories form(fPath);
    form.SetTheHeaders(fList, testing::TFakeList::kWord);
    form.GvComboBoxCondition1.ChooseItem(datamodel::cc_ends_with);
    // Replaced at once by "ing". The history checked further down must hold the last value alone,
    // not this one.
    form.ElCombo1.SetText(u"ed");
    form.ElCombo1.SetText(u"ing");
    form.ElCombo2ndWord2.SetText(u"dog");
    form.GvSpinEdit2.SetValue(9);
    form.GvOfficeRadioGroup1.SetItemIndex(2);
    form.WebColourListBox1.SetItemIndex(3);
    form.GvGlowButtonAdd.Click();
  }
  TFormColourCategories form(fPath);
  // Checked before SetTheHeaders, so the typed values come from the file and need no list.
  EXPECT_EQ(form.ElCombo1.Text(), u"ing");
  EXPECT_EQ(form.ElCombo2ndWord2.Text(), u"dog");
  EXPECT_EQ(form.GvSpinEdit2.Value(), 9);
  EXPECT_EQ(form.GvOfficeRadioGroup1.ItemIndex(), 2);
  // List boxes are not kept: the colour list is back at its first choice,
  // and the categories are those of one run.
  EXPECT_EQ(form.WebColourListBox1.ItemIndex(), 80);
  EXPECT_EQ(form.CheckListBox1.Items.Count(), 0);
  // A typed value joins its box's history.
  EXPECT_EQ(form.ElCombo1.Items.Text(), u"ing");

  // The boxes of columns and tests still serve the next list.
  form.SetTheHeaders(fList, testing::TFakeList::kWord);
  form.GvComboBoxCondition1.ChooseItem(datamodel::cc_ends_with);
  form.GvGlowButtonAdd.Click();
  ASSERT_EQ(form.CheckListBox1.Items.Count(), 1);
  // Built from the restored "ing". The second condition is incomplete, so the restored link index
  // 2 does not show in the text.
  EXPECT_EQ(form.CheckListBox1.Items[0], u"if Word ends with 'ing'");
}

TEST_F(RecentColourCategories, AFileOfTheEarlierFormIsReadOnce) {
  {
    TMyIniFile file(fPath);
    file.WriteInteger(u"Condition1", u"how", 2);
    file.WriteString(u"Condition1", u"text", u"cat");
    file.WriteInteger(u"Condition1", u"span", 7);
    file.WriteString(u"Condition1", u"word", u"dog");
    file.WriteString(u"Condition2", u"upto", u"9");
    // Beyond the largest span allowed, so the form must bring it down to kMostWordSpan.
    file.WriteInteger(u"Condition2", u"span", 5000);
    file.WriteInteger(u"GvOfficeRadioGroup1", u"itemindex", 1);
    // The earlier form stored the colour itself, not its place in the list, so the form has to
    // look it up to arrive at index 200.
    file.WriteColor(u"WebColourListBox1", u"colour", CategoryColourChoices()[200]);
    ASSERT_TRUE(file.UpdateFile());
  }
  {
    TFormColourCategories form(fPath);
    EXPECT_EQ(form.ElCombo1.Text(), u"cat");
    EXPECT_EQ(form.GvSpinEdit1.Value(), 7);
    EXPECT_EQ(form.ElCombo2ndWord1.Text(), u"dog");
    EXPECT_EQ(form.ElCombo2Upto.Text(), u"9");
    EXPECT_EQ(form.GvSpinEdit2.Value(), kMostWordSpan);
    EXPECT_EQ(form.GvOfficeRadioGroup1.ItemIndex(), 1);
    EXPECT_EQ(form.WebColourListBox1.ItemIndex(), 200);
    // Differs from the "cat" of the old section, so the next form shows which of the two it has
    // read.
    form.ElCombo1.SetText(u"cow");
  }
  // Saved in the walker's form, which the earlier sections no longer override.
  TFormColourCategories form(fPath);
  EXPECT_EQ(form.ElCombo1.Text(), u"cow");
  // The span from the old section was taken over and saved again. The colour was not, because list
  // boxes are not kept, so it returns to 80.
  EXPECT_EQ(form.GvSpinEdit1.Value(), 7);
  EXPECT_EQ(form.WebColourListBox1.ItemIndex(), 80);
}

TEST_F(RecentColourCategories, ADamagedFileGivesTheDefaults) {
  // In turn: UTF-16 text that breaks off after an unpaired surrogate and half a unit, readable
  // text whose values are out of range or not numbers, and bytes that are no text.
  const std::vector<std::vector<uint8_t>> damaged = {
      {0xFF, 0xFE, '[', 0, 'G', 0, 0x00, 0xD8, 'x'},
      Utf16WithMark(u"[GvSpinEdit1]\r\nvalue=5000\r\n[GvSpinEdit2]\r\nvalue=abc\r\n"
                    u"[GvOfficeRadioGroup1]\r\ni=7\r\n[ElCombo1]\r\ni=3\r\n"
                    u"[GvComboBoxCondition1]\r\n[v0]=odd\r\ni=0\r\n"
                    u"[GvComboBoxDataColumn1]\r\n[v0]=Gone\r\ni=0\r\n"),
      {0x00, 0x01, 0x02},
  };
  for (const auto& bytes : damaged) {
    // Written anew on each pass, because the form of the pass before may have saved its own
    // settings to the same path.
    WriteBytes(fPath, bytes);
    TFormColourCategories form(fPath);
    EXPECT_EQ(form.ElCombo1.Text(), u"");
    // An upper limit rather than an exact value, since the 5000 in the second file may come out as
    // the maximum while the other files give no value.
    EXPECT_LE(form.GvSpinEdit1.Value(), kMostWordSpan);
    // The "abc" of the second file is no number, so the box holds its minimum, just as it does
    // when the value is absent.
    EXPECT_EQ(form.GvSpinEdit2.Value(), kLeastWordSpan);
    EXPECT_EQ(form.GvOfficeRadioGroup1.ItemIndex(), 0);
    EXPECT_EQ(form.WebColourListBox1.ItemIndex(), 80);
    // Adding before any list is shown builds nothing.
    TScriptedAnswers answers(platform::mrOk);
    // No column can be chosen yet, so the form reports that, and the scripted answer closes the
    // message.
    form.GvGlowButtonAdd.Click();
    EXPECT_EQ(form.CheckListBox1.Items.Count(), 0);
    form.SetTheHeaders(fList, testing::TFakeList::kWord);
    // Filling the boxes for a list replaces what the file had put in them: neither the "odd" test
    // nor the "Gone" column may remain.
    EXPECT_EQ(form.GvComboBoxCondition1.Items.Count(), kColourConditionCount);
    EXPECT_EQ(form.GvComboBoxDataColumn1.Items[0], u"Word");
  }
}

}  // namespace
}  // namespace qm::views
