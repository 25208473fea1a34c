// The source-text page of the real program finds what the word list
// counted: a raw text on the command line gets its word list and key
// words; a key word found in the key-word list by typing and shown on the
// page (the source-text command) is said "N found" with N its frequency in
// the text's word list, for texts in UTF-16 without a byte-order mark, a
// key word longer than the word-length limit, a word beside bytes that are
// not UTF-8 in an Arabic setting, a word joined across markup, a
// zero-width joiner, a long text with markup spans and a text of one huge
// word; and texts without blanks, whose words punctuation alone parts, are
// counted whole by the list, the page and the viewer. The page opens on
// its first key word with its own count. Asked through the Details window,
// the count and the viewer agree with the word list too. A word far wider
// than the page is drawn broken across rows, on the page and in the
// viewer, with the words after it after its end. Asked from the plot page,
// the page finds the selected row's key word, the plot's last too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/ui/image.h"
#include "tests/platform/ui/colour_box.h"
#include "tests/platform/ui/ui_test_files.h"
#include "views/source_text_render.h"
#include "tests/app/program_script_support.h"
#include "wordlists/wordlist_holder.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

std::string Utf16Bytes(const std::u16string& text, bool big_endian) {
  std::string bytes;
  for (const char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// Enough running words of words the reference corpus has for the key word
// to stand out.
const std::string kBackground = Repeated("the of alpha low gamma the of\n", 40);

// Markup spans of every kind around and inside words: closed on the next
// line, left open, inside a word, empty.
std::string TextWithSpans() {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    text += "zorblax <p class=x>the of</p> alpha <b>zorblax</b>low gamma";
    text += i % 7 == 0 ? " a <zorblax of\n" : " zorblax<>of <i\n>zorblax the\n";
  }
  return text;
}

struct TCase {
  const char* what;
  std::string bytes;
  std::u16string word;  // as the word list holds it
  std::string typed;    // typed to find it in the key-word list
  std::string text_settings = "";
  int32_t lcid = 1033;  // of the reference corpus, which must be the text's
};

class ProgramSourceTextFoundTest : public ProgramScriptTest {
protected:
  void SetUp() override {
    ProgramScriptTest::SetUp();
    fs::create_directories(fFolder / "home");
    std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
  }

  // The word's frequency in the word list the program made of the text.
  int32_t FrequencyInTextsWordList(const std::u16string& word) {
    wordlists::T_WholeWordlistHolder list(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false,
                                          nullptr);
    EXPECT_TRUE(list.ReadWholeFromFile(PathOf("data/quillmark/word-lists/text.qwl"), platform::tool_type::WordListTool));
    // Looked at row by row: a search by the collation would take a word
    // with a zero-width joiner for the word without.
    const wordlists::TQMWordList& words = list.Words();
    for (int32_t row = 0; row < words.Count(); ++row)
      if (words.Entry(row)->data.w.ToWide(words.Codepage) == word) return words.CorrectFreq(row, false);
    return 0;
  }

  // What panel 1 of a window's status bar said last, from the transcript;
  // when an action is named, the last before the script took it (a command
  // turns the main window from the source-text page to the key words, whose
  // status bar tells their own things).
  std::string FoundSaid(const std::string& form = "REzuzOdeZadaz", const std::string& before_action = {}) {
    std::ifstream transcript(PathOf("transcript.txt"));
    std::string said;
    const std::regex panel("status " + form + " panel 1: \"(.*)\"");
    std::smatch m;
    for (std::string line; std::getline(transcript, line);) {
      if (!before_action.empty() && line.starts_with("script line ") && line.ends_with(": " + before_action)) break;
      if (std::regex_search(line, m, panel)) said = m[1];
    }
    return said;
  }
};

TEST_F(ProgramSourceTextFoundTest, TheCountFoundIsTheWordListsFrequency) {
  const std::vector<TCase> cases = {
      {"UTF-16 little-endian without a byte-order mark",
       Utf16Bytes(platform::Utf8ToUtf16(kBackground + Repeated("zorblax river\r\n", 30)), false), u"ZORBLAX",
       "zorbl"},
      {"UTF-16 big-endian without a byte-order mark",
       Utf16Bytes(platform::Utf8ToUtf16(kBackground + Repeated("zorblax river\r\n", 30)), true), u"ZORBLAX",
       "zorbl"},
      {"a key word longer than the word-length limit",
       kBackground + Repeated(std::string(70, 'q') + " water\n", 30), std::u16string(49, u'Q') + u"+", "qqqq"},
      {"a word beside bytes that are not UTF-8, in an Arabic setting",
       kBackground + Repeated(" river water field\n", 30) + " river\xFE\xFF water\n", u"RIVER", "rive",
       "lcid = 1025\ncode_page = 1256\n", 1025},
      {"a word joined across markup", kBackground + Repeated("delta<b>x</b> and deltax then\n", 30), u"DELTAX",
       "deltax"},
      {"a zero-width joiner", kBackground + Repeated("zorblax\xE2\x80\x8D zorblax zorblax\n", 30), u"ZORBLAX",
       "zorbl", "requires_precomposed = true\n"},
      {"markup spans of every kind", kBackground + TextWithSpans(), u"ZORBLAX", "zorbl"},
      {"a word of 4.5 million letters, past the characters the page loads unasked",
       kBackground + std::string(4'500'000, 'q') + "\n" + Repeated("zorblax river\n", 30), u"ZORBLAX", "zorbl"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(fFolder / "data");
    std::ofstream(PathOf("home/text_settings.txt"), std::ios::trunc) << c.text_settings;
    keywords::testing::TWordListFixture reference = ReferenceFixture();
    reference.lcid = c.lcid;
    keywords::testing::SavedWordList(reference, PathOf("corpus.lst"));
    std::ofstream(PathOf("text.txt"), std::ios::binary | std::ios::trunc) << c.bytes;
    ASSERT_EQ(RunProgram("set REzuzOdeZadaz.ElComboBoxTyping " + c.typed + "\ncommand 40\nquit\n",
                         "_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM, "text.txt"),
              0)
        << ProgramSaid();
    const int32_t frequency = FrequencyInTextsWordList(c.word);
    EXPECT_GT(frequency, 1);
    EXPECT_EQ(FoundSaid(), std::to_string(frequency) + " found") << ReadFile(PathOf("transcript.txt"));
  }
}

// An HTML text writes its apostrophes as entities: the Details window,
// asked for THAT'S (Find Files), counts it as the word list does, and its
// line opens the text in the viewer, which shows it, its first occurrence
// reached, and says as many found.
TEST_F(ProgramSourceTextFoundTest, DetailsCountAndTheViewerShowWhatTheWordListCounted) {
  std::string text = "<html><body>\n" + kBackground;
  for (int i = 0; i < 40; ++i) text += "<p>THAT&#39;S what IT&#39;S like, WE&#39;VE seen; that's it</p>\n";
  std::ofstream(PathOf("text.txt"), std::ios::binary) << text + "</body></html>\n";
  ASSERT_EQ(RunProgram("set REzuzOdeZadaz.ElComboBoxTyping that's\n"
                       "command 6\n"
                       "choose 1\n"
                       "snapshot TFormRichTextShowing viewer.png\n"
                       "quit\n",
                       "_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM, "text.txt"),
            0)
      << ProgramSaid();
  const int32_t frequency = FrequencyInTextsWordList(u"THAT'S");
  EXPECT_EQ(frequency, 80);
  EXPECT_EQ(FoundSaid("TFormRichTextShowing"), std::to_string(frequency) + " found")
      << ReadFile(PathOf("transcript.txt"));
  const platform::TBitmap viewer = platform::testing::ReadPng(PathOf("viewer.png"));
  EXPECT_TRUE(platform::testing::BoxOfColour(viewer, views::kCurrentHighlightBackground).Found())
      << "the first THAT'S is not drawn reached in the viewer";
}

// Texts with no blank for many reading chunks, their words parted by
// punctuation alone (the runs of "a,", Chinese with its
// ideographic comma, "a" and a euro sign): the word list, the source-text
// page and the Details viewer each count the word as often as the text
// holds it.
TEST_F(ProgramSourceTextFoundTest, TextsWithoutBlanksAreCountedWholeByTheListThePageAndTheViewer) {
  struct TRun {
    const char* what;
    std::string repeated;  // a word and the punctuation after it
    int32_t times;
    std::u16string word;  // as the word list holds it
    std::string typed;
  };
  const TRun runs[] = {
      {"commas", "a,", 400'000, u"A", "a"},
      {"Chinese", "\xE6\xBC\xA2\xE3\x80\x81", 100'000, u"\u6F22", "\xE6\xBC\xA2"},
      {"euro signs", "a\xE2\x82\xAC", 150'000, u"A", "a"},
  };
  keywords::testing::SavedWordList(ReferenceFixture(), PathOf("corpus.lst"));
  for (const TRun& run : runs) {
    SCOPED_TRACE(run.what);
    fs::remove_all(fFolder / "data");
    std::ofstream(PathOf("text.txt"), std::ios::binary | std::ios::trunc)
        << "start " + Repeated(run.repeated, run.times) + " end start end\n";
    // The source-text page at the word, then the Details viewer at it.
    const std::string script =
        "set REzuzOdeZadaz.ElComboBoxTyping " + run.typed + "\ncommand 40\ncommand 6\nchoose 1\nquit\n";
    ASSERT_EQ(RunProgram(script, "_QMDoYouWantToSaveXY no\n_QMNoTextsChosenSoUseTheseXY yes\n", QM_KEYWORDS_PROGRAM,
                         "text.txt"),
              0)
        << ProgramSaid();
    const std::string found = std::to_string(run.times) + " found";
    EXPECT_EQ(FrequencyInTextsWordList(run.word), run.times);
    EXPECT_EQ(FoundSaid("REzuzOdeZadaz", "command 6"), found) << "on the source-text page";
    EXPECT_EQ(FoundSaid("TFormRichTextShowing"), found) << "in the Details viewer";
  }
}

// The source-text page asked from the plot page, for the selected row of a
// text's only key word (the plot's last row, after its overall row): found
// as often as the plot has hits, for texts with and without blanks.
TEST_F(ProgramSourceTextFoundTest, APlotsSelectedRowIsFoundOnThePage) {
  struct TText {
    const char* what;
    std::string text;
    int32_t hits;
  };
  const TText texts[] = {
      {"commas without a blank", Repeated("a,", 400'000), 400'000},
      {"Chinese without a blank", Repeated("\xE6\xBC\xA2\xE3\x80\x81", 100'000), 100'000},
      {"lines of words", kBackground + Repeated("zorblax the of\n", 30), 30},
  };
  keywords::testing::SavedWordList(ReferenceFixture(), PathOf("corpus.lst"));
  for (const TText& t : texts) {
    SCOPED_TRACE(t.what);
    fs::remove_all(fFolder / "data");
    std::ofstream(PathOf("text.txt"), std::ios::binary | std::ios::trunc) << t.text;
    ASSERT_EQ(RunProgram("page plot\ngrid plot select 1 2\ncommand 40\nquit\n",
                         "_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM, "text.txt"),
              0)
        << ProgramSaid();
    EXPECT_EQ(FoundSaid(), std::to_string(t.hits) + " found") << ReadFile(PathOf("transcript.txt"));
  }
}

// The most runs of dark pixels (the letters' ink) that one pixel row of the
// band shows between the two columns.
int32_t DarkRunsAcross(const platform::TBitmap& picture, int32_t top, int32_t bottom, int32_t left, int32_t right) {
  int32_t most = 0;
  for (int32_t y = top; y <= bottom; ++y) {
    int32_t runs = 0;
    bool dark_before = false;
    for (int32_t x = left; x < right; ++x) {
      const platform::TColor c = picture.Pixel(x, y);
      const bool dark = (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
      runs += dark && !dark_before ? 1 : 0;
      dark_before = dark;
    }
    most = std::max(most, runs);
  }
  return most;
}

struct TLongWordView {
  const char* what;
  std::string script;
  std::string picture;
};

// A text of "start", a word of 300,000 letters (wider than the text
// library counts pixels), then "end start end", END found: on the page
// and in the Details viewer the first END is reached on the word's last
// row, below rows the word fills from side to side.
TEST_F(ProgramSourceTextFoundTest, AWordWiderThanThePageIsBrokenAcrossRowsBeforeTheWordsAfterIt) {
  std::ofstream(PathOf("text.txt"), std::ios::binary) << "start " + std::string(300'000, 'q') + " end start end\n";
  const std::vector<TLongWordView> views = {
      {"the source-text page", "command 40\nsnapshot REzuzOdeZadaz page.png\n", "page.png"},
      {"the Details viewer", "command 6\nchoose 1\nsnapshot TFormRichTextShowing viewer.png\n", "viewer.png"},
  };
  for (const TLongWordView& view : views) {
    SCOPED_TRACE(view.what);
    ASSERT_EQ(RunProgram("set REzuzOdeZadaz.ElComboBoxTyping end\n" + view.script + "quit\n",
                         "_QMDoYouWantToSaveXY no\n_QMNoTextsChosenSoUseTheseXY yes\n", QM_KEYWORDS_PROGRAM, "text.txt"),
              0)
        << ProgramSaid();
    const platform::TBitmap picture = platform::testing::ReadPng(PathOf(view.picture));
    const platform::testing::TColourBox reached =
        platform::testing::BoxOfColour(picture, views::kCurrentHighlightBackground);
    ASSERT_TRUE(reached.Found()) << "END is not drawn reached";
    // The row above the hit: letters out to its last quarter, where a
    // frame's line would be one dark run and a row of letters many.
    const int32_t row = reached.bottom - reached.top + 1;
    ASSERT_GE(reached.top - row, 0) << "no row above the hit: the long word is not broken";
    EXPECT_GE(DarkRunsAcross(picture, reached.top - row, reached.top - 1, picture.Width() * 3 / 4, picture.Width() - 8),
              10)
        << "the row above the hit is not filled by the word";
    EXPECT_GT(reached.left, 12) << "the hit is drawn over the start of its row, not after the word's end";
  }
}

}  // namespace
}  // namespace qm::app::testing
