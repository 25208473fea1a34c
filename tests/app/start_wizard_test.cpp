// The getting-started wizard over the shared settings of a temporary
// $QM_HOME: which buttons each choice enables, the work request each button
// posts to the main window, the files it leaves chosen, and choices that
// cannot be carried out refused with a message.
#include "app/start_wizard.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "platform/ui/image.h"
#include "platform/window/label.h"
#include "platform/services/message_numbers.h"
#include "tests/platform/rt/temp_folder.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/window/scripted_file_chooser.h"

namespace qm::app {
namespace {

using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

// The two parameters of one work request as the main window received it. The defaulted comparison
// lets a test compare a whole list of requests with one EXPECT_EQ.
struct TPosted {
  uintptr_t WParam;
  intptr_t LParam;
  bool operator==(const TPosted&) const = default;
};

// Fixture with a real wizard and a bare main window that only records. The members, the wizard
// among them, are constructed before SetUp runs, so the wizard exists before QM_HOME points at the
// temporary folder. What a test expects from the settings must therefore reach the wizard later,
// through Show or a button.
class StartWizardTest : public platform::testing::TTempFolderTest {
protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    // The value is copied before setenv, which may invalidate the pointer getenv returned. An
    // fOldHome left empty means the variable was not set at all, which TearDown keeps apart from a
    // variable set to an empty string.
    if (const char* old = std::getenv("QM_HOME")) fOldHome = old;
    ::setenv("QM_HOME", fFolder.c_str(), 1);
    platform::SetSettingsFolder(platform::DefaultSettingsFolder());
    // The handler only notes the parameters. A posted request reaches it when the message queue is
    // run, which Posted() does.
    fMainWindow.SetMessageHandler(platform::QM_WORK_REQUEST,
                                  [this](platform::TMessage& m) { fPosted.push_back({m.WParam, m.LParam}); });
    // The wizard's requests go to the window named here, so without this line nothing would arrive
    // in fPosted.
    platform::global_own_HWnd = fMainWindow.Handle();
    // Needs the folder made by the base SetUp. An empty file is enough, as the wizard's buttons
    // only need the reference corpus to exist.
    fReference = Write("reference.lst", "");
  }
  void TearDown() override {
    // The global is cleared while fMainWindow still lives, since the fixture's members are
    // destroyed only after TearDown and the handle would otherwise outlast its window.
    platform::global_own_HWnd = 0;
    platform::UseSettingsInMemory();
    if (fOldHome) ::setenv("QM_HOME", fOldHome->c_str(), 1);
    else ::unsetenv("QM_HOME");
    TTempFolderTest::TearDown();
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return PathOf(name);
  }
  // An empty zip archive: its end record alone.
  std::string WriteZip(const std::string& name) { return Write(name, std::string("PK\x05\x06", 4) + std::string(18, '\0')); }

  // The word lists (or key-word lists, on the database page) as typed.
  void Choose(const std::string& texts, bool database = false) {
    // Only this branch turns the page. A test that has been on the database page has to go back to
    // ElTabSheetKeyWords itself before it chooses word lists.
    if (database) {
      fWizard.PageControl1.SetActivePage(&fWizard.ElTabSheetKWDB);
      fWizard.ElFileNameEditKWDbase.SetText(Utf8ToUtf16(texts));
    } else {
      fWizard.ElFileNameEditRefCorpus.SetText(Utf8ToUtf16(fReference));
      fWizard.ElFileNameEditTexts.SetText(Utf8ToUtf16(texts));
    }
  }
  // Runs the waiting messages first, then returns a copy of every request since the list was last
  // cleared. Reading fPosted directly would miss requests still in the queue.
  std::vector<TPosted> Posted() {
    app.ProcessMessages();
    return fPosted;
  }

  std::optional<std::string> fOldHome;
  // Declared ahead of the two forms so that it is constructed before them and destroyed after
  // them.
  platform::TApplication app;
  platform::TForm fMainWindow;
  TFormStartWizardK fWizard;
  std::string fReference;
  std::vector<TPosted> fPosted;
};

TEST_F(StartWizardTest, ShowingStartsOnTheKeyWordsPageWithTheLastWordListAndTheStoredReferenceCorpus) {
  // This file is never written, so the edit shows its name while the button for one list stays
  // disabled.
  platform::SetLastFileName(0, PathOf("last.lst"));
  platform::SetKeywordsSettingsReferenceCorpus(Utf8ToUtf16(fReference));
  // Starts from the other page, so the check of the active page below proves that Show turns it.
  fWizard.PageControl1.SetActivePage(&fWizard.ElTabSheetKWDB);
  fWizard.Show();
  EXPECT_EQ(fWizard.Caption, u"Getting Started...");
  EXPECT_EQ(fWizard.PageControl1.ActivePage(), &fWizard.ElTabSheetKeyWords);
  EXPECT_EQ(Utf16ToUtf8(fWizard.ElFileNameEditTexts.Text()), PathOf("last.lst"));
  EXPECT_EQ(Utf16ToUtf8(fWizard.ElFileNameEditRefCorpus.Text()), fReference);
  EXPECT_TRUE(fWizard.Already_Used);
  EXPECT_FALSE(fWizard.Make1Button.Enabled) << "the last word list no longer exists";
  EXPECT_EQ(platform::GetActiveChildToolWindow(2), fWizard.Handle());
  // OnClose takes its argument by reference, so it needs a variable. Closing must withdraw the
  // handle that Show registered.
  platform::TCloseAction action = platform::TCloseAction::caHide;
  fWizard.OnClose(action);
  EXPECT_EQ(platform::GetActiveChildToolWindow(2), 0);
}

TEST_F(StartWizardTest, EachChoicePostsItsWorkRequestToTheMainWindow) {
  const std::string a = Write("a.lst", ""), b = Write("b.lst", "");
  const std::string z1 = WriteZip("one.zip"), z2 = WriteZip("two.zip");
  const std::string k1 = Write("k1.kws", ""), k2 = Write("k2.kws", "");
  struct TCase {
    const char* what;
    std::string chosen;
    bool database;
    int button;  // 0 one list, 1 a batch, 2 a database, 3 one database per zip
    TPosted request;
    std::vector<std::string> files;
    int32_t zips;
  };
  // In these rows LParam is 1 for key words and 2 for a database. WParam is 0 for a single list, 1
  // for one batch or database, and 2 for a run over several zips, so one zip in a batch still
  // gives 1. The picked lists are typed as b;a and expected as a, b. The pattern *.lst also finds
  // reference.lst, which lies in the same folder.
  const TCase cases[] = {
      {"one run", a, false, 0, {0, 1}, {a}, 0},
      {"a batch of picked lists", b + ";" + a, false, 1, {1, 1}, {a, b}, 0},
      {"a batch over a pattern", PathOf("*.lst"), false, 1, {1, 1},
       {a, b, fReference}, 0},
      {"a batch of one zip", z1, false, 1, {1, 1}, {z1}, 1},
      {"a batch of several zips", z1 + ";" + z2, false, 1, {2, 1}, {z1, z2}, 2},
      {"one database", k1 + ";" + k2, true, 2, {1, 2}, {k1, k2}, 0},
      {"one database per zip", PathOf("*.zip"), true, 3, {2, 2}, {z1, z2}, 2},
  };
  // The order must match the numbers 0 to 3 that TCase::button uses as an index.
  platform::TButton* const buttons[] = {&fWizard.Make1Button, &fWizard.MakeBatchButton, &fWizard.ButtonKWDatabase,
                                        &fWizard.ButtonKWMultiKDB};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One fixture serves all the cases, so requests of the case before would otherwise be counted
    // again.
    fPosted.clear();
    fWizard.PageControl1.SetActivePage(&fWizard.ElTabSheetKeyWords);
    Choose(c.chosen, c.database);
    buttons[c.button]->Click();
    EXPECT_EQ(Posted(), std::vector<TPosted>{c.request});
    EXPECT_EQ(fWizard.TheFilesChosen, c.files);
    EXPECT_EQ(fWizard.zips_chosen, c.zips);
  }
}

TEST_F(StartWizardTest, ButtonsAreEnabledForWhatTheChoiceAllows) {
  const std::string a = Write("a.lst", ""), b = Write("b.lst", ""), z1 = WriteZip("one.zip");
  struct TCase {
    const char* what;
    std::string texts;
    std::string reference;
    bool make1, batch, swap;
  };
  // The missing file is named in the label.
  const TCase cases[] = {
      {"one word list", a, fReference, true, false, true},
      {"a wildcard pattern", PathOf("*.lst"), fReference, true, true, false},
      {"two word lists", a + ";" + b, fReference, true, true, false},
      {"one zip", z1, fReference, true, true, true},
      {"a missing reference corpus", a, PathOf("gone.lst"), false, false, false},
      {"a missing word list", PathOf("gone.lst"), fReference, false, false, false},
      {"nothing chosen", "", fReference, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both edits are overwritten for each case, so no case depends on the one before it.
    fWizard.ElFileNameEditRefCorpus.SetText(Utf8ToUtf16(c.reference));
    fWizard.ElFileNameEditTexts.SetText(Utf8ToUtf16(c.texts));
    EXPECT_EQ(fWizard.Make1Button.Enabled, c.make1);
    EXPECT_EQ(fWizard.MakeBatchButton.Enabled, c.batch);
    EXPECT_EQ(fWizard.ElPopupButtonSwap.Enabled, c.swap);
    // Compares two truth values: the label must name gone.lst in the two cases that use it and
    // must not name it in the others.
    EXPECT_EQ(fWizard.ElLabelSettings.Caption.find(u"gone.lst") != std::u16string::npos,
              c.texts.ends_with("gone.lst") || c.reference.ends_with("gone.lst"));
    EXPECT_FALSE(fWizard.ButtonKWDatabase.Enabled) << "not on the database page";
  }
  // No .kws file has been written here, so a pattern enables both buttons before it is known to
  // match anything. A pattern without matches is refused only at the click.
  Choose(PathOf("*.kws"), true);
  EXPECT_TRUE(fWizard.ButtonKWDatabase.Enabled);
  EXPECT_TRUE(fWizard.ButtonKWMultiKDB.Enabled);
  EXPECT_FALSE(fWizard.Make1Button.Enabled && fWizard.MakeBatchButton.Enabled) << "a batch only from the key-words page";
  EXPECT_NE(fWizard.ElLabelSettings.Caption.find(u"Maximum p value"), std::u16string::npos);
  fWizard.PageControl1.SetActivePage(&fWizard.ElTabSheetKeyWords);
  Choose(a);
  // The carriage return ends the label's line right after "file", so "Processing 1 files" would
  // not match.
  EXPECT_NE(fWizard.ElLabelSettings.Caption.find(u"Processing 1 file\r"), std::u16string::npos)
      << "one file is no plural";
  Choose(a + ";" + b);
  EXPECT_NE(fWizard.ElLabelSettings.Caption.find(u"Processing 2 files"), std::u16string::npos);
}

TEST_F(StartWizardTest, ChoicesThatCannotBeCarriedOutAreRefusedWithAMessage) {
  const std::string a = Write("a.lst", "");
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  Choose(PathOf("*.none"));
  // The handler is called directly rather than through Click, so the refusal is tested whatever
  // the state of the button.
  fWizard.Make1ButtonClick();
  Choose(a);
  // The list existed when it was chosen and is gone at the click, so the handler has to look for
  // the file again.
  std::filesystem::remove(a);
  fWizard.Make1ButtonClick();
  Choose(PathOf("*.none"), true);
  fWizard.ButtonKWDatabaseClick();
  EXPECT_TRUE(Posted().empty());
  ASSERT_EQ(answers.Requests().size(), 3u);
  // The second request belongs to the deleted list, and its message must name that file.
  EXPECT_NE(answers.Requests()[1].text.find(Utf8ToUtf16(a)), std::u16string::npos);
}

TEST_F(StartWizardTest, MakingKeyWordsStoresTheReferenceCorpusAndTheWordListsPlaceInTheSharedSettings) {
  const std::string a = Write("a.lst", "");
  Choose(a);
  fWizard.Make1Button.Click();
  platform::QM_keywords_settings_type32 settings;
  platform::GetKeywordsSettings(settings);
  EXPECT_EQ(Utf16ToUtf8(settings.ReferenceCorpusName()), fReference);
  EXPECT_EQ(platform::GetLastFileName(0), a);
  EXPECT_EQ(platform::GetDefaultFolder(0), fFolder.string());
  EXPECT_EQ(fWizard.ElFileNameEditTexts.InitialDir(), fFolder.string());
  ASSERT_TRUE(platform::SaveSettings());
  // Setting the folder again after saving stands in for a new start of the program: the name must
  // now come from what was saved.
  platform::SetSettingsFolder(platform::DefaultSettingsFolder());
  platform::GetKeywordsSettings(settings);
  EXPECT_EQ(Utf16ToUtf8(settings.ReferenceCorpusName()), fReference) << "kept for the next run";
}

TEST_F(StartWizardTest, SwapExchangesTheWordListAndTheReferenceCorpus) {
  const std::string a = Write("a.lst", "");
  Choose(a);
  fWizard.ElPopupButtonSwap.Click();
  EXPECT_EQ(Utf16ToUtf8(fWizard.ElFileNameEditTexts.Text()), fReference);
  EXPECT_EQ(Utf16ToUtf8(fWizard.ElFileNameEditRefCorpus.Text()), a);
  EXPECT_TRUE(fWizard.Make1Button.Enabled);
}

TEST_F(StartWizardTest, ChoosingKeyWordListsLeavesTheWordListEditsFolderAlone) {
  const std::string k1 = Write("k1.kws", ""), k2 = Write("k2.kws", "");
  Choose(fReference);
  // Read before the dialog runs, to be compared afterwards. Word lists use default folder 0 and
  // key-word lists folder 2, and picking the latter must not move the former.
  const std::string word_list_folder = fWizard.ElFileNameEditTexts.InitialDir();
  platform::testing::TScriptedFileChooser chooser({true, {k1, k2}, 1});
  fWizard.PageControl1.SetActivePage(&fWizard.ElTabSheetKWDB);
  ASSERT_TRUE(fWizard.ElFileNameEditKWDbase.RunDialog());
  ASSERT_EQ(chooser.Requests().size(), 1u);
  EXPECT_EQ(chooser.Requests()[0].initial_folder, platform::GetDefaultFolder(2));
  EXPECT_EQ(fWizard.ElFileNameEditTexts.InitialDir(), word_list_folder);
  EXPECT_TRUE(fWizard.ButtonKWDatabase.Enabled) << "two key-word lists picked";
}

// The settings summary shows whole, a missing reference corpus's long name
// wrapped too: in the window and on each page no control overlaps another
// or leaves the window, and every label's rows fit its box.
TEST_F(StartWizardTest, TheSettingsSummaryAndEveryControlShowWhole) {
  const std::string missing = PathOf("a-reference-corpus-whose-long-name-runs-well-past-the-summarys-width/"
                                     "and-further-still-as-a-newcomers-folders-do/reference.lst");
  // The short choice comes back at the end, after the long names, so the layout must also hold
  // when the summary shrinks again.
  const std::vector<std::pair<std::string, std::string>> choices = {
      {"", ""}, {fReference, fReference}, {fReference, missing}, {missing, missing}, {fReference, fReference}};
  // A one-pixel image is enough, as only its canvas is needed to measure text.
  platform::TImage measure(1, 1);
  for (const auto& [texts, reference] : choices) {
    fWizard.ElFileNameEditTexts.SetText(Utf8ToUtf16(texts));
    fWizard.ElFileNameEditRefCorpus.SetText(Utf8ToUtf16(reference));
    const std::string choice = "texts " + texts + ", reference " + reference;
    for (platform::TControl* container :
         std::initializer_list<platform::TControl*>{&fWizard, &fWizard.ElTabSheetKeyWords, &fWizard.ElTabSheetKWDB}) {
      for (int32_t i = 0; i < container->ControlCount(); ++i) {
        const platform::TControl& a = container->Controls(i);
        // Only the form's own controls are held against the window's size; those on a page are
        // checked against each other and for their labels' height.
        if (container == &fWizard) {
          EXPECT_LE(a.Left() + a.Width(), fWizard.Width()) << a.Name << " leaves the window; " << choice;
          EXPECT_LE(a.Top() + a.Height(), fWizard.Height()) << a.Name << " leaves the window; " << choice;
        }
        if (const auto* label = dynamic_cast<const platform::TLabel*>(&a)) {
          // The wrapped rows times the height of one row must fit the box: three rows of 15
          // pixels, for instance, need a label at least 45 high.
          const auto rows = static_cast<int32_t>(label->Rows(measure.Canvas()).size());
          EXPECT_LE(rows * measure.Canvas().TextExtent(u"Xg").cy, label->Height())
              << Utf16ToUtf8(label->Caption) << "; " << choice;
        }
        for (int32_t j = i + 1; j < container->ControlCount(); ++j) {
          const platform::TControl& b = container->Controls(j);
          // Two boxes are apart when one ends at or before the start of the other on either axis,
          // so touching edges pass: a control at 10 with width 20 ends at 30, and a neighbour may
          // begin at 30. Visibility is not considered, so hidden controls count too.
          const bool apart = a.Left() + a.Width() <= b.Left() || b.Left() + b.Width() <= a.Left() ||
                             a.Top() + a.Height() <= b.Top() || b.Top() + b.Height() <= a.Top();
          EXPECT_TRUE(apart) << Utf16ToUtf8(a.Caption) << " overlaps " << Utf16ToUtf8(b.Caption) << "; " << choice;
        }
      }
    }
  }
}

// The controller's window is 44; the codes of the requests posted to it
// are kept.
class TControllerCodes : public platform::TControllerLink {
public:
  // Keeps a reference, so the vector must outlive the link. The test can still read the codes
  // after handing the link itself over.
  explicit TControllerCodes(std::vector<uintptr_t>& codes) : fCodes(codes) {}
  std::intptr_t ControllerWindow() override { return 44; }
  bool Post(std::intptr_t, uint32_t message, uintptr_t wparam, intptr_t) override {
    // Only the low 16 bits are kept as the code; whatever the upper bits carry is not compared.
    if (message == platform::QM_CONTROLLER_REQUEST) fCodes.push_back(wparam & 0xFFFF);
    return true;
  }

private:
  std::vector<uintptr_t>& fCodes;
};

TEST_F(StartWizardTest, ChoosingTextsAsksTheControllerWithTheWizardAsTheToolsWindow) {
  const auto tool = static_cast<int32_t>(platform::tool_type::KeyWordsTool);
  std::vector<uintptr_t> codes;
  EXPECT_FALSE(fWizard.ChooseTextsButtonClick()) << "no controller runs";
  EXPECT_EQ(platform::GetActiveChildToolWindow(tool), fWizard.Handle());
  // Cleared so that the last check of the handle proves the second call registers the wizard
  // itself, not that the first call's value remained.
  platform::SetActiveChildToolWindow(tool, 0);

  platform::SetControllerLink(std::make_unique<TControllerCodes>(codes));
  EXPECT_TRUE(fWizard.ChooseTextsButtonClick());
  // Detached before the local codes goes out of scope, as the link refers to it.
  platform::SetControllerLink(nullptr);
  EXPECT_EQ(codes, (std::vector<uintptr_t>{1240}));
  EXPECT_EQ(platform::GetActiveChildToolWindow(tool), fWizard.Handle());
  EXPECT_TRUE(Posted().empty()) << "no work for the main window";
}

TEST_F(StartWizardTest, HelpAsksForTheWizardsTopic) {
  int32_t asked = 0;
  fWizard.OnHelp = [&](int32_t context) { asked = context; };
  fWizard.ButtonHelp.Click();
  EXPECT_EQ(asked, 1090);
}

}  // namespace
}  // namespace qm::app
