// Help pages by topic and documents opened through the desktop's opener.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "app/about_box.h"
#include "app/documents.h"
#include "app/help_topics.h"
#include "app/main_menu_tree.h"
#include "app/main_window.h"
#include "app/menu_tags.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/services/transcript.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/services/screen_for_the_test.h"

namespace qm::app {
namespace {

using platform::testing::TLaunchOutcome;
using platform::testing::TRecordedLaunches;
using platform::testing::TScriptedAnswers;

// Follows help from a topic number to a page address and on to the desktop's opener, then checks
// the built pages themselves. Launches and message boxes are caught by recorders that live for one
// scope, so the tests see what would have been started or shown. The later tests read the pages,
// the README and the desktop files as text and compare links, menu names and the program's name
// with what the program itself offers, so they need the built help folder.
TEST(HelpTopicName, KnownContextsNameTheirPageOthersGettingStarted) {
  struct TCase {
    int32_t context;
    const char* page;
  };
  // The numbers 999, 0 and -1 show that a context without a page of its own still gives a usable
  // name and not an empty one.
  const TCase cases[] = {
      {1000, "getting_started"}, {1300, "editing"},   {2190, "KeyWords_info"}, {4380, "Editvtypeinmode"},
      {5320, "Delete_if"},       {5460, "Summary_statistics"}, {5690, "getting_started"}, {999, "getting_started"},
      {5501, "getting_started"}, {0, "getting_started"},       {-1, "getting_started"},
  };
  for (const TCase& c : cases) EXPECT_EQ(HelpTopicName(c.context), c.page) << c.context;
}

TEST(HelpPageURL, HelpAddressThenPageThenHtm) {
  const char* was = std::getenv("QM_HELP_URL");
  // Copied because the changes below may invalidate the pointer getenv returned; after them, the
  // pointer is used just to tell whether the variable was set.
  const std::string kept = was != nullptr ? was : "";
  setenv("QM_HELP_URL", "https://help.example/kw", 1);
  // The address was given without a slash at its end, so one has to be put before the page.
  EXPECT_EQ(HelpPageURL(2190), "https://help.example/kw/KeyWords_info.htm");
  unsetenv("QM_HELP_URL");
  // Without the variable the built-in address is used. It ends in a slash already, so the page
  // name follows directly.
  EXPECT_EQ(HelpPageURL(5690), QuillmarkHelpURL() + "getting_started.htm");
  EXPECT_EQ(QuillmarkHelpURL().back(), '/');
  // If the variable was not set at the start, the unsetenv above has already restored that state.
  if (was != nullptr) setenv("QM_HELP_URL", kept.c_str(), 1);
}

// Gives each test a new folder of its own for pages and removes it with its contents afterwards.
class HelpPageFiles : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-help-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a string it may change, and it
    // returns a pointer into that string, which is copied here.
    fFolder = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(fFolder); }
  // With exists false it just builds the path and neither creates nor deletes a file, so it can
  // also name a page that is already there.
  std::string Page(const std::string& name, bool exists) const {
    const std::string path = (fFolder / name).string();
    if (exists) std::ofstream(path) << "<html></html>";
    return path;
  }

  std::filesystem::path fFolder;
};

TEST_F(HelpPageFiles, ExistingPageOrItsLongNameIsOpenedElseTheUserIsToldItIsMissing) {
  // A screen has to be reported, because without one OpenDocument writes to the transcript instead
  // of starting the opener.
  const platform::testing::TScreenForTheTest screen(true);
  struct TCase {
    std::string asked;
    std::string present;  // empty: no file
    bool opened;
  };
  // The long name is the asked name with one letter added, in matching case: .HTM leads to .HTML.
  // The last case shows that this holds for help pages and not for other endings, as editing.txtl
  // is not opened for editing.txt.
  const TCase cases[] = {
      {"editing.htm", "editing.htm", true},
      {"editing.htm", "editing.html", true},
      {"EDITING.HTM", "EDITING.HTML", true},
      {"editing.htm", "", false},
      {"editing.txt", "editing.txtl", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.asked + " with " + c.present);
    const std::string present = c.present.empty() ? "" : Page(c.present, true);
    // New recorders for each case, so the counts below start from zero.
    const TRecordedLaunches launches;
    const TScriptedAnswers answers(platform::mrOk);
    const std::string asked = Page(c.asked, false);
    OpenHelpPage(asked);
    ASSERT_EQ(launches.Requests().size(), c.opened ? 1u : 0u);
    ASSERT_EQ(answers.Requests().size(), c.opened ? 0u : 1u);
    if (!c.opened) {
      EXPECT_NE(answers.Requests()[0].text.find(platform::Utf8ToUtf16(asked)), std::u16string::npos);
    }
    if (c.opened) {
      EXPECT_EQ(launches.Requests()[0].arguments, (std::vector<std::string>{"xdg-open", present}));
    }
    // A page left behind would decide the next cases: editing.htm from the first would be opened
    // in the second, before its long name was tried.
    if (!present.empty()) std::filesystem::remove(present);
  }
  const TRecordedLaunches launches;
  const TScriptedAnswers answers(platform::mrOk);
  // An empty path is reported like a missing page, with nothing started.
  OpenHelpPage("");
  EXPECT_TRUE(launches.Requests().empty());
  EXPECT_EQ(answers.Requests().size(), 1u);
}

TEST_F(HelpPageFiles, AnAddressOnThisComputerMustExistAWebAddressGoesToTheOpener) {
  const platform::testing::TScreenForTheTest screen(true);
  const std::string page = Page("plots.htm", true);
  struct TCase {
    std::string address;
    std::string opened;  // empty: the user is told instead
  };
  const TCase cases[] = {
      {page, page},
      {"file://" + page, page},
      {"file://" + Page("missing.htm", false), ""},
      {Page("missing.htm", false), ""},
      {"https://help.example/kw/plots.htm", "https://help.example/kw/plots.htm"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.address);
    const TRecordedLaunches launches;
    const TScriptedAnswers answers(platform::mrOk);
    OpenHelpAddress(c.address);
    ASSERT_EQ(launches.Requests().size(), c.opened.empty() ? 0u : 1u);
    EXPECT_EQ(answers.Requests().size(), c.opened.empty() ? 1u : 0u);
    if (!c.opened.empty()) {
      EXPECT_EQ(launches.Requests()[0].arguments.back(), c.opened);
    }
  }
}

TEST(OpenDocument, AFailedStartIsShownNamingTheBrowserAndWhatItWasToOpen) {
  const platform::testing::TScreenForTheTest screen(true);
  const TScriptedAnswers answers(platform::mrOk);
  {
    // This recorder ends with the block, before the refusing one below takes over. The recorder of
    // messages spans both, so it can show that a successful start tells the user nothing.
    const TRecordedLaunches launches;
    OpenDocument("https://help.example/kw/editing.htm");
    ASSERT_EQ(launches.Requests().size(), 1u);
    EXPECT_EQ(launches.Requests()[0].arguments,
              (std::vector<std::string>{"xdg-open", "https://help.example/kw/editing.htm"}));
  }
  EXPECT_TRUE(answers.Requests().empty());
  const TRecordedLaunches refused(TLaunchOutcome::Refused);
  OpenDocument("/docs/a.pdf");
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, u"Could not start the browser to open /docs/a.pdf");
}

// Without a screen nothing is opened on the desktop, a document no more
// than a saved file: the transcript names what a screen would have shown.
TEST(OpenDocument, WithoutAScreenNothingIsOpenedAndTheTranscriptNamesIt) {
  const platform::testing::TScreenForTheTest no_screen(false);
  const TScriptedAnswers answers(platform::mrOk);
  const TRecordedLaunches launches;
  std::vector<std::string> transcript;
  const platform::TTranscriptSink previous =
      platform::SetTranscriptSink([&transcript](const std::string& line) { transcript.push_back(line); });
  OpenDocument("https://help.example/kw/editing.htm");
  // Put back before the checks, because the sink holds a reference to the local transcript and
  // must not outlive it.
  platform::SetTranscriptSink(previous);
  EXPECT_TRUE(launches.Requests().empty());
  EXPECT_TRUE(answers.Requests().empty());
  EXPECT_EQ(transcript, std::vector<std::string>{"document: with a screen, https://help.example/kw/editing.htm "
                                                 "would be opened on the desktop"});
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

// The help pages as the build puts them beside the program.
const std::filesystem::path kBuiltHelp = QM_BUILD_DIR "/share/quillmark-keywords/help";

// A file that cannot be read gives an empty text, which the callers' checks for a title or a name
// then report.
std::string PageText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HelpPages, EveryTopicHasItsPageAndEveryLinkOfThePagesLeadsToAFile) {
  for (const THelpTopic& topic : HelpTopics())
    EXPECT_TRUE(std::filesystem::exists(kBuiltHelp / (std::string(topic.page) + ".htm")))
        << topic.context << " " << topic.page;
  // The second group is the target without its anchor: "editing.htm#keys" gives "editing.htm", and
  // "#keys" gives an empty target.
  const std::regex link(R"((href|src)="([^"#]*)(#[^"]*)?")");
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kBuiltHelp)) {
    if (entry.path().extension() != ".htm") continue;
    ++pages;
    const std::string text = PageText(entry.path());
    EXPECT_NE(text.find("<title>"), std::string::npos) << entry.path();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[2];
      // An empty target is a place on the same page, and one with "://" lies outside the help
      // folder; neither can be looked up there.
      if (target.empty() || target.find("://") != std::string::npos) continue;
      EXPECT_TRUE(std::filesystem::exists(kBuiltHelp / target)) << entry.path().filename() << " links " << target;
    }
  }
  // With no pages the loop would check nothing and the test would pass.
  EXPECT_GT(pages, 0) << kBuiltHelp;
}

// A menu item a help page names in bold ("<b>Grow</b>", "<b>View &gt;
// Layout</b>") is one that a page of this tool's window offers, or one it
// offers with no list shown: the help tells of nothing the person cannot
// choose.
TEST(HelpPages, EveryMenuItemAPageNamesIsOfferedInThisToolsWindow) {
  platform::TMainMenu menu;
  BuildMainMenu(menu);
  // One caption can belong to several menu items, so all their tags are kept.
  std::map<std::string, std::vector<int32_t>> tags_by_caption;
  menu.Items().ForEachItem([&tags_by_caption](platform::TMenuItem& item) {
    // Captions are reduced to what a page would write: the hotkey mark goes, and so do full stops
    // at the end, so "Open..." becomes "Open".
    std::string caption = platform::Utf16ToUtf8(platform::StripHotkey(item.Caption));
    while (caption.ends_with('.')) caption.pop_back();
    if (item.Tag >= 0) tags_by_caption[caption].push_back(item.Tag);
  });
  const TMenuTagContext tool{};
  // Starts with what is offered when no list is shown, then adds the items of each grid page,
  // since an item needs to be offered in just one of them.
  TMenuTagSet offered = VisibleMenuTags(kNoListType, kNoDisplayKind, tool);
  for (const TGridPageLayout& page : kGridPages) offered |= VisibleMenuTags(page.list_type, page.kind_of_display, tool);
  const std::regex bold(R"(<b>([^<]*)</b>)");
  for (const auto& entry : std::filesystem::directory_iterator(kBuiltHelp)) {
    if (entry.path().extension() != ".htm") continue;
    const std::string text = PageText(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), bold); it != std::sregex_iterator(); ++it) {
      std::string named = (*it)[1];
      // Keeps the part after the last separator: in "View &gt; Layout" it is found at 5 and is
      // five characters long, so the name starts at 10, "Layout".
      if (const std::size_t last = named.rfind("&gt; "); last != std::string::npos) named = named.substr(last + 5);
      const auto found = tags_by_caption.find(named);
      // Bold text that matches no menu caption is taken as plain emphasis and skipped, so a
      // misspelt menu name is not noticed here.
      if (found == tags_by_caption.end()) continue;
      const bool any_offered =
          std::ranges::any_of(found->second, [&offered](int32_t tag) { return offered.Contains(tag); });
      EXPECT_TRUE(any_offered) << entry.path().filename() << " names " << named;
    }
  }
}

// The program has one name wherever a person reads it: the one its About
// box gives from the tool's name, in the README's title, the desktop's menu
// entry, the software centre's description and the help pages.
TEST(ProgramName, EveryDocumentGivesTheNameTheAboutBoxShows) {
  const std::string name = "Quillmark " + platform::Utf16ToUtf8(platform::Tool_Name(platform::current_tool_var));
  // Searching backwards from position 0 can match at the very start alone, so this asks whether
  // the text begins with the name.
  ASSERT_EQ(platform::Utf16ToUtf8(AboutAndMemoryText(0, "")).rfind(name + " for Linux", 0), 0u);
  const std::filesystem::path desktop = QM_BUILD_DIR "/desktop";
  // The README is read from the source folder, the desktop files and help pages from the build
  // folder.
  std::vector<std::filesystem::path> documents = {QM_SOURCE_DIR "/README.md", desktop / "org.quillmark.Keywords.desktop",
                                                  desktop / "org.quillmark.Keywords.metainfo.xml"};
  for (const auto& entry : std::filesystem::directory_iterator(kBuiltHelp))
    if (entry.path().extension() == ".htm") documents.push_back(entry.path());
  // Looser than the right name on purpose of the comparison below: it also finds "Key Words",
  // "key-word" or extra blanks, so that a differing spelling is caught rather than overlooked.
  const std::regex spelled("Quillmark +[Kk]ey[- ]?[Ww]ords?");
  for (const std::filesystem::path& document : documents) {
    const std::string text = PageText(document);
    int named = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), spelled); it != std::sregex_iterator(); ++it, ++named)
      EXPECT_EQ(it->str(), name) << document;
    // Also fails for a document that is missing or empty, which would otherwise pass without one
    // comparison.
    EXPECT_GT(named, 0) << document << " does not name the program";
  }
  EXPECT_EQ(PageText(QM_SOURCE_DIR "/README.md").rfind("# " + name + " for Linux\n", 0), 0u);
}

}  // namespace
}  // namespace qm::app
