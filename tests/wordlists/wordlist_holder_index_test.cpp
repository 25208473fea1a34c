// The word-list holder with an index handler: an index opened as a word
// list, the cluster word lists and the swap back to the index's words, the
// index saved with the holder's notes and headings, and relationships
// files saved, read and merged.
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>

#include <gtest/gtest.h>

#include "datamodel/standard_headings.h"
#include "datamodel/stats_entry.h"
#include "platform/lemma/lemma_calls.h"
#include "tests/wordlists/index_test_support.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "wordlists/cluster_wordlists.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {
namespace {

using platform::list_type;
using testing::kThreeTexts;
using testing::TRow;

// The rows of a word list as the word-list tests compare them.
using testing::WordlistRows;

// The words of kThreeTexts in word order: frequency, then texts.
const std::vector<TRow> kThreeTextsWords = {{u"a", 2, 2},   {u"cat", 2, 2}, {u"dog", 2, 2}, {u"mat", 2, 2},
                                            {u"on", 2, 2},  {u"ran", 1, 1}, {u"sat", 3, 3}, {u"the", 4, 3}};

// Two kinds of holder are exercised here. An index holder gets its handler when
// OpenAnIndexAndLoadWords reads what BuildIndex saved at Base(), while a relationships holder is
// handed one by StartAnIndexHandler, because its pairs live in that handler's MutualInfoList.
class HolderWithIndex : public testing::IndexTest {
protected:
  // BuildIndex hands this note to the builder and the opening test looks for it again, so a match
  // shows that notes pass through the saved index.
  static constexpr const char16_t* kIndexNote = u"made from the three fixture texts";

  // Builds and saves an index of texts at Base(), with a statistics row
  // per text ("/texts/text1", ...) and kIndexNote.
  void BuildIndex(const std::vector<std::string>& texts) {
    // The builder below takes the address of this list, so the list is declared first and is
    // destroyed after it.
    datamodel::TQMStatsList stats(datamodel::EntriesClassOf<datamodel::TStatsEntry>(), 0);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      datamodel::one_text_stats_rec r;
      // File names count from 1 while the loop counts from 0: texts[0] is recorded as /texts/text1
      // and is entry 0 of the statistics.
      r.filename = u"/texts/text" + platform::Utf8ToUtf16(std::to_string(i + 1));
      // The token count is the size of the split that Tokenised gives, so the row stays right when
      // a fixture text changes.
      r.tokens = static_cast<int32_t>(testing::Tokenised(texts[i]).size());
      stats.Add(std::make_unique<datamodel::TStatsEntry>(r, stats, false));
    }
    TIndexHandler builder(&stats, Base(), TIndexHandler::kMakeNewIndex, TWordlistSettingsBlock{}, 1033, 1252);
    // A fatal assertion returns from this helper alone. The calling test runs on with the failure
    // recorded, and usually fails again when it opens the index.
    ASSERT_TRUE(builder.LoadedTheFiles());
    Feed(builder, texts);
    // This step comes after Feed because it works on the words already handed over. It takes the
    // number of texts fed and the notes to keep with the index.
    ASSERT_TRUE(builder.ProcessAfterWordHandling(static_cast<int32_t>(texts.size()), TWordlistSettingsBlock{},
                                                 {kIndexNote}));
  }

  // The first flag is false here. The stop-list test needs it true and therefore constructs its
  // holder directly.
  static std::unique_ptr<T_WholeWordlistHolder> NewHolder(list_type t) {
    return std::make_unique<T_WholeWordlistHolder>(nullptr, nullptr, nullptr, t, false, false, nullptr);
  }

  // A holder of an index built from kThreeTexts.
  std::unique_ptr<T_WholeWordlistHolder> OpenedIndex() {
    BuildIndex(kThreeTexts);
    auto holder = NewHolder(list_type::WordListIndex);
    // EXPECT is used because a fatal gtest assertion can't stand in a function that returns a
    // value. A failed opening is recorded and the holder is still returned.
    EXPECT_TRUE(holder->OpenAnIndexAndLoadWords(Base()));
    return holder;
  }

  // Lines are compared whole, so a longer note that merely contains the text doesn't count as
  // found.
  static bool HasNote(const T_WholeWordlistHolder& holder, const std::u16string& note) {
    for (const std::u16string& line : holder.MainNotes().Lines())
      if (line == note) return true;
    return false;
  }

  // A relationships holder, with an index handler unless told otherwise.
  std::unique_ptr<T_WholeWordlistHolder> RelationshipsHolder(bool with_index = true) const {
    auto holder = NewHolder(list_type::MutualInformation);
    // Without this call the holder has no place for pairs, and reading, saving and merging all
    // give false, as the tests with with_index false show.
    if (with_index) holder->StartAnIndexHandler(Base(), TIndexHandler::kReadIndex);
    return holder;
  }

  // The fields follow from joint and mi, so a reread record can be checked by arithmetic: joint 2
  // gives f1 = 3 and f2 = 4, and mi 3.5 gives a kDice score of 0.35. f1 and f2 differ so that a
  // swap of the two would show.
  static TMutualInfo_rec Pair(const std::u16string& w1, const std::u16string& w2, int32_t joint, float mi) {
    TMutualInfo_rec r;
    r.n_files = 1;
    r.f1 = joint + 1;
    r.f2 = joint + 2;
    r.joint = joint;
    r.commonest_gap_size = 1;
    r.scores[kMI] = mi;
    r.scores[kDice] = mi / 10;
    r.w1 = 3;
    r.w2 = 4;
    r.p1 = w1;
    r.p2 = w2;
    return r;
  }

  // Saves a relationships file of pairs under name; its path.
  std::string SavedRelationships(const std::string& name, const std::vector<TMutualInfo_rec>& pairs) {
    auto holder = RelationshipsHolder();
    // The pairs go straight into the handler's list, so no index has to be built at Base() before
    // a relationships file can be written.
    for (const TMutualInfo_rec& r : pairs) holder->IndexHandler()->MutualInfoList().AddPair(r);
    const std::string path = (folder / name).string();
    EXPECT_TRUE(holder->SaveToFile(path, 0, 0));
    return path;
  }

  std::unique_ptr<T_WholeWordlistHolder> ReadRelationships(const std::string& path) {
    auto holder = RelationshipsHolder();
    // A failed read is recorded but the holder is still returned, so a caller can meet an empty
    // pair list after it.
    EXPECT_TRUE(holder->ReadWholeFromFile(path, platform::current_tool_var));
    return holder;
  }

  // Tuples compare and print as a whole in one EXPECT_EQ. They carry four fields of each record,
  // so a test that cares about the others reads them through MIData.
  static std::vector<std::tuple<std::u16string, std::u16string, int32_t, float>> PairsOf(T_WholeWordlistHolder& h) {
    std::vector<std::tuple<std::u16string, std::u16string, int32_t, float>> pairs;
    const TMutualInfoList& list = h.IndexHandler()->MutualInfoList();
    for (int32_t i = 0; i < list.Count(); ++i)
      pairs.emplace_back(list.MIData(i).p1, list.MIData(i).p2, list.MIData(i).joint, list.MIData(i).scores[kMI]);
    return pairs;
  }
};

// The index is opened twice into the same holder, once to check what is loaded and once to check
// that loading replaces rather than adds.
TEST_F(HolderWithIndex, OpeningAnIndexShowsItsWordsNotesAndStatistics) {
  auto holder = OpenedIndex();
  EXPECT_EQ(WordlistRows::RowsOf(holder->Words()), kThreeTextsWords);
  // Filling the list from disk isn't a change by the user, so the list must not ask to be saved.
  EXPECT_FALSE(holder->Words().Modified());
  EXPECT_TRUE(HasNote(*holder, kIndexNote));
  ASSERT_EQ(holder->Stats().Count(), 3);
  EXPECT_EQ(holder->Stats().FullFileName(0), u"/texts/text1");
  EXPECT_EQ(holder->Stats().FullFileName(2), u"/texts/text3");
  // The saved name is the base the index was opened under. The files on disk add their own endings
  // to it, such as .tokens.
  EXPECT_EQ(holder->SavedFilename(), Base());
  // The words show in the columns of a word list.
  EXPECT_EQ(holder->Words().GridHeadings().Count(), datamodel::OfficialStandardNOfHeaders(list_type::WordList));

  // Opening it again replaces what the holder shows.
  ASSERT_TRUE(holder->OpenAnIndexAndLoadWords(Base()));
  EXPECT_EQ(WordlistRows::RowsOf(holder->Words()), kThreeTextsWords);
  // Three rows and one note again: had the second opening added to the first, there would be six
  // rows and two notes.
  EXPECT_EQ(holder->Stats().Count(), 3);
  EXPECT_EQ(holder->MainNotes().Count(), 1);
}

TEST_F(HolderWithIndex, AHolderUsingAStopListLeavesItsWordsOut) {
  const std::string stops = (folder / "stop.txt").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadedOne reads it.
  std::ofstream(stops) << "the\nsat\n";
  ASSERT_EQ(platform::LoadedOne(platform::current_tool_var, stops, platform::kStopList, 1033), 2);
  BuildIndex(kThreeTexts);
  // The first flag, true here, makes this holder apply the loaded stop list. The index itself is
  // built from the full texts, so the words are dropped on opening.
  auto holder = std::make_unique<T_WholeWordlistHolder>(nullptr, nullptr, nullptr, list_type::WordListIndex, true,
                                                        false, nullptr);
  const bool opened = holder->OpenAnIndexAndLoadWords(Base());
  // The stop list is held outside the holder. It is cleared before the assertion on the result,
  // which could leave the test early and pass the list on to later tests.
  platform::ClearOne(platform::current_tool_var, platform::kStopList);
  ASSERT_TRUE(opened);
  std::vector<TRow> kept = kThreeTextsWords;
  std::erase_if(kept, [](const TRow& r) { return r.word == u"the" || r.word == u"sat"; });
  EXPECT_EQ(WordlistRows::RowsOf(holder->Words()), kept);
  // With "the" (4) and "sat" (3) left out, the highest remaining frequency is 2, so the maximum
  // must come from the kept rows.
  EXPECT_EQ(holder->Words().highest_frequency, 2);
}

// A base with no index gives a quiet false, while an index with a missing or shortened token file
// gives false and one message. In both situations the holder must end up without words.
TEST_F(HolderWithIndex, AnIndexThatCannotBeOpenedGivesFalse) {
  struct Case {
    const char* what;
    std::function<void(const std::string& base)> spoil;  // nullptr: no index at all
    const char16_t* message;                               // what the message says, or none
  };
  const Case cases[] = {
      {"no index at all", nullptr, nullptr},
      {"the types without the tokens", [](const std::string& base) { std::filesystem::remove(base + ".tokens"); },
       u"not found or is faulty"},
      {"tokens cut short", [](const std::string& base) { std::filesystem::resize_file(base + ".tokens", 200); },
       u"Failed to read"},
  };
  for (const Case& c : cases) {
    messages.clear();
    // Each case starts from an empty folder, so files of the previous index can't stand in for
    // those a case removes.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // A std::function made from nullptr tests as false, so the first case builds nothing and opens
    // a bare base name.
    if (c.spoil) {
      BuildIndex(kThreeTexts);
      c.spoil(Base());
    }
    auto holder = NewHolder(list_type::WordListIndex);
    EXPECT_FALSE(holder->OpenAnIndexAndLoadWords(Base())) << c.what;
    // The damaged cases leave the types file in place, so words could be read before the tokens
    // fail. None of them may stay in the list.
    EXPECT_EQ(holder->Words().Count(), 0) << c.what;
    // The count is asserted because messages[0] is read next.
    ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.what;
    if (c.message) {
      EXPECT_NE(messages[0].text.find(c.message), std::u16string::npos) << c.what;
    }
  }
}

TEST_F(HolderWithIndex, ClusterListsArePerTextOrOneForTheWholeIndex) {
  auto holder = OpenedIndex();
  // The per-text setting goes first, so the second setup has to reduce three lists to one. Adding
  // to the old lists would give four.
  for (const bool per_text : {true, false}) {
    holder->IndexHandler()->IndexSettings.SetClustersPerText(per_text);
    holder->SetupTempWordlists();
    const std::vector<TQMWordList*> lists = holder->TempClusterWordlists();
    ASSERT_EQ(lists.size(), per_text ? 3u : 1u);
    for (const TQMWordList* list : lists) {
      EXPECT_EQ(list->ListType(), list_type::WordList);
      EXPECT_EQ(list->Count(), 0);
      EXPECT_EQ(list->OperatingInUnicode(), holder->IndexHandler()->IndexSettings.IndexUnicode());
    }
  }
  // Cluster lists are laid out from the index handler's settings and texts, so a holder without a
  // handler gets none and the call does no harm.
  auto without_index = NewHolder(list_type::WordList);
  without_index->SetupTempWordlists();
  EXPECT_TRUE(without_index->TempClusterWordlists().empty());
}

TEST_F(HolderWithIndex, TheClustersOfEachTextFillThatTextsClusterList) {
  auto holder = OpenedIndex();
  TIndexHandler& index = *holder->IndexHandler();
  platform::TWordlistIndexSettingsRec& s = index.IndexSettings;
  // Equal minimum and maximum lengths limit the clusters to word pairs, and the minimum
  // frequencies of 1 keep pairs that occur once in these short texts.
  s.SetClusterMinLength(2);
  s.SetClusterMaxLength(2);
  s.SetClusterMinFrequency(1);
  s.SetIndexMinTypeFrequency(1);
  s.SetClusterMaxPercent(100.0f);
  s.SetClusterStopAt(2);
  s.SetIndexProcessAll(true);
  s.SetClusterNoPhraseFrames(true);
  s.SetClustersPerText(true);
  holder->SetupTempWordlists();
  // The gatherer is given the list pointers as they stand now, so SetupTempWordlists has to run
  // first. BindTo must in turn come before ComputeClusters, or the clusters found would reach no
  // list.
  TClusterWordlistGatherer gatherer(holder->TempClusterWordlists());
  gatherer.BindTo(index);
  ASSERT_TRUE(index.ComputeClusters());

  const std::vector<TQMWordList*> lists = holder->TempClusterWordlists();
  ASSERT_EQ(lists.size(), 3u);
  // A set is compared because the order of rows in a cluster list isn't under test.
  std::set<std::u16string> second_text;
  for (int32_t i = 0; i < lists[1]->Count(); ++i)
    second_text.insert(lists[1]->Entry(i)->ThisListsMainWordAsWideString(lists[1]->OperatingInUnicode()));
  // The five pairs chain into "the dog sat on the mat": six words give five neighbouring pairs. A
  // pair from another text would show that the lists were mixed up.
  EXPECT_EQ(second_text, (std::set<std::u16string>{u"the dog", u"dog sat", u"sat on", u"on the", u"the mat"}));
}

// ShowClusterWordlist puts cluster list 0 on show and hands the index's words to the caller, who
// owns them until RevertToIndex takes them back.
TEST_F(HolderWithIndex, RevertingToTheIndexGivesBackItsWords) {
  auto holder = OpenedIndex();
  holder->SetupTempWordlists();
  std::unique_ptr<TQMWordList> index_words = holder->ShowClusterWordlist();
  ASSERT_NE(index_words, nullptr);
  // Null here means nothing was swapped, so index_words remains the one owner of the index's rows.
  EXPECT_EQ(holder->ShowClusterWordlist(), nullptr) << "cluster list 0 is already on show";
  // The list on show is cluster list 0 itself and not a copy, so the row added below through
  // Words() lands in that cluster list.
  EXPECT_EQ(&holder->Words(), holder->TempClusterWordlists()[0]);
  EXPECT_EQ(holder->QMBaseLists().Items(0), &holder->Words());
  holder->Words().AddEntry({1, 2, datamodel::TStoredWord(std::u16string(u"sat on")), {}, {}});
  // Both flags are raised while the list is away, so the checks after the swap show that
  // RevertToIndex clears them.
  index_words->SetModified(true);
  index_words->SetListBusy(true);

  std::unique_ptr<TQMWordList> none;
  // An empty pointer is refused without disturbing the swap, since the real revert on the next
  // line still succeeds.
  EXPECT_FALSE(holder->RevertToIndex(none));
  ASSERT_TRUE(holder->RevertToIndex(index_words));
  EXPECT_EQ(index_words, nullptr);
  EXPECT_EQ(WordlistRows::RowsOf(holder->Words()), kThreeTextsWords);
  EXPECT_FALSE(holder->Words().Modified());
  EXPECT_FALSE(holder->Words().ListBusy());
  // The list registry follows the word list shown.
  EXPECT_EQ(holder->QMBaseLists().Items(0), &holder->Words());
  // Cluster list 0 went back to the cluster lists with its rows.
  ASSERT_EQ(holder->TempClusterWordlists().size(), 1u);
  // The one row is "sat on", added while the list was on show.
  EXPECT_EQ(holder->TempClusterWordlists()[0]->Count(), 1);
}

TEST_F(HolderWithIndex, NewClusterListsLeaveTheOneOnShowInPlace) {
  auto holder = OpenedIndex();
  holder->SetupTempWordlists();
  std::unique_ptr<TQMWordList> index_words = holder->ShowClusterWordlist();
  holder->Words().AddEntry({1, 2, datamodel::TStoredWord(std::u16string(u"sat on")), {}, {}});
  // This address is kept for identity checks alone. The list it points to is owned elsewhere.
  TQMWordList* shown = &holder->Words();

  holder->SetupTempWordlists();
  EXPECT_EQ(&holder->Words(), shown);
  EXPECT_EQ(holder->Words().Count(), 1);
  // The shown list is still alive here, so a new list can't have been given its address and the
  // comparison is reliable.
  EXPECT_NE(holder->TempClusterWordlists()[0], shown);
  // The list on show is no cluster list now: going back frees it.
  ASSERT_TRUE(holder->RevertToIndex(index_words));
  EXPECT_EQ(holder->Words().Count(), static_cast<int32_t>(kThreeTextsWords.size()));
  // The new list 0 is still empty, so the list holding "sat on" wasn't put back among the cluster
  // lists.
  EXPECT_EQ(holder->TempClusterWordlists()[0]->Count(), 0);

  // A holder freed while a cluster list is on show frees every list once.
  holder->ShowClusterWordlist();
}

TEST_F(HolderWithIndex, SavingTheIndexKeepsTheNotesAndHeadingsOfTheHolder) {
  auto holder = OpenedIndex();
  holder->MainNotes().Add(u"checked by hand");
  holder->Words().GridHeadings().SetHeadingCaption(1, u"Token");
  // The flag is set by hand so that the check after saving sees it go from true to false.
  holder->Words().SetModified(true);
  ASSERT_TRUE(holder->SaveToFile(Base(), 0, 0));
  EXPECT_FALSE(holder->Words().Modified());

  // A second holder reads from disk, so the note and caption can't come from the first holder's
  // memory.
  auto back = NewHolder(list_type::WordListIndex);
  ASSERT_TRUE(back->OpenAnIndexAndLoadWords(Base()));
  EXPECT_EQ(WordlistRows::RowsOf(back->Words()), kThreeTextsWords);
  EXPECT_TRUE(HasNote(*back, u"checked by hand"));
  EXPECT_EQ(back->Words().GridHeadings().GetHeadingCaption(1), u"Token");
  // The standard headings of an index are its own.
  back->SetStandardGridHeadings();
  EXPECT_EQ(back->Words().GridHeadings().GetHeadingCaption(1), u"Token");
}

TEST_F(HolderWithIndex, SavingTheIndexWhereItHasNoFilesFailsAndKeepsItsName) {
  auto holder = OpenedIndex();
  // The folder "nowhere" is never created, so there are no index files at the target for the notes
  // and headings to be saved with.
  const std::string elsewhere = (folder / "nowhere" / "index").string();
  EXPECT_FALSE(holder->SaveToFile(elsewhere, 0, 0));
  // A failed save leaves the handler tied to the base it was opened from, so the open index still
  // refers to its own files.
  EXPECT_EQ(holder->IndexHandler()->fFilename, Base());
}

TEST_F(HolderWithIndex, ARelationshipsFileReadsBackEqual) {
  // 3.5 and 1.25 are exact in binary, which lets the tuples be compared with ==. The derived 0.35
  // isn't, so it gets a float comparison further down.
  const std::vector<TMutualInfo_rec> pairs = {Pair(u"cat", u"sat", 2, 3.5f), Pair(u"the", u"mat", 2, 1.25f)};
  const std::string path = SavedRelationships("pairs.rel", pairs);
  ASSERT_TRUE(std::filesystem::exists(path)) << "the name is kept as given";

  auto back = ReadRelationships(path);
  using P = std::tuple<std::u16string, std::u16string, int32_t, float>;
  EXPECT_EQ(PairsOf(*back), (std::vector<P>{{u"cat", u"sat", 2, 3.5f}, {u"the", u"mat", 2, 1.25f}}));
  const TMutualInfo_rec& first = back->IndexHandler()->MutualInfoList().MIData(0);
  EXPECT_EQ(first.f1, 3);
  EXPECT_EQ(first.w2, 4u);
  EXPECT_FLOAT_EQ(first.scores[kDice], 0.35f);
  // Reading leaves no list marked as modified, in contrast to a merge.
  EXPECT_TRUE(back->GetModifiedLists().none());
  // The main list of a relationships holder is its list of pairs, hence 2.
  EXPECT_EQ(back->QuillmarkHolderMainListCount(), 2);
}

TEST_F(HolderWithIndex, RelationshipsNeedAnIndexHandler) {
  const std::string path = SavedRelationships("pairs.rel", {Pair(u"cat", u"sat", 2, 3.5f)});
  // The file was written by a holder with a handler and is good, so the false comes from the
  // missing handler.
  EXPECT_FALSE(RelationshipsHolder(false)->ReadWholeFromFile(path, platform::current_tool_var));

  // Without one there is nothing to save, and no file is left.
  const std::string unsaved = (folder / "none.rel").string();
  EXPECT_FALSE(RelationshipsHolder(false)->SaveToFile(unsaved, 0, 0));
  EXPECT_FALSE(std::filesystem::exists(unsaved));
}

TEST_F(HolderWithIndex, MergingRelationshipsFilesJoinsTheirPairs) {
  const std::string first = SavedRelationships("first.rel", {Pair(u"cat", u"sat", 2, 3.5f)});
  const std::string second =
      SavedRelationships("second.rel", {Pair(u"dog", u"ran", 1, 2.0f), Pair(u"the", u"mat", 2, 1.25f)});
  auto holder = ReadRelationships(first);
  auto other = ReadRelationships(second);
  ASSERT_TRUE(holder->MergeWith(*other, u"second.rel"));
  // One pair and two others with no pair in common make three. The case of the same pair in both
  // files isn't covered here.
  EXPECT_EQ(holder->IndexHandler()->MutualInfoList().Count(), 3);
  EXPECT_TRUE(holder->GetModifiedLists().any());

  auto without_index = RelationshipsHolder(false);
  // The holder made inside the call lives until the end of the full expression, so the reference
  // passed to MergeWith stays valid throughout the merge.
  EXPECT_FALSE(without_index->MergeWith(*ReadRelationships(second), u"second.rel"));
}

}  // namespace
}  // namespace qm::wordlists
