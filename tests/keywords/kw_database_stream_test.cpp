// The key-words database's stream read back equal and refused when cut
// short or when it names words it does not hold; the byte layout of an
// associate and of an entry in no text; the text export with its three
// clusters, with too few texts to cluster, and stopped.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/rt/globals.h"
#include "tests/keywords/kwdb_test_support.h"

namespace qm::keywords::testing {
namespace {

class KWDatabaseStreamTest : public KWDatabaseTest {
protected:
  static TBuiltDatabase ReadBack(const std::vector<uint8_t>& bytes, bool& read) {
    TBuiltDatabase back;
    platform::TMemoryStream s(bytes);
    // The outcome goes out through read because the database itself is the return value. A read
    // that succeeds must have used up the whole stream; one that fails may stop anywhere.
    read = back.db->ReadFromStream(s);
    EXPECT_TRUE(!read || s.AtEnd());
    return back;
  }
};

void ExpectSameAssociates(TKWDBAssociateList& a, TKWDBAssociateList& b) {
  // A failed ASSERT leaves this helper alone, not the calling test, which goes on to its next row.
  // It is needed because the loop indexes b by the count of a.
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) {
    EXPECT_EQ(a.Entry(i)->ThisListsMainWord(), b.Entry(i)->ThisListsMainWord());
    EXPECT_EQ(a.AssociateData(i).n_text_files, b.AssociateData(i).n_text_files);
    EXPECT_EQ(a.AssociateData(i).association_strength, b.AssociateData(i).association_strength);
    EXPECT_EQ(a.AssociateData(i).linked_numbers, b.AssociateData(i).linked_numbers);
  }
}

TEST_F(KWDatabaseStreamTest, WrittenAndReadBackEqual) {
  TBuiltDatabase built = Build(kThreeTexts);
  // The related clusters are computed before writing, so that the comparison below has some to
  // compare; otherwise it could pass on empty lists.
  built.db->ComputeRelatedClusters();
  bool read = false;
  TBuiltDatabase back = ReadBack(StreamBytes(*built.db), read);
  ASSERT_TRUE(read);
  TKWDBList& a = *built.db;
  TKWDBList& b = *back.db;
  // The settings are compared as raw bytes, which covers fields that have no check of their own
  // here.
  EXPECT_EQ(b.Settings().bytes, a.Settings().bytes);
  EXPECT_TRUE(b.OperatingInUnicode());
  ASSERT_EQ(b.Count(), a.Count());
  for (int32_t row = 0; row < a.Count(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(b.WordOfRow(row), a.WordOfRow(row));
    const TKWDB_entry_rec ra = a.KWDBData(row);
    const TKWDB_entry_rec rb = b.KWDBData(row);
    EXPECT_EQ(rb.n_files, ra.n_files);
    EXPECT_EQ(rb.overall_freq, ra.overall_freq);
    EXPECT_EQ(rb.KWDB_file_numbers, ra.KWDB_file_numbers);
    EXPECT_EQ(rb.frequency_nums, ra.frequency_nums);
    EXPECT_EQ(rb.related_clusters, ra.related_clusters);
    ExpectSameAssociates(a.Entry(row)->associates(), b.Entry(row)->associates());
  }
  ASSERT_EQ(back.stats->Count(), 3);
  // The database read back has its own statistics list, so equal file names show that the texts
  // travel in the stream with the words.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(back.stats->FullFileName(i), built.stats->FullFileName(i));
  EXPECT_EQ(b.Words().Count(), a.Words().Count());
}

TEST_F(KWDatabaseStreamTest, CutShortIsRefused) {
  TBuiltDatabase built = Build(kThreeTexts);
  const std::vector<uint8_t> whole = StreamBytes(*built.db);
  // Cuts are 13 bytes apart until the last 16 bytes, then one apart, so each cut near the end is
  // tried. With 100 bytes they run 0, 13 and so on to 78, then 91, 92 and up to 99.
  for (std::size_t cut = 0; cut < whole.size(); cut += (cut + 16 < whole.size() ? 13 : 1)) {
    // Set to true first, so that a false afterwards must have come from ReadBack.
    bool read = true;
    TBuiltDatabase back = ReadBack(std::vector<uint8_t>(whole.begin(), whole.begin() + cut), read);
    EXPECT_FALSE(read) << "cut at " << cut << " of " << whole.size();
    // A refused stream must leave no entries behind, even when the cut comes after several whole
    // ones.
    EXPECT_EQ(back.db->Count(), 0);
  }
}

TEST_F(KWDatabaseStreamTest, WordNumbersOutsideTheWordsAreRefused) {
  TBuiltDatabase built = Build(kThreeTexts);
  // The three texts give eight words, so 99 points past the end of them. Writing does not object;
  // it is the reader that has to check the number before using it as an index.
  built.db->Entry(0)->associates().Entry(0)->data.parent_base_word_entry_number = 99;
  bool read = true;
  ReadBack(StreamBytes(*built.db), read);
  EXPECT_FALSE(read);
  built.db->Entry(0)->data.base_word_entry_number = -1;
  ReadBack(StreamBytes(*built.db), read);
  EXPECT_FALSE(read);
}

TEST_F(KWDatabaseStreamTest, AssociateWithoutTextsIsItsHeadAndACountOfZero) {
  TBuiltDatabase built = Build(kThreeTexts);
  TKWDBAssociateEntry a(&built.db->Associates(), TKWDBAssociate_rec{3, 2, 1.5f, {}});
  platform::TMemoryStream s;
  ASSERT_TRUE(a.SaveToStream(s, true));
  // Three four-byte fields and a four-byte count make 16 bytes. With a count of 0 no text numbers
  // follow, so this is the smallest associate.
  ASSERT_EQ(s.Size(), 16);
  EXPECT_EQ(platform::GetInt32At(s.Bytes().data(), 0), 3);
  EXPECT_EQ(platform::GetInt32At(s.Bytes().data(), 4), 2);
  EXPECT_EQ(platform::GetFloatAt(s.Bytes().data(), 8), 1.5f);
  EXPECT_EQ(platform::GetInt32At(s.Bytes().data(), 12), 0);
  ASSERT_TRUE(s.Seek(0));
  // This entry starts empty, so the values checked below can come from the stream alone.
  TKWDBAssociateEntry b(&built.db->Associates(), true);
  ASSERT_TRUE(b.ReadFromStream(s, true));
  EXPECT_EQ(b.data.parent_base_word_entry_number, 3);
  EXPECT_TRUE(b.data.linked_numbers.empty());
}

TEST_F(KWDatabaseStreamTest, EntryInNoTextWritesItsHeadAndClustersOnly) {
  TBuiltDatabase built = Build(kThreeTexts);
  // The version decides which parts an entry has in the stream, so it is set before the entry is
  // written.
  built.db->SetVersionNumber(TKWDBList::kMinimumDatabaseVersion);
  TKWDBEntry e(built.db.get(), true);
  e.data.base_word_entry_number = 1;
  e.data.related_clusters.Add(u"big fish");
  platform::TMemoryStream s;
  ASSERT_TRUE(e.SaveToStream(s, true));
  const uint8_t* bytes = s.Bytes().data();
  EXPECT_EQ(platform::GetInt32At(bytes, 0), 1);
  EXPECT_EQ(platform::GetInt32At(bytes, 4), 0);
  // The count of clusters stands right behind the 12-byte head: with n_files at 0 there are no
  // text numbers or frequencies between them.
  EXPECT_EQ(platform::GetInt32At(bytes, 12), 1);  // one related cluster, 8 characters
  EXPECT_EQ(platform::GetInt32At(bytes, 16), 8);
  ASSERT_TRUE(s.Seek(0));
  TKWDBEntry back(built.db.get(), true);
  ASSERT_TRUE(back.ReadFromStream(s, true));
  // The reader has to draw the same conclusion from n_files 0; if it looked for text numbers it
  // would take the cluster count for one.
  EXPECT_TRUE(s.AtEnd());
  EXPECT_EQ(back.data.n_files, 0);
  EXPECT_EQ(back.data.related_clusters.Items(), std::vector<std::u16string>{u"big fish"});
}

// Older lists hold no related clusters (before version 11) and no
// frequencies (before version 12); an entry read from one has them empty
// and 0.
struct TVersionCase {
  int32_t version;
  // The clusters and frequencies here are what the entry should hold after reading, not what is
  // put in.
  std::vector<std::u16string> clusters;
  TArray_of_integer freqs;
};

class KWDatabaseEntryVersionTest : public KWDatabaseTest, public ::testing::WithParamInterface<TVersionCase> {};

TEST_P(KWDatabaseEntryVersionTest, EntryReadsWhatItsVersionHolds) {
  TBuiltDatabase built = Build(kThreeTexts);
  // Both entries belong to this database, so one version number steers the writing and the reading
  // alike.
  built.db->SetVersionNumber(GetParam().version);
  TKWDBEntry e(built.db.get(), true);
  // n_files has to match the length of the two lists below, which run side by side: 7 in text 2
  // and 3 in text 5, together 10.
  e.data.n_files = 2;
  e.data.overall_freq = 10;
  e.data.KWDB_file_numbers = {2, 5};
  e.data.frequency_nums = {7, 3};
  e.data.related_clusters.Add(u"big fish");
  platform::TMemoryStream s;
  ASSERT_TRUE(e.SaveToStream(s, true));
  ASSERT_TRUE(s.Seek(0));
  TKWDBEntry back(built.db.get(), true);
  ASSERT_TRUE(back.ReadFromStream(s, true));
  // Reaching the end shows that the reader skips exactly the parts that the writer left out for
  // this version.
  EXPECT_TRUE(s.AtEnd());
  EXPECT_EQ(back.data.KWDB_file_numbers, (TArray_of_integer{2, 5}));
  EXPECT_EQ(back.data.related_clusters.Items(), GetParam().clusters);
  // Without stored frequencies there is still one number per text, so version 11 gives {0, 0} and
  // not an empty list, and the two lists stay the same length.
  EXPECT_EQ(back.data.frequency_nums, GetParam().freqs);
}

// The three versions lie on both sides of each change: 10 has neither part, 11 has clusters alone,
// 12 has both.
INSTANTIATE_TEST_SUITE_P(Versions, KWDatabaseEntryVersionTest,
                         ::testing::Values(TVersionCase{10, {}, {0, 0}}, TVersionCase{11, {u"big fish"}, {0, 0}},
                                           TVersionCase{12, {u"big fish"}, {7, 3}}));

// ---- Text export ---------------------------------------------------------------------

class KWDatabaseExportTest : public KWDatabaseTest {
protected:
  std::u16string ExportedText(TKWDBList& db) {
    const std::string name = PathOf("database.txt");
    EXPECT_TRUE(db.ExportAsText(name));
    std::ifstream in(name, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    return text;
  }
};

// alpha is key in texts 1 and 2 and beta in texts 2 and 3, so the matrix gets a zero in its first
// and last rows and a row with both words between them.
const std::vector<TTextKeyWords> kTwoWordsInThreeTexts = {
    {u"/t/one.txt", {KW(u"alpha", 7, 10.0f)}},
    {u"/t/two.txt", {KW(u"beta", 2, 3.0f), KW(u"alpha", 3, 5.0f)}},
    {u"/t/three.txt", {KW(u"beta", 5, 8.0f)}},
};

TEST_F(KWDatabaseExportTest, TextsWordsOccurrencesMatrixAndClusters) {
  TBuiltDatabase built = Build(kTwoWordsInThreeTexts);
  // An occurrence is the text's number with the frequency in brackets, so 2 (2) and 3 (5) for beta
  // are the 2 and the 5 in the second matrix column. Three texts in three clusters put one text in
  // each, which is why the cluster figures repeat the matrix rows.
  EXPECT_EQ(ExportedText(*built.db),
            u"\uFEFF"
            u"Texts\r\n"
            u"\tText (1) /t/one.txt\r\n"
            u"\tText (2) /t/two.txt\r\n"
            u"\tText (3) /t/three.txt\r\n"
            u"\r\n"
            u"Key-word database\r\n"
            u"\tWord 1: alpha\r\n"
            u"\tWord 2: beta\r\n"
            u"\r\n"
            u"alpha\r\n"
            u"1 (7)\t2 (3)\r\n"
            u"beta\r\n"
            u"2 (2)\t3 (5)\r\n"
            u"Matrix (columns: key words, rows: Texts, values: frequency)\r\n"
            u"7\t0\r\n"
            u"3\t2\r\n"
            u"0\t5\r\n"
            u"clusters\r\n"
            u"  7.00\t  0.00\r\n"
            u"  3.00\t  2.00\r\n"
            u"  0.00\t  5.00\r\n");
  // Exporting must leave the rows in the order they had before.
  EXPECT_EQ(built.db->WordOfRow(0), u"alpha");
}

TEST_F(KWDatabaseExportTest, FewerThanThreeTextsSkipTheClusteringAndSaySo) {
  TBuiltDatabase built = Build({kTwoWordsInThreeTexts[0], kTwoWordsInThreeTexts[1]});
  const std::u16string text = ExportedText(*built.db);
  const std::u16string ending =
      u"Matrix (columns: key words, rows: Texts, values: frequency)\r\n"
      u"7\t0\r\n"
      u"3\t2\r\n"
      u"clusters\r\n"
      u"Clustering skipped: it needs at least 3 texts, and the database has 2.\r\n";
  // Without this check a text shorter than the ending would make the subtraction below wrap round,
  // and substr would throw.
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

TEST_F(KWDatabaseExportTest, StoppedExportWritesNothing) {
  TBuiltDatabase built = Build(kTwoWordsInThreeTexts);
  // The hook raises the stop during the export's own yields, the way a user's stop would arrive in
  // the middle of the work.
  platform::SetYieldHook([] { platform::panic_mode = 2; });
  const bool exported = built.db->ExportAsText(PathOf("stopped.txt"));
  // Hook and stop are both global, so they are put back before anything is checked and cannot
  // reach the next test.
  platform::SetYieldHook(nullptr);
  platform::panic_mode = 0;
  EXPECT_FALSE(exported);
  // A stopped export must not leave a partial file that could pass for a whole one.
  EXPECT_FALSE(std::filesystem::exists(PathOf("stopped.txt")));
}

}  // namespace
}  // namespace qm::keywords::testing
