// Edits, memos and labels: typing against the selection and MaxLength,
// who sets Modified, OnChange after every change, memo lines kept in step
// with the text, word wrap, alignment, and what a picture of them shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/memo.h"
#include "platform/window/widget_painting.h"
#include "tests/platform/ui/ink_rows.h"
#include "tests/platform/window/form_pixels.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;

void Type(TControl& control, const std::u16string& text) {
  for (char16_t c : text) control.KeyPress(c);
}

void Press(TControl& control, uint16_t key) { control.KeyDown(key, 0); }

TEST(EditTest, TypingReplacesTheSelectionAndMarksTheTextModified) {
  TEdit edit;
  int changes = 0;
  edit.OnChange = [&] { ++changes; };
  edit.SetText(u"hello world");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(edit.Modified);

  edit.SetSelStart(6);
  edit.SetSelLength(5);
  EXPECT_EQ(edit.SelText(), u"world");
  Type(edit, u"you");
  EXPECT_EQ(edit.Text(), u"hello you");
  EXPECT_EQ(edit.SelStart(), 9);
  EXPECT_EQ(edit.SelLength(), 0);
  EXPECT_TRUE(edit.Modified);
  EXPECT_EQ(changes, 4);

  edit.SetText(u"again");  // the program's text is not the user's change
  EXPECT_FALSE(edit.Modified);
}

TEST(EditTest, SelectionIsKeptInsideTheText) {
  TEdit edit;
  edit.SetText(u"abc");
  edit.SetSelStart(10);
  EXPECT_EQ(edit.SelStart(), 3);
  edit.SetSelStart(-1);
  edit.SetSelLength(10);
  EXPECT_EQ(edit.SelLength(), 3);
  edit.SetText(u"a");  // shorter text pulls the selection in
  EXPECT_EQ(edit.SelStart(), 0);
  EXPECT_EQ(edit.SelLength(), 1);
}

TEST(EditTest, MaxLengthCapsTypingButNotTheProgramsText) {
  TEdit edit;
  edit.MaxLength = 4;
  Type(edit, u"abcdef");
  EXPECT_EQ(edit.Text(), u"abcd");
  edit.SelectAll();
  Type(edit, u"vwxyz");  // the selection makes room
  EXPECT_EQ(edit.Text(), u"vwxy");
  edit.SetText(u"longer than four");
  EXPECT_EQ(edit.Text(), u"longer than four");
}

TEST(EditTest, EditingKeysMoveAndDelete) {
  TEdit edit;
  Type(edit, u"abcd");
  Press(edit, VK_LEFT);
  char16_t backspace = VK_BACK;
  edit.KeyPress(backspace);  // deletes the c before the caret
  EXPECT_EQ(edit.Text(), u"abd");
  Press(edit, VK_HOME);
  Press(edit, VK_DELETE);
  EXPECT_EQ(edit.Text(), u"bd");
  edit.ReadOnly = true;
  Type(edit, u"zz");
  Press(edit, VK_DELETE);
  EXPECT_EQ(edit.Text(), u"bd");
}

TEST(EditTest, OnKeyPressCanSwallowACharacter) {
  TEdit edit;
  edit.OnKeyPress = [](char16_t& key) {
    if (key == u'x') key = 0;
  };
  Type(edit, u"axb\r");  // a line break is not typed into an edit either
  EXPECT_EQ(edit.Text(), u"ab");
}

TEST(MemoTest, LinesAndTextAreTheSameTextWithOneChangeEach) {
  TMemo memo;
  std::vector<std::u16string> seen;
  memo.OnChange = [&] { seen.push_back(memo.Text()); };
  memo.Lines.Add(u"one");
  memo.Lines.Add(u"two");
  EXPECT_EQ(memo.Text(), u"one\ntwo");
  memo.SetText(u"a\r\nb\nc");
  EXPECT_THAT(memo.Lines.Text(), u"a\nb\nc");
  EXPECT_EQ(memo.Lines.Count(), 3);
  memo.SetSelStart(1);
  Type(memo, u"\rx");  // Enter breaks the line
  EXPECT_THAT(seen, ElementsAre(u"one", u"one\ntwo", u"a\r\nb\nc", u"a\n\r\nb\nc", u"a\nx\r\nb\nc"));
  EXPECT_THAT(memo.Lines[1], u"x");
  EXPECT_TRUE(memo.Modified);
}

TEST(MemoTest, WrapBreaksAfterTheLastSpaceThatFitsOrInsideALongWord) {
  const auto by_characters = [](const std::u16string& text) { return static_cast<int32_t>(text.size()); };
  struct TCase {
    std::u16string line;
    int32_t width;
    std::vector<std::u16string> rows;
  };
  const std::vector<TCase> cases = {
      {u"", 5, {u""}},
      {u"short", 5, {u"short"}},
      {u"two words here", 9, {u"two words", u"here"}},
      {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
      {u"a  spaced   out", 3, {u"a", u"spa", u"ced", u"out"}},
      {u"tail   ", 4, {u"tail"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(WrapLine(c.line, c.width, by_characters), c.rows) << c.width;
}

TEST(TextControlsPictureTest, ControlsPaintTheirBoxesAndText) {
  TForm form;
  form.SetBounds(0, 0, 200, 120);
  auto& edit = form.Create<TEdit>();
  edit.SetParent(&form);
  edit.SetBounds(10, 10, 100, 24);
  edit.SetText(u"WWWW");
  auto& label = form.Create<TLabel>();
  label.SetParent(&form);
  label.SetBounds(10, 50, 100, 20);
  label.Caption = u"MMMM";
  label.Color = clRed;
  const TBitmap bitmap = testing::PixelsOf(form);
  EXPECT_EQ(bitmap.Pixel(10, 10), clBlack);  // the edit's outline
  EXPECT_EQ(bitmap.Pixel(105, 30), ColorToRGB(clWindow));
  EXPECT_EQ(bitmap.Pixel(95, 65), clRed);
  int dark = 0;
  for (int32_t x = 12; x < 60; ++x)
    for (int32_t y = 12; y < 32; ++y) dark += bitmap.Pixel(x, y) == clBlack ? 1 : 0;
  EXPECT_GT(dark, 10) << "the edit's text is drawn";
}

// Lines of several lengths, the last too long for the box: right-aligned,
// every row (the wrapped ones too) ends at the box's right edge and the
// short ones start further in; left-aligned, every row starts at the left
// edge; centred, each row is as far from either edge.
TEST(TextControlsPictureTest, AMemoSetsEachRowAsAligned) {
  constexpr int32_t kLeft = 10, kTop = 10, kWidth = 160, kHeight = 150;
  // Inside the outline, past the gap before the text; a glyph's side may
  // leave a pixel or two blank, or reach one pixel past its place.
  constexpr int32_t kInsideLeft = kLeft + 1 + kTextMargin, kInsideRight = kLeft + kWidth - 1 - kTextMargin,
                    kSlack = 3, kOverhang = 1;
  for (const TAlignment alignment : {TAlignment::taLeftJustify, TAlignment::taRightJustify, TAlignment::taCenter}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    TForm form;
    form.SetBounds(0, 0, 200, 200);
    auto& memo = form.Create<TMemo>();
    memo.SetParent(&form);
    memo.SetBounds(kLeft, kTop, kWidth, kHeight);
    memo.Alignment = alignment;
    memo.Lines.Assign({u"7", u"1,234 (56)", u"many words in a line far too long for the box"});
    const TBitmap picture = testing::PixelsOf(form);
    const std::vector<testing::TInkRow> rows =
        testing::InkRows(picture, {kLeft + 1, kTop + 1, kLeft + kWidth - 1, kTop + kHeight - 1}, ColorToRGB(memo.Color));
    ASSERT_GE(rows.size(), 4U) << "the long line wraps onto more rows";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      const int32_t left_gap = rows[i].left - kInsideLeft, right_gap = kInsideRight - rows[i].right;
      EXPECT_GE(left_gap, -kOverhang);
      EXPECT_GE(right_gap, -kOverhang);
      // How far the row stands from where its alignment puts it.
      const int32_t off = alignment == TAlignment::taLeftJustify    ? left_gap
                          : alignment == TAlignment::taRightJustify ? right_gap
                                                                    : std::abs(left_gap - right_gap) / 2;
      EXPECT_LE(off, kSlack);
    }
    // The one-digit row stands apart from the longest.
    const int32_t short_left = rows[0].left, long_left = rows[2].left;
    EXPECT_EQ(short_left > long_left + kWidth / 4, alignment != TAlignment::taLeftJustify);
  }
}

}  // namespace
}  // namespace qm::platform
