// The library's functions as the tools call them, over a settings folder
// chosen through $QM_HOME.
#include "platform/toolhub/toolhub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class TScopedEnvironment {
public:
  // The old value is copied into a string before the change, because setenv and unsetenv may
  // invalidate the pointer getenv returned. A null value removes the variable for the life of the
  // object.
  TScopedEnvironment(const char* name, const char* value) : fName(name) {
    if (const char* old = std::getenv(name)) fOld = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // A variable that was unset before is removed again instead of being left empty, which code
  // reading it could tell apart.
  ~TScopedEnvironment() {
    if (fOld) ::setenv(fName, fOld->c_str(), 1);
    else ::unsetenv(fName);
  }

private:
  // Only the pointer is kept, so the name must outlive the object, as the string literals passed
  // here do.
  const char* fName;
  std::optional<std::string> fOld;
};

// Gives each test a new, empty settings folder, so that nothing saved by one test or by the user
// reaches another.
class ToolhubApiTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "toolhub-api-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, which is why it gets the string's
    // own buffer and the result is read from pattern.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fHome = pattern;
    fEnvironment.emplace("QM_HOME", fHome.c_str());
    // QM_HOME must already be set here, since DefaultSettingsFolder reads the environment when
    // called.
    SetSettingsFolder(DefaultSettingsFolder());
  }
  void TearDown() override {
    fEnvironment.reset();
    fs::remove_all(fHome);
  }

  std::string fHome;
  std::optional<TScopedEnvironment> fEnvironment;
};

TEST_F(ToolhubApiTest, UsesTheFolderNamedByQmHome) {
  EXPECT_EQ(SettingsFolder(), fHome);
  ASSERT_TRUE(SaveSettings());
  EXPECT_TRUE(fs::exists(fs::path(fHome) / "keywords_settings.txt"));
  EXPECT_TRUE(fs::exists(fs::path(fHome) / "settings.txt"));
}

TEST_F(ToolhubApiTest, AnEmptyFolderGivesASensibleKeywordRun) {
  ASSERT_FALSE(SettingsMessages().empty());
  QM_keywords_settings_type32 kws;
  GetKeywordsSettings(kws);
  EXPECT_EQ(kws.KeynessProcedure(), keyness_procedure_type::log_likelihood);
  // The comparison is exact, so the literal needs its f: 0.000001 rounded to float is not the same
  // number as the double.
  EXPECT_EQ(kws.MaxPValue(), 0.000001f);
  EXPECT_EQ(kws.MinFrequency(), 3);
  EXPECT_EQ(kws.NumberWanted(), 500);
  EXPECT_FALSE(kws.NegativeExcluded());
  textsett_rec32 ts;
  GetTextSettings(ts);
  EXPECT_EQ(ts.LCID(), 1033);
  EXPECT_EQ(ts.CodePage(), 1252);
  EXPECT_EQ(ts.WordSymbols(), u"'\u2019");
  EXPECT_FALSE(ts.HyphensSeparateWords());
  EXPECT_FALSE(ts.NumbersIncluded());
  EXPECT_TRUE(ts.TagsIgnored());
  EXPECT_EQ(ts.LanguageName(), u"English");
}

// Changes settings of several kinds, records and scalars.
void ChangeSettingsOfEveryKind() {
  SetKeywordsSettingsReferenceCorpus(u"/corpora/reference.lst");
  SetKeyWordsSettingsMaxWanted(5000);
  SetConcSaveRecEntriesWantedPerSw(250);
  SetConcSaveRecSkipPunctuation(true);
  SetFastMinimalProcessing(2, true);
  SetLemmaMatchStopFilename(2, 2, "/lists/stop.txt");
  SetCurrentCustomSortString(u"a\u00e4bc");
}

TEST_F(ToolhubApiTest, ChangesLastOnlyOnceSaved) {
  ChangeSettingsOfEveryKind();
  // Nothing was saved, so reloading drops the changes and the defaults show again. The changes
  // have to be made a second time below before they can be saved.
  ReloadSettings();
  QM_keywords_settings_type32 kws;
  GetKeywordsSettings(kws);
  EXPECT_EQ(kws.ReferenceCorpusName(), u"");
  EXPECT_FALSE(GetFastMinimalProcessing(2));

  ChangeSettingsOfEveryKind();
  ASSERT_TRUE(SaveSettings());
  // Naming the same folder again comes after SaveSettings because the values checked below must
  // outlast it.
  SetSettingsFolder(fHome);

  GetKeywordsSettings(kws);
  EXPECT_EQ(kws.ReferenceCorpusName(), u"/corpora/reference.lst");
  EXPECT_EQ(kws.NumberWanted(), 5000);
  TConcSettingsRec32 cs;
  GetConcSaveRec(cs);
  EXPECT_EQ(cs.EntriesWantedPerSw(), 250);
  EXPECT_TRUE(cs.SkipPunctuation());
  EXPECT_TRUE(GetFastMinimalProcessing(2));
  EXPECT_FALSE(GetFastMinimalProcessing(0));
  EXPECT_EQ(GetLemmaMatchStopFilename(2, 2), "/lists/stop.txt");
  EXPECT_EQ(GetLemmaMatchStopFilename(2, 0), "");
  EXPECT_EQ(GetCurrentCustomSortString(), u"a\u00e4bc");
}

TEST_F(ToolhubApiTest, SelectionCriteriaAreNumberedFromOne) {
  TSelectTextFile_RecW criterion;
  criterion.SetWideText(0, 10, u"<title>");
  // 28 is the highest number accepted. Numbers run from 1 to 28, and 0 and 29 on either side
  // throw.
  SetTextSelectAtAllString(28, criterion);
  TSelectTextFile_RecW back;
  GetTextSelectAtAllString(28, back);
  EXPECT_EQ(back, criterion);
  // back still holds the criterion from the call before, so the inequality also shows that this
  // call overwrites it. The two kinds of criterion are stored apart under the same number.
  GetTextSelectWithinContext(28, back);
  EXPECT_NE(back, criterion);
  EXPECT_THROW(GetTextSelectAtAllString(0, back), std::out_of_range);
  EXPECT_THROW(GetTextSelectAtAllString(29, back), std::out_of_range);
}

TEST_F(ToolhubApiTest, DefaultColumnsAreVisibleUntilHidden) {
  TDefaultColumns columns = GetDefaultColumns(2);
  for (uint8_t visible : columns) EXPECT_EQ(visible, 1);
  columns[5] = 0;
  SetDefaultColumns(2, columns);
  EXPECT_EQ(GetDefaultColumns(2)[5], 0);
  EXPECT_EQ(GetDefaultColumns(0)[5], 1);
}

TEST_F(ToolhubApiTest, MediaMarkersKeepTheirWordLimits) {
  TMediaMarkersRec markers;
  markers.mode = 1;
  markers.extensions[5] = u".ogg";
  // The word has 19 characters and the limit is 10, so it comes back cut to "startingwo" without
  // an error.
  markers.start_word = u"startingwordtoolong";
  SetMediaMarkers(markers);
  TMediaMarkersRec back;
  GetMediaMarkers(back);
  EXPECT_EQ(back.mode, 1);
  EXPECT_EQ(back.extensions[5], u".ogg");
  EXPECT_EQ(back.start_word, u"startingwo");
}

TEST_F(ToolhubApiTest, HeaderCutCounterCountsUpFromZero) {
  // Starting from an explicit zero makes the result 2 whatever the counter held before.
  SetTimesEndOfTextHeaderCut(0);
  IncTimesEndOfTextHeaderCut();
  IncTimesEndOfTextHeaderCut();
  EXPECT_EQ(GetTimesEndOfTextHeaderCut(), 2);
}

TEST_F(ToolhubApiTest, FoldersFallBackToSensiblePlaces) {
  EXPECT_EQ(GetUserReadWriteFolder(), fHome);
  EXPECT_EQ(GetLogFilename(), (fs::path(fHome) / "keywords.log").string());
  EXPECT_FALSE(GetTempZipFolder().empty());
  EXPECT_FALSE(GetDefaultFolder(2).empty());
  EXPECT_EQ(GetShellWnd(), 0);
}

TEST(PercentageColour, RunsFromWhiteToLightGreen) {
  // Percentages outside 0 to 100 are clamped to the nearer end: -5 gives the colour of 0, and 1000
  // that of 100.
  EXPECT_EQ(GetAPercentageColour(-5), 0xFFFFFFu);
  EXPECT_EQ(GetAPercentageColour(0), 0xFFFFFFu);
  EXPECT_EQ(GetAPercentageColour(100), 0x90EE90u);
  EXPECT_EQ(GetAPercentageColour(1000), 0x90EE90u);
}

// One environment and the folder expected from it. A null pointer means the variable is unset,
// while "" means it is set but empty; the cases need both.
struct TFolderCase {
  const char* name;
  const char* qmHome;
  const char* xdgConfigHome;
  const char* home;
  const char* expected;
};

class DefaultFolder : public ::testing::TestWithParam<TFolderCase> {};

TEST_P(DefaultFolder, FollowsTheEnvironment) {
  const TFolderCase& c = GetParam();
  // All three variables are set or removed in every case, so the environment of the machine
  // running the tests can't change the outcome.
  TScopedEnvironment qm("QM_HOME", c.qmHome);
  TScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
  TScopedEnvironment home("HOME", c.home);
  EXPECT_EQ(DefaultSettingsFolder(), c.expected);
}

// The last argument names each case after its first field, which must be unique and hold only
// letters, digits or underscores to be a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultFolder,
    ::testing::Values(TFolderCase{"QmHomeFirst", "/q", "/x", "/h", "/q"},
                    TFolderCase{"ThenXdgConfigHome", nullptr, "/x", "/h", "/x/quillmark"},
                    TFolderCase{"EmptyQmHomeIsUnset", "", "/x", "/h", "/x/quillmark"},
                    TFolderCase{"ThenHome", nullptr, nullptr, "/h", "/h/.config/quillmark"},
                    TFolderCase{"ElseTheWorkingFolder", nullptr, nullptr, nullptr, ".quillmark"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::platform
