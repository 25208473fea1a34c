// The text row grid over two small parallel texts: which line each row
// shows, the line edits on the caller's lists, character positions found
// again, numbered output and saving, and what a row paints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "picture_pixels.h"
#include "platform/ui/image.h"
#include "views/text_row_grid.h"

namespace qm::views {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

// The grid works on pointers to the two lists, so its edits can be read back from english and
// other. Both are declared before the grid and are therefore destroyed after it.
class TextRowGrid : public ::testing::Test {
protected:
  // English with 3 lines and a second language with 5, both drawable.
  TextRowGrid() {
    grid.SetBounds(0, 0, 300, 400);
    Setup({&english, &other});
  }

  // Takes one list per language, at most two, since there are two names. Calling it again replaces
  // the texts the constructor set up.
  void Setup(std::vector<Lines*> lists) {
    TArrayOfStringlistAndColour texts;
    const char16_t* names[] = {u"English", u"Other"};
    for (std::size_t i = 0; i < lists.size(); ++i) {
      TStringlistAndColour_rec text;
      // The pointer is handed over, not a copy of the lines; the edit tests depend on it.
      text.Stringlist = lists[i];
      text.lang_and_colour.Language = {1033, names[i], 10, u""};
      texts.push_back(text);
    }
    grid.SetupTheStrings(texts, true);
  }

  Lines english{u"one", u"<b>Two</b>", u"three"};
  // The last two lines have no English partner, which gives the tests rows without text.
  Lines other{u"uno", u"dos", u"tres", u"cuatro", u"cinco"};
  TTextStringGridVirtual grid;
};

TEST_F(TextRowGrid, RowsInterleaveTheLanguagesAndMissingLinesShowNothing) {
  // Two languages times the five lines of the longer text.
  EXPECT_EQ(grid.RowCount(), 10);
  EXPECT_EQ(grid.DetailsFromRow(7), (TTwoIntegers{3, 1}));
  EXPECT_EQ(grid.GetTextOfRowForLanguage(2, 0).line, u"<b>Two</b>");
  EXPECT_EQ(grid.GetTextOfRowForLanguage(7, 1).line, u"cuatro");
  EXPECT_FALSE(grid.GetTextOfRowForLanguage(7, 0).OK);  // another language's row
  for (const int32_t row : {6, 8}) {
    EXPECT_FALSE(grid.GetTextOfRowForLanguage(row, 0).OK) << row;
    EXPECT_EQ(grid.RowHeights(row), grid.MinLineHeight) << row;
    EXPECT_FALSE(grid.OneLineOfText(row, true).valid) << row;
  }
  EXPECT_GT(grid.RowHeights(0), grid.MinLineHeight);
  EXPECT_GT(grid.ColWidths(0), 0);
  grid.SetShowCol0(false);
  EXPECT_EQ(grid.ColWidths(0), 0);
}

TEST_F(TextRowGrid, CurrentRowTextIsReadAndReplacedInTheCallersList) {
  // The language comes first here and the line second, the reverse of the order in the details
  // checked below.
  grid.SetRowTo(1, 2);
  const TRowStringRec current = grid.GetCurrentRowText();
  EXPECT_EQ(current.line, u"tres");
  EXPECT_EQ(current.details, (TTwoIntegers{2, 1}));
  // The details read with the text say which line of which list is replaced.
  grid.SetCurrentRowText({u"TRES", current.details});
  EXPECT_EQ(other[2], u"TRES");
  grid.SetRowTo(0, 4);  // no fifth English line
  EXPECT_EQ(grid.GetCurrentRowText().details, (TTwoIntegers{}));
}

TEST_F(TextRowGrid, JoinGoesIntoTheNeighbourInReadingOrderExceptAtTheEnds) {
  struct Case {
    const char* name;
    int32_t line;
    bool below;
    Lines expected;
  };
  // The joined text moves into its neighbour and leaves an empty line behind, so the number of
  // lines stays the same. Text joined to a heading goes inside its tags, in front when it comes
  // from above and at the end when it comes from below.
  const Case cases[] = {
      {"below, into a heading", 0, true, {u"", u"<b>one Two</b>", u"three"}},
      {"above", 2, false, {u"one", u"<b>Two three</b>", u""}},
      {"last line below", 2, true, {u"one", u"<b>Two</b>", u"three"}},
      {"first line above", 0, false, {u"one", u"<b>Two</b>", u"three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The grid edits this list in place, so it is filled again for each case.
    english = {u"one", u"<b>Two</b>", u"three"};
    grid.SetRowTo(0, c.line);
    grid.JoinRow(0, c.below);
    EXPECT_EQ(english, c.expected);
  }
}

TEST_F(TextRowGrid, SplitTrimCutAndHeadingEdits) {
  english = {u"ab  cd ", u"x", u"y"};
  // The split falls after the given word. After cd only a space is left, so the list is unchanged.
  grid.SplitRow({english[0], {0, 0}}, u"cd");  // nothing after the last word
  EXPECT_EQ(english, (Lines{u"ab  cd ", u"x", u"y"}));
  // The spaces around the split are dropped and the second half becomes a new line, moving x and y
  // down by one.
  grid.SplitRow({english[0], {0, 0}}, u"ab");
  EXPECT_EQ(english, (Lines{u"ab", u"cd", u"x", u"y"}));

  other[1] = u"  dos   y  tres ";
  grid.SetRowTo(1, 1);
  // Trimming also shrinks runs of spaces inside the line to one.
  grid.TrimRow(1);
  EXPECT_EQ(other[1], u"dos y tres");
  grid.ToggleAsHeadingRow(1);
  EXPECT_EQ(other[1], u"<b>dos y tres</b>");
  grid.ToggleAsHeadingRow(1);
  EXPECT_EQ(other[1], u"dos y tres");

  // Two languages: lines are cleaned but never deleted, nor cut one by one.
  english = {u" ", u"a  b", u""};
  // With true the call goes over all the lines of the language. Deleting one would set the lines
  // after it beside the wrong lines of the other language.
  grid.CutRow(0, true);
  EXPECT_EQ(english, (Lines{u"", u"a b", u""}));
  grid.SetRowTo(0, 0);
  grid.CutRow(0, false);
  EXPECT_EQ(english.size(), 3u);
}

TEST_F(TextRowGrid, OneLanguageCutsEmptyLinesAndAsksBeforeOthers) {
  Lines single{u"a", u" ", u"b  c", u"d"};
  Setup({&single});
  // With one language there is nothing to stay level with, so the blank line goes. No confirmation
  // handler is set yet at this point.
  grid.CutRow(0, true);
  EXPECT_EQ(single, (Lines{u"a", u"b c", u"d"}));
  std::vector<std::u16string> asked;
  bool answer = false;
  // The handler reads answer by reference, so the test can change its mind between two calls.
  grid.OnConfirmCutLine = [&](TTextStringGridVirtual&, const std::u16string& line) {
    asked.push_back(line);
    return answer;
  };
  grid.SetRowTo(0, 1);
  // The answer is no, so the line stays and the second call asks about the same text again.
  grid.CutRow(0, false);
  answer = true;
  grid.CutRow(0, false);
  EXPECT_EQ(asked, (Lines{u"b c", u"b c"}));
  EXPECT_EQ(single, (Lines{u"a", u"d"}));
}

TEST_F(TextRowGrid, CharacterPositionOfALineFindsThatLineAgain) {
  for (int32_t line = 0; line < 5; ++line) {
    SCOPED_TRACE(line);
    grid.SetRowTo(1, line);
    const int32_t middle = grid.HighlightedRowMidCharacter(1);
    // Moves away first; otherwise the row would be right even if the next call did nothing.
    grid.SetRowTo(0, 0);
    grid.SetHighlightedRowTo(middle, 1);
    EXPECT_EQ(grid.Row(), line * 2 + 1);
  }
  grid.SetRowTo(1, 1);  // "uno" + 2, then half of "dos" + 2
  // Each line counts two characters more than its text. The line dos ends at 5 + 5 = 10, and going
  // back half of its 5, rounded down to 2, gives 8.
  EXPECT_EQ(grid.HighlightedRowMidCharacter(1), 5 + 5 - 2);
}

TEST_F(TextRowGrid, LinesAreNumberedAndSavedAsTextOrRtf) {
  EXPECT_EQ(grid.OneLineOfText(3, true).num, u"<2><Other>\t");
  EXPECT_EQ(grid.OneLineOfText(3, false).num, u"");
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("textrow_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string text_file = (folder / "texts.txt").string();
  ASSERT_TRUE(grid.SavedAsText(text_file, false, 0));
  std::ifstream in(text_file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(bytes.size(), 8u);
  // The file starts with the UTF-16 little-endian byte order mark. The length is passed because
  // the expected bytes contain zeros.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\xFF\xFEo\0n\0e\0", 8));
  // Two bytes for the mark and two per character. The missing English lines are not written as
  // empty ones: cuatro follows tres directly.
  EXPECT_EQ(bytes.size(), 2 + 2 * std::u16string(u"one\r\nuno\r\n<b>Two</b>\r\ndos\r\nthree\r\ntres\r\ncuatro\r\ncinco\r\n").size());

  const std::string rtf_file = (folder / "texts.rtf").string();
  ASSERT_TRUE(grid.SavedAsText(rtf_file, true, 3));
  std::ifstream rtf_in(rtf_file, std::ios::binary);
  const std::string rtf{std::istreambuf_iterator<char>(rtf_in), {}};
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  // The tab after the number is written as the RTF control word.
  EXPECT_NE(rtf.find("<5><Other>\\tab cinco"), std::string::npos);
  EXPECT_FALSE(grid.SavedAsText((folder / "other.xml").string(), false, 1));
  EXPECT_FALSE(fs::exists(folder / "other.xml"));
  fs::remove_all(folder);
}

TEST_F(TextRowGrid, RowsPaintInTheirLanguagesColours) {
  grid.SetTheColours(0xC0C0C0, platform::clWhite, 0x800000, platform::clBlack, 0x00FFFF);
  // Changes the second language alone; the first keeps the colours set for both.
  grid.SetOneColour(1, platform::clWhite, 0x800000, platform::clBlack, 0x00FF00);
  grid.SetRowTo(0, 2);
  platform::TImage image(300, 400);
  grid.PaintTo(image.Canvas(), 0, 0);
  const platform::TBitmap pixels = testing::PixelsOf(image);
  const auto colour_at = [&](int32_t row) {
    const platform::TRect r = grid.CellRect(1, row);
    // A point close to the right edge and the top, where these short lines have no ink, so it
    // shows the background.
    return pixels.Pixel(r.Right - 3, r.Top + 1);
  };
  EXPECT_EQ(colour_at(0), 0x00FFFFu);  // English
  EXPECT_EQ(colour_at(1), 0x00FF00u);  // the other language
  EXPECT_EQ(colour_at(4), 0x800000u);  // the current row
}

TEST_F(TextRowGrid, RightToLeftLanguagesAreDrawnFromTheRightEdge) {
  grid.SetOneLanguage(1, {1025, u"Arabic", 10, u""});
  EXPECT_TRUE(grid.LanguageFromRow(1).RightToLeft);
  EXPECT_FALSE(grid.LanguageFromRow(0).RightToLeft);
  grid.SetRowTo(0, 4);  // keep rows 0 and 1 unselected
  platform::TImage image(300, 400);
  grid.PaintTo(image.Canvas(), 0, 0);
  const platform::TBitmap pixels = testing::PixelsOf(image);
  // Looks for anything not white in a strip 40 pixels wide at one side of the cell. It works only
  // on unselected rows with a white background.
  const auto inked = [&](int32_t row, bool right_side) {
    const platform::TRect r = grid.CellRect(1, row);
    const int32_t from = right_side ? r.Right - 40 : r.Left;
    for (int32_t x = from; x < from + 40; ++x) {
      for (int32_t y = r.Top; y < r.Bottom; ++y) {
        if (pixels.Pixel(x, y) != platform::clWhite) return true;
      }
    }
    return false;
  };
  // The words are short enough to leave the far strip empty, so ink on one side and none on the
  // other shows the alignment.
  EXPECT_TRUE(inked(0, false));
  EXPECT_FALSE(inked(0, true));
  EXPECT_TRUE(inked(1, true));
  EXPECT_FALSE(inked(1, false));
}

}  // namespace
}  // namespace qm::views
