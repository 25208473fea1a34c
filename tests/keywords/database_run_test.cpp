// The key-words database run over saved key-word files and zip archives of
// them: lists with too few key words, damaged or missing passed over and
// named in the notes and to the user, the settings of the
// first list kept, the texts of an archive counted, and the runs that
// fail (no names, an empty archive, a member of another kind).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "keywords/database_run.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/zip/zip_writer.h"
#include "tests/datamodel/test_support.h"
#include "tests/keywords/kwdb_test_support.h"

namespace qm::keywords::testing {
namespace {

using platform::list_type;

// Fixture that builds key-word lists in memory, saves them as separate files or as members of one
// zip archive, and hands the resulting names to ComputeKWDatabase.
class DatabaseRunTest : public KWDatabaseTest {
protected:
  void SetUp() override {
    KWDatabaseTest::SetUp();
    platform::TKWDBSettingsRec rec;
    platform::GetKeywordsDatabaseSettings(rec);
    // With a minimum of 2, a list that a test cuts down to one row falls below it. The record is
    // read first and stored back whole, so the other settings stay as the base fixture left them.
    rec.Set_min_keywords_in_list(2);
    platform::SetKeywordsDatabaseSettings(rec);
  }

  static std::unique_ptr<T_WholeKeywordsHolder> NewHolder(list_type type = list_type::KeyWords) {
    return std::make_unique<T_WholeKeywordsHolder>(nullptr, nullptr, nullptr, type, false, false, nullptr);
  }

  // The holder of one text's key words; number_wanted tells the lists apart.
  static std::unique_ptr<T_WholeKeywordsHolder> SourceHolder(const TTextKeyWords& text, int32_t number_wanted) {
    auto h = NewHolder();
    TKeyWordList& kws = *h->KWs();
    Fill(kws, text.rows);
    kws.Settings.SetMinFrequency(3);
    kws.Settings.SetNumberWanted(number_wanted);
    datamodel::one_text_stats_rec r;
    r.filename = text.file_name;
    // The statistics entry ties the list to its text. The database takes its text file names from
    // such entries, which is how a test can tell which lists were taken.
    kws.Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, kws.Stats(), false));
    return h;
  }

  // Writes text1.kws, text2.kws and so on, in the order of the texts. The lists get 101, 102, 103
  // as number wanted, so a database showing 101 must have copied the settings of the first.
  std::vector<std::string> SavedFiles(const std::vector<TTextKeyWords>& texts) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      names.push_back(PathOf("text" + std::to_string(i + 1) + ".kws"));
      // EXPECT is used rather than ASSERT here and in Archive, because ASSERT macros can only
      // stand in a function that returns void.
      EXPECT_TRUE(SourceHolder(texts[i], 101 + static_cast<int32_t>(i))->SaveToFile(names.back(), 0, 0));
    }
    return names;
  }

  // Members are named lists/text1.kws, lists/text2.kws and so on, in the order given, so a test
  // can predict the name a failure message must hold. An empty vector gives an archive with no
  // members.
  std::string Archive(const std::vector<std::unique_ptr<T_WholeKeywordsHolder>>& members,
                      const std::string& archive_name = "lists.zip") {
    const std::string name = PathOf(archive_name);
    platform::TZipWriter zip;
    EXPECT_TRUE(zip.OpenArchive(name));
    for (std::size_t i = 0; i < members.size(); ++i)
      EXPECT_TRUE(members[i]->AddToZipFile(zip, "lists/text" + std::to_string(i + 1) + ".kws"));
    // The archive has to be closed before its name is handed out: a zip file's central directory
    // comes at its end, and a run opens the file by name.
    EXPECT_TRUE(zip.CloseArchive());
    return name;
  }
};

TEST_F(DatabaseRunTest, ListsWithTooFewKeyWordsArePassedOver) {
  std::vector<TTextKeyWords> texts = kThreeTexts;
  // One row is left, below the minimum of 2 set in SetUp, so the second list drops out and the
  // first and third remain.
  texts[1].rows.resize(1);
  const std::vector<std::string> names = SavedFiles(texts);
  auto holder = NewHolder(list_type::KeyWordsDatabase);
  ASSERT_TRUE(ComputeKWDatabase(*holder, names));
  const TKWDBList& db = holder->KWDBList();
  EXPECT_EQ(db.Settings().texts_in_database(), 2);
  // Text numbers count the lists taken, not the files given: the third file becomes text 2 because
  // the second was passed over.
  EXPECT_EQ(db.KWDBData(RowOf(db, u"shop")).KWDB_file_numbers, (TArray_of_integer{1, 2}));
  EXPECT_EQ(RowOf(db, u"fish shop"), -1);
  // Compares addresses: the database must use the holder's own statistics list, not a copy of it.
  ASSERT_EQ(db.StatsFileList(), &holder->KWs()->Stats());
  // This index starts at 0 while the file numbers above start at 1, so entry 1 is text 2, the
  // third file.
  EXPECT_EQ(holder->KWs()->Stats().FullFileName(1), u"/texts/three.txt");
  EXPECT_EQ(holder->KWs()->Settings.NumberWanted(), 101) << "the settings of the first list taken";
  // The flag is global and outlives the run, so a run must leave it false when it returns.
  EXPECT_FALSE(platform::Global_Busy_Dont_Show_Data);
}

// Each list passed over is named, with why, in the database's notes and in
// the message the user gets (here a silent run's failure message).
TEST_F(DatabaseRunTest, ListsPassedOverAreNamedInTheNotesAndToTheUser) {
  // Five names go in: two good lists, one cut to a single row, one file cut in half and one that
  // does not exist. Two texts should come out, since a bad list is passed over without ending the
  // run.
  std::vector<TTextKeyWords> texts = kThreeTexts;
  texts[1].rows.resize(1);
  std::vector<std::string> names = SavedFiles(texts);
  const std::string damaged = PathOf("damaged.kws");
  {
    std::ifstream in(names[0], std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // half file is complete before the run reads it.
    std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  names.push_back(damaged);
  names.push_back(PathOf("missing.kws"));
  auto holder = NewHolder(list_type::KeyWordsDatabase);
  // The message is global, so it is emptied first; text found in it later must come from this run.
  platform::Global_FailureMessage.clear();
  ASSERT_TRUE(ComputeKWDatabase(*holder, names));
  EXPECT_EQ(holder->KWDBList().Settings().texts_in_database(), 2);
  const std::u16string notes = holder->MainNotes().Text();
  struct TCase {
    std::u16string why;
  };
  // The expected texts are built from the same resources with the full path filled in, so the
  // check holds whatever the wording. The first also takes the minimum, 2.
  const TCase cases[] = {
      {platform::FormatResource("_QMKWListTooSmallX", {platform::Utf8ToUtf16(names[1]), int64_t{2}})},
      {platform::FormatResource("_QMFailedToReadX", {platform::Utf8ToUtf16(damaged)})},
      {platform::FormatResource("_QMCouldnTFindFileS", {platform::Utf8ToUtf16(PathOf("missing.kws"))})},
  };
  for (const TCase& c : cases) {
    // In the notes each reason follows a tab; in the failure message only the reason itself is
    // looked for.
    EXPECT_NE(notes.find(u"\t" + c.why), std::u16string::npos) << platform::Utf16ToUtf8(c.why);
    EXPECT_NE(platform::Global_FailureMessage.find(c.why), std::u16string::npos) << platform::Utf16ToUtf8(c.why);
  }
  EXPECT_EQ(notes.find(platform::Utf8ToUtf16(names[0])), std::u16string::npos) << "a list taken is not named";
}

TEST_F(DatabaseRunTest, EveryMemberOfAnArchiveIsATextOfTheDatabase) {
  std::vector<std::unique_ptr<T_WholeKeywordsHolder>> members;
  // Five members are made from three texts by i % 3, giving texts 1, 2, 3, 1, 2. A word of the
  // first two texts is therefore expected in 1, 2, 4 and 5: a repeated text counts again as a text
  // of its own.
  for (int32_t i = 0; i < 5; ++i) members.push_back(SourceHolder(kThreeTexts[i % 3], 201 + i));
  const std::string archive = Archive(members);
  auto holder = NewHolder(list_type::KeyWordsDatabase);
  ASSERT_TRUE(ComputeKWDatabase(*holder, {archive}));
  // The total counts the members, not the single archive name passed in.
  EXPECT_EQ(holder->TotalTextsToProcess(), 5);
  const TKWDBList& db = holder->KWDBList();
  EXPECT_EQ(db.Settings().texts_in_database(), 5);
  EXPECT_EQ(db.KWDBData(RowOf(db, u"fish")).KWDB_file_numbers, (TArray_of_integer{1, 2, 4, 5}));
  EXPECT_EQ(holder->KWs()->Settings.NumberWanted(), 201);
}

TEST_F(DatabaseRunTest, TheDatabaseFileReadsBackWhatTheRunMade) {
  auto holder = NewHolder(list_type::KeyWordsDatabase);
  ASSERT_TRUE(ComputeKWDatabase(*holder, SavedFiles(kThreeTexts)));
  ASSERT_TRUE(holder->SaveToFile(PathOf("three"), 0, 0));

  // The new holder starts as a plain key-word list; reading the file must turn it into a database,
  // which is checked before its database is used.
  auto back = NewHolder();
  ASSERT_TRUE(back->ReadWholeFromFile(holder->SavedFilename(), platform::tool_type::KeyWordsTool));
  ASSERT_EQ(back->ThisList(), list_type::KeyWordsDatabase);
  const TKWDBList& a = holder->KWDBList();
  const TKWDBList& b = back->KWDBList();
  EXPECT_EQ(b.Settings().bytes, a.Settings().bytes);
  // The counts must agree before the loop, which uses the row numbers of one list to index the
  // other.
  ASSERT_EQ(b.Count(), a.Count());
  for (int32_t row = 0; row < a.Count(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(b.WordOfRow(row), a.WordOfRow(row));
    EXPECT_EQ(b.KWDBData(row).KWDB_file_numbers, a.KWDBData(row).KWDB_file_numbers);
    EXPECT_EQ(b.KWDBData(row).frequency_nums, a.KWDBData(row).frequency_nums);
    EXPECT_EQ(AssociateWords(b, b.WordOfRow(row)), AssociateWords(a, a.WordOfRow(row)));
  }
  ASSERT_NE(b.StatsFileList(), nullptr);
  ASSERT_EQ(b.StatsFileList()->Count(), 3);
  EXPECT_EQ(b.StatsFileList()->FullFileName(2), u"/texts/three.txt");
}

// A damaged database file is refused once, naming the part of the file,
// the byte and what is wrong there: cut short within each of its parts
// (its header too), a count larger than the file, a layout version this
// program does not read.
class DamagedDatabaseTest : public DatabaseRunTest {
protected:
  void SetUp() override {
    DatabaseRunTest::SetUp();
    auto holder = NewHolder(list_type::KeyWordsDatabase);
    ASSERT_TRUE(ComputeKWDatabase(*holder, SavedFiles(kThreeTexts)));
    // Done before saving, so that the file on disk also stores the related clusters this call
    // works out.
    holder->KWDBList().ComputeRelatedClusters();
    ASSERT_TRUE(holder->SaveToFile(PathOf("three"), 0, 0));
    std::ifstream in(holder->SavedFilename(), std::ios::binary);
    fWhole.assign(std::istreambuf_iterator<char>(in), {});
    TKWDBList& db = holder->KWDBList();
    // Read before the database is saved again below, because saving records the position within
    // the stream just written, which would replace the position in the file.
    fListInfoAt = db.StoredListInfo.SavedPosition;
    // The database is the file's last part; its words are the last of it.
    platform::TMemoryStream alone;
    ASSERT_TRUE(db.SaveToStream(alone));
    fDatabaseAt = fWhole.size() - static_cast<std::size_t>(alone.Size());
    // The words part is two int32 values, the second being the count, then for each word a 4-byte
    // length and 2 bytes per UTF-16 unit. With only "cat" and "dog" it would take 8 + 10 + 10 = 28
    // bytes, and the count would start 24 bytes before the end of the file.
    std::size_t words_bytes = 8;
    for (int32_t i = 0; i < db.Words().Count(); ++i) words_bytes += 4 + 2 * db.Words().Word(i).Wide().size();
    fWordCountAt = fWhole.size() - words_bytes + 4;
  }

  // What the user is told when the bytes are opened as a database file.
  std::vector<std::u16string> Opened(const std::string& bytes) {
    const std::string file = PathOf("damaged.kdb");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::vector<platform::TMessageRequest> asked;
    auto old = platform::SetMessageResponder(std::make_unique<datamodel::testing::TRecordingResponder>(asked));
    platform::Global_run_without_error_messages = false;
    auto back = NewHolder(list_type::KeyWordsDatabase);
    EXPECT_FALSE(back->ReadWholeFromFile(file, platform::tool_type::KeyWordsTool));
    // The old responder goes back before the function returns, because the recording one writes
    // into the local vector.
    platform::SetMessageResponder(std::move(old));
    std::vector<std::u16string> said;
    for (const platform::TMessageRequest& r : asked) said.push_back(r.text);
    return said;
  }

  // Returns a copy of the file with four bytes replaced, lowest byte first: 99 becomes 63 00 00 00
  // and -2 becomes FE FF FF FF in hexadecimal. The offset must leave room for all four bytes.
  std::string WithInt32(std::size_t at, int32_t value) const {
    std::string bytes = fWhole;
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
    return bytes;
  }

  std::u16string FailedToRead() { return u"Failed to read " + platform::Utf8ToUtf16(PathOf("damaged.kdb")) + u": "; }

  // The holder's layout version: the first int32 after the 57-byte header.
  static constexpr std::size_t kHolderVersionAt = 57;

  // The undamaged file, followed by offsets into it that SetUp works out; the tests cut or patch
  // copies and leave this one alone.
  std::string fWhole;
  std::size_t fDatabaseAt = 0;
  std::size_t fListInfoAt = 0;
  std::size_t fWordCountAt = 0;
};

TEST_F(DamagedDatabaseTest, CutShortInEachPartSaysWhichPartAndWhere) {
  // Both this and the set of parts found are ordered sets, as std::includes needs sorted ranges.
  const std::set<std::u16string> entry_parts = {u"the head of an entry", u"the text numbers of an entry",
                                                u"the related clusters of an entry", u"the frequencies of an entry",
                                                u"the associates of an entry"};
  std::set<std::u16string> parts;
  // The part a file cut there is refused in, checking the message's form.
  const auto part_cut_at = [&](std::size_t cut) {
    SCOPED_TRACE(cut);
    const std::vector<std::u16string> said = Opened(fWhole.substr(0, cut));
    EXPECT_EQ(said.size(), 1u);
    if (said.empty()) return;
    const std::u16string& message = said[0];
    const std::size_t at = message.find(u", at byte ");
    ASSERT_EQ(message.rfind(FailedToRead() + u"in ", 0), 0u) << platform::Utf16ToUtf8(message);
    ASSERT_NE(at, std::u16string::npos) << platform::Utf16ToUtf8(message);
    // The text ", at byte " is 10 characters long, and stoul stops at the colon after the number.
    // The place named can be the cut itself but not beyond it, as no bytes follow.
    EXPECT_LE(std::stoul(platform::Utf16ToUtf8(message.substr(at + 10))), cut) << platform::Utf16ToUtf8(message);
    EXPECT_LT(message.find(u"the key-word database"), at) << platform::Utf16ToUtf8(message);
    const std::size_t first = FailedToRead().size() + 3;
    // The name starts after "in " and ends at " (in " or ", at byte ", whichever comes first. From
    // "in the words (in the key-word database), at byte 120" it takes "the words"; with no " (in "
    // the search gives npos and the minimum falls back to the byte text.
    parts.insert(message.substr(first, std::min(message.find(u" (in ", first), at) - first));
  };
  // The sort key, the settings and the list's head (its headings are
  // long); the first entry and its associates, every third byte (each of
  // their parts is at least four bytes long); the statistics; the words.
  for (std::size_t cut : {fDatabaseAt, fDatabaseAt + 30, fDatabaseAt + 100}) part_cut_at(cut);
  // Ends as soon as all five parts of an entry have been seen; the limit of 2000 bytes ends it if
  // one never turns up, and the comparison below then fails.
  for (std::size_t cut = fListInfoAt; cut < fListInfoAt + 2000 && !std::ranges::includes(parts, entry_parts);
       cut += 3)
    part_cut_at(cut);
  // The words part starts 4 bytes before its count, so the cut at -5 takes the last byte off the
  // statistics, and the cut at +2 falls in the middle of the count.
  for (std::size_t cut : {fWordCountAt - 5, fWordCountAt + 2}) part_cut_at(cut);
  EXPECT_EQ(parts, (std::set<std::u16string>{u"the sort key", u"the database settings", u"the list of key words",
                                             u"the head of an entry", u"the text numbers of an entry",
                                             u"the related clusters of an entry", u"the frequencies of an entry",
                                             u"the associates of an entry", u"the statistics", u"the words"}));
}

TEST_F(DamagedDatabaseTest, ACountLargerThanTheFileAnUnknownVersionOrAnEarlyEndIsNamed) {
  // The place expected is 4 past the start of the count: a bad count is reported after it has been
  // read.
  const std::u16string words_at = u"in the words (in the key-word database), at byte " +
                                  platform::Utf8ToUtf16(std::to_string(fWordCountAt + 4)) + u": ";
  struct TDamage {
    const char* name;
    std::string bytes;
    std::u16string begins;  // after "Failed to read FILE: "
    std::u16string ends;
  };
  // A word needs at least its 4-byte length, so 2147483647 words need 8589934588 bytes, and the
  // bytes left are counted from just after the count. The two version cases leave the byte number
  // out of both texts, so it is not checked there.
  const TDamage damages[] = {
      {"TooManyWords", WithInt32(fWordCountAt, 2147483647), words_at,
       u"a count of 2147483647 words needs at least 8589934588 bytes; only " +
           platform::Utf8ToUtf16(std::to_string(fWhole.size() - fWordCountAt - 4)) + u" are left"},
      {"NegativeWords", WithInt32(fWordCountAt, -2), words_at, u"a count of -2 words is negative"},
      {"ListVersion", WithInt32(fListInfoAt, 99), u"in the list of key words (in the key-word database), at byte ",
       u": the list of key words is of layout version 99, which this program does not read"},
      {"FileVersion", WithInt32(kHolderVersionAt, 3), u"in the key-word settings, at byte ",
       u": the file is of layout version 3, which this program does not read"},
      {"HeaderCut", fWhole.substr(0, 30), u"in the header, at byte 30: ", u"the file ends too soon"},
      {"SettingsCut", fWhole.substr(0, fDatabaseAt + 30),
       u"in the database settings (in the key-word database), at byte " +
           platform::Utf8ToUtf16(std::to_string(fDatabaseAt + 30)) + u": ",
       u"the file ends too soon"},
  };
  for (const TDamage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const std::vector<std::u16string> said = Opened(damage.bytes);
    ASSERT_EQ(said.size(), 1u);
    const std::u16string& message = said[0];
    EXPECT_EQ(message.rfind(FailedToRead() + damage.begins, 0), 0u) << platform::Utf16ToUtf8(message);
    EXPECT_TRUE(message.ends_with(damage.ends)) << platform::Utf16ToUtf8(message);
  }
}

// One holder serves all these runs, and each must return false by itself.
TEST_F(DatabaseRunTest, RunsThatFail) {
  auto holder = NewHolder(list_type::KeyWordsDatabase);
  EXPECT_FALSE(ComputeKWDatabase(*holder, {}));

  EXPECT_FALSE(ComputeKWDatabase(*holder, {Archive({}, "empty.zip")})) << "an empty archive";

  std::vector<std::unique_ptr<T_WholeKeywordsHolder>> members;
  members.push_back(SourceHolder(kThreeTexts[0], 1));
  // The second member is an empty database saved among key-word lists. Unlike a damaged or missing
  // file, it fails the whole run, and the message must give its name inside the archive.
  members.push_back(NewHolder(list_type::KeyWordsDatabase));
  EXPECT_FALSE(ComputeKWDatabase(*holder, {Archive(members, "mixed.zip")})) << "a database among the key-word lists";
  EXPECT_NE(platform::Global_FailureMessage.find(u"lists/text2.kws"), std::u16string::npos);

  // A missing file is passed over when other lists remain; here it is the only name, so no list is
  // left and the run fails.
  EXPECT_FALSE(ComputeKWDatabase(*holder, {PathOf("missing.kws")})) << "no list, no database";
}

}  // namespace
}  // namespace qm::keywords::testing
