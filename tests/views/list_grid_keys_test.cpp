// Keys on a list grid: Escape asks work to stop (never past "stop now"),
// typed letters search through the owner's type-in box, edit-data mode
// edits the current cell or names the columns that can be edited, set
// categories mode hands the key to the owner, row keys delete and restore,
// the keypad sizes rows; and a heading click sorting the list by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_list.h"
#include "platform/rt/globals.h"
#include "platform/text/case_mapping.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/window/combo_box.h"
#include "tests/platform/services/recording_responder.h"
#include "views/list_grid.h"

namespace qm::views {
namespace {

using platform::TShiftState;
using testing::TFakeList;

// Feeds key codes and mouse clicks straight to the grid and looks at what changed: the type-in
// box, the current cell, the tool bar flag or what an owner handler recorded. The fixture plays
// the owner, supplying the box and the two tool bar callbacks. What a key does depends on the
// key-press mode, the modifiers and which owner events are assigned, so tests set these before
// pressing. The last test pairs heading clicks with a list that can be sorted by frequency.
constexpr uint16_t VK_NUMPAD4 = 0x64;
constexpr uint16_t VK_NUMPAD8 = 0x68;

// A list that sorts by frequency.
class TFrequencySortedList : public TFakeList {
public:
  // The comparison is given only the item's own frequency; the other side is the value SetBase
  // stored. Both casts rely on the list holding nothing but TFakeEntry objects.
  TFrequencySortedList() {
    SortSettings.mainsorts[0] = [this](datamodel::TQMBaseListObject* item) {
      return IntegerComparison(static_cast<testing::TFakeEntry*>(item)->freq);
    };
  }
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel) override {
    base_compare_int = static_cast<testing::TFakeEntry*>(p)->freq;
  }
};

// The four frequencies differ, which lets the sorting test expect an exact mirror image after a
// second click.
class ListGridKeysTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::pair<const char16_t*, int32_t> entries[] = {
        {u"alpha", 20}, {u"beta", 40}, {u"gamma", 10}, {u"delta", 30}};
    for (const auto& [word, freq] : entries) list.AddEntry(word, freq);
    grid.SetBounds(0, 0, 500, 300);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    grid.SelectACell(TFakeList::kWord, 1);
    // Both are globals that tests here change, so each test starts them afresh.
    platform::panic_mode = 0;
    Global_FirstKeyPressed = false;
    // The owner's tool bar holds the type-in box.
    grid.TypeInBox = &box;
    grid.On_IsToolbarShowing = [this](TQMGvStringGrid&) { return toolbar_showing; };
    grid.On_ShowOrHideToolbar = [this](TQMGvStringGrid&, bool showing) { toolbar_showing = showing; };
  }
  void TearDown() override { platform::panic_mode = 0; }

  // The key as the grid's owner form hands it on; true when consumed.
  bool Press(uint16_t key, TShiftState shift = 0) {
    // KeyDown takes the key by reference and sets it to 0 when it has used it; any other value
    // means the key is left to the caller.
    grid.KeyDown(key, shift);
    return key == 0;
  }

  // Letters typed one after the other, however busy the machine: the
  // program's clock stands still.
  platform::TFakeClock clock;
  platform::TApplication application{clock};
  TFrequencySortedList list;
  TQMGvStringGrid grid;
  platform::TComboBox box;
  bool toolbar_showing = false;
};

// Four presses give 1, 2, 2, 2. With On_EscapePressed assigned the key goes to the owner instead,
// and the stop level stays at 0.
TEST_F(ListGridKeysTest, EscapeRaisesTheStopLevelButNeverPastStopNow) {
  const int32_t expected[] = {1, 2, 2, 2};
  for (int32_t level : expected) {
    EXPECT_TRUE(Press(platform::VK_ESCAPE));
    EXPECT_EQ(platform::panic_mode, level);
  }
  int escapes = 0;
  grid.On_EscapePressed = [&](TQMGvStringGrid&) { ++escapes; };
  platform::panic_mode = 0;
  EXPECT_TRUE(Press(platform::VK_ESCAPE));
  EXPECT_EQ(escapes, 1);
  EXPECT_EQ(platform::panic_mode, 0);
}

TEST_F(ListGridKeysTest, TypedLettersSearchThroughTheTypeInBox) {
  // The owner's search: the first entry starting with the box's text.
  box.OnChange = [this] {
    // Lower-cased because the keys arrive as capitals: D becomes d and finds delta, entry 3.
    // FixedRows turns the entry's index into a grid row.
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.MainWordAsString(i).starts_with(platform::LowerCased(box.Text(), 1033)))
        return grid.SelectACell(grid.Col(), i + grid.FixedRows());
  };
  EXPECT_TRUE(Press('D'));
  EXPECT_TRUE(toolbar_showing);
  EXPECT_TRUE(Global_FirstKeyPressed);
  EXPECT_EQ(box.Text(), u"D");
  EXPECT_EQ(grid.RowToQMBaseListRow(), 3);
  EXPECT_TRUE(Press('E'));
  EXPECT_EQ(box.Text(), u"DE");
  EXPECT_EQ(grid.RowToQMBaseListRow(), 3);
  // With the whole text selected the next letter replaces it; otherwise G would give DEG.
  box.SelectAll();
  EXPECT_TRUE(Press('G'));
  EXPECT_EQ(box.Text(), u"G");
  EXPECT_EQ(grid.RowToQMBaseListRow(), 2);
  // Enter hides the tool bar and types nothing.
  EXPECT_TRUE(Press(platform::VK_RETURN));
  EXPECT_FALSE(toolbar_showing);
  EXPECT_EQ(box.Text(), u"G");
}

TEST_F(ListGridKeysTest, WithCtrlOrAltLettersTypeNothingButAreConsumed) {
  for (TShiftState shift : {platform::ssCtrl, platform::ssAlt}) {
    EXPECT_TRUE(Press('A', shift));
    EXPECT_TRUE(Press(platform::VK_SPACE, shift));
  }
  EXPECT_EQ(box.Text(), u"");
  EXPECT_FALSE(Global_FirstKeyPressed);
}

// A true answer from the filter uses the key up before it reaches the box; R gets false and is
// typed as usual.
TEST_F(ListGridKeysTest, APreFilteredKeyGoesNoFurther) {
  grid.On_TypedKeyPreFiltered = [](TQMGvStringGrid&, uint16_t key) { return key == 'Q'; };
  EXPECT_TRUE(Press('Q'));
  EXPECT_EQ(box.Text(), u"");
  EXPECT_TRUE(Press('R'));
  EXPECT_EQ(box.Text(), u"R");
}

// The owner gets the entry's index, 1 for grid row 2, and then the column, so row comes before
// column here.
TEST_F(ListGridKeysTest, SetCategoriesModeHandsTheKeyToTheOwner) {
  grid.SetKeyPressMode(TKeyPressMode::set_categories);
  grid.SelectACell(TFakeList::kFreq, 2);
  std::vector<int32_t> seen;
  grid.On_CategoryChanged = [&](TQMGvStringGrid&, int32_t row, int32_t col, uint16_t& key) {
    seen = {row, col, key};
  };
  EXPECT_TRUE(Press('3'));
  EXPECT_EQ(seen, (std::vector<int32_t>{1, TFakeList::kFreq, '3'}));
  EXPECT_EQ(box.Text(), u"");
}

// The X only starts the edit and is not typed. The box receives the cell's present text, which
// also becomes the first item of its list.
TEST_F(ListGridKeysTest, EditDataModeStartsEditingAnEditableCell) {
  grid.grid_headers[TFakeList::kWord].case_style = 3;  // as in the source
  grid.On_TryStartingNewEdit = [](TQMGvStringGrid&, int32_t col, int32_t) { return col == TFakeList::kWord; };
  grid.SetKeyPressMode(TKeyPressMode::edit_data);
  grid.SelectACell(TFakeList::kWord, 2);
  EXPECT_TRUE(Press('X'));
  EXPECT_EQ(box.Text(), u"beta");
  EXPECT_EQ(box.Items.IndexOf(u"beta"), 0);
  EXPECT_TRUE(toolbar_showing);
}

// The message names the refused frequency column as 3 and ends with the editable ones, 2 and 5,
// for kWord and kPlot. The key then goes neither to the box nor to On_TypedInKey.
TEST_F(ListGridKeysTest, EditDataModeInARefusedColumnNamesTheEditableOnes) {
  grid.grid_headers[TFakeList::kWord].editable = true;
  grid.grid_headers[TFakeList::kPlot].editable = true;
  grid.On_TryStartingNewEdit = [](TQMGvStringGrid&, int32_t, int32_t) { return false; };
  int typed_in = 0;
  grid.On_TypedInKey = [&](TQMGvStringGrid&, int32_t, int32_t, uint16_t&) { ++typed_in; };
  grid.SetKeyPressMode(TKeyPressMode::edit_data);
  grid.SelectACell(TFakeList::kFreq, 2);
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  EXPECT_TRUE(Press('X'));
  ASSERT_EQ(answers.Requests().size(), 1u);
  const std::u16string& text = answers.Requests()[0].text;
  EXPECT_NE(text.find(u"Column 3 "), std::u16string::npos) << std::string(text.begin(), text.end());
  EXPECT_TRUE(text.ends_with(u": 2,5"));
  EXPECT_EQ(box.Text(), u"");
  EXPECT_EQ(typed_in, 0);
}

// Without a handler Delete is not consumed. With one, it records true and moves down a row, and
// Insert records false. Ctrl+Insert copies instead.
TEST_F(ListGridKeysTest, RowKeysDeleteRestoreAndSizeRows) {
  std::vector<bool> deleting;
  EXPECT_FALSE(Press(platform::VK_DELETE));  // nobody to ask: the key goes on
  grid.On_DeleteOrRestoreRow = [&](TQMGvStringGrid&, bool d) { deleting.push_back(d); };
  const int32_t row = grid.Row();
  EXPECT_TRUE(Press(platform::VK_DELETE));
  EXPECT_EQ(grid.Row(), row + 1) << "as the Delete command, the next row becomes current";
  EXPECT_TRUE(Press(platform::VK_INSERT));
  EXPECT_EQ(deleting, (std::vector<bool>{true, false}));

  int copies = 0;
  grid.OutputActions.SaveToClipboard = [&](TQMGvStringGrid&) { ++copies; };
  EXPECT_TRUE(Press(platform::VK_INSERT, platform::ssCtrl));
  EXPECT_EQ(copies, 1);

  const int32_t height = grid.RowHeights(grid.Row());
  EXPECT_TRUE(Press(VK_NUMPAD8));
  EXPECT_EQ(grid.RowHeights(grid.Row()), 2 * height);
  EXPECT_TRUE(Press(VK_NUMPAD4));
  EXPECT_EQ(grid.HorizontalConcDisplacement(), -1);
}

// Down clears the picked row 3 and moves from row 1 to 2, yet the key stays unconsumed, so a false
// from Press does not mean that nothing happened.
TEST_F(ListGridKeysTest, MovingKeysClearPickedRowsAndStillMove) {
  grid.ToggleDisjunctRow(3);
  EXPECT_FALSE(Press(platform::VK_DOWN));
  EXPECT_TRUE(grid.DisjunctRows().empty());
  EXPECT_EQ(grid.Row(), 2);
}

// The clicks land where kShare used to stand, yet On_Sort must be given kFreq: a moved column
// keeps its own number whatever its place.
TEST_F(ListGridKeysTest, AHeadingClickSortsByItsColumnAndASecondClickReversesIt) {
  std::vector<int32_t> columns;
  // The owner's sort: the direction toggles on every click.
  grid.On_Sort = [&](TQMGvStringGrid&, int32_t column, bool set_column, platform::TtriBool&) {
    EXPECT_FALSE(set_column);
    columns.push_back(column);
    list.ToggleMainSortAscends();
    list.DoASort(column, 0, list.Count() - 1, false);
  };
  grid.MoveColumn(TFakeList::kFreq, TFakeList::kShare);  // the frequency column now shows third
  const platform::TRect heading = grid.CellRect(TFakeList::kShare, 0);
  const auto click = [&] {
    grid.MouseDown(platform::TMouseButton::mbLeft, 0, heading.Left + 5, heading.Top + 5);
    grid.MouseUp(platform::TMouseButton::mbLeft, 0, heading.Left + 5, heading.Top + 5);
  };
  const auto frequencies = [&] {
    std::vector<int32_t> f;
    for (int32_t i = 0; i < list.Count(); ++i) f.push_back(list.Entry(i).freq);
    return f;
  };
  click();
  const std::vector<int32_t> first = frequencies();
  click();
  std::vector<int32_t> second = frequencies();
  EXPECT_EQ(columns, (std::vector<int32_t>{TFakeList::kFreq, TFakeList::kFreq}));
  // Either direction will do after the first click, since it depends on where the toggle began;
  // only the reversal is fixed.
  EXPECT_TRUE(std::ranges::is_sorted(first) || std::ranges::is_sorted(first, std::greater<>()));
  std::ranges::reverse(second);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace qm::views
