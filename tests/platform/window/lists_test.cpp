// List boxes, check lists and combo boxes: the choice and the selection
// following their items, multi-select clicks, owner drawing, check marks,
// and the combo box's text, choice and typed history.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/window/combo_box.h"
#include "platform/window/form.h"
#include "platform/window/list_box.h"
#include "tests/platform/window/form_pixels.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;

// Reads the selection item by item in ascending order, so the expected lists below are in index
// order and not in the order of the clicks.
std::vector<int32_t> SelectedOf(const TListBox& list) {
  std::vector<int32_t> selected;
  for (int32_t i = 0; i < list.Items.Count(); ++i)
    if (list.Selected(i)) selected.push_back(i);
  return selected;
}

TEST(StringsTest, ItemsKeepTheirObjectsAndFlagsThroughSortingAndEdits) {
  TStrings items;
  int first = 1, second = 2;
  items.Add(u"pear", &first);
  items.Add(u"Apple", &second);
  items.SetFlags(0, 5);
  // Sorting ignores case and swaps the two items: "pear" moves from 0 to 1 and takes its object
  // and its flags of 5 along.
  items.SetSorted(true);
  EXPECT_EQ(items.Text(), u"Apple\npear");
  EXPECT_EQ(items.Objects(1), &first);
  EXPECT_EQ(items.Flags(1), 5u);
  // Add returns where the item landed, here between "Apple" and "pear", which pushes "pear" on to
  // 2.
  EXPECT_EQ(items.Add(u"banana"), 1);
  EXPECT_EQ(items.IndexOf(u"PEAR"), 2);
  EXPECT_EQ(items.IndexOfObject(&second), 0);
  items.SetString(0, u"zucchini");  // moves to its place in order
  EXPECT_EQ(items.Text(), u"banana\npear\nzucchini");
  // A sorted list chooses the places itself, so an insertion at a given index is an error even
  // where the index is in range.
  EXPECT_THROW(items.Insert(0, u"x"), std::logic_error);
  EXPECT_THROW(items.Strings(3), std::out_of_range);
  items.SetSorted(false);
  // Sorting is switched off first so that the lines keep the order of the text. Both \r\n and \n
  // end a line, which gives "a", "b" and an empty third item.
  items.SetText(u"a\r\nb\n");
  EXPECT_EQ(items.Count(), 3);  // the last line is empty
  EXPECT_EQ(items[1], u"b");
}

TEST(ListBoxTest, TheChoiceFollowsItsItemAndProgramChangesFireNothing) {
  TListBox list;
  int clicks = 0;
  list.OnClick = [&] { ++clicks; };
  uint16_t up = VK_UP;
  list.KeyDown(up, 0);  // nothing to move to
  list.Items.Assign({u"b", u"c"});
  EXPECT_TRUE(list.SetItemIndex(1));
  // With two items the valid indexes are 0 and 1. The refused call leaves the choice at 1, which
  // the insertion below then moves to 2.
  EXPECT_FALSE(list.SetItemIndex(2));
  list.Items.Insert(0, u"a");
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_THAT(SelectedOf(list), ElementsAre(2));
  list.Items.Delete(2);
  // Deleting the chosen item clears the choice; it does not pass to a neighbour.
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.SelCount(), 0);
  EXPECT_EQ(clicks, 0);

  list.ClickItem(1);
  uint16_t down = VK_DOWN;
  list.KeyDown(down, 0);  // already at the end: stays
  EXPECT_EQ(list.ItemIndex(), 1);
  // One click from ClickItem and one from the Down key, which fires OnClick even though the choice
  // could not move. The earlier Up key in the empty list fired nothing.
  EXPECT_EQ(clicks, 2);
}

TEST(ListBoxTest, MultiSelectClicksToggleAndExtendRuns) {
  TListBox list;
  list.Items.Assign({u"0", u"1", u"2", u"3", u"4", u"5"});
  list.SetMultiSelect(true);
  list.ClickItem(1);
  list.ClickItem(3, ssCtrl);
  EXPECT_THAT(SelectedOf(list), ElementsAre(1, 3));
  // The run goes from the last clicked item, 3, to 5 and replaces the old selection, so item 1
  // drops out.
  list.ClickItem(5, ssShift);  // from the item last clicked
  EXPECT_THAT(SelectedOf(list), ElementsAre(3, 4, 5));
  EXPECT_EQ(list.ItemIndex(), 5);
  // Ctrl takes item 4 out of {3, 4, 5}, leaving two selected, but still makes it the current item.
  // That is why 4 is the one that survives when multi-select is switched off below: neither
  // SetSelected(0, true) nor SelectAll() moves the current item.
  list.ClickItem(4, ssCtrl);
  EXPECT_EQ(list.SelCount(), 2);
  list.SetSelected(0, true);
  list.SelectAll();
  EXPECT_EQ(list.SelCount(), 6);
  list.SetMultiSelect(false);  // only the chosen item stays selected
  EXPECT_THAT(SelectedOf(list), ElementsAre(4));
  // In a single-select list the selection and the choice are one thing: deselecting the item
  // clears ItemIndex, and selecting another sets it.
  list.SetSelected(4, false);
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetSelected(2, true);
  EXPECT_EQ(list.ItemIndex(), 2);
}

TEST(ListBoxTest, SortedListsKeepTheSelectionWithTheItems) {
  TListBox list;
  list.SetMultiSelect(true);
  list.Items.Assign({u"delta", u"alpha", u"charlie"});
  list.SetSelected(0, true);
  // "delta" goes from 0 to 2, behind "alpha" and "charlie". Adding "bravo" at 1 then moves it to
  // 3, and the selection follows both times.
  list.SetSorted(true);
  EXPECT_THAT(SelectedOf(list), ElementsAre(2));
  EXPECT_EQ(list.Items.Add(u"bravo"), 1);
  EXPECT_THAT(SelectedOf(list), ElementsAre(3));
}

TEST(ListBoxTest, OwnerDrawnItemsAreDrawnAndMeasuredByTheOwner) {
  TForm form;
  form.SetBounds(0, 0, 100, 100);
  auto& list = form.Create<TListBox>();
  list.SetParent(&form);
  list.SetBounds(0, 0, 100, 60);
  list.Items.Assign({u"a", u"b", u"c", u"d"});
  list.SetItemIndex(1);
  // Without the focus the selected item would be drawn without odFocused.
  list.SetFocus();
  list.Style = TListBoxStyle::lbOwnerDrawVariable;
  // Heights of 10, 20, 30 and 40. The box is 60 high with a border of one pixel, so items are
  // drawn from 1 to 59: item 2 would reach from 31 to 61 and is cut at 59, and item 3 would start
  // below the edge and is left out.
  list.OnMeasureItem = [](TControl&, int32_t index, int32_t& height) { height = 10 * (index + 1); };
  std::vector<std::string> drawn;
  list.OnDrawItem = [&](TControl& control, int32_t index, TRect rect, TOwnerDrawState state) {
    EXPECT_EQ(&control, &list);
    drawn.push_back(std::to_string(index) + "@" + std::to_string(rect.Top) + "-" + std::to_string(rect.Bottom) +
                    (state & odSelected ? " selected" : "") + (state & odFocused ? " focused" : ""));
  };
  // Painting is what fires the measuring and drawing events; the picture itself is not needed.
  form.PaintToImage();
  // Only what fits in the box is drawn; the last item is cut at its edge.
  EXPECT_THAT(drawn, ElementsAre("0@1-11", "1@11-31 selected focused", "2@31-59"));
}

// The item scrolled to the top is painted first, unless the items from it
// on would leave room at the bottom: then the list is filled from earlier.
TEST(ListBoxTest, PaintingStartsAtTheTopIndexAsFarAsTheItemsBelowFillTheList) {
  struct TCase {
    int32_t top_index;
    int32_t first_painted;
  };
  // Ten items of 10 pixels in a list with room for four: 0..6 can stand at
  // the top; 9 brings 6..9 into view.
  for (const TCase& c : {TCase{0, 0}, TCase{3, 3}, TCase{6, 6}, TCase{9, 6}}) {
    SCOPED_TRACE(c.top_index);
    TForm form;
    // Four items of 10 pixels plus a border pixel above and below make 42.
    form.SetBounds(0, 0, 100, 42);
    auto& list = form.Create<TListBox>();
    list.SetParent(&form);
    list.SetBounds(0, 0, 100, 42);
    list.Style = TListBoxStyle::lbOwnerDrawFixed;
    list.ItemHeight = 10;
    for (int i = 0; i < 10; ++i) list.Items.Add(Utf8ToUtf16(std::to_string(i)));
    // Any existing item is accepted as the top index, 9 included; only painting moves the start
    // back, to 10 - 4 = 6, so that the list is filled.
    ASSERT_TRUE(list.SetTopIndex(c.top_index));
    std::vector<int32_t> drawn;
    list.OnDrawItem = [&](TControl&, int32_t index, TRect, TOwnerDrawState) { drawn.push_back(index); };
    form.PaintToImage();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), c.first_painted);
    EXPECT_EQ(drawn.size(), 4u);
  }
  TListBox list;
  list.Items.Assign({u"a", u"b"});
  // With two items, 2 and -1 are both out of range; a refused call changes nothing.
  EXPECT_FALSE(list.SetTopIndex(2));
  EXPECT_FALSE(list.SetTopIndex(-1));
  EXPECT_EQ(list.TopIndex(), 0);
}

TEST(ListBoxTest, APictureShowsTheSelectedItemHighlighted) {
  TForm form;
  form.SetBounds(0, 0, 100, 80);
  auto& list = form.Create<TListBox>();
  list.SetParent(&form);
  list.SetBounds(0, 0, 100, 80);
  list.Items.Assign({u"a", u"b", u"c"});
  list.SetItemIndex(1);
  const TBitmap bitmap = testing::PixelsOf(form);
  // Samples the middle of each item's row, near the right edge where the one-letter texts do not
  // reach. The leading 1 skips the border: with an ItemHeight of 16, for example, the three rows
  // are read at 9, 25 and 41.
  EXPECT_EQ(bitmap.Pixel(90, 1 + list.ItemHeight / 2), ColorToRGB(clWindow));
  EXPECT_EQ(bitmap.Pixel(90, 1 + list.ItemHeight * 3 / 2), ColorToRGB(clHighlight));
  EXPECT_EQ(bitmap.Pixel(90, 1 + list.ItemHeight * 5 / 2), ColorToRGB(clWindow));
}

TEST(ListBoxTest, ADoubleClickReachesOnDblClickWhileEnabled) {
  TListBox list;
  int double_clicks = 0;
  list.OnDblClick = [&] { ++double_clicks; };
  list.DblClick();
  list.Enabled = false;
  list.DblClick();
  EXPECT_EQ(double_clicks, 1);
}

TEST(CheckListBoxTest, ChecksStayWithTheirItemsAndOnlyTheUserFiresOnClickCheck) {
  TCheckListBox list;
  int ticks = 0;
  list.OnClickCheck = [&] { ++ticks; };
  list.Items.Assign({u"b", u"a", u"Heading"});
  list.SetHeader(2, true);
  // Set by the program, so OnClickCheck stays silent; the first tick comes from ClickCheck(1).
  list.SetChecked(0, true);
  list.ClickCheck(1);
  list.ClickCheck(2);  // a header has no box
  EXPECT_EQ(ticks, 1);
  // The space key acts on the current item, so "b" is chosen first. The key then takes away the
  // check set above and fires the second tick.
  list.SetItemIndex(0);
  char16_t space = u' ';
  list.KeyPress(space);
  EXPECT_FALSE(list.Checked(0));
  EXPECT_TRUE(list.Checked(1));
  // The order becomes "a", "b", "Heading". The check that ClickCheck gave "a" at index 1 is now
  // found at 0, while the heading keeps its place and its header mark.
  list.SetSorted(true);
  EXPECT_TRUE(list.Checked(0));  // "a" came first
  EXPECT_FALSE(list.Checked(2));
  EXPECT_TRUE(list.Header(2));
  EXPECT_EQ(ticks, 2);
}

TEST(ComboBoxTest, TheChoiceSetsTheTextAndTheUsersChoiceFiresEvents) {
  TComboBox combo;
  std::vector<std::string> log;
  combo.OnChange = [&] { log.push_back("change " + Utf16ToUtf8(combo.Text())); };
  combo.OnSelect = [&] { log.push_back("select"); };
  combo.Items.Assign({u"one", u"two", u"three"});
  combo.SetItemIndex(1);
  EXPECT_EQ(combo.Text(), u"two");
  combo.ChooseItem(2);
  uint16_t up = VK_UP;
  combo.KeyDown(up, 0);
  EXPECT_EQ(combo.ItemIndex(), 1);
  // The program's SetItemIndex(1) left no entry. Each choice by the user fires OnChange before
  // OnSelect, and the text is already the new one when OnChange runs.
  EXPECT_THAT(log, ElementsAre("change three", "select", "change two", "select"));

  // Selects "two" so that the first typed letter replaces it; otherwise the letters would be added
  // to it and name no item.
  combo.SelectAll();
  for (char16_t c : std::u16string(u"ONE")) combo.KeyPress(c);
  // The match ignores case: "ONE" finds "one" at index 0.
  EXPECT_EQ(combo.ItemIndex(), 0);  // the text names an item
  combo.SetText(u"four");
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.Items.Clear();
  // The list is empty, so even index 0 is refused.
  EXPECT_FALSE(combo.SetItemIndex(0));
}

TEST(ComboBoxTest, ADropDownListTakesNoTyping) {
  TComboBox combo;
  combo.Style = TComboBoxStyle::csDropDownList;
  combo.Items.Assign({u"a", u"b"});
  char16_t x = u'x';
  combo.KeyPress(x);
  EXPECT_EQ(combo.Text(), u"");
  // Typing is barred but a choice by index still works. "a" and "b" are already in order, so
  // sorting must leave the choice at 1.
  combo.SetItemIndex(1);
  combo.SetSorted(true);
  EXPECT_EQ(combo.ItemIndex(), 1);
}

TEST(ComboBoxTest, TypedEntriesGoToTheTopOfTheHistoryOnce) {
  TComboBox combo;
  combo.AutoHistory = true;
  combo.MaxHistory = 3;
  // The history grows as cat; dog, cat; then cat, dog, because a repeated entry moves to the top
  // and is not added twice. The empty text is passed over. After eel and fox there would be four
  // entries, so dog, the oldest, is dropped to keep MaxHistory at 3.
  for (const std::u16string entry : {u"cat", u"dog", u"cat", u"", u"eel", u"fox"}) {
    combo.SetText(entry);
    uint16_t enter = VK_RETURN;
    combo.KeyDown(enter, 0);
  }
  EXPECT_EQ(combo.Items.Text(), u"fox\neel\ncat");
  EXPECT_EQ(combo.ItemIndex(), 0);
  // The entries are now cat, eel, fox. "ant" goes in at its sorted place, which makes four, and
  // the limit removes the last in order, "fox", although it was the most recent one typed before.
  combo.SetSorted(true);
  combo.SetText(u"ant");
  combo.AddTextToHistory();
  EXPECT_EQ(combo.Items.Text(), u"ant\ncat\neel");  // sorted history keeps its order; the last one goes
}

}  // namespace
}  // namespace qm::platform
