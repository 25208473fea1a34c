// Edits, memos and labels: typing against the selection and MaxLength,
// who sets Modified, OnChange after every change, memo lines kept in step
// with the text, word wrap, and what a picture of them shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/memo.h"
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

}  // namespace
}  // namespace qm::platform
