// Making word lists from texts through the buffer processor: the words,
// their counts and the per-text statistics of small fixture texts in 8-bit
// and UTF-16 form, with the default settings and with the word settings
// changed, from single files, a folder and the texts of a zip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "datamodel/batch_procedures.h"
#include "platform/rt/files.h"
#include "platform/zip/zip_writer.h"
#include "platform/rt/utf.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/file_details.h"
#include "textinput/reading_settings.h"

namespace qm::wordlists::testing {
namespace {

using platform::list_type;

// The write helpers put a text on disk in a chosen encoding and return its path. Make then gathers
// such paths into a file list and runs the holder's MakeWordlist over it, so a test can state its
// input and expected rows side by side.
class WordlistMakingTest : public WordlistTest {
protected:
  std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const std::string path = PathOf(name);
    // Binary mode keeps line ends, byte order marks and odd bytes as given. The unnamed stream
    // closes at the end of the statement, so the file is complete when its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string WriteUTF16(const std::string& name, const std::u16string& text) {
    const std::string path = PathOf(name);
    // The encoding is left to the platform writer, so these tests don't spell out UTF-16 bytes
    // themselves.
    EXPECT_TRUE(platform::WriteUTF16TextFile(path, text));
    return path;
  }
  // Makes the holder's word list from the files, in that order.
  bool Make(T_WholeWordlistHolder& h, const std::vector<std::string>& files, int32_t* converted = nullptr) {
    textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
    // A file that can't be added is recorded as a failure and named, and the rest are still added.
    // The order matters because statistics entry i belongs to file i.
    for (const std::string& f : files) EXPECT_TRUE(texts.ToolAddAFile(f)) << f;
    int32_t n = 0;
    const bool ok = h.MakeWordlist(texts, platform::TBatchMode::NotInBatch, list_type::WordList, n);
    // The number of converted texts is passed on even when making the list fails. Callers that
    // don't care leave the pointer null.
    if (converted) *converted = n;
    return ok;
  }
};

// This gives 12 running words: The, cat's, well-known, hat, The, big, cat, sat, in, 1999, didn't,
// it. The second "The" repeats the first, so there are 11 types, counting # for the number.
const char kEightBitText[] = "The cat's well-known hat.\r\nThe <b>big</b> cat sat in 1999, didn't it?\r\n";
// Six running words and five types, "The" occurring twice. The é lies outside ASCII, so the
// character has to survive reading and upper-casing.
const char16_t kUnicodeText[] = u"The caf\u00E9 is open. The end.\r\n";

TEST_F(WordlistMakingTest, TwoTextsGiveTheirWordsCountsAndStatistics) {
  auto h = NewHolder();
  ASSERT_TRUE(Make(*h, {WriteBytes("one.txt", kEightBitText), WriteUTF16("two.txt", kUnicodeText)}));
  // Apostrophes and hyphens inside words, the number as #, markup gone,
  // upper case since the list ignores case.
  EXPECT_EQ(RowsOf(h->Words()), (std::vector<TRow>{{u"#", 1, 1},
                                                    {u"BIG", 1, 1},
                                                    {u"CAF\u00C9", 1, 1},
                                                    {u"CAT", 1, 1},
                                                    {u"CAT'S", 1, 1},
                                                    {u"DIDN'T", 1, 1},
                                                    {u"END", 1, 1},
                                                    {u"HAT", 1, 1},
                                                    {u"IN", 1, 1},
                                                    {u"IS", 1, 1},
                                                    {u"IT", 1, 1},
                                                    {u"OPEN", 1, 1},
                                                    {u"SAT", 1, 1},
                                                    {u"THE", 4, 2},
                                                    {u"WELL-KNOWN", 1, 1}}));
  // The list is in UTF-16 even though one of its two texts is 8-bit, so words of both texts meet
  // in one form.
  EXPECT_TRUE(h->Words().OperatingInUnicode());
  // Counting from 0, THE is row 13 of the rows above. With frequency 4 against 1 for the rest it
  // leads the frequency order.
  EXPECT_EQ(h->Words().FrequencyNums().front(), 13);
  EXPECT_EQ(h->WordlistSettings.running_words, 18);
  EXPECT_EQ(h->WordlistSettings.list_types, 15);

  // running_words includes numbers and words doesn't, so for each text running_words = words +
  // numbers, as in 12 = 11 + 1.
  struct TTextStats {
    int32_t running_words, words, types, numbers;
  };
  const TTextStats expected[] = {{12, 11, 11, 1}, {6, 6, 5, 0}};
  // The count is asserted because the loop below reads entries 0 and 1.
  ASSERT_EQ(h->Stats().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const datamodel::one_text_stats_rec& s = h->Stats().Entry(i)->fdata;
    EXPECT_EQ(s.tokens, expected[i].running_words) << i;
    EXPECT_EQ(s.tokens_used.count, expected[i].words) << i;
    EXPECT_EQ(s.types, expected[i].types) << i;
    EXPECT_EQ(s.numbers_removed, expected[i].numbers) << i;
  }
  const datamodel::one_text_stats_rec& overall = h->Stats().Overall_stats;
  EXPECT_EQ(overall.tokens, 18);
  EXPECT_EQ(overall.tokens_used.count, 17);
  // THE is in both texts and counts once overall: 11 + 5 - 1 = 15. Tokens, in contrast, simply add
  // up to 18.
  EXPECT_EQ(overall.types, 15);
  EXPECT_EQ(overall.word_lengths[3], 9);  // THE x4, CAT, HAT, BIG, SAT, END
  EXPECT_NE(h->MainNotes().Text().find(u"based on 2 files"), std::u16string::npos);
}

// One text, counted by hand under each setting that decides what a word is.
TEST_F(WordlistMakingTest, WordsAreCountedAsTheTextSettingsSay) {
  // The text holds one of each doubtful form: an inner hyphen, a final apostrophe, numbers, an &
  // inside a word and an & standing alone.
  const char text[] = "The well-known cats' 3 toys, AT&T & 2 dogs.";
  // change edits a copy of the default settings, and rows and running_words are what the same text
  // must then give.
  struct TCase {
    const char* what;
    std::function<void(platform::textsett_rec32&)> change;
    std::vector<TRow> rows;
    int32_t running_words;
  };
  // By default the words are The, well-known, cats, #, toys, AT, T, #, dogs, which makes 9.
  // Splitting the hyphen adds one for 10, and joining AT&T removes one for 8. Showing numbers as 2
  // and 3, or keeping the apostrophe of CATS', changes rows but not the total. The lone & is no
  // word under any of these settings.
  const std::vector<TCase> cases = {
      {"defaults: hyphens join, numbers stand as #, symbols split",
       [](platform::textsett_rec32&) {},
       {{u"#", 2, 1}, {u"AT", 1, 1}, {u"CATS", 1, 1}, {u"DOGS", 1, 1}, {u"T", 1, 1}, {u"THE", 1, 1},
        {u"TOYS", 1, 1}, {u"WELL-KNOWN", 1, 1}},
       9},
      {"hyphens separate words",
       [](platform::textsett_rec32& t) { t.SetHyphensSeparateWords(true); },
       {{u"#", 2, 1}, {u"AT", 1, 1}, {u"CATS", 1, 1}, {u"DOGS", 1, 1}, {u"KNOWN", 1, 1}, {u"T", 1, 1},
        {u"THE", 1, 1}, {u"TOYS", 1, 1}, {u"WELL", 1, 1}},
       10},
      {"numbers included",
       [](platform::textsett_rec32& t) { t.SetNumbersIncluded(true); },
       {{u"2", 1, 1}, {u"3", 1, 1}, {u"AT", 1, 1}, {u"CATS", 1, 1}, {u"DOGS", 1, 1}, {u"T", 1, 1},
        {u"THE", 1, 1}, {u"TOYS", 1, 1}, {u"WELL-KNOWN", 1, 1}},
       9},
      {"& a word symbol inside words, never a word alone",
       [](platform::textsett_rec32& t) { t.SetWordSymbols(t.WordSymbols() + u"&"); },
       {{u"#", 2, 1}, {u"AT&T", 1, 1}, {u"CATS", 1, 1}, {u"DOGS", 1, 1}, {u"THE", 1, 1}, {u"TOYS", 1, 1},
        {u"WELL-KNOWN", 1, 1}},
       8},
      {"word symbols may end a word",
       [](platform::textsett_rec32& t) { t.SetSymbolsAllowedAtEnd(true); },
       {{u"#", 2, 1}, {u"AT", 1, 1}, {u"CATS'", 1, 1}, {u"DOGS", 1, 1}, {u"T", 1, 1}, {u"THE", 1, 1},
        {u"TOYS", 1, 1}, {u"WELL-KNOWN", 1, 1}},
       9},
  };
  const std::string path = WriteBytes("settings.txt", text);
  for (const TCase& c : cases) {
    // Each case starts from the defaults, so a setting changed by one case can't affect the next.
    platform::ResetSettingsToDefaults();
    platform::textsett_rec32 settings = platform::SharedTextSettings();
    c.change(settings);
    // The settings are shared and not part of the holder, so they have to be in place before Make
    // reads the text.
    platform::SetTextSettings(settings);
    auto h = NewHolder();
    ASSERT_TRUE(Make(*h, {path})) << c.what;
    EXPECT_EQ(RowsOf(h->Words()), c.rows) << c.what;
    EXPECT_EQ(h->WordlistSettings.running_words, c.running_words) << c.what;
  }
}

// Texts chosen by folder, some of them inside a zip beside the plain ones.
TEST_F(WordlistMakingTest, AFolderOfTextsAndTheTextsOfAZipMakeOneList) {
  std::filesystem::create_directories(folder / "corpus");
  WriteBytes("corpus/a.txt", "Red fish, blue fish.");
  WriteBytes("corpus/b.txt", "One fish. Two fish!");
  {
    // The inner block ends the writer's life before the folder is scanned, so the zip is finished
    // and no longer held open when it is read.
    platform::TZipWriter zip;
    ASSERT_TRUE(zip.OpenArchive(PathOf("corpus/more.zip")));
    // The characters are viewed as bytes without a copy. That is enough because the string
    // literals passed in outlive the call.
    const auto member = [&zip](const char* name, std::string_view text) {
      return zip.AddFromMemory(name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, std::time(nullptr));
    };
    ASSERT_TRUE(member("c.txt", "Red, red wine."));
    ASSERT_TRUE(member("d.txt", "Blue moon"));
    // A zip's directory of members is written at its end, so until the archive is closed its texts
    // can't be listed.
    ASSERT_TRUE(zip.CloseArchive());
  }
  textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
  // Four counts the texts and not the files: a.txt, b.txt and the two members of more.zip. The zip
  // is opened although its own name doesn't match *.txt.
  ASSERT_EQ(texts.AddedFolderContents(PathOf("corpus"), "*.txt", false, true), 4);
  auto h = NewHolder();
  int32_t converted = 0;
  ASSERT_TRUE(h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, list_type::WordList, converted));
  // Each zip member counts as a text of its own: RED is once in a.txt and twice in c.txt, so 3 in
  // 2 texts. FISH is twice in a.txt and twice in b.txt, so 4 in 2.
  EXPECT_EQ(RowsOf(h->Words()), (std::vector<TRow>{{u"BLUE", 2, 2},
                                                    {u"FISH", 4, 2},
                                                    {u"MOON", 1, 1},
                                                    {u"ONE", 1, 1},
                                                    {u"RED", 3, 2},
                                                    {u"TWO", 1, 1},
                                                    {u"WINE", 1, 1}}));
  // 4 + 4 words from the plain files and 3 + 2 from the zip.
  EXPECT_EQ(h->WordlistSettings.running_words, 13);
  ASSERT_EQ(h->Stats().Count(), 4);
  int32_t from_the_zip = 0;
  for (int32_t i = 0; i < texts.FileCount(); ++i)
    if (texts.FileContentsKind(i) == textinput::TFileContentsSet::Zip) ++from_the_zip;
  EXPECT_EQ(from_the_zip, 2);
  EXPECT_NE(h->MainNotes().Text().find(u"based on 4 files"), std::u16string::npos);
}

// The same words are counted once as a single long file and once as its two halves. A word lost,
// doubled or split where one chunk meets the next would make the two lists differ.
TEST_F(WordlistMakingTest, AMultiChunkTextCountsAsItsPartsDo) {
  std::string half;
  for (int i = 0; i < 25000; ++i) half += "The cat sat on the mat. Wasn't it well-fed?\r\n";
  // A line is 45 bytes, so half is 1,125,000 bytes and the doubled text 2,250,000, just over the
  // 2,097,152 of 2u << 20. Shortening the line or the loop could lose the chunk boundary that this
  // test is about.
  ASSERT_GT(half.size() * 2, 2u << 20);  // more than one chunk
  auto whole = NewHolder();
  ASSERT_TRUE(Make(*whole, {WriteBytes("whole.txt", half + half)}));
  auto parts = NewHolder();
  ASSERT_TRUE(Make(*parts, {WriteBytes("a.txt", half), WriteBytes("b.txt", half)}));
  std::vector<TRow> whole_rows = RowsOf(whole->Words());
  std::vector<TRow> part_rows = RowsOf(parts->Words());
  // The halves are two files and the whole is one, so the number of texts must differ. It is
  // levelled here to let the rest of each row be compared.
  for (TRow& r : part_rows) r.n_files = 1;
  EXPECT_EQ(whole_rows, part_rows);
  // Nine words a line over 50,000 lines.
  EXPECT_EQ(whole->WordlistSettings.running_words, 450000);
  EXPECT_EQ(whole->Stats().Overall_stats.tokens, parts->Stats().Overall_stats.tokens);
  EXPECT_EQ(whole->Stats().Overall_stats.sttr.count, parts->Stats().Overall_stats.sttr.count);
}

TEST_F(WordlistMakingTest, AnUnusableTextIsReportedAndLeftOutOfTheCount) {
  // The callback needs the holder, which doesn't exist until the callback has been passed to it.
  // The pointer is filled in after construction and before MakeWordlist, during which the callback
  // is called.
  T_WholeWordlistHolder* self = nullptr;
  std::vector<std::string> reported;
  auto h = std::make_unique<T_WholeWordlistHolder>(
      nullptr, nullptr,
      [&](const datamodel::TChosenTextDetails& d) {
        reported.push_back(d.short_name);
        // The name is entered in dudfiles by the callback itself. The note at the end of the test
        // then speaks of one file although two were chosen.
        self->dudfiles.push_back(platform::Utf8ToUtf16(d.short_name));
      },
      list_type::WordList, false, false, nullptr);
  self = h.get();
  const std::string gone = WriteBytes("gone.txt", "Soon gone.");
  textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
  ASSERT_TRUE(texts.ToolAddAFile(WriteBytes("one.txt", kEightBitText)));
  ASSERT_TRUE(texts.ToolAddAFile(gone));
  // The file is removed only after it has been added, so it passes the check on adding and fails
  // when it comes to be read.
  std::filesystem::remove(gone);
  int32_t converted = 0;
  // One unusable text doesn't fail the whole list, since the other can still be counted.
  ASSERT_TRUE(h->MakeWordlist(texts, platform::TBatchMode::NotInBatch, list_type::WordList, converted));
  EXPECT_EQ(reported, (std::vector<std::string>{"gone.txt"}));
  // These are the 11 types of kEightBitText, so the missing text added nothing.
  EXPECT_EQ(h->Words().Count(), 11);
  EXPECT_NE(h->MainNotes().Text().find(u"based on 1 files"), std::u16string::npos);
}

TEST_F(WordlistMakingTest, NoTextsMakeNoListAndSaySo) {
  auto h = NewHolder();
  // With messages switched off, the test can find the failure text in Global_FailureMessage. The
  // flag is global and is put back right after the call.
  platform::Global_run_without_error_messages = true;
  // EXPECT lets the test go on after a failure, so the flag is restored on the next line either
  // way.
  EXPECT_FALSE(Make(*h, {}));
  platform::Global_run_without_error_messages = false;
  EXPECT_EQ(h->Words().Count(), 0);
  EXPECT_NE(platform::Global_FailureMessage.find(u"Problem making"), std::u16string::npos);
}

TEST_F(WordlistMakingTest, ATextToConvertIsReadOnceFromACopyAndLeftAsItWas) {
  platform::SetConvertTextFileOptions(textinput::kConvertUTF8Files | textinput::kConvertAlways);
  // EF BB BF is the UTF-8 byte order mark and C3 A9 is é. The mark must not become part of the
  // first word, which is expected as plain THE.
  const std::string bytes = "\xEF\xBB\xBFThe caf\xC3\xA9 is open.\r\n";
  const std::string path = WriteBytes("utf8.txt", bytes);
  auto h = NewHolder();
  int32_t converted = 0;
  ASSERT_TRUE(Make(*h, {path}, &converted));
  EXPECT_EQ(converted, 1);
  EXPECT_EQ(RowsOf(h->Words()),
            (std::vector<TRow>{{u"CAF\u00C9", 1, 1}, {u"IS", 1, 1}, {u"OPEN", 1, 1}, {u"THE", 1, 1}}));
  // Four tokens show that one version of the text was counted. Reading both the original and its
  // copy would give eight.
  EXPECT_EQ(h->Stats().Overall_stats.tokens, 4);
  platform::TMemoryStream after;
  ASSERT_TRUE(after.LoadFromFile(path));
  // The whole file is compared byte for byte, mark included, so any conversion done in place would
  // be noticed.
  EXPECT_EQ(std::string(after.Bytes().begin(), after.Bytes().end()), bytes);
}

// Bytes that are not UTF-8 in a UTF-8 text are characters of their own in
// the converted copy too, as the readers decode them: the text is read,
// not reported as one that could not be converted.
TEST_F(WordlistMakingTest, BytesThatAreNotUtf8AreConvertedAsCharactersOfTheirOwn) {
  platform::SetConvertTextFileOptions(textinput::kConvertUTF8Files | textinput::kConvertAlways);
  std::vector<std::string> reported;
  // This callback merely collects names, so an empty list afterwards shows that the text was never
  // reported as unusable.
  auto h = std::make_unique<T_WholeWordlistHolder>(
      nullptr, nullptr, [&](const datamodel::TChosenTextDetails& d) { reported.push_back(d.short_name); },
      list_type::WordList, false, false, nullptr);
  int32_t converted = 0;
  // FF and FE can't occur anywhere in valid UTF-8, while the byte order mark still declares the
  // text to be UTF-8.
  ASSERT_TRUE(Make(*h, {WriteBytes("broken.txt", "\xEF\xBB\xBFnot \xFF\xFE broken")}, &converted));
  EXPECT_EQ(converted, 1);
  EXPECT_TRUE(reported.empty());
  // The words on both sides of the odd bytes are counted, and the bytes add no row of their own.
  EXPECT_EQ(RowsOf(h->Words()), (std::vector<TRow>{{u"BROKEN", 1, 1}, {u"NOT", 1, 1}}));
}

TEST_F(WordlistMakingTest, ABatchOfTwoFoldersSavesOneListPerFolder) {
  std::filesystem::create_directories(folder / "a");
  std::filesystem::create_directories(folder / "b");
  textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
  // Both folders hold files named 1.txt and 2.txt, so texts are told apart by folder and not by
  // name alone.
  ASSERT_TRUE(texts.ToolAddAFile(WriteBytes("a/1.txt", "one two")));
  ASSERT_TRUE(texts.ToolAddAFile(WriteBytes("a/2.txt", "two three")));
  ASSERT_TRUE(texts.ToolAddAFile(WriteBytes("b/1.txt", "four")));
  ASSERT_TRUE(texts.ToolAddAFile(WriteBytes("b/2.txt", "five six seven")));
  const std::filesystem::path results = folder / "results";
  datamodel::BatchProcedures = datamodel::TBatchProceduresRec{};
  // The results folder is not created by the test, so the batch has to make it before saving.
  datamodel::BatchProcedures.BatchRootFolder = results.u16string();
  auto h = NewHolder();
  int32_t converted = 0;
  // The result is kept in a variable so that the global batch settings are reset before an
  // assertion can end the test.
  const bool made = h->MakeWordlist(texts, platform::TBatchMode::OnePerFolderAmalgamated, list_type::WordList, converted);
  datamodel::BatchProcedures = datamodel::TBatchProceduresRec{};
  ASSERT_TRUE(made);
  ASSERT_EQ(h->BatchSavednames.size(), 1u);  // the names of the last folder's batch
  // A few figures of each saved list, gathered first so that they can be sorted and then checked
  // by position.
  struct TSaved {
    std::string folder;
    int32_t running_words;
    int32_t types;
    int32_t texts;
  };
  std::vector<TSaved> saved;
  for (const auto& file : std::filesystem::directory_iterator(results)) {
    // Each saved file is read into a holder of its own, so the figures come from disk and not from
    // the last batch left in h.
    auto back = NewHolder();
    ASSERT_TRUE(back->ReadWholeFromFile(file.path().string(), platform::current_tool_var)) << file.path();
    saved.push_back({file.path().stem().string(), back->WordlistSettings.running_words, back->Words().Count(),
                     back->Stats().Count()});
  }
  // A directory iterator gives files in no fixed order, so they are sorted by name to bring the
  // list of folder a first.
  std::sort(saved.begin(), saved.end(), [](const TSaved& x, const TSaved& y) { return x.folder < y.folder; });
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_NE(saved[0].folder.find("a"), std::string::npos);
  EXPECT_EQ(saved[0].running_words, 4);
  // Folder a holds "one two" and "two three": four running words but three types, because the two
  // texts are joined in one list and "two" is shared. Folder b has four different words, so 4 and
  // 4.
  EXPECT_EQ(saved[0].types, 3);
  EXPECT_EQ(saved[0].texts, 2);
  EXPECT_EQ(saved[1].running_words, 4);
  EXPECT_EQ(saved[1].types, 4);
  EXPECT_EQ(saved[1].texts, 2);
}

}  // namespace
}  // namespace qm::wordlists::testing
