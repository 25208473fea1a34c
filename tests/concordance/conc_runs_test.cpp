// Concordance runs over several fixture texts, merged concordances, texts
// renumbered after lines are gone, and the display toggles.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "concordance/conc_runs.h"
#include "concordancing_fixture.h"
#include "datamodel/batch_procedures.h"
#include "datamodel/stored_list_info.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/services/editor_launch.h"
#include "platform/rt/utf.h"
#include "textinput/file_details.h"
#include "platform/zip/zip_reader.h"

namespace qm::concordance {
namespace {

using testing::ConcordancingTest;
namespace fs = std::filesystem;

// Tests here add texts to chosen_, make a holder, fill a list of search words and call Make, in
// that order: Make dereferences holder_, which is null until MakeHolder has run or after it has
// been moved away. Results are then read from holder_.
class ConcordanceRunTest : public ConcordancingTest {
protected:
  // Each pair is a file name and its contents. The file is written first because the path that
  // WriteFile returns is what gets added to chosen_. A text that is refused fails the test without
  // stopping the loop.
  void AddTexts(std::initializer_list<std::pair<const char*, const char*>> files) {
    for (const auto& [name, text] : files) EXPECT_TRUE(chosen_.ToolAddAFile(WriteFile(name, text)));
  }

  // Runs with every option but the search words left at its default. Tests that need other options
  // build the request themselves and call MakeConcordance directly.
  bool Make(textinput::TSearchWordItems& sws) {
    // MakeConcordance reports this count through a reference, so a variable is needed even though
    // the tests do not look at it.
    int32_t converted = 0;
    return MakeConcordance(*holder_, chosen_, {.searchworditems = sws}, converted);
  }

  // GoogleTest constructs a new fixture for each test, so the chosen texts start empty every time
  // and none carry over.
  textinput::TQMFileDetails chosen_{false, platform::tool_type::ConcordanceTool, nullptr};
};

TEST(ConcordanceLimits, LinesWantedNeverOverflow) {
  // Twice 2147483647 is 4294967294, which is past the largest int32_t. Multiplied in 32 bits it
  // would come out as -2, and a run would seem to have its lines before it started.
  EXPECT_EQ(LinesWantedInAll(2, 0x7FFFFFFF), int64_t{0xFFFFFFFE});
  EXPECT_EQ(LinesWantedInAll(3, 100), 300);
}

TEST_F(ConcordanceRunTest, EveryTextIsSearchedAndTheDerivedListsFollow) {
  AddTexts({{"a.txt", "the cat sat."}, {"b.txt", "no hits"}, {"c.txt", "a cat, a cat."}});
  MakeHolder({});
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  ASSERT_TRUE(Make(sws));
  // One line from a.txt and two from c.txt.
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(holder_->Filenames().Count(), 2);  // b gave no lines
  EXPECT_EQ(holder_->SWs().Count(), 1);
  // Nothing is called between the run and these checks, so the run itself must have computed the
  // derived lists.
  EXPECT_TRUE(holder_->work_done.Collocates_computed);
  EXPECT_TRUE(holder_->work_done.Patterns_computed);
  EXPECT_TRUE(holder_->work_done.Clusters_computed);
}

// A run names its results after the texts and the search words, and, while
// the log is kept, logs the texts, the first search word and the hits
// wanted; a search-word limit reached by an earlier run is forgotten.
TEST_F(ConcordanceRunTest, ARunIsNamedAndLoggedAfterItsTextsAndSearchWords) {
  AddTexts({{"tale.txt", "the cat sat on the dog."}});
  MakeHolder({});
  // Set by hand as if an earlier run had reached its limit; the check further down proves that
  // this run cleared it.
  holder_->ConcordanceList().sw_limit_reached = true;
  const std::string log = (folder_ / "run.log").string();
  // The log name and the switch below are shared by the whole process, so the old name is kept to
  // be put back.
  const std::string old_log = platform::LogFilename();
  platform::SetLogFilename(log);
  platform::keeping_log = true;
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  sws.AddASearchWord(u"dog");
  // The outcome is held back until logging is off and the old name restored. ASSERT_TRUE leaves
  // the test at once on failure and would skip that restoring.
  const bool made = Make(sws);
  platform::keeping_log = false;
  platform::SetLogFilename(old_log);
  ASSERT_TRUE(made);
  // The name is the text's stem, an underscore, then the search words joined by a comma and a
  // space.
  EXPECT_EQ(holder_->SuggestedFilename(), "tale_cat, dog");
  EXPECT_FALSE(holder_->ConcordanceList().sw_limit_reached);

  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // In this order, among the lines the search words log as they are read.
  const std::vector<std::string> wanted{
      "Processing 1 files", "First search-word: \"cat\"",
      "Hits: 0 of " + std::to_string(holder_->Settings().EntriesWantedPerSw()) + " wanted per search-word"};
  // Each search starts where the previous one matched, which is what checks the order; other lines
  // may stand in between. Once a line is missing, the position stays at the end and the remaining
  // ones fail too.
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    EXPECT_NE(at, lines.end()) << line;
  }
}

// Counts the requests and reports success without starting a program, so the test can tell whether
// the file would have been opened.
class TNoLauncher : public platform::TProgramLauncher {
public:
  bool Launch(const platform::TLaunchRequest&) override {
    ++launches;
    return true;
  }
  int launches = 0;
};

// Asked to, a run writes which texts gave lines and which none into a
// file-information text beside the tool's last folder and opens it.
TEST_F(ConcordanceRunTest, FileInformationOfTheTextsFollowsARunWhenAsked) {
  AddTexts({{"a.txt", "the cat sat."}, {"b.txt", "no hits"}});
  MakeHolder({});
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  // The last folder, the save choice, the desktop variable and the launcher all outlive this test,
  // so each is remembered before it is changed.
  const std::string old_folder = platform::GetLastOpenedFolder(tool);
  const bool old_choice = platform::GetPostProcessSaveFilenames();
  platform::SetLastOpenedFolder(tool, folder_.string());
  // The launcher stands in for the desktop, which must be one that opens
  // text files: a machine without any would be told so at once, and the
  // launcher never asked.
  const char* const old_desktop = std::getenv("XDG_CURRENT_DESKTOP");
  // Copied because setenv may invalidate the text getenv pointed at. After that the old pointer is
  // only compared with null, to tell a variable that was unset from one that was empty.
  const std::string kept_desktop = old_desktop != nullptr ? old_desktop : "";
  ::setenv("XDG_CURRENT_DESKTOP", "test", 1);
  auto launcher = std::make_unique<TNoLauncher>();
  // Taken before the move, since ownership then passes to the platform. The reference stays good
  // only while this launcher is installed.
  TNoLauncher& opened = *launcher;
  auto old_launcher = platform::SetProgramLauncher(std::move(launcher));
  std::vector<fs::path> written;
  // The choice is off in the first pass and on in the second, with the same texts and holder. The
  // first pass must leave no file, so the one found after the second pass was written because it
  // was asked for.
  for (const bool asked : {false, true}) {
    platform::SetPostProcessSaveFilenames(asked);
    textinput::TSearchWordItems sws;
    sws.AddASearchWord(u"cat");
    EXPECT_TRUE(Make(sws));
    // Emptied in each pass, so that after the loop it holds only what the second pass found.
    written.clear();
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().ends_with("_FileInfo.txt")) written.push_back(entry.path());
    EXPECT_EQ(written.size(), asked ? 1u : 0u) << asked;
  }
  // Read before the launcher is replaced: SetProgramLauncher hands back the one it replaces, and
  // as that result is not kept, the counting launcher is destroyed with it.
  const int launches = opened.launches;
  platform::SetProgramLauncher(std::move(old_launcher));
  if (old_desktop != nullptr)
    ::setenv("XDG_CURRENT_DESKTOP", kept_desktop.c_str(), 1);
  else
    ::unsetenv("XDG_CURRENT_DESKTOP");
  platform::SetPostProcessSaveFilenames(old_choice);
  platform::SetLastOpenedFolder(tool, old_folder);
  // One launch over both passes means the pass that was not asked for the file opened nothing
  // either.
  EXPECT_EQ(launches, 1);
  ASSERT_EQ(written.size(), 1u);
  std::ifstream in(written[0], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text;
  // Decoding starts after the first two bytes and joins each pair low byte first, so 0x63 0x00
  // becomes "c". The bound on i + 1 keeps an odd last byte from being read as half a pair.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
  const std::u16string a = platform::Utf8ToUtf16((folder_ / "a.txt").string());
  const std::u16string b = platform::Utf8ToUtf16((folder_ / "b.txt").string());
  // a gave a line, b none: a under the found texts, b after it under the
  // texts where "cat" was not found.
  const std::size_t at_a = text.find(a), at_b = text.find(b);
  ASSERT_NE(at_a, std::u16string::npos);
  ASSERT_NE(at_b, std::u16string::npos);
  EXPECT_LT(at_a, at_b);
  // The entry for a missed text is the resource string filled with the search word, a tab, then
  // the full path. Looking for the three joined together ties b.txt to "cat" and not merely to the
  // file.
  EXPECT_NE(text.find(platform::FormatResource("_QMXNotFound", {std::u16string(u"cat")}) + u"\t" + b),
            std::u16string::npos);
}

// A tool set to minimal processing makes the lines only, none of the lists
// derived from them.
TEST_F(ConcordanceRunTest, MinimalProcessingLeavesTheDerivedListsUncomputed) {
  AddTexts({{"a.txt", "the cat sat on the cat."}});
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  const bool old_choice = platform::GetFastMinimalProcessing(tool);
  // The pass with the choice off shows that the same text does get the derived lists otherwise.
  for (const bool minimal : {true, false}) {
    platform::SetFastMinimalProcessing(tool, minimal);
    MakeHolder({});
    textinput::TSearchWordItems sws;
    sws.AddASearchWord(u"cat");
    const bool made = Make(sws);
    // Put back inside the loop and before the assertion, so a failed run cannot leave minimal
    // processing on for later tests.
    platform::SetFastMinimalProcessing(tool, old_choice);
    ASSERT_TRUE(made);
    EXPECT_EQ(Lines(), 2);
    // Only the derived lists depend on the choice; the two lines are expected in both passes.
    EXPECT_EQ(holder_->work_done.Collocates_computed, !minimal);
    EXPECT_EQ(holder_->work_done.Clusters_computed, !minimal);
    EXPECT_EQ(holder_->work_done.Patterns_computed, !minimal);
    EXPECT_EQ(holder_->work_done.Plot_computed, !minimal);
  }
}

// The lines of a run come sorted; sorting them again turns the order round.
TEST_F(ConcordanceRunTest, SortingTheLinesOfARunAgainReversesThem) {
  AddTexts({{"a.txt", "one cat."}, {"b.txt", "two cats, cat."}, {"c.txt", "cat three"}});
  platform::TConcSettingsRec32 settings;
  platform::GetConcSaveRec(settings);
  // This copy must be taken before SetSortType, because it is what gets written back after the
  // run.
  const platform::TConcSettingsRec32 before = settings;
  // The sort has to be in the shared settings before the run, which sorts its lines without a
  // further call.
  settings.SetSortType(0, 18);  // word number
  platform::SetConcSaveRec(settings);
  MakeHolder({});
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  const bool made = Make(sws);
  platform::SetConcSaveRec(before);
  ASSERT_TRUE(made);
  TConcordanceList& lines = holder_->ConcordanceList();
  const auto word_numbers = [&lines] {
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < lines.Count(); ++i) numbers.push_back(lines.ConcordData(i).word_num);
    return numbers;
  };
  const std::vector<int32_t> after_run = word_numbers();
  // In "two cats, cat." the hit is word 3, since "cats" does not match "cat". In "one cat." it is
  // word 2 and in "cat three" word 1.
  ASSERT_EQ(after_run, (std::vector<int32_t>{3, 2, 1}));  // word numbers sort descending
  // The range from 0 to Count() - 1 takes in every line. Running the same sort over lines that are
  // already sorted is what turns them round.
  lines.DoASort(-1, 0, lines.Count() - 1, false);
  EXPECT_EQ(word_numbers(), (std::vector<int32_t>{1, 2, 3}));
}

// A folder of texts: rows for the texts that gave lines, in the order they
// were searched and found in place; once the concordance is saved and one
// text is gone, reading it back marks that text's row moved.
TEST_F(ConcordanceRunTest, FolderOfTextsAndTheStatusesOfTheirRows) {
  const fs::path corpus = folder_ / "corpus";
  fs::create_directories(corpus);
  WriteFile("corpus/a.txt", "the cat sat.");
  WriteFile("corpus/b.txt", "no hits here");
  WriteFile("corpus/c.txt", "a cat, a cat.");
  WriteFile("corpus/notes.md", "cat");
  // The pattern leaves out notes.md, although it contains the search word, so three texts are
  // added and not four.
  ASSERT_EQ(chosen_.AddedFolderContents(corpus.string(), "*.txt", false, false), 3);
  MakeHolder({});
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  ASSERT_TRUE(Make(sws));

  const TConcordFilenamelist& names = holder_->Filenames();
  ASSERT_EQ(names.Count(), 2);
  // Copied out as strings, so the comparisons do not depend on the entry data staying alive.
  const std::u16string first = FilenameEntryData(names, 0).full_filename;
  const std::u16string second = FilenameEntryData(names, 1).full_filename;
  EXPECT_EQ(first, platform::Utf8ToUtf16((corpus / "a.txt").string()));
  EXPECT_EQ(second, platform::Utf8ToUtf16((corpus / "c.txt").string()));
  EXPECT_EQ(names.GetEntryStatus(0), 1);
  EXPECT_EQ(names.GetEntryStatus(1), 1);
  // The counts are of all words in the text, not of hits: "the cat sat." has 3 and "a cat, a cat."
  // has 4.
  EXPECT_EQ(FilenameWordCount(names, 0), 3);
  EXPECT_EQ(FilenameWordCount(names, 1), 4);
  ASSERT_EQ(Lines(), 3);
  // Collected as a multiset so that the sort order of the lines does not matter. filename_num
  // counts rows from 1, while GetEntryStatus and FilenameWordCount take an index from 0.
  std::multiset<int32_t> rows_of_lines;
  for (int32_t i = 0; i < Lines(); ++i) rows_of_lines.insert(Data(i).filename_num);
  EXPECT_EQ(rows_of_lines, (std::multiset<int32_t>{1, 2, 2}));
  // A text without hits gets no row in the file-name list, but is still remembered here.
  ASSERT_EQ(holder_->NotFoundFiles.size(), 1u);
  EXPECT_NE(holder_->NotFoundFiles[0].find(u"b.txt"), std::u16string::npos);

  const std::string saved = (folder_ / "run.cnc").string();
  ASSERT_TRUE(holder_->SaveToFile(saved, 10, 20));
  // Removed after saving and before reading back, so the changed status can only come from looking
  // for the text while reading.
  fs::remove(corpus / "c.txt");
  T_WholeConcordHolder back(nullptr, nullptr, nullptr, platform::list_type::Concordance, false, false, tags_);
  ASSERT_TRUE(back.ReadWholeFromFile(saved, platform::current_tool_var));
  ASSERT_EQ(back.Filenames().Count(), 2);
  EXPECT_EQ(back.Filenames().GetEntryStatus(0), 1);
  EXPECT_EQ(back.Filenames().GetEntryStatus(1), 2);
  // The text can no longer be counted, so the 4 must have come from the saved concordance.
  EXPECT_EQ(FilenameWordCount(back.Filenames(), 1), 4);
}

// After a run: each search word's lines over all texts, the notes of the
// run, and the user's tag-file tags kept as the saved tags.
TEST_F(ConcordanceRunTest, RunLeavesHitsNotesAndSavedTags) {
  // The tag file is loaded before the run, because the run is what copies its tags into the
  // holder.
  ASSERT_TRUE(tags_.ReadFromUserSpecifiedFile(WriteFile("tags.txt", "<h1> /colour=\"red\"\n")));
  AddTexts({{"a.txt", "the cat sat. the dog ran."}, {"b.txt", "a cat"}});
  MakeHolder({});
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  sws.AddASearchWord(u"dog");
  ASSERT_TRUE(Make(sws));
  ASSERT_EQ(Lines(), 3);
  // HitsFound adds up over the texts: "cat" occurs once in each of them, "dog" only in the first.
  EXPECT_EQ(holder_->SWs().HitsFound(0), 2);
  EXPECT_EQ(holder_->SWs().HitsFound(1), 1);

  const std::vector<std::u16string>& notes = holder_->MainNotes().Lines();
  const auto noted = [&](std::u16string_view text) {
    // Looks for a fragment anywhere in a note, so the wording around it may change without
    // breaking the test.
    return std::any_of(notes.begin(), notes.end(),
                       [&](const std::u16string& line) { return line.find(text) != std::u16string::npos; });
  };
  EXPECT_TRUE(noted(u"based on 2 files"));
  EXPECT_TRUE(noted(u"1 tags handled"));
  EXPECT_TRUE(noted(u"3 concordance lines found"));
  // The share is of all lines in the run: 2 of 3 is 66.67% and 1 of 3 is 33.33%.
  EXPECT_TRUE(noted(u"2 concordance lines found for cat (66.67%)"));
  EXPECT_TRUE(noted(u"1 concordance lines found for dog (33.33%)"));
  ASSERT_EQ(holder_->fArrayOfSavedTags.size(), 1u);
  // The colour setting after the tag in the file is not part of the stored tag text; it shows up
  // in the flag checked next.
  EXPECT_EQ(holder_->fArrayOfSavedTags[0].tag.tag, u"<h1>");
  EXPECT_TRUE(holder_->DataHasColourTags);
}

TEST_F(ConcordanceRunTest, DuplicateLinesGoWhenTheUserSaysSo) {
  AddTexts({{"a.txt", "the cat sat."}, {"b.txt", "the cat sat."}});
  MakeHolder({});
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  platform::SetRemoveDuplicatesAutomatically(static_cast<int32_t>(platform::current_tool_var), true);
  // Kept in a variable so that the setting is switched off again before an assertion can leave the
  // test.
  const bool ok = Make(sws);
  platform::SetRemoveDuplicatesAutomatically(static_cast<int32_t>(platform::current_tool_var), false);
  ASSERT_TRUE(ok);
  // Both texts hold the same sentence, so two equal lines are found and one of them is dropped.
  EXPECT_EQ(Lines(), 1);
}

TEST_F(ConcordanceRunTest, TagsAreUpdatedOnlyFromTagFileTags) {
  WriteFile("a.txt", "a cat");
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt").ok);
  // No tag file has been read yet, so there is nothing to take: the call reports false and the
  // saved tags stay empty.
  EXPECT_FALSE(TryToUpdateTags(*holder_));
  EXPECT_TRUE(holder_->fArrayOfSavedTags.empty());
  ASSERT_TRUE(tags_.ReadFromUserSpecifiedFile(WriteFile("tags.txt", "<p>\n</p>\n")));
  EXPECT_TRUE(TryToUpdateTags(*holder_));
  // One saved tag for each line of the tag file. Neither line gives a colour, which is why the
  // colour flag stays false.
  EXPECT_EQ(holder_->fArrayOfSavedTags.size(), 2u);
  EXPECT_FALSE(holder_->DataHasColourTags);
}

// Changed concordance settings reach the holder; lines read from a tagged
// text without saved tags take the user's current tags.
TEST_F(ConcordanceRunTest, ChangedSettingsReachTheHolder) {
  WriteFile("h.html", "<p>The <b>fox</b> ran.</p>");
  MakeHolder({u"fox"});
  ASSERT_TRUE(Run("h.html").ok);
  // The lines must come from a tagged text, as that is the condition under which the tags are
  // taken further down.
  ASSERT_TRUE(holder_->ConcordanceList().fHasTagFileData);
  // Loaded after the run, so the holder has lines but no saved tags when the settings change.
  ASSERT_TRUE(tags_.ReadFromUserSpecifiedFile(WriteFile("tags.txt", "<b>\n")));
  platform::TConcSettingsRec32 changed;
  platform::GetConcSaveRec(changed);
  changed.SetEntriesWantedPerSw(5);
  platform::SetConcSaveRec(changed);

  // With this argument the holder takes neither the new limit nor the tags. The same argument does
  // pass on the plot order and the language, as the next test shows.
  holder_->UpdateSettingsFromTextbuf(1);
  EXPECT_NE(holder_->Settings().EntriesWantedPerSw(), 5);
  EXPECT_TRUE(holder_->fArrayOfSavedTags.empty());
  // This argument brings over the limit and, since none are saved yet, the current tags.
  holder_->UpdateSettingsFromTextbuf(233);
  EXPECT_EQ(holder_->Settings().EntriesWantedPerSw(), 5);
  ASSERT_EQ(holder_->fArrayOfSavedTags.size(), 1u);
  EXPECT_EQ(holder_->fArrayOfSavedTags[0].tag.tag, u"<b>");
}

// A settings change also reaches the plot's text-major choice and the
// language the lists compare in.
TEST_F(ConcordanceRunTest, ChangedSettingsReachThePlotOrderAndTheListsLanguage) {
  MakeHolder({u"fox"});
  platform::textsett_rec32 text;
  platform::GetTextSettings(text);
  const platform::textsett_rec32 text_before = text;
  // If the language already were 1036, the checks at the end would pass without anything having
  // been passed on.
  ASSERT_NE(text_before.LCID(), 1036);
  text.SetLCID(1036);
  platform::SetTextSettings(text);
  // Both values are tried, so the plot's flag has to follow the setting and cannot pass by keeping
  // its default.
  for (const uint8_t option : {uint8_t{0}, uint8_t{1}}) {
    platform::TConcSettingsRec32 changed;
    platform::GetConcSaveRec(changed);
    changed.SetPlotOptions(option);
    platform::SetConcSaveRec(changed);
    holder_->UpdateSettingsFromTextbuf(1);
    EXPECT_EQ(holder_->ConcPlotList().plot_options.text_major, option != 0);
  }
  // The shared settings go back before the checks. The lists still answer 1036 because they hold
  // their own language once updated.
  platform::SetTextSettings(text_before);
  EXPECT_EQ(holder_->ConcordanceList().LCID(), 1036u);
  EXPECT_EQ(holder_->ConcPlotList().LCID(), 1036u);
}

// The batch record, pointed at a folder of the test's and given back as it
// was.
class BatchRunTest : public ConcordanceRunTest {
protected:
  // The whole record is copied before any field changes, so TearDown can put everything back in
  // one assignment, the callback included.
  void SetUp() override {
    ConcordanceRunTest::SetUp();
    saved_batch_ = datamodel::BatchProcedures;
    datamodel::BatchProcedures.BatchRootFolder = (folder_ / "batch").u16string();
    datamodel::BatchProcedures.FolderAddonName.clear();
    // Keeps each notice as one string, for example "cats.zip Creating 3". The callback captures
    // this fixture, so it must not stay in the shared record after the test; the assignment in
    // TearDown removes it.
    datamodel::BatchProcedures.OnBatchFileNameAndMaxN = [this](const std::u16string& name,
                                                               const std::u16string& process, int32_t n) {
      told_.push_back(platform::Utf16ToUtf8(name + u" " + process + u" ") + std::to_string(n));
    };
  }
  void TearDown() override {
    datamodel::BatchProcedures = saved_batch_;
    ConcordanceRunTest::TearDown();
  }
  // Hides the Make that takes search words, so tests of this class pass a whole request and can
  // set the batch options.
  bool Make(TConcordanceRunRequest run) {
    int32_t converted = 0;
    return MakeConcordance(*holder_, chosen_, run, converted);
  }
  // Builds the path a batch is expected to save to: the batch folder, the stem of the text or
  // results file, and the default extension of concordance lists.
  std::string Saved(const char* stem) const {
    return (folder_ / "batch" / (stem + platform::DefaultExtFromListType(platform::list_type::Concordance))).string();
  }

  datamodel::TBatchProceduresRec saved_batch_;
  std::vector<std::string> told_;
};

// One file per text: each text's lines are saved into the batch folder and
// cleared, texts without lines save nothing, and the batch is zipped.
TEST_F(BatchRunTest, EachTextsLinesAreSavedAndZipped) {
  AddTexts({{"a.txt", "the cat sat."}, {"b.txt", "no hits"}, {"c.txt", "a cat, a cat."}});
  datamodel::BatchProcedures.Zip_Too = true;
  datamodel::BatchProcedures.ZipShortFilename = u"cats.zip";
  MakeHolder({});
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  ASSERT_TRUE(Make({.searchworditems = sws, .ABatchMode = platform::TBatchMode::OnePerText}));

  // Both notices carry the number of texts chosen, 3, not the 2 files that end up in the archive.
  EXPECT_EQ(told_, (std::vector<std::string>{"cats.zip Creating 3", "cats.zip Zipping 3"}));
  // The lines went into the saved files text by text, so none are left in the holder.
  EXPECT_EQ(Lines(), 0);
  for (const auto& [stem, lines] : {std::pair{"a", 1}, std::pair{"c", 2}}) {
    // Each file is read into a fresh holder, so its count shows that lines of one text did not
    // spill into the next file.
    T_WholeConcordHolder back(nullptr, nullptr, nullptr, platform::list_type::Concordance, false, false, tags_);
    ASSERT_TRUE(back.ReadWholeFromFile(Saved(stem), platform::current_tool_var)) << stem;
    EXPECT_EQ(back.ConcordanceList().Count(), lines) << stem;
  }
  EXPECT_FALSE(fs::exists(Saved("b")));
  platform::TZipReader zip;
  ASSERT_TRUE(zip.Open((folder_ / "batch" / "cats.zip").string()));
  // The archive holds the files for a and c; b saved nothing that could be added.
  EXPECT_EQ(zip.EntryCount(), 2);
  // A batch leaves the window's notes alone.
  EXPECT_TRUE(holder_->MainNotes().Lines().empty() ||
              std::none_of(holder_->MainNotes().Lines().begin(), holder_->MainNotes().Lines().end(),
                           [](const std::u16string& line) { return line.find(u"based on") != std::u16string::npos; }));
}

// A run given a number saves its finished results into the batch folder
// under the name of the results file in hand, and keeps them.
TEST_F(BatchRunTest, ANumberedRunAlsoSavesItsResults) {
  AddTexts({{"a.txt", "the cat sat on the cat."}});
  // A reference to the shared record, so setting full_name below changes it for everyone until the
  // copy is assigned back.
  datamodel::TQMStored_File_rec& stored = datamodel::StoredFileRec();
  const datamodel::TQMStored_File_rec stored_before = stored;
  // Only the stem "found" carries over to the saved file: it is looked for in the batch folder,
  // not beside this path.
  stored.full_name = (folder_ / "found.cnc").string();
  MakeHolder({});
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  const bool made = Make({.searchworditems = sws, .save_automatically_number = 4});
  stored = stored_before;
  ASSERT_TRUE(made);
  EXPECT_EQ(Lines(), 2);
  // Saving this way does not go through the batch callback, unlike the one-file-per-text mode.
  EXPECT_TRUE(told_.empty());
  T_WholeConcordHolder back(nullptr, nullptr, nullptr, platform::list_type::Concordance, false, false, tags_);
  ASSERT_TRUE(back.ReadWholeFromFile(Saved("found"), platform::current_tool_var));
  EXPECT_EQ(back.ConcordanceList().Count(), 2);
}

// Lines made for stepping through the hits get every derived list but the
// plot.
TEST_F(ConcordanceRunTest, JumpingToTheHitsMakesNoPlot) {
  AddTexts({{"a.txt", "the cat sat on the cat."}});
  for (const bool jumping : {false, true}) {
    // A new holder for each pass, so the plot flag set in the first cannot show through in the
    // second.
    MakeHolder({});
    textinput::TSearchWordItems sws;
    sws.AddASearchWord(u"cat");
    int32_t converted = 0;
    ASSERT_TRUE(MakeConcordance(*holder_, chosen_, {.searchworditems = sws, .jumping_to_SW_place = jumping},
                                converted));
    EXPECT_TRUE(holder_->work_done.Collocates_computed);
    EXPECT_EQ(holder_->work_done.Plot_computed, !jumping);
  }
}

// The words sought are read in the language of the texts, whatever the
// lists were made with: in Turkish "ilk" capitalises as "İlk".
TEST_F(ConcordanceRunTest, TheWordsSoughtTakeTheLanguageOfTheTexts) {
  // "İlk adım." written as UTF-8 bytes.
  AddTexts({{"t.txt", "\xC4\xB0lk ad\xC4\xB1m."}});
  platform::textsett_rec32 text;
  platform::GetTextSettings(text);
  const platform::textsett_rec32 text_before = text;
  // Under 1033 the dotted capital does not match the "i" of "ilk", so there is no line; under 1055
  // it does and there is one.
  for (const auto& [lcid, lines] : {std::pair{1033, 0}, std::pair{1055, 1}}) {
    text.SetLCID(lcid);
    platform::SetTextSettings(text);
    MakeHolder({});
    textinput::TSearchWordItems sws;
    sws.AddASearchWord(u"ilk");
    // The context, exclusion and tag-context lists are empty and do not affect the hits. They are
    // passed so that their language can be checked after the run.
    textinput::TContextWordItems context;
    textinput::TExclusionWordItems exclusions;
    textinput::TTagContextWordItems tag_context;
    int32_t converted = 0;
    const bool made = MakeConcordance(*holder_, chosen_,
                                      {.searchworditems = sws, .ContextWordItems = &context,
                                       .ExclusionWordItems = &exclusions, .TagContextWordItems = &tag_context},
                                      converted);
    platform::SetTextSettings(text_before);
    ASSERT_TRUE(made);
    EXPECT_EQ(Lines(), lines) << lcid;
    // The holder's own search words are checked along with the caller's four lists, since a run
    // has to set the language on both sides.
    for (const textinput::TBaseSearchItems* words :
         std::initializer_list<const textinput::TBaseSearchItems*>{&sws, &holder_->SWs(), &context, &exclusions,
                                                                   &tag_context})
      EXPECT_EQ(words->LCID(), static_cast<uint32_t>(lcid));
  }
}

// Settings taken again while a run is under way (the window does so when
// another tool changes them) do not cut short the lines the run wants.
TEST_F(ConcordanceRunTest, SettingsChangedDuringARunDoNotReachItsLaterHits) {
  AddTexts({{"a.txt", "cat cat cat cat."}});
  MakeHolder({});
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"cat");
  int32_t converted = 0;
  // The run calls this to report progress, which lets the test change the holder's limit while the
  // run is still going on.
  const auto settings_taken_again = [this](int32_t, const std::u16string&) {
    holder_->Settings().SetEntriesWantedPerSw(1);
  };
  ASSERT_TRUE(MakeConcordance(*holder_, chosen_,
                              {.searchworditems = sws, .aConcordShowIndividualProgress = settings_taken_again},
                              converted));
  // All four hits are kept although the holder's limit was set to 1 on the way. A run that read
  // the limit afresh for each hit would stop short.
  EXPECT_EQ(Lines(), 4);
}

TEST_F(ConcordanceRunTest, NoTextsTouchNothing) {
  MakeHolder({u"cat"});
  // The limit and the search word in the holder differ from those of the request, so any change
  // made before the run gives up would show.
  holder_->Settings().SetEntriesWantedPerSw(7);
  textinput::TSearchWordItems sws;
  sws.AddASearchWord(u"dog");
  // chosen_ is empty here, and that alone makes the run return false.
  EXPECT_FALSE(Make(sws));
  EXPECT_EQ(holder_->Settings().EntriesWantedPerSw(), 7);
  EXPECT_EQ(holder_->SWs().GetSearchWordRec(0).typed_in_widestr, u"cat");
}

TEST_F(ConcordanceRunTest, LabelTakesFourSearchWordsAndFourContextWords) {
  textinput::TSearchWordItems sws;
  for (const char16_t* w : {u"a", u"b", u"c", u"d", u"e"}) sws.AddASearchWord(w);
  textinput::TContextWordItems context;
  for (const char16_t* w : {u"v", u"w", u"x", u"y", u"z"}) context.AddASearchWord(w);
  // Five words are given on each side and the fifth, "e" and "z", is left out. Search words are
  // joined by commas, and each context word follows a hyphen.
  EXPECT_EQ(ConcordanceLabel(sws, &context), u"a, b, c, d-v-w-x-y");
  // The context list may be null; the label then ends after the search words.
  EXPECT_EQ(ConcordanceLabel(sws, nullptr), u"a, b, c, d");
}

TEST_F(ConcordanceRunTest, MergedLinesPointAtTheFirstRowOfTheirTextAndSearchWord) {
  WriteFile("a.txt", "the cat sat.");
  WriteFile("b.txt", "the dog ran.");
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt").ok);
  // Run fills holder_, so the first concordance is moved aside before a second holder is made.
  std::unique_ptr<T_WholeConcordHolder> first = std::move(holder_);
  // "cat" is number 0 in the first holder but 1 in this one, so the merge has to match search
  // words by their text and renumber the lines.
  MakeHolder({u"dog", u"cat"});
  ASSERT_TRUE(Run("b.txt").ok);
  ASSERT_TRUE(Run("a.txt", 1, 2).ok);
  std::unique_ptr<T_WholeConcordHolder> second = std::move(holder_);
  ASSERT_EQ(second->ConcordanceList().Count(), 2);

  ASSERT_TRUE(MergeConcordances(*first, *second, u"second.cnc"));
  holder_ = std::move(first);
  ASSERT_EQ(Lines(), 3);
  EXPECT_EQ(holder_->SWs().Count(), 2);
  // The rows of the second concordance are appended as they are, so a.txt appears twice, in rows 1
  // and 3.
  EXPECT_EQ(holder_->Filenames().Count(), 3);  // a, b, a
  EXPECT_EQ(Data(1).filename_num, 2);          // b
  EXPECT_EQ(Data(1).sw_number, 1);             // dog
  EXPECT_EQ(Data(2).filename_num, 1);          // the first row named a
  EXPECT_EQ(Data(2).sw_number, 0);             // cat
  EXPECT_EQ(holder_->Settings().LinesAfterMerge(), 3);
  // The merge takes the lines out of the second concordance, which is left empty.
  EXPECT_EQ(second->ConcordanceList().Count(), 0);

  // Row 3 repeats a.txt and no line points at it, so recomputing drops it. The numbers 1, 2, 1
  // stay as they were.
  EXPECT_TRUE(RecomputeFilenames(*holder_));
  EXPECT_EQ(holder_->Filenames().Count(), 2);
  EXPECT_EQ(Data(0).filename_num, 1);
  EXPECT_EQ(Data(1).filename_num, 2);
  EXPECT_EQ(Data(2).filename_num, 1);
}

TEST_F(ConcordanceRunTest, RecomputedTextsFollowFirstAppearance) {
  WriteFile("a.txt", "one cat");
  WriteFile("b.txt", "two cats");
  WriteFile("c.txt", "three cat");
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt", 0, 3).ok);
  // The outcome is not asserted: "two cats" has no hit for "cat", and the text therefore gets no
  // row.
  Run("b.txt", 1, 3);
  ASSERT_TRUE(Run("c.txt", 2, 3).ok);
  ASSERT_EQ(holder_->Filenames().Count(), 2);
  // Rows count from 1 and b.txt has none, so 2 means c.txt. The row of a.txt is left without
  // lines.
  holder_->ConcordanceList().Line(0)->fData.filename_num = 2;  // both lines now in c
  // With a.txt unused its row goes, c.txt moves up to row 1, and both lines are renumbered from 2
  // to 1.
  EXPECT_TRUE(RecomputeFilenames(*holder_));
  ASSERT_EQ(holder_->Filenames().Count(), 1);
  EXPECT_EQ(Data(0).filename_num, 1);
  EXPECT_EQ(Data(1).filename_num, 1);
  EXPECT_NE(FilenameEntryData(holder_->Filenames(), 0).full_filename.find(u"c.txt"), std::u16string::npos);
}

TEST_F(ConcordanceRunTest, TextsOnDiskBecomeTheChosenTexts) {
  WriteFile("a.txt", "one cat");
  WriteFile("b.txt", "two cat");
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt", 0, 2).ok);
  ASSERT_TRUE(Run("b.txt", 1, 2).ok);
  // Chosen beforehand to show that copying replaces the earlier choice: the count below is 2, not
  // 3.
  AddTexts({{"c.txt", "left over"}});
  EXPECT_TRUE(CopyFilenamesToChosenTexts(*holder_, chosen_));
  EXPECT_EQ(chosen_.FileCount(), 2);
  fs::remove(folder_ / "b.txt");
  EXPECT_TRUE(CopyFilenamesToChosenTexts(*holder_, chosen_));
  // A text that is no longer on disk is skipped, and the call succeeds as long as one remains.
  EXPECT_EQ(chosen_.FileCount(), 1);
  fs::remove(folder_ / "a.txt");
  EXPECT_FALSE(CopyFilenamesToChosenTexts(*holder_, chosen_));
}

TEST_F(ConcordanceRunTest, LinesAreSavedAsCentredText) {
  WriteFile("a.txt", "the cat sat. a cat ran.");
  MakeHolder({u"cat"});
  ASSERT_TRUE(Run("a.txt").ok);
  holder_->Settings().SetCharactersForTextOnly(21);
  platform::SetConc_SW_TXT_Marker(u"");
  const std::string path = (folder_ / "lines.txt").string();
  ASSERT_TRUE(SaveWholeListAsText(*holder_, path));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  // This byte-order mark stands for little-endian UTF-16, which is why the decoding above starts
  // at 2 and takes the low byte first.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::size_t end = text.find(u"\r\n");
  ASSERT_NE(end, std::u16string::npos);
  const std::u16string first = text.substr(0, end);
  EXPECT_EQ(first.size(), 21u);
  // The middle of "cat" falls at offset 10, with 10 characters on either side, which makes 21.
  // Both hits lie too near an end of this short text to fill their line, so it has to be padded.
  EXPECT_EQ(first.substr(9, 3), u"cat");  // centred: 10 characters before its middle
  // The folder in this path does not exist, so the file cannot be created and the call reports
  // failure.
  EXPECT_FALSE(SaveWholeListAsText(*holder_, (folder_ / "missing" / "lines.txt").string()));
}

// A command number and which of the two option bytes it is expected to change. With both false the
// command changes neither.
struct ToggleCase {
  int32_t tag;
  bool changes_display, changes_hide;
};

class ToggleTest : public ConcordancingTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, CommandsToggleTheirBitAndTheMenuFollows) {
  const ToggleCase& c = GetParam();
  MakeHolder({u"x"});
  const uint8_t display = holder_->Settings().DisplayOptions();
  const uint8_t hide = holder_->Settings().HideOptions();
  // The result is the new state of the option, and the menu item's tick has to agree with it.
  const bool first = ToggleHidetags(*holder_, c.tag);
  EXPECT_EQ(platform::GetMenuItemChecked(c.tag), first);
  EXPECT_EQ(holder_->Settings().DisplayOptions() != display, c.changes_display);
  EXPECT_EQ(holder_->Settings().HideOptions() != hide, c.changes_hide);
  // The second call must bring both bytes back exactly, so a command may flip its own bit and no
  // other.
  const bool second = ToggleHidetags(*holder_, c.tag);
  EXPECT_EQ(holder_->Settings().DisplayOptions(), display);
  EXPECT_EQ(holder_->Settings().HideOptions(), hide);
  // A command with a bit answers once true and once false, whatever the starting state. One
  // without a bit answers false both times.
  if (c.changes_display || c.changes_hide) EXPECT_NE(first, second);
  else EXPECT_FALSE(first || second);
  platform::TConcSettingsRec32 shared;
  platform::GetConcSaveRec(shared);
  // The hide options are also kept in the shared settings, which must be back at the starting
  // value after two toggles.
  EXPECT_EQ(shared.HideOptions(), hide);
}

INSTANTIATE_TEST_SUITE_P(Commands, ToggleTest,
                         ::testing::Values(ToggleCase{100, true, false}, ToggleCase{117, false, true},
                                           ToggleCase{121, false, true}, ToggleCase{116, false, false},
                                           ToggleCase{122, false, false}));

}  // namespace
}  // namespace qm::concordance
