// The data module's menus over the shared settings of a temporary $QM_HOME:
// the tree, visibility per list, check marks and shortcuts kept in the
// settings, the customisable items and help.
#include "app/tool_data_module.h"
#include "app/main_menu_tree.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rt/tables.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/keys.h"
#include "platform/window/panel.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/screen_for_the_test.h"
#include "tests/platform/rt/temp_folder.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::app {
namespace {

namespace fs = std::filesystem;
using platform::TextToShortCut;
using platform::TMenuItem;

// The settings live in a fresh folder named by $QM_HOME.
class DataModuleTest : public platform::testing::TTempFolderTest {
protected:
  // $QM_HOME has to be set before the default settings folder is asked for. The old value is kept
  // as an optional, so that TearDown can tell a variable that was unset from one that was set, and
  // restore either state.
  void SetUp() override {
    TTempFolderTest::SetUp();
    fHome = fFolder.string();
    if (const char* old = std::getenv("QM_HOME")) fOldHome = old;
    ::setenv("QM_HOME", fHome.c_str(), 1);
    platform::SetSettingsFolder(platform::DefaultSettingsFolder());
  }
  void TearDown() override {
    // Settings go back to memory before the temporary folder is given up, so later code in the
    // same process does not work on files there.
    platform::UseSettingsInMemory();
    if (fOldHome) ::setenv("QM_HOME", fOldHome->c_str(), 1);
    else ::unsetenv("QM_HOME");
    TTempFolderTest::TearDown();
  }
  // What a later run of the program finds.
  void SaveAndRestart() {
    // Setting the same folder again after the save makes the settings come from the files, as in a
    // new run. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(platform::SaveSettings());
    platform::SetSettingsFolder(platform::DefaultSettingsFolder());
  }
  // Looks through the whole tree, submenus included. The tag must belong to an item there, because
  // the result is returned as a reference.
  TMenuItem& ItemTagged(TDataModuleQuillmark& module, int32_t tag) {
    TMenuItem* item = module.MainMenuDModule.Items().FindByTag(tag);
    EXPECT_NE(item, nullptr) << tag;
    return *item;
  }
  TMenuItem& ItemCaptioned(TDataModuleQuillmark& module, const std::u16string& caption) {
    for (TMenuItem* item : module.AllMainMenuItemsAsList()) {
      if (item->Caption == caption) return *item;
    }
    ADD_FAILURE() << "no such item";
    // A reference has to be returned even when nothing matched. This item exists in every module,
    // so the test can go on to report its failure.
    return module.WhatsThis1;
  }

  std::string fHome;
  std::optional<std::string> fOldHome;
  std::vector<int32_t> fCommands;
  // Handed to the menu set-up as the command handler; clicking an item then adds its tag to
  // fCommands.
  std::function<void(int32_t)> fOnCommand = [this](int32_t tag) { fCommands.push_back(tag); };
};

TEST_F(DataModuleTest, TreeCarriesCommandNumbersCaptionsAndDefaultShortcuts) {
  TDataModuleQuillmark module({2, false, false});
  const TMenuItem& root = module.MainMenuDModule.Items();
  ASSERT_EQ(root.Count(), 7);
  // Top-level menus carry negative tags, which several may share. Command numbers start at 0.
  const std::vector<int32_t> top_tags = {-2, -2, -2, -4, -2, -2, -3};
  for (int i = 0; i < root.Count(); ++i) EXPECT_EQ(root.Items(i).Tag, top_tags[i]);
  // The caption comes back with its '&' mark, unlike the captions of the customisable items tested
  // further down.
  EXPECT_EQ(module.GetAMainMenuCaptionByTag(-4), u"&Compute");
  EXPECT_EQ(module.GetAMainMenuCaptionByTag(91), u"Exit");
  // Only top-level items and their direct sub-items are searched.
  EXPECT_EQ(module.GetAMainMenuCaptionByTag(24), u"");
  EXPECT_EQ(ItemTagged(module, 24).Caption, u"XML Text");
  EXPECT_EQ(ItemTagged(module, 8).ShortCut, TextToShortCut(u"Ctrl+N"));
  EXPECT_EQ(ItemTagged(module, 167).ShortCut, TextToShortCut(u"Shift+Alt+F5"));
  EXPECT_EQ(ItemTagged(module, 180).ShortCut, TextToShortCut(u"Ctrl+Alt+E"));
  // A shortcut of 0 means that the command has none.
  EXPECT_EQ(ItemTagged(module, 12).ShortCut, 0);
}

TEST_F(DataModuleTest, EachCommandNumberStandsOnOneItem) {
  TDataModuleQuillmark module({2, false, false});
  std::map<int32_t, int> seen;
  for (TMenuItem* item : module.AllMainMenuItemsAsList()) {
    // Negative tags mark menus and are shared, -2 by five at the top level alone, so they are left
    // out of the count.
    if (item->Tag >= 0) ++seen[item->Tag];
  }
  for (auto [tag, count] : seen) EXPECT_EQ(count, 1) << tag;
  EXPECT_EQ(seen.size(), 145u);  // with "Excel spreadsheet, as shown"
  // The map is sorted by key, so its last entry holds the highest command number.
  EXPECT_LT(seen.rbegin()->first, 200);
}

TEST_F(DataModuleTest, VisibilityFollowsTheListShown) {
  TDataModuleQuillmark module({2, false, false});
  // The state with no list open: commands that need a list are hidden, while New and its like
  // stay.
  module.SetUpMenusForList(kNoListType, kNoDisplayKind, false, false, fOnCommand);
  EXPECT_TRUE(ItemTagged(module, 8).Visible);
  EXPECT_FALSE(ItemTagged(module, 22).Visible);
  EXPECT_FALSE(module.MainMenuDModule.Items().Items(1).Visible);  // Edit: nothing in it shows
  EXPECT_FALSE(ItemCaptioned(module, u"Deleting").Visible);
  EXPECT_FALSE(ItemCaptioned(module, u"Fast Exit").Visible);
  // TagsInUse mirrors visibility by command number, with 1 for a shown command and 0 for a hidden
  // one.
  EXPECT_EQ(module.TagsInUse[8], 1);
  EXPECT_EQ(module.TagsInUse[22], 0);

  // The same module is set up again for a key-words list, so items hidden a moment ago must come
  // back.
  module.SetUpMenusForList(1, 11, false, false, fOnCommand);
  EXPECT_TRUE(ItemTagged(module, 22).Visible);
  EXPECT_TRUE(ItemCaptioned(module, u"Deleting").Visible);
  EXPECT_TRUE(ItemTagged(module, 194).Visible);
  EXPECT_FALSE(ItemCaptioned(module, u"Fast Exit").Visible);
  // These two captions are written at set-up, one from the type of list shown and the other from
  // the tool's name.
  EXPECT_EQ(ItemTagged(module, kSaveAsListTypeTag).Caption, platform::list_type_as_string(platform::list_type::KeyWords));
  EXPECT_EQ(ItemTagged(module, kToolSettingsTag).Caption,
            platform::Tool_Name(platform::tool_type::KeyWordsTool) + u": main controller settings");
  // Clicking goes through the handler given to SetUpMenusForList and passes on the item's own tag,
  // once.
  ItemTagged(module, 22).Click();
  EXPECT_EQ(fCommands, std::vector<int32_t>{22});

  // Search-word's own number suits key words, none of its items does: it
  // would open an empty submenu. A concordance's list shows them all.
  EXPECT_FALSE(ItemCaptioned(module, u"Search-word").Visible);
  EXPECT_EQ(module.TagsInUse[0], 0);
  module.SetUpMenusForList(10, 2, false, false, fOnCommand);
  EXPECT_TRUE(ItemCaptioned(module, u"Search-word").Visible);
  for (const int32_t tag : {181, 87, 182, 183, 197}) EXPECT_TRUE(ItemTagged(module, tag).Visible) << tag;

  // Commands held back for the next version and the word-list tool's own.
  module.SetUpMenusForList(2, 12, false, false, fOnCommand);
  EXPECT_FALSE(ItemTagged(module, 175).Visible);
  EXPECT_FALSE(ItemTagged(module, 102).Visible);
}

TEST_F(DataModuleTest, ComputeMenuOfTheViewerToolOnlyForTheAligner) {
  TDataModuleQuillmark module({11, false, false});
  module.SetUpMenusForList(22, 0, false, false, fOnCommand);
  // Index 3 is the Compute menu. For this tool it depends on the list type: hidden for 22, shown
  // for 21.
  EXPECT_FALSE(module.MainMenuDModule.Items().Items(3).Visible);
  module.SetUpMenusForList(21, 0, false, false, fOnCommand);
  EXPECT_TRUE(module.MainMenuDModule.Items().Items(3).Visible);
}

TEST_F(DataModuleTest, RulerFollowsOnlyForPlotAndConcordanceKinds) {
  TDataModuleQuillmark module({2, false, false});
  // The result says whether the ruler applies. It takes the list type and the display kind
  // together: the other two calls change one of them each, and both give false.
  EXPECT_TRUE(module.SetUpMenusForList(11, 16, false, false, fOnCommand));
  EXPECT_FALSE(module.SetUpMenusForList(11, 11, false, false, fOnCommand));
  EXPECT_FALSE(module.SetUpMenusForList(1, 16, false, false, fOnCommand));
}

TEST_F(DataModuleTest, LastFileItemNamesTheLastFileWhenItExistsAndIsHiddenOtherwise) {
  const fs::path file = fs::path(fHome) / "study.kws";
  std::ofstream(file) << "x";
  // The last file is stored per tool, so the number here must match the one the module is made
  // with.
  platform::SetLastFileName(2, file.string());
  TDataModuleQuillmark module({2, false, false});
  module.SetUpMenusForList(kNoListType, kNoDisplayKind, false, false, fOnCommand);
  // The caption is the bare file name; the folder is dropped.
  EXPECT_EQ(ItemTagged(module, kLastFileTag).Caption, u"study.kws");
  EXPECT_TRUE(ItemTagged(module, kLastFileTag).Visible);

  // A last file that is gone, or none: no blank item in the File menu.
  for (const std::string& last : {(fs::path(fHome) / "gone.kws").string(), std::string()}) {
    platform::SetLastFileName(2, last);
    module.SetUpMenusForList(kNoListType, kNoDisplayKind, false, false, fOnCommand);
    EXPECT_EQ(ItemTagged(module, kLastFileTag).Caption, u"") << last;
    EXPECT_FALSE(ItemTagged(module, kLastFileTag).Visible) << last;
  }
}

TEST_F(DataModuleTest, CheckMarksComeBackFromTheSharedSettings) {
  // The marks are stored before any module exists and pass through the settings files, so the
  // module can learn of them only from there.
  platform::SetMenuItemChecked(80, true);   // Status bar: a check mark
  platform::SetMenuItemChecked(114, true);  // Column Totals
  platform::SetMenuItemChecked(22, true);   // Copy: not a check mark
  SaveAndRestart();

  TDataModuleQuillmark module({2, false, false});
  module.SetUpMenusForList(10, 0, false, false, fOnCommand);
  EXPECT_TRUE(ItemTagged(module, 80).Checked);
  EXPECT_TRUE(ItemTagged(module, 114).Checked);
  // A stored mark is ignored for an item that is not of the check-mark kind.
  EXPECT_FALSE(ItemTagged(module, 22).Checked);
  EXPECT_FALSE(ItemTagged(module, 46).Checked);  // Ruler: off until set
  EXPECT_TRUE(ItemTagged(module, 81).Checked);   // Main Toolbar: shown until hidden

  platform::SetMenuItemChecked(80, false);
  // The items take their marks from the settings when this is called, so a change in the settings
  // needs this call to reach the menu.
  EXPECT_FALSE(module.SetAnyMenuItemsChecked());
  EXPECT_FALSE(ItemTagged(module, 80).Checked);
}

TEST_F(DataModuleTest, AShortcutIsKeptOnlyWhenNoOtherCommandHasIt) {
  // Answers the refusal message with OK, so the test does not wait for a user, and records each
  // message for counting.
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  TDataModuleQuillmark module({2, false, false});
  const uint16_t ctrl_c = TextToShortCut(u"Ctrl+C");
  const uint16_t ctrl_q = TextToShortCut(u"Ctrl+Q");

  // Ctrl+C belongs to Copy: refused, and the user is told who has it.
  EXPECT_FALSE(module.TryToSetAShortCut(11, u"Zap", ctrl_c));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].resource_id, "MenuShortcutAlreadyInUse");
  EXPECT_NE(answers.Requests()[0].text.find(u"\"Copy\""), std::u16string::npos);
  EXPECT_NE(answers.Requests()[0].text.find(u"Ctrl+C"), std::u16string::npos);
  // After a refusal the stored shortcut must still be Zap's default.
  EXPECT_EQ(platform::GetMenuShortcut(11, 0), TextToShortCut(u"Ctrl+Z"));

  // A command keeps its own shortcut; a free one is taken and kept.
  EXPECT_TRUE(module.TryToSetAShortCut(22, u"Copy", ctrl_c));
  TMenuItem& zap = ItemTagged(module, 11);
  // This form takes the item itself and updates its shortcut as well as the settings.
  EXPECT_TRUE(module.TryToSetAShortCut(zap, ctrl_q));
  EXPECT_EQ(zap.ShortCut, ctrl_q);

  // Held by the last-file item, which has no caption yet: refused silently.
  platform::SetMenuShortcut(kLastFileTag, 0, TextToShortCut(u"Ctrl+J"));
  EXPECT_FALSE(module.TryToSetAShortCut(12, u"Delete", TextToShortCut(u"Ctrl+J")));
  EXPECT_EQ(answers.Requests().size(), 1u);
  // No function named, or no shortcut: never in use.
  EXPECT_FALSE(module.ShortcutInUse(12, u"", ctrl_c));
  EXPECT_FALSE(module.ShortcutInUse(12, u"Delete", 0));

  SaveAndRestart();
  // A second module reads the saved files, so both shortcuts must have been stored and not just
  // shown.
  TDataModuleQuillmark later({2, false, false});
  EXPECT_EQ(ItemTagged(later, 11).ShortCut, ctrl_q);
  EXPECT_EQ(ItemTagged(later, 22).ShortCut, ctrl_c);
}

TEST_F(DataModuleTest, CustomisableItemsAreTheLeafCommandsSortedByCaption) {
  TDataModuleQuillmark module({2, false, false});
  const auto& items = module.CustomisableMenuItems;
  ASSERT_GT(items.Count(), 100);
  for (int i = 1; i < items.Count(); ++i) {
    // Each neighbouring pair is compared. Equal captions are allowed, so the test is for at most
    // 0.
    EXPECT_LE(views::CompareMenuItemsByCaption({{items.GetMenuItem(i - 1), 0}}, {{items.GetMenuItem(i), 0}}), 0);
  }
  EXPECT_EQ(module.CustomisableCaptionToTag(u"Print..."), 4);  // '&' marks gone
  EXPECT_EQ(module.TagToCustomisableMenuCaption(22), u"Copy");
  // In a menu caption "&&" stands for one literal ampersand, so the doubled mark must survive when
  // single marks are removed.
  EXPECT_EQ(module.TagToCustomisableMenuCaption(65), u"Stop-, Lemma- && Matchlists") << "a literal & is kept";
  // -1 is the answer for a caption that is not in the list; the search by tag gives an empty
  // caption instead.
  EXPECT_EQ(module.CustomisableCaptionToTag(u"Cause a Crash"), -1);  // not customisable
  EXPECT_EQ(module.CustomisableCaptionToTag(u"Search-word"), -1);    // has sub-items
  EXPECT_EQ(module.TagToCustomisableMenuCaption(kSaveAsListTypeTag), u"");
  EXPECT_EQ(module.PopupMenuItems.Count(), 0);
}

TEST_F(DataModuleTest, RightClickChoicesGoToTheSettingsAndThePopupList) {
  TDataModuleQuillmark module({2, false, false});
  // The text after the colon and the blanks around a name are dropped, and an unknown name is
  // skipped. These three entries and seven times Mark fill the ten places, so Resort is one too
  // many even though the repeats add nothing.
  std::vector<std::u16string> chosen = {u"Copy:Ctrl+C", u" Zap ", u"no such command"};
  for (int i = 0; i < 7; ++i) chosen.push_back(u"Mark");
  chosen.push_back(u"Resort");  // the eleventh: ignored
  module.SetRightClickMenuItems(&chosen);
  EXPECT_TRUE(platform::GetPopupMenuTagInUse(22));
  EXPECT_TRUE(platform::GetPopupMenuTagInUse(11));
  EXPECT_TRUE(platform::GetPopupMenuTagInUse(18));
  EXPECT_FALSE(platform::GetPopupMenuTagInUse(10));
  // Building the lists turns the stored choices into popup items. Ten entries leave three: Copy,
  // Zap and Mark, once each.
  module.BuildCustomisableMenuItems();
  EXPECT_EQ(module.PopupMenuItems.Count(), 3);

  // A null list means no choice was given, so the earlier ones stay.
  module.SetRightClickMenuItems(nullptr);  // changes nothing
  EXPECT_TRUE(platform::GetPopupMenuTagInUse(22));
}

TEST_F(DataModuleTest, StoredPopupTextsAreSquaredWithTheItems) {
  TDataModuleQuillmark module({2, false, false});
  std::u16string text = u"Copy:Ctrl+Z";  // Ctrl+Z is Zap's; Copy has Ctrl+C
  // The text is corrected in place: the command name is kept, and its shortcut is replaced by the
  // one the item really has.
  module.CheckMenuCompatibility(text);
  EXPECT_EQ(text, u"Copy:Ctrl+C");
}

TEST_F(DataModuleTest, HelpContextFromTheControlUnderTheMouse) {
  TDataModuleQuillmark module({2, false, false});
  EXPECT_EQ(module.GetTheBestHelpContext(), kNoHelpContext);

  // Three nested controls, with the mouse over the innermost. The search starts at the leaf and
  // climbs through the parents until it meets a context above 0.
  platform::TPanel outer, inner, leaf;
  inner.SetParent(&outer);
  leaf.SetParent(&inner);
  std::map<const platform::TControl*, int32_t> contexts = {{&inner, 250}};
  const platform::TControl* under_mouse = &leaf;
  // Both hooks capture by reference, so changing contexts later in the test changes what the
  // module sees.
  module.ControlUnderMouse = [&] { return under_mouse; };
  module.HelpContextOf = [&](const platform::TControl& c) {
    auto it = contexts.find(&c);
    return it == contexts.end() ? 0 : it->second;
  };
  // The leaf gives 0, so the search moves up to inner and stops there with 250.
  EXPECT_EQ(module.GetTheBestHelpContext(), 250);
  // Leaf and inner give 0 and outer gives -5. The top is reached without a positive value, so
  // outer's -5 is returned.
  contexts = {{&outer, -5}};
  EXPECT_EQ(module.GetTheBestHelpContext(), -5);  // none above 0: the last one looked at

  contexts = {{&inner, 250}};
  // Opening the popup looks up the context anew and stores it in the menu item, so a later click
  // asks for the control that was under the mouse at that moment.
  module.PopupActionBar1.Popup(0, 0);
  EXPECT_EQ(module.WhatsThis1.HelpContext, 250);
}

TEST_F(DataModuleTest, HelpRequestsUseTheirOwnContextFirst) {
  // Help opens on the desktop only with a screen to show it on.
  const platform::testing::TScreenForTheTest screen(true);
  const char* was = std::getenv("QM_HELP_URL");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
  // pointer is used just to tell whether the variable was set.
  const std::string kept = was != nullptr ? was : "";
  ::setenv("QM_HELP_URL", "https://help.example/kw", 1);
  // Launches are recorded and reported as started, so no browser opens during the test.
  platform::testing::TRecordedLaunches launches(platform::testing::TLaunchOutcome::Started);
  TDataModuleQuillmark module({2, false, false});

  platform::SetQMHelpAccessMode(1);
  // The result does not say whether a page was opened: mode 1 launches one and returns false, mode
  // 2 launches nothing and returns false, and mode 0 launches nothing here and returns true.
  EXPECT_FALSE(module.HandleHelpRequest(2190));
  ASSERT_EQ(launches.Requests().size(), 1u);
  EXPECT_EQ(launches.Requests()[0].arguments.back(), "https://help.example/kw/KeyWords_info.htm");
  // No context of its own: the best one for where the mouse is (none here).
  EXPECT_FALSE(module.HandleHelpRequest(0));
  // With no control under the mouse there is no better context either, so the general starting
  // page is used.
  EXPECT_EQ(launches.Requests()[1].arguments.back(), "https://help.example/kw/getting_started.htm");

  platform::SetQMHelpAccessMode(2);
  EXPECT_FALSE(module.HandleAHelpFileChoice(2190));
  EXPECT_EQ(launches.Requests().size(), 2u);
  platform::SetQMHelpAccessMode(0);
  EXPECT_TRUE(module.HandleAHelpFileChoice(2190));  // no page installed here: nothing opens
  EXPECT_EQ(launches.Requests().size(), 2u);

  if (was != nullptr) ::setenv("QM_HELP_URL", kept.c_str(), 1);
  else ::unsetenv("QM_HELP_URL");
}

TEST_F(DataModuleTest, FormsTakeTheContextHelpMenu) {
  TDataModuleQuillmark module({2, false, false});
  platform::TPanel form;
  module.SetContextMenuHelp(form);
  // The form is given a pointer to the module's own menu, so the module must outlive the form's
  // use of it. Here the form is declared later and is destroyed first.
  EXPECT_EQ(form.PopupMenu, &module.PopupActionBar1);
  EXPECT_EQ(module.WhatsThis1.Caption, u"context help");
}

}  // namespace
}  // namespace qm::app
