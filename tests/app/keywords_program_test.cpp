// The program as `keywords` runs it, driven through its real main window:
// key words made from the getting-started wizard's choices, saved and
// opened again; the save question; a batch over a zip of word lists with
// its zip and workbook; key words of a plain text named on the command
// line, with its plots and their positions sorted in the lemma-forms
// window; numbers without a blank between them counted in the key words
// and on the plot as the whole text reads them; a settings file said to
// open in the editor until its start is over; and the usage.
#include "app/keywords_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <cmath>
#include <sstream>

#include "app/grid_views.h"
#include "app/grid_window_services.h"
#include "app/main_window_jobs.h"
#include "app/main_window_wiring.h"
#include "app/text_print_preview.h"
#include "app/tool_pages.h"
#include "app/word_cloud_window.h"
#include "keywords/keyword_entry.h"
#include "keywords/kw_plot_list.h"
#include "keywords/word_cloud_form.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/queued_messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tool_files.h"
#include "platform/services/message_numbers.h"
#include "platform/services/settings_editor.h"
#include "platform/ui/image.h"
#include "platform/window/application.h"
#include "platform/window/clipboard.h"
#include "platform/window/menus.h"
#include "platform/window/status_bar.h"
#include "tests/app/app_test_support.h"
#include "tests/app/batch_test_support.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/window/scripted_file_chooser.h"
#include "tests/test_environment.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;
using platform::list_type;

using TKeyWordRows = std::vector<std::pair<std::u16string, float>>;

TKeyWordRows RowsOf(const keywords::TKeyWordList& list) {
  TKeyWordRows rows;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const auto* e = static_cast<const keywords::TKeyWordEntry*>(list.GetItem(i));
    rows.emplace_back(e->ThisListsMainWordAsWideString(list.OperatingInUnicode()), e->data.keyness);
  }
  return rows;
}

platform::TFileDialogAnswer Chosen(const std::string& file) {
  platform::TFileDialogAnswer answer;
  answer.accepted = true;
  answer.files = {file};
  return answer;
}

// Nothing outside the test is reached: no controller is running or started.
TStartUpSystem Isolated(const std::string& folder) {
  TStartUpSystem system;
  system.mutex_path = folder + "/no-suite-mutex";
  system.starter.ToolFile = [](platform::tool_type) { return std::string(); };
  system.starter.Launch = [](const std::string&, const std::string&) { return false; };
  system.starter.ControllerWindow = [] { return std::intptr_t{0}; };
  system.starter.ControllerReady = [] { return false; };
  return system;
}

class KeywordsProgramTest : public BatchTest {
protected:
  void SetUp() override {
    BatchTest::SetUp();
    fForm.reset();  // the program has its own batch form
    platform::Global_run_without_error_messages = false;
    if (const char* was = std::getenv("XDG_DATA_HOME")) fDataHomeWas = was;
    ::setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
    fProgram = std::make_unique<TKeywordsProgram>(Isolated(fFolder.string()));
  }
  void TearDown() override {
    fProgram.reset();
    fDataHomeWas ? ::setenv("XDG_DATA_HOME", fDataHomeWas->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    BatchTest::TearDown();
  }

  // Where a text's word list is kept, the data folder being the test's.
  std::string WordListOfText(const std::string& stem) {
    return PathOf("data/quillmark/word-lists/" + stem + platform::DefaultExtFromListType(list_type::WordList));
  }
  std::optional<std::string> fDataHomeWas;

  REzuzOdeZadaz& Window() { return fProgram->Window(); }
  TKeyWordsToolJobs& Jobs() { return dynamic_cast<TKeyWordsToolJobs&>(Window().Jobs()); }
  void Idle() { fProgram->Application().ProcessMessages(); }

  // The user opens Getting Started, chooses the word lists and the
  // reference corpus, and presses the button.
  void MakeFromWizard(const std::string& texts, bool batch) {
    Window().HandleMenuCommand(kNewCommand);
    TFormStartWizardK& wizard = Jobs().Wizard;
    ASSERT_TRUE(wizard.Visible);
    wizard.ElFileNameEditTexts.SetText(platform::Utf8ToUtf16(texts));
    wizard.ElFileNameEditRefCorpus.SetText(platform::Utf8ToUtf16(fReference));
    platform::TButton& button = batch ? wizard.MakeBatchButton : wizard.Make1Button;
    ASSERT_TRUE(button.Enabled);
    button.Click();
    Idle();
  }

  TKeyWordRows Shown() { return Window().Data() && Window().Data()->KWs() ? RowsOf(*Window().Data()->KWs()) : TKeyWordRows{}; }

  // lists.zip, of the three texts' word lists in their order.
  std::string ZipOfTheTexts() {
    const std::string zip = PathOf("lists.zip");
    EXPECT_TRUE(ZipOfFiles(zip, fTexts));
    return zip;
  }

  std::unique_ptr<TKeywordsProgram> fProgram;
};

TEST_F(KeywordsProgramTest, KeyWordsFromTheWizardsChoicesAreSavedAndOpenedAgainEqual) {
  platform::testing::TScriptedAnswers answers(platform::mrYes);
  MakeFromWizard(fTexts[1], false);
  const TKeyWordRows made = Shown();
  ASSERT_GT(made.size(), 1u) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
  EXPECT_EQ(KeyWordsShown(Window()), static_cast<int32_t>(made.size()));
  EXPECT_EQ(Window().Data()->SuggestedFilename(), "address");

  {  // File > Save: the results have no name yet, so the save dialog asks.
    platform::testing::TScriptedFileChooser chooser(Chosen(PathOf("saved/address.kws")));
    fs::create_directories(PathOf("saved"));
    Window().HandleMenuCommand(1);
    Idle();
    ASSERT_EQ(chooser.Requests().size(), 1u);
  }
  const std::string saved = Window().StoredFile.filename;
  ASSERT_TRUE(fs::exists(saved)) << saved;
  EXPECT_TRUE(Window().Data()->GetModifiedLists().none());
  EXPECT_EQ(Window().Caption, platform::Utf8ToUtf16(fs::path(saved).filename().string()));

  Window().HandleMenuCommand(26);  // close
  EXPECT_EQ(Window().Data(), nullptr);
  {  // File > Open, choosing the saved file among the tool's files.
    platform::testing::TScriptedFileChooser chooser(Chosen(saved));
    Window().HandleMenuCommand(kOpenCommand);
    Idle();
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].kind, platform::TFileDialogKind::Open);
    const std::string tool_files = "*" + platform::DefaultExtFromToolType(platform::tool_type::KeyWordsTool);
    EXPECT_EQ(chooser.Requests()[0].filter.find(u"Key words files (" + platform::Utf8ToUtf16(tool_files)), 0u)
        << platform::Utf16ToUtf8(chooser.Requests()[0].filter);
  }
  EXPECT_EQ(Shown(), made);
}

// Plot, Summary statistics and Word Cloud act on the key words shown:
// File > Close takes them from the menus with the list, rather than
// leaving them there doing nothing.
TEST_F(KeywordsProgramTest, FileCloseTakesTheListsCommandsFromTheMenus) {
  platform::testing::TScriptedAnswers answers(platform::mrNo);
  MakeFromWizard(fTexts[0], false);
  ASSERT_NE(Window().Data(), nullptr);
  const auto shown = [this](int32_t tag) {
    const platform::TMenuItem* item = Window().Menu->Items().FindByTag(tag);
    return item != nullptr && item->Visible && item->Enabled;
  };
  for (const int32_t tag : {39, 37, 179}) EXPECT_TRUE(shown(tag)) << "with the list: " << tag;
  Window().HandleMenuCommand(26);
  ASSERT_EQ(Window().Data(), nullptr);
  for (const int32_t tag : {39, 37, 179}) EXPECT_FALSE(shown(tag)) << "after File > Close: " << tag;
}

TEST_F(KeywordsProgramTest, YesToTheSaveQuestionSavesAndAFailedSaveKeepsTheResults) {
  {
    platform::testing::TScriptedAnswers answers(platform::mrYes);
    MakeFromWizard(fTexts[0], false);
  }
  ASSERT_NE(Window().Data(), nullptr);
  Window().Data()->KWs()->SetModified(true);
  const TKeyWordRows made = Shown();
  {  // The save dialog is cancelled: nothing is saved and nothing lost.
    platform::testing::TScriptedAnswers answers(platform::mrYes);
    platform::testing::TScriptedFileChooser chooser(platform::TFileDialogAnswer{});
    EXPECT_EQ(Window().CheckSaveModified(false), platform::mrNo);
  }
  EXPECT_EQ(Shown(), made);
  {  // The folder named cannot be written in: the save fails.
    platform::testing::TScriptedAnswers answers(platform::mrYes);
    platform::testing::TScriptedFileChooser chooser(Chosen(PathOf("missing-folder/speech.kws")));
    EXPECT_EQ(Window().CheckSaveModified(false), platform::mrNo);
  }
  EXPECT_EQ(Shown(), made) << "the results stay after a failed save";
  EXPECT_FALSE(fs::exists(PathOf("missing-folder")));
  EXPECT_TRUE(Window().Data()->GetModifiedLists().any()) << "still unsaved";
  {
    platform::testing::TScriptedAnswers answers(platform::mrYes);
    platform::testing::TScriptedFileChooser chooser(Chosen(PathOf("speech.kws")));
    EXPECT_EQ(Window().CheckSaveModified(true), platform::mrYes);
  }
  EXPECT_TRUE(fs::exists(Window().StoredFile.filename));
  EXPECT_TRUE(Window().Data()->GetModifiedLists().none());
}

TEST_F(KeywordsProgramTest, ABatchOverAZipOfThreeWordListsMakesItsZipAndWorkbook) {
  const std::string zip = ZipOfTheTexts();
  // The batch form is set up as the user would, as soon as it shows.
  TFormBatchProcessSetup& form = Jobs().BatchSetup;
  platform::SetYieldHook([&] {
    if (form.Visible && !form.BatchBusy) {
      form.CheckBoxZipToo.SetChecked(true);
      form.ElFolderNameEditBatch.SetText(platform::Utf8ToUtf16(PathOf("batch")));
      form.ButtonOK.Click();
    }
  });
  // Yes: a workbook too, and the zip opened to choose a list from.
  platform::testing::TScriptedAnswers answers(platform::mrYes);
  platform::testing::TScriptedFileChooser chooser(Chosen(PathOf("batch.xls")));
  MakeFromWizard(zip, true);
  platform::SetYieldHook({});

  ASSERT_TRUE(fs::exists(PathOf("batch/batch.zip")));
  EXPECT_NE(Listing(PathOf("batch/batch.zip")).find("3 files"), std::string::npos);
  // The workbook is named after the zip it was made from.
  std::ifstream workbook(PathOf("batch_lists.xls"), std::ios::binary);
  char magic[4] = {};
  workbook.read(magic, 4);
  EXPECT_EQ(std::string(magic, 4), "\xD0\xCF\x11\xE0") << "a compound file";
  EXPECT_EQ(Window().Data(), nullptr) << "a batch's results stay in its zip until one is chosen";

  TFormBatchChoose& choose = Jobs().BatchChoose;
  ASSERT_TRUE(choose.Visible);
  ASSERT_EQ(choose.ListBox1.Items.Count(), 3);
  choose.ListBox1.SetItemIndex(1);
  ASSERT_TRUE(choose.OpenSelectedMember());
  ASSERT_NE(Window().Data(), nullptr);
  EXPECT_GT(KeyWordsShown(Window()), 0);
  // Named on the command line, the batch's zip is opened the same way.
  EXPECT_EQ(CommandLineFileListType(PathOf("batch/batch.zip")), list_type::KeyWords);
  EXPECT_NE(CommandLineFileListType(zip), list_type::KeyWords) << "a zip of word lists is no batch of this tool";
}

// The reader's count of types after a text (WParam its number, LParam the
// types so far) goes to the status bar; the batch set-up form's bar, while
// the form shows, moves to the texts read. A count after a chunk (WParam 0)
// moves no bar.
TEST_F(KeywordsProgramTest, TheTypesSoFarGoToTheStatusBarAndTheTextsReadToTheBatchFormsBar) {
  struct TCase {
    const char* what;
    bool form_shown;
    uintptr_t text;
    intptr_t types;
    int64_t bar;  // range 2 of the batch form's bar afterwards
  };
  const TCase cases[] = {
      {"a chunk of the first text", true, 0, 120, 0},
      {"the fourth text", true, 3, 900, 4},
      {"the fourth text, the form hidden", false, 3, 950, 0},
  };
  TFormBatchProcessSetup& form = Jobs().BatchSetup;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    form.PCProgressBar1.SetRangePos(2, 0);
    c.form_shown ? form.Show() : form.Hide();
    platform::PostMessageW(Window().Handle(), platform::QM_BATCH_PROGRESS, c.text, c.types);
    Idle();
    EXPECT_EQ(Window().GvOfficeStatusBar1.Panels(0).Text, platform::Utf8ToUtf16(std::to_string(c.types)));
    EXPECT_EQ(form.PCProgressBar1.RangePos(2), c.bar);
  }
  form.Hide();
}

// "Make a keyword list now" over several word lists makes the key words of
// the last alone, each list's taking the place of those before: the person
// is asked first, told which list that is and that "Make a batch now"
// makes one of each. Cancel goes back to the window with nothing made; OK
// shows the last list's key words, its text alone on the filenames page.
TEST_F(KeywordsProgramTest, OneKeyWordListOfSeveralWordListsIsTheLastsAndTheUserIsAskedFirst) {
  struct TCase {
    const char* what;
    std::string texts;
    platform::TModalResult answer;
    std::u16string asked;  // empty: no question
    std::u16string text_shown;
  };
  const std::string picked = fTexts[0] + ";" + fTexts[1] + ";" + fTexts[2];
  const std::string zip = ZipOfTheTexts();
  // The picked files are read in the order of their names, a zip's
  // members in the zip's order.
  const TCase cases[] = {
      {"three word lists, cancelled", picked, platform::mrCancel, u"3 word lists", u""},
      {"three word lists", picked, platform::mrOk, u"the last of them, speech.lst,", u"/texts/speech.txt"},
      {"a zip of three", zip, platform::mrOk, u"the last of them, letter.lst in lists.zip,", u"/texts/letter.txt"},
      {"one word list", fTexts[1], platform::mrOk, u"", u"/texts/address.txt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::u16string> asked;
    {
      platform::testing::TScriptedAnswers answers(c.answer);
      MakeFromWizard(c.texts, false);
      for (const platform::TMessageRequest& request : answers.Requests())
        if (request.resource_id == "_QMKeyWordsOfTheLastListOnly") asked.push_back(request.text);
    }
    if (c.asked.empty()) {
      EXPECT_TRUE(asked.empty());
    } else {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_NE(asked[0].find(c.asked), std::u16string::npos) << platform::Utf16ToUtf8(asked[0]);
      EXPECT_NE(asked[0].find(u"\"Make a batch now\" makes a key-word list of each"), std::u16string::npos);
    }
    if (c.text_shown.empty()) {
      EXPECT_EQ(Window().Data(), nullptr);
      EXPECT_TRUE(Jobs().Wizard.Visible) << "back to the window to choose again";
      Jobs().Wizard.Close();
      continue;
    }
    ASSERT_NE(Window().Data(), nullptr);
    const datamodel::TQMStatsList& texts = Window().Data()->KWs()->Stats();
    ASSERT_EQ(texts.Count(), 1);
    EXPECT_EQ(texts.FullFileName(0), c.text_shown);
    platform::testing::TScriptedAnswers discard(platform::mrNo);
    Window().HandleMenuCommand(26);  // close
  }
}

// The controller hands a batch zip over (code 613): its lists are offered
// to choose from, as when the zip is opened from the window.
TEST_F(KeywordsProgramTest, ABatchZipHandedOverByTheControllerOffersItsLists) {
  std::vector<std::string> lists;
  for (const char* name : {"first.qkw", "second.qkw"}) {
    keywords::T_WholeKeywordsHolder saved(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
    ASSERT_TRUE(saved.SaveToFile(PathOf(name), 0, 0));
    lists.push_back(saved.SavedFilename());
  }
  const std::string zip = PathOf("handed.zip");
  ASSERT_TRUE(ZipOfFiles(zip, lists));
  platform::SetTempFilename(platform::Utf8ToUtf16(zip));
  platform::testing::TScriptedAnswers answers(platform::mrYes);
  platform::SendMessage(Window().Handle(), platform::QM_CONTROLLER_REQUEST,
                        (static_cast<uintptr_t>(kKeyWordsTool) << 16) | 613u, 0);
  Idle();
  TFormBatchChoose& choose = Jobs().BatchChoose;
  ASSERT_TRUE(choose.Visible);
  EXPECT_EQ(choose.ListBox1.Items.Count(), 2);
  EXPECT_EQ(Window().StoredFile.filename, zip);
  EXPECT_EQ(Window().StoredFile.count, 2);
}

// The getting-started window tells how many files the work will process:
// a pattern's files as the folder holds them, on either page.
TEST_F(KeywordsProgramTest, TheWizardCountsTheFilesAPatternNames) {
  fs::create_directories(PathOf("texts"));
  for (const char* name : {"a", "b", "c", "d"}) fs::copy_file(fTexts[0], PathOf(std::string("texts/") + name + ".lst"));
  const std::u16string pattern = platform::Utf8ToUtf16(PathOf("texts/*.lst"));
  Window().HandleMenuCommand(kNewCommand);
  TFormStartWizardK& wizard = Jobs().Wizard;
  ASSERT_TRUE(wizard.Visible);
  wizard.ElFileNameEditRefCorpus.SetText(platform::Utf8ToUtf16(fReference));
  wizard.ElFileNameEditTexts.SetText(pattern);
  EXPECT_TRUE(wizard.ElLabelSettings.Caption.starts_with(u"Processing 4 files\r")) << platform::Utf16ToUtf8(wizard.ElLabelSettings.Caption);
  wizard.PageControl1.SetActivePage(&wizard.ElTabSheetKWDB);
  wizard.ElFileNameEditKWDbase.SetText(pattern);
  ASSERT_TRUE(wizard.ButtonKWMultiKDB.Enabled);
  EXPECT_TRUE(wizard.ElLabelSettings.Caption.starts_with(u"Processing 4 files\r")) << platform::Utf16ToUtf8(wizard.ElLabelSettings.Caption);
}

class KeywordsCommandLineTest : public KeywordsProgramTest {
protected:
  std::string Story() {
    std::ofstream story(PathOf("story.txt"));
    for (int i = 0; i < 60; ++i) story << "Beta saw alpha by the sea of gamma.\n";
    return PathOf("story.txt");
  }
  std::ostringstream fOut;
};

TEST_F(KeywordsCommandLineTest, APlainTextHasKeyWordsMadeAgainstTheReferenceCorpusOfTheSettings) {
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  platform::QM_keywords_settings_type32 before;
  platform::GetKeywordsSettings(before);
  const std::string story = Story();
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  EXPECT_EQ(fProgram->Run({story}, fOut), 0) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
  EXPECT_GT(KeyWordsShown(Window()), 0);
  EXPECT_EQ(fOut.str(), story + ": " + std::to_string(KeyWordsShown(Window())) + " key words\n");
  EXPECT_TRUE(fs::exists(WordListOfText("story")));
  platform::QM_keywords_settings_type32 after;
  platform::GetKeywordsSettings(after);
  EXPECT_EQ(after.NumberWanted(), before.NumberWanted()) << "the text's own limit is not kept";
}

// Key words of a text are made while the window has no results, whose
// layout hides the status bar: the bar shows the progress while the work
// runs (no controller draws it here), and the layout without results
// hides it again when none were made.
TEST_F(KeywordsCommandLineTest, TheStatusBarShowsTheProgressWhileAWindowWithoutResultsWorks) {
  {
    std::ofstream text(PathOf("many.txt"));
    // 200 words (wa, wb, ... wba, ...), each three times.
    for (int i = 0; i < 600; ++i) {
      std::string word = "w";
      for (int n = i % 200; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
      text << word << (i % 10 == 9 ? " alpha.\n" : " ");
    }
  }
  platform::TStatusBar& bar = Window().GvOfficeStatusBar1;
  ASSERT_FALSE(bar.Visible);
  std::vector<std::u16string> percents_shown;
  platform::TPanelTextObserver was =
      platform::SetPanelTextObserver([&](const platform::TStatusBar& on, int32_t panel, std::u16string_view text) {
        if (&on == &bar && panel == 0 && text.ends_with(u'%') && bar.Visible && Window().Data() == nullptr)
          percents_shown.emplace_back(text);
      });
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  // No reference is set: the text's word list is made and kept, no key words.
  EXPECT_EQ(fProgram->Run({PathOf("many.txt")}, fOut), 1);
  EXPECT_EQ(Window().Data(), nullptr);
  EXPECT_FALSE(bar.Visible) << "the bar shown for the progress stays";

  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  Window().HandleMenuCommand(kNewCommand);
  TFormStartWizardK& wizard = Jobs().Wizard;
  wizard.ElFileNameEditTexts.SetText(platform::Utf8ToUtf16(WordListOfText("many")));
  wizard.ElFileNameEditRefCorpus.SetText(platform::Utf8ToUtf16(fReference));
  wizard.Make1Button.Click();
  Idle();
  platform::SetPanelTextObserver(was);
  ASSERT_NE(Window().Data(), nullptr);
  EXPECT_GT(KeyWordsShown(Window()), 0);
  // The comparison's percentages, a row of the text's 201 words at a time.
  EXPECT_GT(percents_shown.size(), 50u);
  EXPECT_NE(std::find(percents_shown.begin(), percents_shown.end(), u"50%"), percents_shown.end());
}

// While a text's word list is made, the status bar's first panel counts
// the distinct words read so far, chunk by chunk, up to the text's own
// number of them; once the key words show, it says how many there are,
// and the source-text page's reading of the text, made for the page as
// soon as the key words show, leaves that alone.
TEST_F(KeywordsCommandLineTest, TheStatusBarCountsTheTextsTypesThenShowsTheKeyWordsEntries) {
  // Some 900 kB; three words the reference lacks come again and again:
  // the key words.
  constexpr int kNewWords = 150000;
  WriteTextOfNewWords(PathOf("types.txt"), kNewWords, "alpha zeta omega");
  const int kTypes = kNewWords + 3;
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  platform::TStatusBar& bar = Window().GvOfficeStatusBar1;
  std::vector<std::u16string> shown;
  platform::TPanelTextObserver was =
      platform::SetPanelTextObserver([&](const platform::TStatusBar& on, int32_t panel, std::u16string_view text) {
        if (&on == &bar && panel == 0) shown.emplace_back(text);
      });
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  const int status = fProgram->Run({PathOf("types.txt")}, fOut);
  platform::SetPanelTextObserver(was);
  ASSERT_EQ(status, 0) << fOut.str();
  ASSERT_GT(KeyWordsShown(Window()), 1);

  const std::u16string entries = platform::FormatResource("_QMNEntries", {static_cast<double>(KeyWordsShown(Window()))});
  const std::size_t first_entries = std::find(shown.begin(), shown.end(), entries) - shown.begin();
  std::vector<int> counts;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::string text = platform::Utf16ToUtf8(shown[i]);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    EXPECT_LT(i, first_entries) << "a count of types shown after the key words: " << text;
    counts.push_back(std::stoi(text));
  }
  ASSERT_LT(first_entries, shown.size()) << "the key words' entries never shown";
  ASSERT_GE(counts.size(), 3u) << "a count after each chunk and after the text";
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_LT(counts.front(), kTypes / 2);
  EXPECT_EQ(counts.back(), kTypes);
  EXPECT_EQ(shown.back(), entries);
}

// A text saved as UTF-16 without a byte-order mark has the key words of
// the same text in UTF-8, in either byte order: big-endian is not read as
// 8-bit, each letter a word.
TEST_F(KeywordsCommandLineTest, Utf16TextsWithoutAMarkHaveTheirWordsInEitherByteOrder) {
  std::u16string story;
  for (int i = 0; i < 60; ++i) story += u"Beta saw alpha by the sea of gamma.\r\n";
  const auto utf16 = [&story](bool big_endian) {
    std::string bytes;
    for (const char16_t unit : story) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  const std::pair<const char*, std::string> texts[] = {
      {"utf8.txt", platform::Utf16ToUtf8(story)}, {"little.txt", utf16(false)}, {"big.txt", utf16(true)}};
  std::optional<TKeyWordRows> first;
  for (const auto& [name, bytes] : texts) {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    fProgram.reset();  // one program object at a time
    fProgram = std::make_unique<TKeywordsProgram>(Isolated(fFolder.string()));
    platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
    platform::testing::TScriptedAnswers answers(platform::mrOk);
    std::ostringstream out;
    ASSERT_EQ(fProgram->Run({PathOf(name)}, out), 0) << name;
    if (!first) {
      first = Shown();
      EXPECT_GT(KeyWordsShown(Window()), 0);
    } else {
      EXPECT_EQ(Shown(), *first) << name;
    }
  }
}

// A text's key words are made without plots; turning to the plot page
// computes them (and the links), and the links command shows its page.
TEST_F(KeywordsCommandLineTest, PlotsAndLinksAreComputedWhenTheirPageIsShown) {
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  ASSERT_EQ(fProgram->Run({Story()}, fOut), 0);
  REzuzOdeZadaz& w = Window();
  ASSERT_NE(w.Data(), nullptr);
  EXPECT_EQ(w.Data()->KWPlots().Count(), 0);
  ASSERT_TRUE(w.GvOfficePager1.ClickTab(w.PageForListType(static_cast<int32_t>(list_type::KeyWordsPlot))->PageIndex()));
  Idle();
  EXPECT_TRUE(w.Data()->KWs()->Settings.PlotsComputed());
  EXPECT_GT(w.Data()->KWPlots().Count(), 0);
  EXPECT_EQ(ToolWindowList().CurrentGrid()->CurrentQMList, &w.Data()->KWPlots());

  ASSERT_TRUE(w.GvOfficePager1.ClickTab(w.PageForListType(static_cast<int32_t>(list_type::KeyWords))->PageIndex()));
  w.HandleMenuCommand(41);  // Compute > Links
  Idle();
  EXPECT_TRUE(w.Data()->KWs()->Settings.LinksComputed());
  if (w.Data()->KWLinks().Count() > 0) {
    EXPECT_EQ(w.GvOfficePager1.ActivePage(), w.PageForListType(static_cast<int32_t>(list_type::KeyWordLinks)));
  }
}

// A long text's plots take the room the plot page has: the plot column
// reaches the grid's right edge, and ten hits 321 words apart in a text
// of 30,000 words (a pixel apart in a column 80 pixels wide) are ten
// marks, each where its word stands, as the grid paints them.
TEST_F(KeywordsCommandLineTest, ALongTextsPlotsFillThePageAndShowEachHitApart) {
  constexpr int32_t kSentences = 3750, kFirstHit = 1500, kSentencesApart = 40, kHits = 10;
  {
    std::ofstream text(PathOf("long.txt"));
    for (int32_t s = 0; s < kSentences; ++s) {
      const int32_t after_first = s - kFirstHit;
      if (after_first >= 0 && after_first % kSentencesApart == 0 && after_first / kSentencesApart < kHits)
        text << "Zebra. ";
      text << "Beta saw alpha by the sea of gamma.\n";
    }
  }
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  ASSERT_EQ(fProgram->Run({PathOf("long.txt")}, fOut), 0);
  REzuzOdeZadaz& w = Window();
  ASSERT_TRUE(w.GvOfficePager1.ClickTab(w.PageForListType(static_cast<int32_t>(list_type::KeyWordsPlot))->PageIndex()));
  Idle();
  views::TQMGvStringGrid& grid = *ToolWindowList().CurrentGrid();
  ASSERT_EQ(grid.CurrentQMList, &w.Data()->KWPlots());

  constexpr int32_t kPlotColumn = 6, kWordColumn = 1;
  const int32_t plot_position = grid.PositionOfColumn(kPlotColumn);
  int32_t zebra = -1;
  for (int32_t row = grid.FixedRows(); row < grid.RowCount() && zebra < 0; ++row)
    if (grid.GetADrawgridDataRec(kWordColumn, grid.GridRowToDataRow(row), true).text == u"ZEBRA") zebra = row;
  ASSERT_GE(zebra, 0) << "no plot row of ZEBRA";
  grid.SelectACell(plot_position, zebra);
  const views::TGridCellRec rec = grid.GetADrawgridDataRec(kPlotColumn, grid.GridRowToDataRow(zebra), false);
  ASSERT_EQ(rec.plot_data.size(), static_cast<std::size_t>(kHits));
  for (std::size_t i = 1; i < rec.plot_data.size(); ++i)
    EXPECT_EQ(rec.plot_data[i] - rec.plot_data[i - 1], kSentencesApart * 8 + 1) << "hit " << i;

  // The plot column takes what the other columns leave of the grid.
  const platform::TRect cell = grid.CellRect(plot_position, zebra);
  ASSERT_FALSE(cell.IsEmpty());
  EXPECT_EQ(cell.Right + grid.GridLineWidth, grid.Width());
  EXPECT_GT(cell.Width(), 8 * grid.ColWidths(grid.PositionOfColumn(kWordColumn)) / 5);

  platform::TImage picture(grid.Width(), grid.Height());
  grid.PaintAlone(picture.Canvas(), 0, 0);
  platform::TBitmap pixels;
  ASSERT_TRUE(platform::CopyCanvasRectToBitmap(picture.Canvas(), 0, 0, grid.Width(), grid.Height(), pixels));
  const int32_t y = (cell.Top + cell.Bottom) / 2;
  std::set<int32_t> wanted;
  for (const int64_t position : rec.plot_data)
    wanted.insert(cell.Left + static_cast<int32_t>(std::lround(static_cast<double>(position) * cell.Width() /
                                                                rec.plot_hits)));
  ASSERT_EQ(wanted.size(), static_cast<std::size_t>(kHits)) << "hits on one pixel";
  const platform::TColor tick = grid.RulerAndPlotFeatures.tick;
  std::set<int32_t> marked;
  for (int32_t x = cell.Left + 1; x + 1 < cell.Right; ++x)
    if (pixels.Pixel(x, y) == tick) marked.insert(x);
  EXPECT_EQ(marked, wanted);
}

// A cloud of 700 key words fills the page to its edges, and the window, less
// tall than the page, shows the whole page: each placed word's ink lies
// inside its box, each box inside the picture, and each box shows, with
// ink in it, inside the window's picture.
TEST_F(KeywordsCommandLineTest, TheWordCloudWindowShowsEveryPlacedWordWhole) {
  constexpr int32_t kWords = 700;
  {
    std::ofstream text(PathOf("many.txt"));
    for (int32_t n = 0; n < kWords; ++n) {
      const std::string word = std::string("zq") + static_cast<char>('a' + n / 26 % 26) + static_cast<char>('a' + n % 26) +
                               (n >= 26 * 26 ? "x" : "");
      for (int32_t i = 0; i < 3 + n % 7; ++i) text << word << " and the sea. ";
      text << "\n";
    }
  }
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  ASSERT_EQ(fProgram->Run({PathOf("many.txt")}, fOut), 0);
  REzuzOdeZadaz& w = Window();
  w.HandleMenuCommand(179);  // Compute > Word Cloud
  Idle();
  keywords::TFormWordCloud* form = w.GridServices().Dialogs().word_cloud.get();
  TWordCloudWindow* window = w.GridServices().Dialogs().word_cloud_window.get();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(window, nullptr);
  // The page fills before every word finds a place.
  ASSERT_GT(form->cloud().WordsPlaced(), kWords / 2);

  // Each word's box: the blocks its mark covers, in pixels.
  const keywords::TOccupiedBlocks& blocks = form->cloud().occupied();
  std::map<int32_t, platform::TRect> boxes;
  for (int32_t x = 0; x < blocks.BlocksHoriz(); ++x)
    for (int32_t y = 0; y < blocks.BlocksVert(); ++y) {
      const int32_t mark = blocks.At(x, y);
      if (mark == 0) continue;
      const platform::TRect block{x * keywords::kCloudBlockPixels, y * keywords::kCloudBlockPixels,
                                  (x + 1) * keywords::kCloudBlockPixels, (y + 1) * keywords::kCloudBlockPixels};
      auto [box, first] = boxes.try_emplace(mark, block);
      if (!first)
        box->second = {std::min(box->second.Left, block.Left), std::min(box->second.Top, block.Top),
                       std::max(box->second.Right, block.Right), std::max(box->second.Bottom, block.Bottom)};
    }
  ASSERT_EQ(static_cast<int32_t>(boxes.size()), form->cloud().WordsPlaced());

  platform::TImage& page = form->Image();
  platform::TBitmap page_pixels;
  ASSERT_TRUE(platform::CopyCanvasRectToBitmap(page.Canvas(), 0, 0, page.Width(), page.Height(), page_pixels));
  int32_t top = page.Height(), bottom = 0;
  for (const auto& [mark, box] : boxes) {
    EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= page.Width() && box.Bottom <= page.Height())
        << "word " << mark << " leaves the picture";
    top = std::min(top, box.Top);
    bottom = std::max(bottom, box.Bottom);
  }
  // Inside the frame round the picture, every pixel of a word lies in a
  // block of a word.
  const platform::TColor background = form->cloud().scrollbox_background_colour;
  constexpr int32_t kFrame = 3;
  int32_t stray = 0;
  for (int32_t y = kFrame; y + kFrame < page.Height(); ++y)
    for (int32_t x = kFrame; x + kFrame < page.Width(); ++x)
      if (page_pixels.Pixel(x, y) != background &&
          blocks.At(x / keywords::kCloudBlockPixels, y / keywords::kCloudBlockPixels) == 0)
        ++stray;
  EXPECT_EQ(stray, 0) << "pixels of words outside their boxes";

  // The window is less tall than the cloud: the whole page is shown,
  // scaled alike both ways, inside the window's picture.
  const TCloudPicture& picture = window->Picture;
  ASSERT_LT(picture.Height(), bottom - top) << "the cloud fits the window unscaled: nothing to show";
  const platform::TRect shown = picture.Shown();
  EXPECT_TRUE(shown.Left >= 0 && shown.Top >= 0 && shown.Right <= picture.Width() && shown.Bottom <= picture.Height());
  const double scale = static_cast<double>(shown.Height()) / page.Height();
  EXPECT_NEAR(shown.Width(), page.Width() * scale, 1.0);
  platform::TImage seen(picture.Width(), picture.Height());
  window->Picture.PaintAlone(seen.Canvas(), 0, 0);
  platform::TBitmap seen_pixels;
  ASSERT_TRUE(platform::CopyCanvasRectToBitmap(seen.Canvas(), 0, 0, seen.Width(), seen.Height(), seen_pixels));
  for (const auto& [mark, box] : boxes) {
    const auto at = [scale](int32_t origin, int32_t v) { return origin + static_cast<int32_t>(v * scale); };
    const platform::TRect on_screen{at(shown.Left, box.Left), at(shown.Top, box.Top), at(shown.Left, box.Right),
                                    at(shown.Top, box.Bottom)};
    bool inked = false;
    for (int32_t y = on_screen.Top; y < on_screen.Bottom && !inked; ++y)
      for (int32_t x = on_screen.Left; x < on_screen.Right && !inked; ++x)
        inked = seen_pixels.Pixel(x, y) != platform::clWhite;
    EXPECT_TRUE(inked) << "word " << mark << " does not show in the window";
  }
  // Over the first row's word, its row shows beside the picture.
  ASSERT_TRUE(boxes.contains(1));
  const platform::TRect& first = boxes.at(1);
  window->Picture.MouseMove({}, shown.Left + static_cast<int32_t>((first.Left + first.Right) / 2 * scale),
                            shown.Top + static_cast<int32_t>((first.Top + first.Bottom) / 2 * scale));
  EXPECT_FALSE(window->RowDetails.Lines.empty());
}

// A double click on a plot row's positions lists them in the lemma-forms
// window; a click on the "%" heading sorts them by the whole number after
// the tab, highest first, then lowest first (a sort of the whole lines as
// text would put position 99 above 480).
TEST_F(KeywordsCommandLineTest, PlotPositionsShowInTheLemmaFormsWindowAndSortByTheirNumbers) {
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  ASSERT_EQ(fProgram->Run({Story()}, fOut), 0);
  REzuzOdeZadaz& w = Window();
  ASSERT_TRUE(w.GvOfficePager1.ClickTab(w.PageForListType(static_cast<int32_t>(list_type::KeyWordsPlot))->PageIndex()));
  Idle();
  views::TQMGvStringGrid& plots = *ToolWindowList().CurrentGrid();
  ASSERT_GT(w.Data()->KWPlots().Count(), 0);
  plots.SelectACell(6, plots.FixedRows());
  plots.DblClick();
  ASSERT_NE(w.GridServices().Dialogs().lemma_forms, nullptr);
  views::TFormLemmaShower& form = *w.GridServices().Dialogs().lemma_forms;
  EXPECT_TRUE(form.Visible);
  std::vector<std::u16string>& lines = form.StyledColumnListbox1.Items;
  ASSERT_GT(lines.size(), 10u);
  // Each line's position, or its whole percentage.
  const auto numbers = [&lines](bool percentages) {
    std::vector<int> n;
    for (const std::u16string& line : lines)
      n.push_back(std::stoi(platform::Utf16ToUtf8(percentages ? line.substr(line.find(u'\t') + 1) : line)));
    return n;
  };
  const std::vector<int> shown = numbers(false);
  ASSERT_TRUE(std::is_sorted(shown.begin(), shown.end()));

  form.HeaderControl1.ClickSection(1);
  const std::vector<int> percentages = numbers(true);
  EXPECT_TRUE(std::is_sorted(percentages.rbegin(), percentages.rend()));
  EXPECT_EQ(numbers(false).front(), shown.back()) << platform::Utf16ToUtf8(lines.front());
  form.HeaderControl1.ClickSection(1);
  EXPECT_EQ(numbers(false), shown) << "equal percentages keep their order";

  // The window's pop-up menu copies its lines and previews them for
  // printing under its caption.
  ASSERT_EQ(form.PopupMenu, &form.GvPopupMenu1);
  platform::Clipboard().Clear();
  form.Copy1.Click();
  EXPECT_EQ(platform::Clipboard().AsText(), form.ListText());
  form.Print1.Click();
  views::TQMFormPrintPreview* preview = TextPrintPreviewForm();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->Visible);
  EXPECT_EQ(preview->Caption, form.Caption);
}

// Numbers parted by commas with no blank for more than the 256 KiB a text
// read alone is read in at a time: each is counted, in the key words and
// on the plot, as the text read whole counts them.
TEST_F(KeywordsCommandLineTest, NumbersWithoutABlankAreEachCountedWhereverAChunkEnds) {
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  constexpr int32_t kNumbers = 131'073;
  {
    std::ofstream text(PathOf("numbers.txt"), std::ios::binary);
    text << "start ";
    for (int32_t i = 0; i < kNumbers; ++i) text << "1,";
    text << " end start end";
  }
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  ASSERT_EQ(fProgram->Run({PathOf("numbers.txt")}, fOut), 0);
  REzuzOdeZadaz& w = Window();
  ASSERT_NE(w.Data(), nullptr);
  const keywords::TKeyWordList& kws = *w.Data()->KWs();
  std::optional<int32_t> numbers;
  for (int32_t i = 0; i < kws.Count(); ++i) {
    const auto* e = static_cast<const keywords::TKeyWordEntry*>(kws.GetItem(i));
    if (e->ThisListsMainWordAsWideString(kws.OperatingInUnicode()) == u"#") numbers = e->data.freq_text;
  }
  EXPECT_EQ(numbers, kNumbers);

  ASSERT_TRUE(w.GvOfficePager1.ClickTab(w.PageForListType(static_cast<int32_t>(list_type::KeyWordsPlot))->PageIndex()));
  Idle();
  std::optional<int32_t> hits;
  for (int32_t i = 0; i < w.Data()->KWPlots().Count(); ++i) {
    const auto* e = static_cast<const keywords::TKWPlotEntry*>(w.Data()->KWPlots().GetItem(i));
    if (e->ThisListsMainWordAsString() == u"#") hits = e->data.hits;
  }
  EXPECT_EQ(hits, kNumbers);
}

// A text whose name is not UTF-8 (Latin-1 bytes) is found again for its
// plot: its name goes through the word list and the key words unchanged.
TEST_F(KeywordsCommandLineTest, ATextNamedInLatin1IsFoundAgainForItsPlot) {
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  const std::string story = PathOf("caf\xE9 \xE0\xE8.txt");
  fs::rename(Story(), story);
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  ASSERT_EQ(fProgram->Run({story}, fOut), 0) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
  REzuzOdeZadaz& w = Window();
  ASSERT_NE(w.Data(), nullptr);
  EXPECT_EQ(platform::FileNameToUtf8(w.Data()->KWs()->Settings.TextName()), story);
  ASSERT_TRUE(w.GvOfficePager1.ClickTab(w.PageForListType(static_cast<int32_t>(list_type::KeyWordsPlot))->PageIndex()));
  Idle();
  EXPECT_TRUE(w.Data()->KWs()->Settings.PlotsComputed()) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
  EXPECT_GT(w.Data()->KWPlots().Count(), 0);
}

// Without the controller, a settings item opens its settings file in the
// text editor: the status bar (shown for it in the window without
// results) says so at once, and no longer once the start is over, however
// it went: the editor named runs, or could not be started, or the
// desktop's opener, which may take seconds, has ended.
TEST_F(KeywordsProgramTest, ASettingsFileIsSaidToOpenUntilTheEditorsStartIsOver) {
  constexpr int32_t kChooseTextsItem = 69, kChooseTextsPage = 1240;
  using platform::testing::TLaunchOutcome;
  const std::u16string opening = OpeningInTheEditor(platform::SettingsFileOfRequest(kChooseTextsPage));
  const test_support::TEnvironmentVariable display("DISPLAY", ":99"), screen("QM_PLATFORM", "screen"),
      desktop("XDG_CURRENT_DESKTOP", "test"), no_editor("EDITOR", nullptr);
  platform::TStatusBar& bar = Window().GvOfficeStatusBar1;
  struct TCase {
    const char* what;
    const char* visual;  // nullptr: the desktop's opener
    TLaunchOutcome outcome;
    const char* said;  // the start of the message shown, if any
  };
  const TCase cases[] = {
      {"an editor named starts", "my-editor", TLaunchOutcome::Started, nullptr},
      {"an editor named cannot be started", "my-editor", TLaunchOutcome::Refused, "Could not start the text editor"},
      {"the desktop's opener runs, then ends", nullptr, TLaunchOutcome::Started, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TEnvironmentVariable visual("VISUAL", c.visual);
    platform::testing::TScriptedAnswers answers(platform::mrOk);
    platform::testing::TRecordedLaunches launches(c.outcome);
    Window().HandleMenuCommand(kChooseTextsItem);
    ASSERT_EQ(launches.Requests().size(), 1u);
    EXPECT_EQ(bar.PanelText(kProgressPanel), opening) << "not said at once";
    EXPECT_TRUE(bar.Visible);
    Idle();
    if (c.visual == nullptr) {
      EXPECT_EQ(bar.PanelText(kProgressPanel), opening) << "no longer said while the opener runs";
      ASSERT_TRUE(launches.Requests()[0].ended);
      launches.Requests()[0].ended();
      // The loop's next turn.
      platform::RunQueuedSteps();
      Idle();
    }
    EXPECT_EQ(bar.PanelText(kProgressPanel), u"") << "still said once the start is over";
    EXPECT_FALSE(bar.Visible) << "the window without results keeps its bar for nothing";
    ASSERT_EQ(answers.Requests().size(), c.said != nullptr ? 1u : 0u);
    if (c.said != nullptr) {
      EXPECT_EQ(platform::Utf16ToUtf8(answers.Requests()[0].text).rfind(c.said, 0), 0u);
    }
  }
}

// A damaged key-word file named on the command line is refused once,
// saying what is wrong and where.
TEST_F(KeywordsProgramTest, ADamagedKeyWordFileIsRefusedOnceSayingWhatAndWhere) {
  {
    platform::testing::TScriptedAnswers answers(platform::mrYes);
    MakeFromWizard(fTexts[1], false);
    platform::testing::TScriptedFileChooser chooser(Chosen(PathOf("address.kws")));
    Window().HandleMenuCommand(1);
    Idle();
  }
  std::ifstream in(PathOf("address.kws"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(whole.size(), 1000u);
  struct TDamage {
    const char* name;
    std::string bytes;
  };
  const TDamage damages[] = {
      {"cut", whole.substr(0, whole.size() * 2 / 3)},
      {"cut-early", whole.substr(0, 700)},
      {"overwritten", whole.substr(0, 900) + std::string(whole.size() - 900, '\xFF')},
  };
  for (const TDamage& damage : damages) {
    const std::string file = PathOf(std::string(damage.name) + ".kws");
    std::ofstream(file, std::ios::binary) << damage.bytes;
    fProgram.reset();  // one program object at a time
    fProgram = std::make_unique<TKeywordsProgram>(Isolated(fFolder.string()));
    platform::testing::TScriptedAnswers answers(platform::mrOk);
    std::ostringstream out;
    EXPECT_NE(fProgram->Run({file}, out), 0) << damage.name;
    ASSERT_EQ(answers.Requests().size(), 1u) << damage.name << [&] {
      std::string all;
      for (const auto& request : answers.Requests()) all += "\n" + platform::Utf16ToUtf8(request.text);
      return all;
    }();
    const std::u16string said = answers.Requests()[0].text;
    EXPECT_EQ(said.rfind(u"Failed to read " + platform::Utf8ToUtf16(file) + u": in the ", 0), 0u)
        << damage.name << ": " << platform::Utf16ToUtf8(said);
    EXPECT_NE(said.find(u", at byte "), std::u16string::npos) << platform::Utf16ToUtf8(said);
  }
}

// Merging the file shown with itself is refused; the results stay.
TEST_F(KeywordsProgramTest, MergingAFileWithItselfIsRefused) {
  platform::testing::TScriptedAnswers answers(platform::mrYes);
  MakeFromWizard(fTexts[1], false);
  {
    platform::testing::TScriptedFileChooser chooser(Chosen(PathOf("address.kws")));
    Window().HandleMenuCommand(1);
    Idle();
  }
  const std::string saved = Window().StoredFile.filename;
  const TKeyWordRows shown = Shown();
  platform::testing::TScriptedFileChooser chooser(Chosen(saved));
  Jobs().MergeWith();
  EXPECT_EQ(answers.Requests().back().resource_id, "_QMCantMergeWithSameFile");
  EXPECT_EQ(Shown(), shown);
  EXPECT_EQ(Window().StoredFile.filename, saved);
}

// Without a reference corpus (none set, or one that is gone) the text's
// word list is made and kept all the same; the warning says where it went,
// what is wrong with the reference and how to choose one.
TEST_F(KeywordsCommandLineTest, WithoutAReferenceTheTextsWordListIsKeptAndTheWayToChooseOneSaid) {
  struct TCase {
    const char* reference;
    const char* said;
  };
  const TCase cases[] = {
      {"", "No reference corpus is set: choose a reference word list in the getting-started window (File > New...)"},
      {"/nowhere/gone.qwl", "The reference corpus /nowhere/gone.qwl was not found: choose a reference word list in the "
                            "getting-started window (File > New...)"},
  };
  const std::string story = Story();
  for (const TCase& c : cases) {
    fs::remove_all(PathOf("data"));
    platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(c.reference));
    fProgram.reset();  // one program object at a time
    fProgram = std::make_unique<TKeywordsProgram>(Isolated(fFolder.string()));
    platform::testing::TScriptedAnswers answers(platform::mrOk);
    EXPECT_EQ(fProgram->Run({story}, fOut), 1) << c.reference;
    ASSERT_FALSE(answers.Requests().empty()) << c.reference;
    EXPECT_EQ(answers.Requests().back().resource_id, "_QMNoReferenceCorpusX");
    const std::string said = platform::Utf16ToUtf8(answers.Requests().back().text);
    EXPECT_EQ(said.rfind("The text's word list was saved as " + WordListOfText("story") + "; no key words were made. " +
                             c.said,
                         0),
              0u)
        << said;
    EXPECT_TRUE(fs::exists(WordListOfText("story"))) << c.reference;
    EXPECT_EQ(Window().Data(), nullptr);
  }
}

TEST_F(KeywordsCommandLineTest, TextsWithoutWordsAndMissingFilesAreTold) {
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  std::ofstream(PathOf("empty.txt")) << "   \n";
  // Nothing but a byte-order mark: as empty in UTF-16 as in UTF-8.
  const std::string marks[] = {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF", "\xFF\xFE \0\n\0"};
  for (std::size_t i = 0; i < std::size(marks); ++i)
    std::ofstream(PathOf("mark" + std::to_string(i) + ".txt"), std::ios::binary) << marks[i];
  TKeyWordsToolJobs& jobs = Jobs();
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  EXPECT_FALSE(jobs.MakeKeyWordsFromTextFile(PathOf("empty.txt")));
  EXPECT_FALSE(jobs.MakeKeyWordsFromTextFile(PathOf("missing.txt")));
  for (std::size_t i = 0; i < std::size(marks); ++i)
    EXPECT_FALSE(jobs.MakeKeyWordsFromTextFile(PathOf("mark" + std::to_string(i) + ".txt"))) << i;
  EXPECT_EQ(answers.Requests().size(), 2u + std::size(marks));
  EXPECT_EQ(Window().Data(), nullptr);
}

// A text none of whose words is key shows an empty list: no key word and
// no entry, not the grid's empty row counted as one.
TEST_F(KeywordsCommandLineTest, ATextWithoutKeyWordsShowsNone) {
  platform::SetKeywordsSettingsReferenceCorpus(platform::Utf8ToUtf16(fReference));
  std::ofstream(PathOf("once.txt")) << "Beta saw alpha by the sea.\n";
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  fProgram->Run({PathOf("once.txt")}, fOut);
  EXPECT_EQ(KeyWordsShown(Window()), 0);
  EXPECT_EQ(fOut.str().find(" 1 key words"), std::string::npos) << fOut.str();
}

TEST(KeywordsUsage, HelpPrintsTheUsage) {
  std::ostringstream out;
  EXPECT_EQ(RunKeywordsProgram({"--help"}, out), 0);
  EXPECT_EQ(out.str(), kKeywordsUsage);
  EXPECT_TRUE(AsksForUsage({"-h"}));
  EXPECT_FALSE(AsksForUsage({"story.txt"}));
}

}  // namespace
}  // namespace qm::app::testing
