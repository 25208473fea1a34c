// The source-text viewer and the extra-details window: a text read as its
// word list reads it, its words highlighted where the list counted them and
// stepped through, markup greyed and hidden, the text drawn in the window
// and saved, printed and copied from its pop-up menu; and the counts of
// words per text with the lines that open them.
#include <gtest/gtest.h>

#include <map>

#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/views/settings_folder.h"
#include "views/extra_details.h"
#include "views/source_text_viewer.h"

namespace qm::views {
namespace {

using platform::testing::TScriptedAnswers;

// What the program lends the viewer, recorded.
struct TLentCommands {
  // Each entry is the offered name, a colon and a space, then the whole text of the edit in UTF-8,
  // so one comparison checks both the name and the content handed to the save command.
  std::vector<std::string> saved;
  std::vector<std::u16string> printed, copied;
  // The three functions come in the order save, print, copy. They capture this object by pointer,
  // so it must stay in place and outlive whatever viewer holds them.
  TRichTextCommands Commands() {
    return {[this](platform::TSaveDialog&, const std::string& name, const platform::TRichEdit& edit) {
              saved.push_back(name + ": " + platform::Utf16ToUtf8(edit.Text()));
              return true;
            },
            [this](const std::u16string& title, const platform::TRichEdit&) { printed.push_back(title); },
            [this](const std::u16string& text) {
              copied.push_back(text);
              return true;
            }};
  }
};

class SourceTextViewer : public testing::SettingsFolderTest {
protected:
  // The base set-up runs first, ahead of the calls to PathOf and WriteBytes. The load is asserted
  // rather than expected, since a test run on a viewer without its text would say nothing useful.
  void SetUp() override {
    SettingsFolderTest::SetUp();
    // "cat-flap" is one word, as the word lists read it: hyphens join.
    const std::string path = PathOf("cats.txt");
    // The tests' counts rest on this text. For "cat" it holds three matches: "cat", "Cat" and
    // "CAT". The "cat" in the class attribute lies inside markup, "cat-flap" is one joined word,
    // and "concatenate" merely contains the letters. Changing the text changes the counts, the
    // offsets and the texts expected below.
    const std::string text = "The cat <b class=\"cat\">sat</b> on the Cat mat; a cat-flap, concatenate the CAT.";
    WriteBytes(path, {text.begin(), text.end()});
    ASSERT_TRUE(viewer.SourceTextRichEdit.LoadedASourceText(path, platform::SharedTextSettings(), nullptr));
  }
  // Declared ahead of the viewer because the viewer is built from its commands. Members are
  // destroyed in reverse order, so the recorder is also still there while the viewer goes.
  TLentCommands lent;
  TFormRichTextShowing viewer{lent.Commands()};
};

TEST_F(SourceTextViewer, WholeWordsOutsideMarkupAreHighlightedWhateverTheirCase) {
  viewer.current_KWS = {u"cat", u"mat"};
  viewer.HighlightKWs();
  const auto& edit = viewer.SourceTextRichEdit;
  // Three matches for "cat" and one for "mat".
  ASSERT_EQ(edit.HighlightsFoundCount(), 4);
  std::vector<std::u16string> found;
  for (const TTextRange& r : edit.Highlights()) found.push_back(edit.Text().substr(r.start, r.length));
  // The highlights follow their order in the text and not the order of the word list: "mat" stands
  // before the last "CAT". The ranges cover the text as it is written, so its capitals survive the
  // match.
  EXPECT_EQ(found, (std::vector<std::u16string>{u"cat", u"Cat", u"mat", u"CAT"}));
  EXPECT_EQ(viewer.GvOfficeStatusBar1.PanelText(1), u"4 found");
}

TEST_F(SourceTextViewer, NextAndPreviousStepThroughTheHighlightsFromTheFirst) {
  // One word with three matches gives the highlight indexes 0 to 2 that the steps below move
  // through.
  viewer.current_KWS = {u"cat"};
  viewer.HighlightKWs();
  ASSERT_EQ(viewer.SourceTextRichEdit.HighlightsFoundCount(), 3);
  // The first is reached at once, and selected in the edit drawn.
  EXPECT_EQ(viewer.selected_highlight, 0);
  EXPECT_EQ(viewer.GvOfficeStatusBar1.PanelText(0), u"1");
  // "The " takes four characters, so the first match starts at offset 4, and its length is the
  // three letters of "cat".
  EXPECT_EQ(viewer.SourceTextEdit.SelStart(), 4);
  EXPECT_EQ(viewer.SourceTextEdit.SelLength(), 3);
  // Ctrl+N from the pop-up menu steps on as "next" does.
  EXPECT_TRUE(viewer.PopupMenuSourceText.IsShortCut(u'N', platform::ssCtrl));
  // The shortcut did more than get recognised: it carried out the step, from index 0 to 1.
  EXPECT_EQ(viewer.selected_highlight, 1);
  // The argument false goes forward and true goes back. This step reaches index 2, the last of the
  // three.
  EXPECT_TRUE(viewer.GotoNextKW(false));
  EXPECT_EQ(viewer.SourceTextRichEdit.SelectedText(), u"CAT");
  // Stepping past the last highlight returns false and leaves the index at 2; it does not wrap
  // round to the first.
  EXPECT_FALSE(viewer.GotoNextKW(false));
  EXPECT_EQ(viewer.selected_highlight, 2);
  EXPECT_TRUE(viewer.GotoNextKW(true));
  EXPECT_EQ(viewer.selected_highlight, 1);
  // The panel counts from one while the index counts from zero, so index 1 shows as "2".
  EXPECT_EQ(viewer.GvOfficeStatusBar1.PanelText(0), u"2");
}

TEST_F(SourceTextViewer, ThePopUpMenuSavesPrintsAndCopies) {
  std::vector<std::u16string> captions;
  for (int i = 0; i < viewer.PopupMenuSourceText.Items().Count(); ++i)
    captions.push_back(viewer.PopupMenuSourceText.Items().Items(i).Caption);
  // The comparison is exact, including the order of the items and the space that ends "Copy ".
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"Save", u"Print", u"Copy ", u"next", u"previous", u"grey markup",
                                                   u"Remove markup"}));
  // The caption is a full path so that the commands' different use of it can be seen: saving
  // offers the bare file name "cats.txt", while printing passes the whole caption as its title.
  viewer.Caption = u"/texts/cats.txt";
  // A single match, which highlighting selects at once, so Copy has a selection without any step
  // being taken.
  viewer.current_KWS = {u"mat"};
  viewer.HighlightKWs();
  viewer.SaveItem.Click();
  viewer.PrintItem.Click();
  viewer.CopyItem.Click();
  const std::string text = "The cat <b class=\"cat\">sat</b> on the Cat mat; a cat-flap, concatenate the CAT.";
  // The saved text still has its tags, since the save command is given the text as it was loaded.
  EXPECT_EQ(lent.saved, (std::vector<std::string>{"cats.txt: " + text}));
  EXPECT_EQ(lent.printed, (std::vector<std::u16string>{u"/texts/cats.txt"}));
  // The highlight reached is what is copied.
  EXPECT_EQ(lent.copied, (std::vector<std::u16string>{u"mat"}));
}

TEST_F(SourceTextViewer, MarkupIsGreyedOrHiddenAndTheMenuSaysWhichWayBack) {
  // The text is short enough for greying to go ahead without a question, so no scripted answer is
  // needed here.
  EXPECT_TRUE(viewer.GreyMarkup());
  // The two ranges are the opening tag with its attribute and the closing tag.
  EXPECT_EQ(viewer.SourceTextRichEdit.GreyedMarkup().size(), 2u);
  EXPECT_EQ(viewer.GvOfficeStatusBar1.PanelText(0), u"100%");

  // The caption is noted before the first toggle, so that the second toggle can be checked to
  // bring back this very wording.
  const std::u16string remove = viewer.ClearMarkupItem.Caption;
  viewer.ToggleMarkup();
  // Hiding affects the shown text alone. Text() keeps the tags, which is what lets the second
  // toggle restore them.
  EXPECT_EQ(viewer.SourceTextRichEdit.ShownText(), u"The cat sat on the Cat mat; a cat-flap, concatenate the CAT.");
  EXPECT_EQ(viewer.ClearMarkupItem.Caption, u"Restore markup");
  viewer.ToggleMarkup();
  EXPECT_EQ(viewer.SourceTextRichEdit.ShownText(), viewer.SourceTextRichEdit.Text());
  EXPECT_EQ(viewer.ClearMarkupItem.Caption, remove);
}

TEST(SourceTextMarkup, AnOpeningWithoutACloseWithinTheSpanIsPlainText) {
  TSourceTextRichEdit edit;
  edit.SetSourceText(u"a < b and c > d <i>");
  // The first "<" is at offset 2 and the next ">" at offset 12, ten characters on and so beyond
  // the span of 5. It is left as plain text. The "<i>" at offset 16 closes two characters after it
  // opens, which gives the single range {16, 3}.
  edit.SetMarkupEtc(5, u'<', u'>');
  edit.ColourMarkupGrey(nullptr);
  EXPECT_EQ(edit.GreyedMarkup(), (std::vector<TTextRange>{{16, 3}}));
}

TEST(SourceTextGreying, LongTextsAskFirstNamingWholeThousands) {
  struct TCase {
    std::size_t length;
    bool asks;
  };
  // A text of 25,300 characters brings up the question and one of 20,000 does not. The question
  // names 25,000, without the odd 300.
  for (const TCase c : {TCase{25300, true}, TCase{20000, false}}) {
    TFormRichTextShowing viewer;
    viewer.SourceTextRichEdit.SetSourceText(std::u16string(c.length, u'a'));
    // Made afresh for each case, so that the requests counted belong to that case alone. The
    // answer "no" makes GreyMarkup return false, while a text that raises no question returns
    // true.
    TScriptedAnswers answers(platform::mrNo);
    EXPECT_EQ(viewer.GreyMarkup(), !c.asks) << c.length;
    ASSERT_EQ(answers.Requests().size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_NE(answers.Requests()[0].text.find(u"25,000 characters"), std::u16string::npos);
    }
  }
}

// Copies the list box into a vector so that all its lines can be compared in one expectation.
std::vector<std::u16string> LinesOf(const TFormExtraDetails& details) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < details.ElListBox1.Items.Count(); ++i) lines.push_back(details.ElListBox1.Items[i]);
  return lines;
}

class ExtraDetails : public testing::SettingsFolderTest {
protected:
  // Counts by a table of file name to word counts, read only for files
  // that exist.
  ExtraDetails()
      : details([this](const std::string& file, const std::vector<std::u16string>& words,
                       const platform::textsett_rec32&) -> std::optional<std::vector<double>> {
          // Counted before the table is searched, so a call for a file without an entry would show
          // up as well.
          ++texts_counted;
          const auto known = counts.find(file);
          if (known == counts.end()) return std::nullopt;
          std::vector<double> result;
          // The result holds one number per word asked for, in the order asked, with 0 for a word
          // the table lacks for that file.
          for (const auto& w : words) result.push_back(known->second.contains(w) ? known->second.at(w) : 0);
          return result;
        }) {}

  // Writes the file in the test's folder and returns its full path, which serves both as the key
  // in the counts table and as the name given to the window.
  std::string TextFile(const std::string& name, const std::string& content) {
    const std::string path = PathOf(name);
    WriteBytes(path, {content.begin(), content.end()});
    return path;
  }

  std::map<std::string, std::map<std::u16string, double>> counts;
  int texts_counted = 0;
  // Declared last because the counting function it holds reads the two members above: they are
  // made before it and destroyed after it.
  TFormExtraDetails details;
};

TEST_F(ExtraDetails, OnlyTextsHoldingAWordGiveLines) {
  const std::string a = TextFile("a.txt", "the cat and the dog");
  const std::string b = TextFile("b.txt", "nothing here");
  counts[a] = {{u"cat", 1}, {u"dog", 1}};
  // An entry without words gives zeros for the three words, which is different from a file that
  // could not be counted. The text is counted, yet neither its name nor a word line is listed.
  counts[b] = {};
  // The table would give 5 for this file, but it is not on the disk. The total of two counting
  // calls shows that it is passed over before the counting function is reached.
  counts[PathOf("gone.txt")] = {{u"cat", 5}};
  details.fListOfFilenames = {a, b, PathOf("gone.txt")};
  details.ComputeWordFrequencies({u"cat", u"dog", u"owl"});
  EXPECT_EQ(LinesOf(details), (std::vector<std::u16string>{platform::Utf8ToUtf16(a), u"  cat: 1 found",
                                                        u"  dog: 1 found"}));
  EXPECT_EQ(texts_counted, 2);
}

TEST_F(ExtraDetails, NoWordsOrNoTextsLeaveTheWindowAsItWas) {
  // A line put in by hand shows whether the early returns also leave the list uncleared.
  details.ElListBox1.Items.Assign({u"kept"});
  details.ComputeWordFrequencies({});
  details.fListOfFilenames.clear();
  details.ComputeWordFrequencies({u"cat"});
  EXPECT_EQ(LinesOf(details), (std::vector<std::u16string>{u"kept"}));
  EXPECT_EQ(texts_counted, 0);
}

// Once the counts are shown, and once a text is opened, the progress bar
// is empty and says no share of any work.
TEST_F(ExtraDetails, TheProgressBarSaysNothingOnceTheWorkIsDone) {
  const std::string a = TextFile("a.txt", "cat dog cat");
  counts[a] = {{u"cat", 2}};
  details.fListOfFilenames = {a};
  details.ComputeWordFrequencies({u"cat"});
  ASSERT_EQ(LinesOf(details).size(), 2u);
  EXPECT_EQ(details.PCProgressBar1.ShownText(), u"");
  ASSERT_TRUE(details.OpenSelectedLine(1));
  EXPECT_EQ(details.PCProgressBar1.ShownText(), u"");
}

TEST_F(ExtraDetails, StoppingEndsAfterTheCurrentText) {
  const std::string a = TextFile("a.txt", "cat");
  counts[a] = {{u"cat", 1}};
  details.fListOfFilenames = {a, a};
  details.GvGlowButtonStop.Click();
  // The Stop button works through a program-wide flag. It is set here before the work starts, and
  // the computation heeds it rather than clearing it first.
  EXPECT_EQ(platform::panic_mode, 1);
  details.ComputeWordFrequencies({u"cat"});
  // Put back to 0 because the flag outlives this fixture and would stop the counting in later
  // tests.
  platform::panic_mode = 0;
  EXPECT_TRUE(LinesOf(details).empty());
}

TEST_F(ExtraDetails, AWordLineOpensTheTextAboveWithThatWordAlone) {
  const std::string a = TextFile("a.txt", "cat dog cat");
  details.HighLightWords = {u"cat", u"dog"};
  details.ElListBox1.Items.Assign({platform::Utf8ToUtf16(PathOf("gone.txt")), platform::Utf8ToUtf16(a),
                                    u"  cat: 2 found", u"  dog: 1 found"});
  details.ElListBox1.SetItemIndex(3);
  details.ElListBox1.DblClick();
  ASSERT_NE(details.Viewer(), nullptr);
  // The reference is read again after the second opening below, so it relies on the window keeping
  // the same viewer object.
  const TFormRichTextShowing& viewer = *details.Viewer();
  EXPECT_EQ(viewer.current_KWS, (std::vector<std::u16string>{u"dog"}));
  EXPECT_EQ(viewer.SourceTextRichEdit.HighlightsFoundCount(), 1);
  EXPECT_EQ(viewer.Caption, platform::Utf8ToUtf16(a));
  EXPECT_EQ(details.fopen_filename, a);
  // The window shows, the text drawn in it.
  EXPECT_TRUE(viewer.Visible);
  EXPECT_EQ(viewer.SourceTextEdit.Text(), u"cat dog cat");
  EXPECT_EQ(viewer.GvOfficeStatusBar1.PanelText(1), u"1 found");

  ASSERT_TRUE(details.OpenSelectedLine(1));
  // Opening the file's own line highlights all the words in HighLightWords: two matches for "cat"
  // and one for "dog".
  EXPECT_EQ(viewer.SourceTextRichEdit.HighlightsFoundCount(), 3);
  EXPECT_FALSE(details.OpenSelectedLine(0));
  EXPECT_FALSE(details.EDBusy);
}

TEST_F(ExtraDetails, TheViewersCountsAreTheDefault) {
  const std::string a = TextFile("a.txt", "Cat cat <cat> dog, catalogue");
  // Uses the real counting function in place of the fixture's table. In this text "Cat" and "cat"
  // make 2, while "<cat>" is markup and "catalogue" is another word. The comma after "dog" does
  // not keep it from counting.
  TFormExtraDetails counting(CountWordsInSourceText);
  counting.fListOfFilenames = {a};
  counting.ComputeWordFrequencies({u"cat", u"dog"});
  EXPECT_EQ(LinesOf(counting), (std::vector<std::u16string>{platform::Utf8ToUtf16(a), u"  cat: 2 found",
                                                         u"  dog: 1 found"}));
}

TEST(ExtraDetailsWords, HighlightWordsAreAddedUpToTheMost) {
  // Nothing is counted in this test, so the counting function can be null.
  TFormExtraDetails details(nullptr);
  // The limit of 2 lets in "a" and "b" and drops "c". The next call, with a limit of 10, appends
  // "d" after them rather than starting the list anew.
  details.AddHighlightWords({u"a", u"b", u"c"}, 2);
  details.AddHighlightWords({u"d"}, 10);
  EXPECT_EQ(details.HighLightWords, (std::vector<std::u16string>{u"a", u"b", u"d"}));
  // The indent before the word and everything from the colon on are stripped.
  EXPECT_EQ(WordOfLine(u"  cat: 2 found"), u"cat");
  EXPECT_TRUE(IsFileLine(u"/texts/a.txt"));
  EXPECT_FALSE(IsFileLine(u"  cat: 2 found"));
}

}  // namespace
}  // namespace qm::views
