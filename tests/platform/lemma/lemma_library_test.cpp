// Loading, look-up and walks of lemma, match and stop lists from small files.
#include "platform/lemma/lemma_library.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "tests/test_temp_folder.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;

// Writes small list files to a temporary folder, loads them into a TLemmaLibrary and checks what
// comes back: the count of entries, the order of a walk, look-ups and the line numbers of refused
// lines. A load fills the slot of one tool and one list kind, and replaces what that slot held, so
// tests load, read and load again in one library. Walks also obey the global panic_mode, which has
// to be 0 when a test begins. The last test uses the process-wide functions, whose library
// outlives the fixture.
constexpr tool_type kTool = tool_type::KeyWordsTool;
constexpr uint32_t kEnglish = 1033;
// Needed for its case rules: Turkish pairs i with U+0130 and dotless i with I, where English pairs
// i with I.
constexpr uint32_t kTurkish = 1055;

// One step of a lemma walk, with the views copied to strings. total is the number of pairs in the
// whole list, the same at each step; index counts from 0 across heads.
struct TPair {
  std::u16string form, head;
  int32_t total, index;
  bool operator==(const TPair&) const = default;
};

class ListFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fFolder = test_support::TestTempFolder("qm_lemma_");
    std::filesystem::create_directories(fFolder);
  }
  // panic_mode belongs to the process, not to the fixture: left set, it would cut short the walks
  // of later tests.
  void TearDown() override {
    std::filesystem::remove_all(fFolder);
    panic_mode = 0;
  }

  // Binary mode keeps "\r\n" and broken UTF-8 as the test wrote them. The unnamed stream closes at
  // the end of its statement, so the contents are on disk before a load opens the path.
  std::string File(const std::string& name, const std::string& contents) {
    const auto path = (fFolder / name).string();
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }

  // Copies each pair, so that the result can be compared once the walk is over.
  std::vector<TPair> LemmaPairs() {
    std::vector<TPair> pairs;
    fLibrary.TraverseLemmasDoing(kTool, [&](std::u16string_view form, std::u16string_view head, int32_t total,
                                            int32_t index) {
      pairs.push_back({std::u16string(form), std::u16string(head), total, index});
    });
    return pairs;
  }

  std::vector<std::u16string> StopWords() {
    std::vector<std::u16string> words;
    fLibrary.TraverseStopsDoing(kTool, [&](std::u16string_view word, int32_t, int32_t) { words.emplace_back(word); });
    return words;
  }

  std::vector<int32_t> ProblemLines(int32_t kind) {
    std::vector<int32_t> lines;
    for (const TListFileProblem& problem : fLibrary.LoadProblems(kTool, kind)) lines.push_back(problem.line);
    return lines;
  }

  std::filesystem::path fFolder;
  TLemmaLibrary fLibrary;
};

TEST_F(ListFiles, LemmaListWalksPairsInFileOrder) {
  // The literal is split after the byte order mark because b and e are hex digits: "\xBFbe" would
  // be read as one escape. The count is of forms, not heads or lines: three for be and two for go
  // make 5.
  const auto path = File("lemmas.txt", "\xEF\xBB\xBF" "be -> is, was,were\r\n\r\n  go ->went , gone\n");
  EXPECT_EQ(fLibrary.LoadedOne(kTool, path, kLemmaList, kEnglish), 5);
  EXPECT_THAT(LemmaPairs(), ElementsAre(TPair{u"is", u"be", 5, 0}, TPair{u"was", u"be", 5, 1},
                                        TPair{u"were", u"be", 5, 2}, TPair{u"went", u"go", 5, 3},
                                        TPair{u"gone", u"go", 5, 4}));
  EXPECT_THAT(fLibrary.LoadProblems(kTool, kLemmaList), IsEmpty());
}

TEST_F(ListFiles, LookUpIgnoresCaseAndGivesTheHead) {
  const auto path = File("lemmas.txt", "be -> is, was\nÉté -> ÉTÉS\n");
  ASSERT_GT(fLibrary.LoadedOne(kTool, path, kLemmaList, kEnglish), 0);
  // A form and the head itself both lead to the head, spelt as in the file: "étés" matches the
  // form "ÉTÉS" and gives "Été", so case is ignored beyond ASCII too.
  EXPECT_THAT(fLibrary.FoundInTheList(kTool, u"IS", kLemmaList), Optional(std::u16string(u"be")));
  EXPECT_THAT(fLibrary.FoundInTheList(kTool, u"Be", kLemmaList), Optional(std::u16string(u"be")));
  EXPECT_THAT(fLibrary.FoundInTheList(kTool, u"étés", kLemmaList), Optional(std::u16string(u"Été")));
  EXPECT_EQ(fLibrary.FoundInTheList(kTool, u"are", kLemmaList), std::nullopt);
  EXPECT_EQ(fLibrary.FoundInTheList(kTool, u"is", kStopList), std::nullopt);  // not loaded
}

TEST_F(ListFiles, MatchAndStopListsKeepTheirOwnSlots) {
  ASSERT_EQ(fLibrary.LoadedOne(kTool, File("stop.txt", "the\nOf\n"), kStopList, kEnglish), 2);
  ASSERT_EQ(fLibrary.LoadedOne(kTool, File("match.txt", "*ing\n#\n"), kMatchList, kEnglish), 2);

  EXPECT_THAT(StopWords(), ElementsAre(u"the", u"Of"));
  std::vector<std::u16string> matches;
  fLibrary.TraverseMatchesDoing(kTool, [&](std::u16string_view w, int32_t, int32_t) { matches.emplace_back(w); });
  EXPECT_THAT(matches, ElementsAre(u"*ing", u"#"));

  EXPECT_THAT(fLibrary.FoundInTheList(kTool, u"OF", kStopList), Optional(std::u16string(u"Of")));
  // The same kind under another tool is a slot of its own, and clearing one kind leaves the tool's
  // other kinds loaded.
  EXPECT_FALSE(fLibrary.IsLoaded(tool_type::WordListTool, kStopList));
  fLibrary.ClearOne(kTool, kStopList);
  EXPECT_FALSE(fLibrary.IsLoaded(kTool, kStopList));
  EXPECT_TRUE(fLibrary.IsLoaded(kTool, kMatchList));
}

TEST_F(ListFiles, TurkishKeepsDottedAndDotlessIApart) {
  const auto path = File("stop.txt", "ir\n");
  ASSERT_GT(fLibrary.LoadedOne(kTool, path, kStopList, kEnglish), 0);
  EXPECT_TRUE(fLibrary.FoundInTheList(kTool, u"IR", kStopList).has_value());

  // The same file goes into the same slot again, so only the language differs: "IR" now folds to a
  // dotless i and misses "ir", while U+0130 folds to the dotted one.
  ASSERT_GT(fLibrary.LoadedOne(kTool, path, kStopList, kTurkish), 0);
  EXPECT_FALSE(fLibrary.FoundInTheList(kTool, u"IR", kStopList).has_value());
  EXPECT_TRUE(fLibrary.FoundInTheList(kTool, u"\u0130R", kStopList).has_value());
}

// problem_lines count from 1 and include blank lines: in "go -> went\n\nbe ->  \n" the bad line is
// 3. entries_loaded counts what the good lines still give.
struct TMalformedCase {
  const char* name;
  int32_t kind;
  std::string contents;
  std::vector<int32_t> problem_lines;
  int32_t entries_loaded;
};

class MalformedLines : public ListFiles, public ::testing::WithParamInterface<TMalformedCase> {};

TEST_P(MalformedLines, AreLeftOutAndReportedWithTheirLineNumbers) {
  const TMalformedCase& c = GetParam();
  EXPECT_EQ(fLibrary.LoadedOne(kTool, File("list.txt", c.contents), c.kind, kEnglish), c.entries_loaded);
  EXPECT_EQ(ProblemLines(c.kind), c.problem_lines);
  for (const TListFileProblem& problem : fLibrary.LoadProblems(kTool, c.kind)) EXPECT_FALSE(problem.message.empty());
}

// A line whose shape is wrong is lost whole: "be -> is,,was" loads 0. A form that is already
// taken, whatever its case, costs only itself: "go -> GO, went" keeps went, and "being -> Is,
// beings" keeps beings, so that list has 2 with the earlier is. A head that is already a form
// loses its line. The first use of a word wins, and each such line is reported once.
INSTANTIATE_TEST_SUITE_P(
    Lists, MalformedLines,
    ::testing::Values(
        TMalformedCase{"LemmaWithoutArrow", kLemmaList, "be -> is\nhave, has\ngo -> went\n", {2}, 2},
        TMalformedCase{"LemmaWithoutHead", kLemmaList, " -> is\ngo -> went\n", {1}, 1},
        TMalformedCase{"LemmaWithoutForms", kLemmaList, "go -> went\n\nbe ->  \n", {3}, 1},
        TMalformedCase{"LemmaEmptyForm", kLemmaList, "be -> is,,was\n", {1}, 0},
        TMalformedCase{"LemmaTwoWordHead", kLemmaList, "to be -> is\n", {1}, 0},
        TMalformedCase{"LemmaBadUtf8", kLemmaList, "be -> i\xC3\n", {1}, 0},
        TMalformedCase{"LemmaFormIsHead", kLemmaList, "go -> GO, went\n", {1}, 1},
        TMalformedCase{"LemmaFormTwice", kLemmaList, "be -> is\nbeing -> Is, beings\n", {2}, 2},
        TMalformedCase{"LemmaHeadIsAForm", kLemmaList, "be -> is\nis -> iss\n", {2}, 1},
        TMalformedCase{"StopTwoWords", kStopList, "the\nof the\nand\n", {2}, 2},
        TMalformedCase{"StopLemmaLine", kStopList, "be -> is\n", {1}, 0},
        TMalformedCase{"StopBadUtf8", kStopList, "\xFF\xFE\nthe\n", {1}, 1},
        TMalformedCase{"StopTwice", kStopList, "the\nand\nTHE\n", {3}, 2},
        TMalformedCase{"MatchEmptyFile", kMatchList, "", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListFiles, FilesThatCannotBeLoadedLeaveTheSlotEmpty) {
  const auto good = File("stop.txt", "the\n");
  // The slot is filled first, so that the failed load below is seen to empty it and not merely to
  // leave it empty.
  ASSERT_GT(fLibrary.LoadedOne(kTool, good, kStopList, kEnglish), 0);

  EXPECT_EQ(fLibrary.LoadedOne(kTool, (fFolder / "missing.txt").string(), kStopList, kEnglish), 0);
  EXPECT_FALSE(fLibrary.IsLoaded(kTool, kStopList));
  EXPECT_THAT(ProblemLines(kStopList), ElementsAre(0));

  EXPECT_EQ(fLibrary.LoadedOne(kTool, fFolder.string(), kStopList, kEnglish), 0);  // a folder
  const auto huge = File("huge.txt", "the\n");
  std::filesystem::resize_file(huge, kMaxListFileBytes + 1);  // sparse: costs no disk
  EXPECT_EQ(fLibrary.LoadedOne(kTool, huge, kStopList, kEnglish), 0);
  // No list has kind 3, so even a good file gives 0, and the reason can be read back under that
  // same kind.
  EXPECT_EQ(fLibrary.LoadedOne(kTool, good, 3, kEnglish), 0);
  EXPECT_FALSE(fLibrary.LoadProblems(kTool, 3).empty());
}

TEST_F(ListFiles, LoadReportsProgressAndCanBeCancelled) {
  const auto path = File("stop.txt", "a\nb\nc\nd\n");
  // No load announces -1 lines, so a 4 below proves that OnLines was called.
  int32_t announced = -1;
  std::vector<int32_t> progress;
  TListLoadCallbacks callbacks;
  callbacks.OnLines = [&](int32_t lines, std::u16string_view what) {
    announced = lines;
    EXPECT_FALSE(what.empty());
  };
  callbacks.OnProgress = [&](int32_t done) { progress.push_back(done); };
  EXPECT_EQ(fLibrary.LoadedOne(kTool, path, kStopList, kEnglish, callbacks), 4);
  EXPECT_EQ(announced, 4);
  EXPECT_THAT(progress, ElementsAre(1, 2, 3, 4));

  callbacks.OnProgress = [&](int32_t done) {
    if (done == 2) fLibrary.CancelOne(kTool);
  };
  EXPECT_EQ(fLibrary.LoadedOne(kTool, path, kStopList, kEnglish, callbacks), 0);
  EXPECT_FALSE(fLibrary.IsLoaded(kTool, kStopList));
  // A cancelled load does not cancel the next one.
  EXPECT_EQ(fLibrary.LoadedOne(kTool, path, kStopList, kEnglish), 4);
}

TEST_F(ListFiles, WalkStopsWhenAskedAndSurvivesAClearingCallback) {
  ASSERT_EQ(fLibrary.LoadedOne(kTool, File("stop.txt", "a\nb\nc\n"), kStopList, kEnglish), 3);
  std::vector<int32_t> visited;
  fLibrary.TraverseStopsDoing(kTool, [&](std::u16string_view, int32_t, int32_t index) {
    visited.push_back(index);
    // The walk looks at panic_mode between entries: set during index 1, it keeps index 2 from
    // being visited.
    if (index == 1) panic_mode = 2;
  });
  EXPECT_THAT(visited, ElementsAre(0, 1));
  // Without this the next walk would be cut short as well.
  panic_mode = 0;

  visited.clear();
  fLibrary.TraverseStopsDoing(kTool, [&](std::u16string_view, int32_t, int32_t index) {
    visited.push_back(index);
    // The slot is cleared at the first visit already, yet all three entries come: a walk keeps to
    // the list it began with.
    fLibrary.ClearOne(kTool, kStopList);
  });
  EXPECT_THAT(visited, ElementsAre(0, 1, 2));
  fLibrary.TraverseStopsDoing(kTool, {});  // an empty callback is no call
}

TEST_F(ListFiles, ProcessWideCallsReachOneLibrary) {
  // These are the free functions, not members of fLibrary, which stays empty here.
  ASSERT_EQ(LoadedOne(kTool, File("stop.txt", "the\n"), kStopList, kEnglish), 1);
  EXPECT_TRUE(FoundInTheList(kTool, u"The", kStopList).has_value());
  int32_t walked = 0;
  TraverseStopsDoing(kTool, [&](std::u16string_view, int32_t, int32_t) { ++walked; });
  EXPECT_EQ(walked, 1);
  // TearDown does not reach the process-wide library, so the test empties the slot itself.
  ClearOne(kTool, kStopList);
  EXPECT_FALSE(FoundInTheList(kTool, u"The", kStopList).has_value());
}

}  // namespace
}  // namespace qm::platform
