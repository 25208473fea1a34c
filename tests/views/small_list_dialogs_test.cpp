// The small list dialogs: what each collects for the command that shows it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rt/globals.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/toolhub.h"
#include "tests/views/fake_list.h"
#include "views/delete_if_form.h"
#include "views/filename_replace_form.h"
#include "views/lang_change_form.h"
#include "views/lemma_shower_form.h"

namespace qm::views {
namespace {

using testing::TFakeList;

// Drives the small dialogs directly, without a user: a test fills the controls, calls or clicks
// what the form offers, and checks the rows, messages or arguments that come out. The delete and
// file-name forms work on a fake list passed to them, while the language form reads the global
// text settings and posts through the global controller link, which its fixture replaces and
// restores. The lemma form needs nothing beyond its own controls.
TEST(DeleteIfForm, OffersTheVisibleColumnsAndKeepsTheGivenOneUntilAnotherIsPicked) {
  TFakeList list;
  list.GridHeadings().SetVisible(TFakeList::kShare, false);
  TFormDeleteIf form;
  EXPECT_EQ(form.EditContains.Text(), u"#");

  form.SetTheHeaders(TFakeList::kFreq, list);
  ASSERT_EQ(form.ComboBox1.Items.Count(), 4);  // Word, Freq., Plot, Date
  EXPECT_EQ(form.ComboBox1.Text(), u"Freq.");
  EXPECT_EQ(form.DataColumn, TFakeList::kFreq);
  EXPECT_EQ(form.fDataList, &list);

  form.SetTheHeaders(TFakeList::kShare, list);
  EXPECT_EQ(form.ComboBox1.ItemIndex(), -1);
  form.ComboBox1Select();
  EXPECT_EQ(form.DataColumn, TFakeList::kShare);
  form.ComboBox1.ChooseItem(form.ComboBox1.Items.IndexOf(u"Date"));
  EXPECT_EQ(form.DataColumn, TFakeList::kDate);
}

// The rows are 0 to 4 in the order added. "cat" matches as a whole word in any case, giving rows 1
// and 3; the asterisk lets the word go on, which adds "category" in row 2.
TEST(DeleteIfForm, TheRowsToDeleteHoldTheTextAsASearchWord) {
  TFakeList list;
  for (const char16_t* word : {u"#1", u"cat", u"category", u"Cat", u"dog"}) list.AddEntry(word, 1);
  TFormDeleteIf form;
  EXPECT_TRUE(form.RowsToDelete().empty());  // no list yet
  form.SetTheHeaders(TFakeList::kWord, list);
  form.EditContains.SetText(u"cat");
  EXPECT_EQ(form.RowsToDelete(), (std::vector<int32_t>{1, 3}));
  form.EditContains.SetText(u"cat*");
  EXPECT_EQ(form.RowsToDelete(), (std::vector<int32_t>{1, 2, 3}));
}

struct TPost {
  std::intptr_t window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

// Stands in for the link to the controller and keeps what is posted. It writes into a vector owned
// by the fixture, which must outlive it, and returns true so that the sender takes the post as
// delivered.
class TRecordingLink : public platform::TControllerLink {
public:
  explicit TRecordingLink(std::vector<TPost>& posts) : fPosts(posts) {}
  std::intptr_t ControllerWindow() override { return 55; }
  bool Post(std::intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    fPosts.push_back({window, message, wparam, lparam});
    return true;
  }

private:
  std::vector<TPost>& fPosts;
};

class LanguageChange : public ::testing::Test {
protected:
  void SetUp() override {
    platform::GetTextSettings(fSaved);
    // A copy is changed, so fSaved still holds the settings to be restored in TearDown.
    platform::textsett_rec32 settings = fSaved;
    settings.SetLanguageName(u"German");
    platform::SetTextSettings(settings);
    platform::SetControllerLink(std::make_unique<TRecordingLink>(posts));
    platform::global_own_HWnd = 77;
  }
  void TearDown() override {
    // Drops the recording link while the vector it refers to still exists.
    platform::SetControllerLink(nullptr);
    platform::global_own_HWnd = 0;
    platform::SetTextSettings(fSaved);
  }
  std::vector<TPost> posts;
  platform::textsett_rec32 fSaved;
};

TEST_F(LanguageChange, PostsTheChosenLanguagesIndex) {
  TFormLangChange form;
  form.SetAlternatives(u"English\tGerman\tFrench");
  form.SetCurrentLangTo(u"English");
  EXPECT_EQ(form.EditCurrent.Text(), u"English");
  ASSERT_EQ(form.ComboBoxLanguages.Items.Count(), 3);
  // German is preselected from the text settings; SetCurrentLangTo changed only the text shown as
  // current and left the choice alone.
  EXPECT_EQ(form.ComboBoxLanguages.ItemIndex(), 1);
  form.ComboBoxLanguages.ChooseItem(2);
  form.ElPopupButtonChange.Click();
  ASSERT_EQ(posts.size(), 2u);  // the announcement, then the request
  // The request number is in the low 16 bits of wparam, so the rest is masked off before
  // comparing. lparam carries the index, 2 for French.
  EXPECT_EQ(posts[1].wparam & 0xFFFF, static_cast<uintptr_t>(kChangeLanguageRequest));
  EXPECT_EQ(posts[1].lparam, 2);
}

// The settings say German, which is not among the alternatives, so nothing is selected and the
// button stays disabled until a language is chosen.
TEST_F(LanguageChange, NoLanguageChosenAsksNothing) {
  TFormLangChange form;
  form.SetAlternatives(u"English\tFrench");
  EXPECT_EQ(form.ComboBoxLanguages.ItemIndex(), -1);
  EXPECT_FALSE(form.ElPopupButtonChange.Enabled);
  EXPECT_FALSE(form.ElPopupButtonChangeClick());
  EXPECT_TRUE(posts.empty());
  form.ComboBoxLanguages.ChooseItem(0);
  EXPECT_TRUE(form.ElPopupButtonChange.Enabled);
}

TEST(LemmaShower, SortsWholeLinesZToAWhenAscendingAndAToZOtherwise) {
  TFormLemmaShower form;
  form.StyledColumnListbox1.Items = {u"go\t12", u"Went\t3", u"gone\t5", u"going\t7"};
  // The column number does not matter, as whole lines are compared without regard to case. The tab
  // sorts before letters, so "go" comes before "going", and "Went" is last despite its capital.
  form.StyledColumnListbox1SortTheColumn(1, false);
  EXPECT_EQ(form.StyledColumnListbox1.Items, (std::vector<std::u16string>{u"go\t12", u"going\t7", u"gone\t5", u"Went\t3"}));
  form.StyledColumnListbox1SortTheColumn(0, true);
  EXPECT_EQ(form.StyledColumnListbox1.Items.front(), u"Went\t3");
  EXPECT_EQ(form.ListText(), u"Went\t3\r\ngone\t5\r\ngoing\t7\r\ngo\t12");
  // A click on a heading asks first for descending: A to Z.
  form.HeaderControl1.Sections = {{u"Form", 100}};
  form.StyledColumnListbox1.SetHeaderControl(&form.HeaderControl1);
  form.HeaderControl1.ClickSection(0);
  EXPECT_EQ(form.StyledColumnListbox1.Items.front(), u"go\t12");
}

TEST(LemmaShower, AStyleReachesTheListBox) {
  TFormLemmaShower form;
  form.SetComponentStyle(15);
  EXPECT_EQ(form.Color, 0xBFBFBFu);
  EXPECT_EQ(form.StyledColumnListbox1.BackgroundColour, 0xBFBFBFu);
  EXPECT_EQ(form.StyledColumnListbox1.SelectedColour, 0x7BEEFFu);
}

TEST(LemmaShower, TheLastHeaderTakesTheRestOfTheWidth) {
  TFormLemmaShower form;
  form.StyledColumnListbox1.SetBounds(0, 20, 300, 200);
  form.SetTheHeaders({{u"Form", 120}, {u"Freq.", 60}, {u"Texts", 10}});
  ASSERT_EQ(form.HeaderControl1.Sections.size(), 3u);
  EXPECT_EQ(form.HeaderControl1.Sections[1].Width, 60);
  // The box is 300 wide and the first two headers take 120 and 60, so the last gets 120 in place
  // of the 10 it asked for.
  EXPECT_EQ(form.HeaderControl1.Sections[2].Width, 120);
  EXPECT_EQ(form.StyledColumnListbox1.HeaderControl(), &form.HeaderControl1);
}

// Records what it is asked to replace in its file names.
class TFileNamesList : public TFakeList {
public:
  // Returns a fixed 1, which lets the test see that the form hands the list's result back to its
  // caller.
  int32_t DoAFilenameSearchAndReplace(const std::u16string& search, const std::u16string& replace,
                                      bool within_path_only) override {
    asked = search + u">" + replace + (within_path_only ? u" in paths" : u" in names");
    return 1;
  }
  std::u16string asked;
};

TEST(FilenameReplaceForm, TheChoiceGoesToTheList) {
  TFileNamesList list;
  TFormSearchAndReplaceFilename form;
  form.EditFind.SetText(u"/old/");
  form.EditReplacement.SetText(u"/new/");
  EXPECT_EQ(form.ReplaceInFileNames(list), 1);
  EXPECT_EQ(list.asked, u"/old/>/new/ in paths");
  // Item 0, the initial choice, limits the replacement to paths; item 1 turns to the names.
  form.ElRadioGroup1.SetItemIndex(1);
  form.ReplaceInFileNames(list);
  EXPECT_EQ(list.asked, u"/old/>/new/ in names");
}

TEST(FilenameReplaceForm, TheFirstLabelFollowsTheChoice) {
  TFormSearchAndReplaceFilename form;
  EXPECT_TRUE(form.WithinPathOnly());
  form.Show();
  EXPECT_EQ(form.EditFind.Caption, u"Path to the file");
  form.ElRadioGroup1.SetItemIndex(1);
  form.ElRadioGroup1Click();
  EXPECT_FALSE(form.WithinPathOnly());
  EXPECT_EQ(form.EditFind.Caption, u"File name");
  // With the group disabled there is no choice to follow, so the label names both parts, although
  // item 1 is still selected.
  form.ElRadioGroup1.Enabled = false;
  form.ElRadioGroup1Click();
  EXPECT_EQ(form.EditFind.Caption, u"Path and file name");
}

}  // namespace
}  // namespace qm::views
