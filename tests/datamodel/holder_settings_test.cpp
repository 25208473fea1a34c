// The holder during a run: its lists, tags re-checked after a settings
// change, default columns, capitalising and unusable texts.
#include <gtest/gtest.h>

#include "datamodel/quillmark_holder.h"
#include "datamodel/stats_list.h"
#include "platform/rt/resources.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"
#include "tests/datamodel/test_support.h"

namespace qm::datamodel {
namespace {

using namespace qm::platform;

// Runs a holder on settings kept in memory and checks what it passes on: to its lists, to the tag
// handlers, to column headings, to its notes and to the messages shown. Settings are global here,
// so a test sets the ones it needs first and then builds the holder through NewHolder, which reads
// the current text settings. The recording handlers load no tags; they append one word per call to
// a string, so a single comparison checks which calls came, with which flag and in which order.
class TRecordingTagHandlers : public THolderTagHandlers {
public:
  // The three counts differ, so a line in the notes shows which of them it was made from.
  int32_t TranslationTagCount() const override { return 1; }
  int32_t KeepTagCount() const override { return 2; }
  int32_t ExcludeTagCount() const override { return 3; }
  void LoadCurrentTextMarkers() override { calls += "markers "; }
  void ReloadExcludeTags(bool wanted) override { calls += wanted ? "exclude+ " : "exclude- "; }
  void ReloadKeepTags(bool wanted) override { calls += wanted ? "keep+ " : "keep- "; }
  void ReloadTranslationTags(bool wanted) override { calls += wanted ? "translate+ " : "translate- "; }

  // Grows with each recorded call, so it has to be cleared between two checks on the same
  // handlers.
  std::string calls;
};

class HolderSettingsTest : public ::testing::Test {
protected:
  void SetUp() override { UseSettingsInMemory(); }

  // The holder uses the handlers after its construction, so they must outlive it: declare them
  // before the holder.
  TQuillmarkholder NewHolder(THolderTagHandlers* handlers = nullptr) {
    textsett_rec32 settings;
    GetTextSettings(settings);
    return TQuillmarkholder({}, {}, {}, settings, false, false, handlers);
  }
};

TEST_F(HolderSettingsTest, ListsOfTheHolderGetItsCentreEventModifiedFlagAndLanguage) {
  TQMStatsList first, second;
  TQuillmarkholder holder = NewHolder();
  bool centre_asked = false;
  const TOnGetCentreOfMainForm centre = [&](TPoint&) { centre_asked = true; };
  EXPECT_EQ(holder.QMBaseLists().Add(&first, centre), 0);
  // A null list still takes a position, which is why the next list is added at 2 and not at 1.
  EXPECT_EQ(holder.QMBaseLists().Add(nullptr, centre), 1);
  EXPECT_EQ(holder.QMBaseLists().Add(&second, centre), 2);
  EXPECT_EQ(holder.QMBaseLists().Items(3), nullptr);
  EXPECT_EQ(holder.QMBaseLists().Items(-1), nullptr);
  TPoint p;
  second.OnGetCentreOfMainForm(p);
  EXPECT_TRUE(centre_asked);

  holder.SetListsModified(true);
  EXPECT_TRUE(first.Modified());
  EXPECT_TRUE(second.Modified());

  // This is a changed copy of the language block; nothing reaches the holder or its lists until it
  // is handed back.
  fixed_lang_details_rec32 german = holder.TextSettings().LanguageBlock();
  german.SetLCID(1031);
  holder.SetTextSettings_Language(german);
  EXPECT_EQ(holder.TextSettings().LCID(), 1031);
  EXPECT_EQ(first.LCID(), 1031u);
  EXPECT_EQ(second.LCID(), 1031u);
}

TEST_F(HolderSettingsTest, TagsAreReloadedOnlyWhereTheirSettingsChanged) {
  struct TCase {
    bool exclude_modified, exclude_wanted, keep_modified, keep_wanted, translate_modified, translate_wanted;
    std::string calls;
  };
  // In the first case all tags are wanted but none were modified, so only the markers are loaded.
  // In the third, exclude and translate are modified but unwanted and are called with false.
  const TCase cases[] = {{false, true, false, true, false, true, "markers "},
                         {true, true, false, false, false, false, "markers exclude+ "},
                         {true, false, true, true, true, false, "markers exclude- keep+ translate- "}};
  for (const TCase& c : cases) {
    SetTagsExcludeModified(c.exclude_modified);
    SetTagsExcludeWanted(c.exclude_wanted);
    SetTagModified(c.keep_modified);
    SetTagsWanted(c.keep_wanted);
    SetTagTranslateModified(c.translate_modified);
    SetTagsTranslateWanted(c.translate_wanted);
    TRecordingTagHandlers handlers;
    TQuillmarkholder holder = NewHolder(&handlers);
    holder.UpdateSettingsFromTextbuf(233);
    EXPECT_EQ(handlers.calls, c.calls);
    // Without this the second check would still see the calls of the first update.
    handlers.calls.clear();
    holder.UpdateSettingsFromTextbuf(1);
    EXPECT_EQ(handlers.calls, "") << "other settings changes leave the tags alone";
  }
  NewHolder().ReCheckTags();  // without handlers nothing is reloaded
}

TEST_F(HolderSettingsTest, TagCountsInTheNotes) {
  SetTagsWanted(true);
  SetTagsExcludeWanted(false);
  SetTagsTranslateWanted(true);
  TRecordingTagHandlers handlers;
  TQuillmarkholder holder = NewHolder(&handlers);
  holder.AddNotes(0, u"", u"");
  const auto& lines = holder.MainNotes().Lines();
  // Compares whole lines, with the tab that the notes put before them.
  const auto has = [&](const std::u16string& l) { return std::find(lines.begin(), lines.end(), u"\t" + l) != lines.end(); };
  EXPECT_TRUE(has(FormatResource("_QMTagsToKeepHandled", {int64_t{2}})));
  EXPECT_TRUE(has(FormatResource("_QMTagsToTranslateHandled", {int64_t{1}})));
  // The handlers do report 3 exclude tags, but these tags are not wanted, so no line is written.
  EXPECT_FALSE(has(FormatResource("_QMTagsToExcludeHandled", {int64_t{3}})));
}

TEST_F(HolderSettingsTest, DefaultColumnsFollowTheSettings) {
  // Column 1 stays 0 here, as column 3 is, yet it must remain visible below.
  TDefaultColumns columns{};
  columns[2] = 1;
  columns[3] = 0;
  columns[4] = 1;
  SetDefaultColumns(static_cast<int32_t>(current_tool_var), columns);
  TGridHeaderList headings(list_type::KeyWords);
  ASSERT_TRUE(headings.LoadStandardSet(list_type::KeyWords));
  ASSERT_GT(headings.Count(), 4);
  // With every column shown first, a hidden one can only be the work of ApplyDefaultColumns.
  for (int32_t i = 0; i < headings.Count(); ++i) headings.SetVisible(i, true);
  NewHolder().ApplyDefaultColumns(headings);
  EXPECT_TRUE(headings.GetHeading(1).visible) << "column 1 is never hidden";
  EXPECT_TRUE(headings.GetHeading(2).visible);
  EXPECT_FALSE(headings.GetHeading(3).visible);
  EXPECT_TRUE(headings.GetHeading(4).visible);
}

TEST_F(HolderSettingsTest, CapitalisedWordsKeepTheirLength) {
  TQuillmarkholder holder = NewHolder();
  std::u16string wide = u"stra\u00dfe";
  EXPECT_EQ(holder.Capitalised(wide), 6);
  EXPECT_EQ(wide.substr(0, 4), u"STRA");
  std::string narrow = "word";
  EXPECT_EQ(holder.Capitalised(narrow), 4);
  EXPECT_EQ(narrow, "WORD");
}

TEST_F(HolderSettingsTest, UnusableTextIsReportedWithItsFullName) {
  testing::TUserFolderScope scope;
  TChosenTextDetails d;
  d.folder = "/texts";
  d.short_name = "broken.txt";
  NewHolder().DudTextFile(d);
  ASSERT_EQ(scope.messages.size(), 1u);
  EXPECT_NE(scope.messages[0].text.find(u"/texts/broken.txt"), std::u16string::npos);
}

TEST_F(HolderSettingsTest, SelectionDescriptionNamesTheCriteriaOfEachKindSwitchedOn) {
  const auto criterion = [](const char16_t* text) {
    TSelectTextFile_RecW rec;
    rec.SetText(text);
    return rec;
  };
  SetTextSelectAtAllString(1, criterion(u"<body>"));
  SetTextSelectAtAllString(2, criterion(u"<p>"));
  SetTextSelectWithinContext(28, criterion(u"<h1>"));
  // The comma between the two criteria and the 26 after them make 27, so all 28 positions appear,
  // empty ones included.
  const std::u16string at_all = u"Only if: <body>,<p>" + std::u16string(26, u',') + u" ";
  // The only criterion is at position 28, so the 27 empty positions before it leave 27 commas.
  const std::u16string within = u"Parts: " + std::u16string(27, u',') + u"<h1> ";
  const struct {
    bool at_all, within;
    std::u16string text;
  } cases[] = {
      {false, false, u" "},
      {true, false, u" " + at_all},
      {false, true, u" " + within},
      {true, true, u" " + at_all + within},
  };
  // The criteria stay set throughout; only the two switches decide which part is described.
  for (const auto& c : cases) {
    SetTextSelectingAtAll(c.at_all);
    SetTextSelectingWithin(c.within);
    EXPECT_EQ(TQuillmarkholder::SelectingOrCuttingTextFiles(), c.text) << c.at_all << c.within;
  }
}

}  // namespace
}  // namespace qm::datamodel
