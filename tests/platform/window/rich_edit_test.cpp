// The rich edit: text appended in the current attributes, paragraphs and
// lines, the RTF it saves, read back here and by an outside reader, rich
// text loaded in, tabs that reach their stops, and the selection drawn
// and scrolled to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/form.h"
#include "platform/window/rich_edit.h"
#include "platform/window/rich_rows.h"
#include "platform/window/rtf_writer.h"
#include "tests/platform/ui/colour_box.h"
#include "tests/platform/ui/ui_test_files.h"
#include "tests/platform/window/form_pixels.h"
#include "tests/platform/window/rtf_text_reader.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::RtfParagraphTexts;
using testing::TScratchFolder;

TEST(RichEditTest, AppendedTextTakesTheCurrentAttributesAndLineFeedsEndParagraphs) {
  TRichEdit rich;
  EXPECT_EQ(rich.LineCount(), 0);
  rich.AppendText(u"plain ");
  rich.SelAttributes.Style = fsBold;
  rich.AppendText(u"bold\r\nnext");
  rich.AppendText(u" more");  // same attributes: the same run
  ASSERT_EQ(rich.Paragraphs().size(), 2u);
  EXPECT_EQ(rich.Paragraphs()[0].Runs.size(), 2u);
  EXPECT_EQ(rich.Paragraphs()[0].Runs[1].Attributes.Style, fsBold);
  EXPECT_EQ(rich.Paragraphs()[1].Runs.size(), 1u);
  EXPECT_EQ(rich.Text(), u"plain bold\nnext more");

  rich.AddLine(u"own line");
  rich.AddLine(u"another");
  EXPECT_EQ(rich.LineCount(), 4);
  EXPECT_EQ(rich.Lines(2), u"own line");
  EXPECT_THROW(rich.Lines(4), std::out_of_range);
  rich.Clear();
  EXPECT_EQ(rich.LineCount(), 0);
  rich.SetText(u"a\nb");
  EXPECT_EQ(rich.LineCount(), 2);

  // Control characters but the tab are dropped, wherever they stand; a
  // text of nothing else adds no run.
  rich.Clear();
  rich.AppendText(u"\u0001x\u0007y\tz\u001F");
  rich.SelAttributes.Style = fsItalic;
  rich.AppendText(u"\u0002\u0003");
  ASSERT_EQ(rich.Paragraphs().size(), 1u);
  EXPECT_EQ(rich.Paragraphs()[0].Runs.size(), 1u);
  EXPECT_EQ(rich.Text(), u"xy\tz");
}

TEST(RichEditTest, RtfHasTheTablesAndTheRunsControls) {
  TRichEdit rich;
  rich.AppendText(u"plain ");
  rich.SelAttributes = {u"Serif", 12, fsBold | fsItalic | fsUnderline, clRed, 0x00FFFF};
  rich.AppendText(u"loud");
  const std::string rtf = rich.RichText();
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi"));
  EXPECT_THAT(rtf, HasSubstr("{\\fonttbl{\\f0\\fnil Sans;}{\\f1\\fnil Serif;}}"));
  EXPECT_THAT(rtf, HasSubstr("{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"));
  EXPECT_THAT(rtf, HasSubstr("{\\f0\\fs20\\cf1 plain }"));
  EXPECT_THAT(rtf, HasSubstr("{\\f1\\fs24\\b\\i\\ul\\cf2\\highlight3 loud}"));
  EXPECT_EQ(rtf.find("\\par\n"), std::string::npos) << "an unfinished paragraph has no \\par";
}

TEST(RichEditTest, EscapesCoverTheSpecialAndNonAsciiCharacters) {
  struct TCase {
    std::u16string text;
    std::string rtf;
  };
  const std::vector<TCase> cases = {
      {u"a\\b{c}", "a\\\\b\\{c\\}"},
      {u"caf\u00e9", "caf\\u233?"},
      {u"\u20ac", "\\u8364?"},
      {u"\U0001F600", "\\u-10179?\\u-8704?"},  // each half of the pair
      {u"x\ty\x01", "x\\tab y"},
  };
  for (const TCase& c : cases) EXPECT_EQ(RtfEscaped(c.text), c.rtf);
}

TEST(RichEditTest, WhatIsSavedReadsBackAsTheSameParagraphs) {
  TRichEdit rich;
  rich.AddLine(u"first {line} with \\ and caf\u00e9");
  rich.SelAttributes.Color = 0x008000;
  rich.AddLine(u"second\twith \U0001F600");
  rich.AddLine(u"");
  rich.AppendText(u"open end");
  TScratchFolder folder;
  const std::string path = folder.File("text.rtf");
  ASSERT_TRUE(rich.SaveToFile(path));
  std::ifstream file(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_THAT(RtfParagraphTexts(saved), ElementsAre(rich.Lines(0), rich.Lines(1), u"", u"open end"));
  EXPECT_FALSE(rich.SaveToFile(folder.File("missing/folder/text.rtf")));
}

TEST(RichEditTest, LoadedRichTextGivesItsLinesAndTabsReachTheirStops) {
  TRichEdit rich;
  rich.AddLine(u"old");
  rich.LoadRichText("{\\rtf1{\\colortbl ;\\red0\\green0\\blue160;}\\pard\\tx1500 ab\\tab\\cf1 cd\\par\\tab x\\par}");
  ASSERT_EQ(rich.LineCount(), 2);
  EXPECT_EQ(rich.Lines(0), u"ab\tcd");
  EXPECT_EQ(rich.Paragraphs()[0].Runs[1].Attributes.Color, TColor(0xA00000));
  // Each character 7 pixels wide: the stop at 100 pixels, then every eight
  // blanks (56 pixels).
  const auto measure = [](const std::u16string& text, const TTextAttributes&) {
    return TTextSize{static_cast<int32_t>(text.size()) * 7, 12};
  };
  const std::vector<TRichRow> rows = WrappedRows(rich.Paragraphs()[0], 1000, measure);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].Pieces.size(), 3u);
  EXPECT_EQ(rows[0].Pieces[1].X, 14);
  EXPECT_EQ(rows[0].Pieces[2].X, 100);
  TRichParagraph beyond = rich.Paragraphs()[0];
  beyond.Runs[0].Text = u"0123456789abcdef\t";
  EXPECT_EQ(WrappedRows(beyond, 1000, measure)[0].Pieces.back().X, 168);
}

// A form whose rich edit holds 300 numbered lines, the selection drawn in
// a colour nothing else has: where the selection stands in its picture.
class RichEditSelection : public ::testing::Test {
protected:
  static constexpr TColor kSelection = 0x0099FF;
  static constexpr int32_t kLines = 300;

  void SetUp() override {
    form.SetBounds(0, 0, 300, 200);
    rich.SetParent(&form);
    rich.SetBounds(0, 0, 300, 200);
    rich.SelectionBackColor = kSelection;
    for (int32_t i = 0; i < kLines; ++i) rich.AddLine(u"line " + std::u16string(1, u'A' + i % 26) + u" words");
  }
  // The start of "line N" in the text.
  int32_t StartOfLine(int32_t n) const {
    int32_t start = 0;
    for (int32_t i = 0; i < n; ++i) start += static_cast<int32_t>(rich.Lines(i).size()) + 1;
    return start;
  }
  // The pixels drawn in the selection's colour: top and bottom rows, and
  // their count; top -1 when there are none.
  using TBox = testing::TColourBox;
  TBox Selected() { return testing::BoxOfColour(testing::PixelsOf(form), kSelection); }

  TForm form;
  TRichEdit& rich = form.Create<TRichEdit>();
};

// Far down the text the view scrolls so that the selection stands a
// quarter of the view clear of its bottom; near the top it does not
// scroll; a part of a word is drawn selected alone; a new text starts at
// the top with nothing selected.
TEST_F(RichEditSelection, IsDrawnWhereItStandsAndScrolledIntoView) {
  EXPECT_EQ(Selected().pixels, 0) << "nothing is selected at first";
  rich.Select(StartOfLine(1), 4);
  const TBox second = Selected();
  rich.Select(StartOfLine(2), 4);
  const TBox third = Selected();
  ASSERT_GT(second.pixels, 0);
  const int32_t row = third.top - second.top;
  ASSERT_GT(row, 0) << "near the top nothing scrolls: each line a row further down";
  EXPECT_EQ(second.top - row, 2) << "line 0 stands at the top, inside the edit's margin";

  rich.Select(StartOfLine(250), 4);
  const TBox far = Selected();
  ASSERT_GT(far.pixels, 0) << "the selection far down is scrolled into view";
  EXPECT_LE(far.bottom, 200 - 200 / 4);
  EXPECT_GE(far.bottom, 200 - 200 / 4 - row) << "scrolled the least way";
  EXPECT_EQ(rich.SelStart(), StartOfLine(250));
  EXPECT_EQ(rich.SelLength(), 4);
  rich.Select(StartOfLine(249), 4);
  EXPECT_EQ(Selected().top, far.top - row) << "the line before is in view already: no scroll";

  // "words" of line 250 without its first letter: drawn right of where the
  // word starts, and fewer pixels than the whole word.
  rich.Select(StartOfLine(250) + 7, 5);
  const TBox whole = Selected();
  rich.Select(StartOfLine(250) + 8, 4);
  const TBox part = Selected();
  EXPECT_GT(part.left, whole.left);
  EXPECT_LT(part.pixels, whole.pixels);
  EXPECT_GT(part.pixels, 0);

  rich.Select(StartOfLine(kLines) + 100, 10);
  EXPECT_EQ(rich.SelStart(), static_cast<int32_t>(rich.Text().size())) << "kept inside the text";
  EXPECT_EQ(rich.SelLength(), 0);

  rich.SetText(u"a new text");
  EXPECT_EQ(rich.SelStart(), 0);
  EXPECT_EQ(Selected().pixels, 0);
  rich.Select(0, 1);
  EXPECT_EQ(Selected().top, second.top - row) << "a new text shows from its top";
}

// The screen brings its view in step by these counts: every change of the
// text moves the one on, every selection the other, the same one too.
TEST_F(RichEditSelection, ChangesAreCounted) {
  const uint64_t text = rich.TextVersion(), selection = rich.SelectVersion();
  rich.Select(3, 1);
  rich.Select(3, 1);
  EXPECT_EQ(rich.SelectVersion(), selection + 2);
  EXPECT_EQ(rich.TextVersion(), text);
  for (const auto& change : std::vector<std::function<void()>>{
           [&] { rich.AppendText(u"more"); }, [&] { rich.AddLine(u"line"); }, [&] { rich.Clear(); },
           [&] { rich.SetText(u"new"); }, [&] { rich.LoadRichText("{\\rtf1 x\\par}"); }}) {
    const uint64_t before = rich.TextVersion();
    change();
    EXPECT_GT(rich.TextVersion(), before);
  }
}

// A screen that shows a long text a step at a time says how far it has
// got; stopped there, the text is what it shows so far: the line reached
// kept as far as it shows (even when only the line feed before it does),
// the runs' looks and the selection within it kept.
TEST(RichEditTest, StoppedWhileShownTheTextIsWhatShows) {
  struct TCase {
    int64_t shown;
    std::u16string kept;
  };
  // "ab" and "cd" in two looks, an empty line, then "ef".
  const TCase cases[] = {{0, u""},      {1, u"a"},        {2, u"ab"},       {3, u"abc"},
                         {5, u"abcd\n"}, {6, u"abcd\n\n"}, {7, u"abcd\n\ne"}};
  for (const TCase& c : cases) {
    TRichEdit rich;
    rich.AppendText(u"ab");
    rich.SelAttributes.Style = fsBold;
    rich.AppendText(u"cd\n\nef");
    rich.Select(1, 6);
    std::vector<int64_t> said;
    rich.OnShowProgress = [&](int64_t done, int64_t total) { said.push_back(done * 100 + total); };
    const uint64_t version = rich.TextVersion();
    rich.Showing(c.shown, 8);
    rich.StopShowing();
    EXPECT_EQ(rich.Text(), c.kept) << c.shown;
    const auto kept = static_cast<int64_t>(c.kept.size());
    EXPECT_EQ(rich.KeptOf(version), kept) << c.shown;
    EXPECT_THAT(said, ElementsAre(c.shown * 100 + 8, kept * 100 + kept)) << "said of " << c.shown;
    EXPECT_EQ(rich.SelStart(), std::min<int32_t>(1, static_cast<int32_t>(kept)));
    EXPECT_EQ(rich.SelStart() + rich.SelLength(), std::min<int32_t>(7, static_cast<int32_t>(kept)));
    if (c.shown >= 3) EXPECT_EQ(rich.Paragraphs()[0].Runs[1].Attributes.Style, fsBold) << c.shown;
  }
}

// Stopping does nothing once the text shows whole, nor when it showed at
// once; a later text is no cut one.
TEST(RichEditTest, StoppingAfterTheTextShowsKeepsItWhole) {
  TRichEdit rich;
  rich.SetText(u"whole text");
  int said = 0;
  rich.OnShowProgress = [&](int64_t, int64_t) { ++said; };
  rich.Showing(10, 10);
  EXPECT_EQ(said, 0) << "a text shown at once was said to be under way";
  const uint64_t version = rich.TextVersion();
  rich.StopShowing();
  EXPECT_EQ(rich.TextVersion(), version);
  rich.Showing(4, 10);
  rich.Showing(10, 10);
  rich.StopShowing();
  EXPECT_EQ(rich.Text(), u"whole text");
  EXPECT_EQ(said, 2);
  rich.Showing(4, 10);
  rich.StopShowing();
  EXPECT_EQ(rich.KeptOf(version), 4);
  rich.AppendText(u"more");
  EXPECT_EQ(rich.KeptOf(version), std::nullopt);
}

// The outside reader's HTML of the file, empty when it is not installed.
std::string HtmlOfRtfFile(const std::string& path) {
  FILE* pipe = popen(("unrtf --html '" + path + "' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return {};
  std::string html;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) html.append(buffer, n);
  pclose(pipe);
  return html;
}

TEST(RichEditTest, AnOutsideReaderSeesTheTextFontsStylesAndColours) {
  TRichEdit rich;
  rich.AppendText(u"plain ");
  rich.SelAttributes = {u"Serif", 12, fsBold, clRed, clNone};
  rich.AppendText(u"bold caf\u00e9\n");
  rich.SelAttributes = {u"", 10, fsItalic | fsUnderline, clBlack, 0x00FFFF};
  rich.AppendText(u"marked \u20ac {x}\n");
  TScratchFolder folder;
  const std::string path = folder.File("outside.rtf");
  ASSERT_TRUE(rich.SaveToFile(path));
  const std::string html = HtmlOfRtfFile(path);
  if (html.empty()) GTEST_SKIP() << "unrtf is not installed";
  EXPECT_THAT(html, HasSubstr("plain "));
  EXPECT_THAT(html, HasSubstr("<font face=\"Serif\">"));
  EXPECT_THAT(html, HasSubstr("<b><font color=\"#ff0000\">bold caf&eacute;</font></b>"));
  EXPECT_THAT(html, HasSubstr("<i><u>"));
  EXPECT_THAT(html, HasSubstr("background:#ffff00\">marked &euro; {x}"));
}

}  // namespace
}  // namespace qm::platform
