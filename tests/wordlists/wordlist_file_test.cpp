// The word-list file: the settings block at its offsets, a whole holder
// written and read back equal, and files that are cut short, of another
// tool or of another list type refused with the program's message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/rt/tables.h"
#include "tests/wordlists/wordlist_test_support.h"

namespace qm::wordlists::testing {
namespace {

using platform::list_type;

// The block is checked byte by byte as well as by reading it back, because a writer and reader
// that shared a wrong offset would still agree with each other.
TEST(WordlistSettingsBlock, FieldsSitAtTheirOffsets) {
  TWordlistSettingsRec rec;
  rec.type_token_basis = 1000;
  rec.running_words = 123456;
  rec.run_types = 789;
  rec.list_types = 700;
  rec.max_frequency = 0x7FFFFFFF;
  rec.case_sensitive = true;
  rec.min_frequency = 2;
  rec.min_word_length = 1;
  rec.max_word_length = 50;
  platform::TMemoryStream s;
  ASSERT_TRUE(WriteWordlistSettings(s, rec));
  const std::vector<uint8_t>& b = s.Bytes();
  // Two 16-bit places, four 32-bit numbers and four single bytes: 4 + 16 + 4 = 24.
  ASSERT_EQ(b.size(), 24u);
  EXPECT_EQ(platform::GetInt16At(b.data(), 0), 1000);
  // These two bytes hold none of the fields set above. They are written as zero and keep
  // running_words at offset 4.
  EXPECT_EQ(platform::GetInt16At(b.data(), 2), 0);
  EXPECT_EQ(platform::GetInt32At(b.data(), 4), 123456);
  EXPECT_EQ(platform::GetInt32At(b.data(), 8), 789);
  EXPECT_EQ(platform::GetInt32At(b.data(), 12), 700);
  EXPECT_EQ(platform::GetInt32At(b.data(), 16), 0x7FFFFFFF);
  EXPECT_EQ(b[20], 1);
  EXPECT_EQ(b[21], 2);
  EXPECT_EQ(b[22], 1);
  EXPECT_EQ(b[23], 50);

  // Writing left the stream at its end, so it is wound back before the block is read.
  s.Seek(0);
  TWordlistSettingsRec back;
  ASSERT_TRUE(ReadWordlistSettings(s, back));
  EXPECT_EQ(back, rec);
  // A block shorter than 24 bytes would misalign everything after it.
  platform::TMemoryStream short_block(std::vector<uint8_t>(b.begin(), b.begin() + 23));
  TWordlistSettingsRec untouched;
  EXPECT_FALSE(ReadWordlistSettings(short_block, untouched));
  // A refused read must leave the record as it was, with no fields half filled.
  EXPECT_EQ(untouched, TWordlistSettingsRec{});
}

class WordlistFileTest : public WordlistTest {
protected:
  // A holder with rows (one with a tag as prefix), two texts in its
  // statistics, notes and a running-word count.
  std::unique_ptr<T_WholeWordlistHolder> FilledHolder() {
    // The figures agree with one another: the four rows have frequencies 12 + 3 + 1 + 2 = 18,
    // which is also two texts of 9 tokens, the overall tokens and the running words. Keep them in
    // step when a row changes. CAT with and without its tag are two rows, so list_types is 4.
    auto h = NewHolder();
    Fill(h->Words(), {{u"THE", 12, 2}, {u"CAT", 3, 1}, {u"CAT", 1, 1, u"<n>"}, {u"ÉTÉ", 2, 2}});
    for (const char16_t* name : {u"/texts/one.txt", u"/texts/two.txt"}) {
      datamodel::one_text_stats_rec r;
      r.filename = name;
      r.tokens = 9;
      r.types = 3;
      h->Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, h->Stats(), false));
    }
    h->Stats().Overall_stats.tokens = 18;
    h->WordlistSettings.running_words = 18;
    h->WordlistSettings.list_types = 4;
    h->MainNotes().Add(u"based on 2 files");
    return h;
  }

  // Callers must open the name returned here, which is the one the holder reports after saving,
  // rather than the one they asked for. The check is an EXPECT because gtest's ASSERT macros work
  // only in functions that return void.
  std::string SavedFile(T_WholeWordlistHolder& h, const std::string& name = "list.lst") {
    const std::string path = PathOf(name);
    EXPECT_TRUE(h.SaveToFile(path, 0, 0));
    return h.SavedFilename();
  }

  std::vector<uint8_t> BytesOf(const std::string& path) {
    platform::TMemoryStream s;
    EXPECT_TRUE(s.LoadFromFile(path));
    return s.Bytes();
  }

  void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    platform::TMemoryStream s(bytes);
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // whatever file is there.
    ASSERT_TRUE(s.SaveToFile(path));
  }
};

TEST_F(WordlistFileTest, AWordListFileReadsBackEqual) {
  auto h = FilledHolder();
  const std::string path = SavedFile(*h);
  auto back = NewHolder();
  ASSERT_TRUE(back->ReadWholeFromFile(path, platform::current_tool_var));
  EXPECT_EQ(RowsOf(back->Words()), RowsOf(h->Words()));
  EXPECT_EQ(back->Words().FrequencyNums(), h->Words().FrequencyNums());
  EXPECT_GE(back->Words().VersionNumber(), 21);
  // The flag is true because one row, CAT, carries the prefix <n>.
  EXPECT_TRUE(back->Words().StoredListInfo.data.has_affixes);
  EXPECT_EQ(back->WordlistSettings, h->WordlistSettings);
  EXPECT_EQ(back->MainNotes().Lines(), h->MainNotes().Lines());
  ASSERT_EQ(back->Stats().Count(), 2);
  EXPECT_EQ(back->Stats().FullFileName(0), u"/texts/one.txt");
  EXPECT_EQ(back->Stats().Overall_stats.tokens, 18);
  EXPECT_EQ(back->QuillmarkHolderMainListCount(), 4);
  // Reading fills the lists but must not mark them as modified, or a file just opened would look
  // as if it had unsaved changes.
  EXPECT_TRUE(back->GetModifiedLists().none());
  EXPECT_EQ(back->Words().LCID(), static_cast<uint32_t>(back->TextSettings().LCID()));
  EXPECT_TRUE(messages.empty());
}

TEST_F(WordlistFileTest, An8BitWordListKeepsItsCodePage) {
  auto h = NewHolder();
  // An entry starts with the number of texts and then the frequency, the reverse of a TRow: {1, 4}
  // here is 4 occurrences in 1 text.
  h->Words().AddEntry({1, 4, datamodel::TStoredWord(std::string("caf\xE9")), {}, {}});
  h->Words().DoAlphabeticalAscendingSort();
  const std::string path = SavedFile(*h);
  auto back = NewHolder();
  ASSERT_TRUE(back->ReadWholeFromFile(path, platform::current_tool_var));
  ASSERT_EQ(back->Words().Count(), 1);
  // The list stays eight-bit after reading, so the byte 0xE9 becomes é only when the word is asked
  // for as a string, through the code page.
  EXPECT_FALSE(back->Words().OperatingInUnicode());
  EXPECT_EQ(back->Words().Entry(0)->GetAWordAsString(0, 1, false), u"café");
}

TEST_F(WordlistFileTest, ChangingToUnicodeConvertsTheRowsHeld) {
  auto h = NewHolder();
  h->Words().AddEntry({1, 4, datamodel::TStoredWord(std::string("caf\xE9")), {}, {}});
  h->Words().AddEntry({1, 2, datamodel::TStoredWord(std::string("bar")), {}, {}});
  h->Words().DoAlphabeticalAscendingSort();
  h->ChangeAllToUnicode();
  ASSERT_TRUE(h->Words().OperatingInUnicode());
  EXPECT_EQ(RowsOf(h->Words()), (std::vector<TRow>{{u"bar", 2, 1}, {u"caf\u00E9", 4, 1}}));
  // Looking the word up in UTF-16 must give its row in the sorted list: bar is row 0 and café row
  // 1.
  EXPECT_EQ(h->Words().Find_Word(datamodel::TStoredWord(std::u16string(u"caf\u00E9"))), 1);
}

// Without a maker the holder reads the key-word list's own format (see
// keyword_rows.h); rows written by another list are refused, not misread.
TEST_F(WordlistFileTest, RowsOfAnotherListNeedTheirMakerToBeRead) {
  // A stand-in for a list of another format: any list with rows.
  KeyWordListMaker = [](int32_t signature) -> std::unique_ptr<datamodel::TQMBaseList> {
    return std::make_unique<TQMWordList>(datamodel::EntriesClassOf<TWordlistEntry>(), nullptr, signature,
                                         list_type::KeyWords);
  };
  auto h = FilledHolder();
  auto& key_words = static_cast<TQMWordList&>(h->KeywordsList());
  key_words.AddEntry({1, 7, datamodel::TStoredWord(std::string("KEY")), {}, {}});
  // The settings travel in the same file as the key words, so a value set here shows whether they
  // are read back too.
  h->KeywordsSettings().SetMaxPValue(0.5f);
  const std::string path = SavedFile(*h);

  auto with_maker = NewHolder();
  EXPECT_TRUE(with_maker->ReadWholeFromFile(path, platform::current_tool_var));
  EXPECT_EQ(with_maker->KeywordsList().Count(), 1);
  EXPECT_FLOAT_EQ(with_maker->KeywordsSettings().MaxPValue(), 0.5f);

  // With the maker gone, the same file must fail. The single message expected at the end also
  // shows that the first read, which succeeded, gave none.
  KeyWordListMaker = nullptr;
  auto without_maker = NewHolder();
  EXPECT_FALSE(without_maker->ReadWholeFromFile(path, platform::current_tool_var));
  EXPECT_EQ(messages.size(), 1u);
}

// A list with no rows is a valid part of a file: reading it succeeds and gives a count of 0,
// unlike a file cut short.
TEST_F(WordlistFileTest, AConsistencyFileReadsBackItsEmptyLists) {
  auto h = NewHolder(list_type::DetailedConsistency);
  const std::string path = SavedFile(*h);
  auto back = NewHolder(list_type::DetailedConsistency);
  EXPECT_TRUE(back->ReadWholeFromFile(path, platform::current_tool_var));
  EXPECT_EQ(back->DetailedConsistencyList().Count(), 0);
}

TEST_F(WordlistFileTest, TruncatedFilesAreRefusedWithTheFailedToReadMessage) {
  auto h = FilledHolder();
  const std::vector<uint8_t> bytes = BytesOf(SavedFile(*h));
  const std::string cut_path = PathOf("cut.lst");
  // The step grows with the length, so cuts are dense near the start of the file and sparser
  // further on: 0, 1, 2 and so on to 8, then 10, 12, 14, 16, 19. A cut of 0 is an empty file, and
  // the full length is not tried, as that file is whole.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 8) {
    WriteBytes(cut_path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    // Cleared for each cut, so that exactly one message can be asked of each refusal.
    messages.clear();
    auto back = NewHolder();
    EXPECT_FALSE(back->ReadWholeFromFile(cut_path, platform::current_tool_var)) << "cut at " << cut;
    // An ASSERT, because the next line reads messages[0].
    ASSERT_EQ(messages.size(), 1u) << "cut at " << cut;
    EXPECT_NE(messages[0].text.find(u"cut.lst"), std::u16string::npos) << "cut at " << cut;
  }
}

TEST_F(WordlistFileTest, FilesOfAnotherKindAreRefused) {
  auto h = FilledHolder();
  const std::vector<uint8_t> good = BytesOf(SavedFile(*h));
  std::vector<uint8_t> other_tool = good;
  // Just the signature in the first four bytes changes and the rest stays a good file, so the
  // refusal can come from nothing else.
  platform::PutInt32At(other_tool.data(), 0,
                       platform::CurrentSignature(platform::tool_type::ConcordanceTool));
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const TCase cases[] = {
      {"another tool's file", other_tool},
      {"plain text", std::vector<uint8_t>(200, 'a')},
      {"empty file", {}},
  };
  for (const TCase& c : cases) {
    const std::string path = PathOf("other.lst");
    WriteBytes(path, c.bytes);
    messages.clear();
    auto back = NewHolder();
    EXPECT_FALSE(back->ReadWholeFromFile(path, platform::current_tool_var)) << c.what;
    EXPECT_EQ(messages.size(), 1u) << c.what;
    // A refused file must leave the word list empty, without rows from a read that was given up.
    EXPECT_EQ(back->Words().Count(), 0) << c.what;
  }
}

TEST_F(WordlistFileTest, AFileOfAListTypeTheHolderCannotHoldIsRefused) {
  // A holder of this type can be made and saved, which SavedFile checks; it is the reading back
  // that must be refused.
  auto h = NewHolder(list_type::Concordance);
  const std::string path = SavedFile(*h, "conc.cnc");
  auto back = NewHolder(list_type::Concordance);
  EXPECT_FALSE(back->ReadWholeFromFile(path, platform::current_tool_var));
}

TEST_F(WordlistFileTest, AKeyWordListIsSavedUnderTheExactName) {
  auto h = NewHolder(list_type::KeyWords);
  // The name has no extension on purpose: one added while saving would make both checks below
  // fail.
  const std::string path = PathOf("no_extension");
  ASSERT_TRUE(h->SaveToFile(path, 0, 0));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(h->SavedFilename(), path);
}

TEST_F(WordlistFileTest, TheTextExportHasOneLinePerWord) {
  struct TCase {
    std::vector<TRow> rows;
    std::u16string text;
  };
  // A line is the word, a tab, its frequency and CR LF, in the order of the list and not of Fill;
  // the number of texts is left out. An empty list still gives a file, holding just the byte-order
  // mark.
  const TCase cases[] = {
      {{}, u""},
      {{{u"THE", 12, 2}, {u"CAT", 3, 1}}, u"CAT\t3\r\nTHE\t12\r\n"},
  };
  for (const TCase& c : cases) {
    auto h = NewHolder();
    Fill(h->Words(), c.rows);
    const std::string path = PathOf("words.txt");
    ASSERT_TRUE(h->SaveWholeListAsText(path));
    const std::vector<uint8_t> bytes = BytesOf(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    std::u16string text;
    // The text is UTF-16 with the low byte first, as the mark FF FE says, so 43 00 gives 0x0043, a
    // C. Reading starts at 2 to pass over the mark.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(WordlistFileTest, RankOrdersInvertTheFrequencyOrder) {
  auto h = FilledHolder();
  ASSERT_TRUE(h->ComputedRankOrdersOfWords());
  const std::vector<int32_t>& order = h->Words().FrequencyNums();
  // FrequencyNums gives the row at each rank and RankOrders the rank of each row. The rows CAT 3,
  // CAT with <n> 1, ÉTÉ 2 and THE 12 give the order 3, 0, 2, 1 and so the ranks 1, 3, 2, 0.
  for (int32_t k = 0; k < static_cast<int32_t>(order.size()); ++k) EXPECT_EQ(h->Words().RankOrders()[order[k]], k);
}

TEST_F(WordlistFileTest, MergingAddsCountsAndRunningWords) {
  auto mine = FilledHolder();
  auto theirs = NewHolder();
  Fill(theirs->Words(), {{u"THE", 5, 1}, {u"DOG", 2, 1}, {u"CAT", 4, 1, u"<n>"}});
  theirs->WordlistSettings.running_words = 11;
  theirs->WordlistSettings.run_types = 3;
  mine->WordlistSettings.run_types = 4;
  ASSERT_TRUE(mine->MergeWith(*theirs, u"theirs.lst"));
  // The prefix is part of a row's identity: their CAT with <n> adds to mine, 1 + 4 = 5, and plain
  // CAT stays at 3. Numbers of texts add up as well, so THE has 12 + 5 = 17 in 2 + 1 = 3 texts.
  EXPECT_EQ(RowsOf(mine->Words()), (std::vector<TRow>{{u"CAT", 3, 1},
                                                       {u"CAT", 5, 2, u"<n>"},
                                                       {u"DOG", 2, 1},
                                                       {u"\u00C9T\u00C9", 2, 2},
                                                       {u"THE", 17, 3}}));
  // Rows that moved over leave the other list; rows found here stay in it.
  EXPECT_EQ(RowsOf(theirs->Words()), (std::vector<TRow>{{u"CAT", 4, 1, u"<n>"}, {u"THE", 5, 1}}));
  EXPECT_EQ(mine->WordlistSettings.running_words, 29);
  EXPECT_EQ(mine->WordlistSettings.run_types, 7);
  // Running words and run types are sums, 18 + 11 and 4 + 3, but list_types is the number of rows
  // after merging, as words found in both lists count once.
  EXPECT_EQ(mine->WordlistSettings.list_types, 5);
  // THE, with 17 the most frequent, is row 4, so the frequency order has been made anew for the
  // merged rows.
  EXPECT_EQ(mine->Words().FrequencyNums().front(), 4);
}

// Gives the forms in the order in which the list holds them, so the tests below also pin the order
// of joining. A head that is not in the list gives an empty result.
std::vector<std::pair<std::u16string, int32_t>> FormsOf(const TQMWordList& list, const std::u16string& head) {
  std::vector<std::pair<std::u16string, int32_t>> forms;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Entry(i)->data.w.Wide() == head)
      for (const datamodel::TWord_entry_String_rec& form : list.JoinedWordData(i)) forms.emplace_back(form.wd, form.freq);
  return forms;
}

int32_t RowNamed(const TQMWordList& list, const std::u16string& word) {
  // The number returned is good until rows are added, removed or sorted, so the tests look a word
  // up again after such a step.
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Entry(i)->data.w.Wide() == word) return i;
  return -1;
}

// Mine: GO heads GONE (zapped, so no longer a row); WENT and ARE are rows.
// Theirs: GO heads GOES, GONE and WENT; BE heads IS and ARE; DOG alone.
TEST_F(WordlistFileTest, MergingKeepsFormsJoinedUnderTheirHeads) {
  auto mine = NewHolder();
  TQMWordList& words = mine->Words();
  Fill(words, {{u"GO", 12, 1}, {u"GONE", 2, 1}, {u"WENT", 4, 1}, {u"ARE", 2, 1}, {u"CAT", 1, 1}});
  ASSERT_TRUE(words.Join(RowNamed(words, u"GO"), RowNamed(words, u"GONE"), false));
  // Zap takes the joined row GONE out of the list, but its frequency of 2 lives on as a form under
  // GO, where the merge must find it.
  ASSERT_TRUE(words.Zap(false));
  ASSERT_EQ(RowNamed(words, u"GONE"), -1);

  auto theirs = NewHolder();
  TQMWordList& other = theirs->Words();
  Fill(other, {{u"GO", 5, 1}, {u"GOES", 3, 1}, {u"GONE", 1, 1}, {u"WENT", 2, 1}, {u"DOG", 7, 1},
               {u"BE", 9, 1}, {u"IS", 6, 1}, {u"ARE", 1, 1}});
  // These forms are joined but not zapped, so they are still rows of the other list when it is
  // merged.
  for (const auto& [head, form] : {std::pair{u"GO", u"GOES"}, {u"GO", u"GONE"}, {u"GO", u"WENT"}, {u"BE", u"IS"},
                                   {u"BE", u"ARE"}})
    ASSERT_TRUE(other.Join(RowNamed(other, head), RowNamed(other, form), false));

  ASSERT_TRUE(words.MergeWith(other));
  // A form that is a row here adds to that row; a form joined here adds to
  // it; any other form moves over, still joined under its head.
  EXPECT_EQ(RowsOf(words), (std::vector<TRow>{{u"ARE", 3, 2},
                                              {u"BE", 9, 1},
                                              {u"CAT", 1, 1},
                                              {u"DOG", 7, 1},
                                              {u"GO", 17, 2},
                                              {u"GOES", 3, 1},
                                              {u"IS", 6, 1},
                                              {u"WENT", 6, 2}}));
  using TForms = std::vector<std::pair<std::u16string, int32_t>>;
  // GONE was 2 here and gets 1 more, while GOES comes over with its 3. WENT is missing because it
  // is a row of its own here and took their 2 there, 4 + 2 = 6.
  EXPECT_EQ(FormsOf(words, u"GO"), (TForms{{u"GONE", 3}, {u"GOES", 3}}));
  EXPECT_EQ(FormsOf(words, u"BE"), (TForms{{u"IS", 6}}));
  EXPECT_TRUE(words.IsJoinedElsewhere(RowNamed(words, u"GOES")));
  EXPECT_TRUE(words.IsJoinedElsewhere(RowNamed(words, u"IS")));
  EXPECT_FALSE(words.IsJoinedElsewhere(RowNamed(words, u"WENT")));
  // The head with its forms: 17 + 3 + 3 = 23.
  EXPECT_EQ(words.CorrectFreq(RowNamed(words, u"GO"), true), 23);
  EXPECT_EQ(words.LemmaListFromThisList(), (std::vector<std::u16string>{u"BE -> IS", u"GO -> GONE,GOES"}));
  // Rows that moved over must name this list as their parent; one still pointing at the other list
  // would be left dangling once that list is gone.
  for (int32_t i = 0; i < words.Count(); ++i) EXPECT_EQ(words.GetItem(i)->Parent(), &words) << i;
}

TEST_F(WordlistFileTest, LemmasAreListedWithTheirForms) {
  auto h = NewHolder();
  Fill(h->Words(), {{u"GO", 12, 1}, {u"GOES", 3, 1}, {u"WENT", 2, 1}, {u"CAT", 1, 1}});
  // Sorted, the rows are CAT 0, GO 1, GOES 2 and WENT 3. Joining leaves the joined rows in place,
  // so these numbers still hold for the second call.
  ASSERT_TRUE(h->Words().Join(1, 2, false));
  ASSERT_TRUE(h->Words().Join(1, 3, false));
  EXPECT_EQ(h->Words().LemmaListFromThisList(), (std::vector<std::u16string>{u"GO -> GOES,WENT"}));
  // 12 + 3 + 2 = 17, whereas the cell below shows GO with its own 12 and each form with its own
  // frequency.
  EXPECT_EQ(h->Words().CorrectFreq(1, true), 17);
  // Grid row 2 is therefore list row 1, GO.
  int32_t grid_row = 2;  // the heading is grid row 0
  const datamodel::drawgrid_data_rec cell = h->Words().DrawgridDataRec(6, grid_row, 6, false);
  EXPECT_EQ(cell.text, u"GO[12] GOES[3] WENT[2]");
}

}  // namespace
}  // namespace qm::wordlists::testing
