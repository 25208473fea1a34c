// The key-words holder and its file: a holder written and read back equal,
// the number wanted stored negative at its offset, files cut short or of
// another kind refused, the database layout, modified lists and batch
// archive members.
#include <gtest/gtest.h>

#include <filesystem>

#include "datamodel/holder_extra_block.h"
#include "datamodel/stats_entry.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "tests/keywords/kw_test_support.h"

namespace qm::keywords::testing {
namespace {

using platform::list_type;

// Where the key-word settings begin in a file: after the header, the extra
// block and its three spare counts.
constexpr std::size_t kSettingsOffset =
    platform::TCheckSignature::kSize + datamodel::TQuillmarkHolderExtraStuff::kSize + 3 * 4;

// Most tests work on bytes in memory, so they can cut or patch a saved holder before another
// holder reads it; those that need a name on disk go through SaveToFile. Each test builds its own
// holders.
class KeywordsHolderTest : public KeywordsTest {
protected:
  static std::unique_ptr<T_WholeKeywordsHolder> NewHolder(list_type type = list_type::KeyWords) {
    return std::make_unique<T_WholeKeywordsHolder>(nullptr, nullptr, nullptr, type, false, false, nullptr);
  }

  static std::unique_ptr<T_WholeKeywordsHolder> FilledHolder() {
    auto h = NewHolder();
    TKeyWordList& kws = *h->KWs();
    // CAT and DOG carry a positive and a negative keyness. Both 25.5 and -7.25 have an exact
    // binary form, so they can be compared for equality after a trip through the file.
    Fill(kws, {{u"CAT", 12, 3, 25.5f, 1}, {u"DOG", 4, 90, -7.25f, 1}});
    kws.Settings.SetNumberWanted(250);
    kws.Settings.SetTextName(u"/texts/one.txt");
    kws.Settings.SetReferenceCorpusName(u"/ref/bnc.lst");
    datamodel::one_text_stats_rec r;
    r.filename = u"/texts/one.txt";
    // The statistics entry is built on the same list that then takes ownership of it through the
    // unique_ptr.
    kws.Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, kws.Stats(), false));
    h->MainNotes().Add(u"a note");
    return h;
  }

  static std::vector<uint8_t> SavedBytes(T_WholeKeywordsHolder& h) {
    platform::TMemoryStream s;
    // The start is written first and the body after it, the same two steps in the same order as
    // ReadBack takes them.
    EXPECT_TRUE(h.StartSaveToFile(s, 0, 0));
    EXPECT_TRUE(h.SaveToStream(s));
    return s.Bytes();
  }

  // Reads bytes as a key-word file, header included.
  static bool ReadBack(T_WholeKeywordsHolder& h, const std::vector<uint8_t>& bytes) {
    platform::TMemoryStream s(bytes);
    // The && stops at a refused start, so the body is not tried then; false can mean that either
    // step refused the bytes.
    return h.StartReadFromStream(s) && h.ReadWholeFromStream(s);
  }
};

TEST_F(KeywordsHolderTest, FileWrittenAndReadBackEqual) {
  auto h = FilledHolder();
  const std::string path = PathOf("one.kws");
  ASSERT_TRUE(h->SaveToFile(path, 0, 0));
  // The file holds the number with its sign turned, so this checks that the turning did not reach
  // the live settings.
  EXPECT_EQ(h->KWs()->Settings.NumberWanted(), 250) << "saving must not change the list's own settings";

  // The holder begins as another list type on purpose: the KeyWords found after reading can then
  // come from the file alone.
  auto back = NewHolder(list_type::KeyWordsDatabase);
  // The name is asked of the holder, since the name it saved under need not be the path it was
  // given.
  ASSERT_TRUE(back->ReadWholeFromFile(h->SavedFilename(), platform::tool_type::KeyWordsTool));
  EXPECT_EQ(back->ThisList(), list_type::KeyWords);
  TKeyWordList& kws = *back->KWs();
  EXPECT_EQ(Words(kws), (std::vector<std::u16string>{u"CAT", u"DOG"}));
  EXPECT_EQ(kws.Entry(1)->data.keyness, -7.25f);
  EXPECT_EQ(kws.Settings.NumberWanted(), 250);
  EXPECT_EQ(kws.Settings.ReferenceCorpusName(), u"/ref/bnc.lst");
  EXPECT_EQ(kws.Settings.TextName(), u"/texts/one.txt");
  // No plots or links were computed before saving, so both marks must come back unset.
  EXPECT_FALSE(kws.Settings.PlotsComputed());
  EXPECT_FALSE(kws.Settings.LinksComputed());
  EXPECT_TRUE(kws.n_texts_identified);
  EXPECT_EQ(back->Overall_stats().filename, kws.Stats().Overall_stats.filename);
  ASSERT_EQ(back->MainNotes().Count(), 1);
  EXPECT_EQ(back->MainNotes()[0], u"a note");
}

TEST_F(KeywordsHolderTest, NumberWantedIsStoredNegative) {
  auto h = FilledHolder();
  const std::vector<uint8_t> bytes = SavedBytes(*h);
  // The furthest value read below is four bytes at 1048, which end at 1052; without this size the
  // reads would run past the vector.
  ASSERT_GT(bytes.size(), kSettingsOffset + 1052);
  // The offset counts from the start of the settings, and 250 wanted is found there as -250.
  // Moving a field in the settings breaks this, and files already saved with it.
  EXPECT_EQ(platform::GetInt32At(bytes.data(), kSettingsOffset + 1048), -250);
  EXPECT_EQ(platform::GetFloatAt(bytes.data(), kSettingsOffset + 1040), h->KWs()->Settings.MaxPValue());
  EXPECT_EQ(bytes[kSettingsOffset + 2], 1) << "the settings are marked saved";
}

TEST_F(KeywordsHolderTest, FileCutShortIsRefused) {
  auto h = FilledHolder();
  const std::vector<uint8_t> bytes = SavedBytes(*h);
  // A step of 61 is one more than a multiple of 4, so the cuts drift across four-byte fields: 0,
  // 61, 122 and 183 leave remainders 0, 1, 2 and 3. Each cut gets a new holder, so nothing read
  // earlier can help a later one.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 61) {
    auto back = NewHolder();
    EXPECT_FALSE(ReadBack(*back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut))))
        << "cut at " << cut;
  }
  // Even without its last section, the running words of the plots' text.
  auto back = NewHolder();
  // The loop may step over this cut, so it is made by itself: exactly four bytes are missing and
  // everything before them is whole.
  EXPECT_FALSE(ReadBack(*back, std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)));
  // A refused read has to leave this global flag down as well, because it outlives the holder and
  // would reach whatever runs next.
  EXPECT_FALSE(platform::Global_Busy_Dont_Show_Data);
}

TEST_F(KeywordsHolderTest, HeaderOfAnotherListTypeIsRefused) {
  auto h = FilledHolder();
  std::vector<uint8_t> bytes = SavedBytes(*h);
  platform::TCheckSignature header;
  platform::TMemoryStream s(bytes);
  ASSERT_TRUE(platform::ReadCheckSignature(s, header));
  // Just the list signature changes; the rest of the header is what the holder wrote, so a refusal
  // can be put down to the list type.
  header.SetListSignature(platform::list_signature32(list_type::WordList));
  platform::TMemoryStream patched;
  ASSERT_TRUE(platform::WriteCheckSignature(patched, header));
  // The rewritten header lies over the front of the saved bytes and the body behind it stays
  // untouched.
  std::copy(patched.Bytes().begin(), patched.Bytes().end(), bytes.begin());
  auto back = NewHolder();
  EXPECT_FALSE(ReadBack(*back, bytes));

  const std::string other_tool = PathOf("other.kws");
  // The running tool is changed for the save alone and put back before reading. The list type is
  // right this time, so what differs is the tool the file was saved under.
  platform::current_tool_var = platform::tool_type::ConcordanceTool;
  ASSERT_TRUE(h->SaveToFile(other_tool, 0, 0));
  platform::current_tool_var = platform::tool_type::KeyWordsTool;
  EXPECT_FALSE(NewHolder()->ReadWholeFromFile(h->SavedFilename(), platform::tool_type::KeyWordsTool));
}

TEST_F(KeywordsHolderTest, DatabaseFileHoldsNoKeyWordSections) {
  auto h = NewHolder(list_type::KeyWordsDatabase);
  const std::vector<uint8_t> database = SavedBytes(*h);
  auto k = NewHolder(list_type::KeyWords);
  const std::vector<uint8_t> keywords = SavedBytes(*k);
  // Made as a key-word holder, this one must take the database type from the header and then read
  // the shorter set of sections.
  auto back = NewHolder();
  platform::TMemoryStream s(database);
  ASSERT_TRUE(back->StartReadFromStream(s) && back->ReadWholeFromStream(s));
  // Ending exactly at the end shows that reader and writer agree on the sections of a database; a
  // reader expecting key-word sections would run out of bytes.
  EXPECT_TRUE(s.AtEnd());
  EXPECT_EQ(back->ThisList(), list_type::KeyWordsDatabase);
  // Both holders are empty, so the difference in size comes from the layout and not from the
  // contents.
  EXPECT_NE(database.size(), keywords.size());
}

TEST_F(KeywordsHolderTest, PlotChangesNeverAskForASave) {
  auto h = FilledHolder();
  // Filling the holder may have marked lists as changed, so the marks are cleared before the plots
  // are touched.
  h->SetListsModified(false);
  h->KWPlots().SetModified(true);
  EXPECT_TRUE(h->GetModifiedLists().none());
  h->KWs()->SetModified(true);
  // The modified lists are a set of bits with one place per list type, found through
  // ListTypeIndex.
  EXPECT_TRUE(h->GetModifiedLists().test(platform::ListTypeIndex(list_type::KeyWords)));
}

TEST_F(KeywordsHolderTest, TheKeyWordListCanChangeOwner) {
  auto h = FilledHolder();
  // Ownership passes to the caller here, and the holder is left with a null list until
  // SetKWsToThis gives one back.
  std::unique_ptr<TKeyWordList> taken = h->SetKWsToNil();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(h->KWs(), nullptr);
  // Without its list the holder must report a failed save instead of following the null pointer.
  EXPECT_FALSE(h->SaveToStream(*std::make_unique<platform::TMemoryStream>()));
  h->SetKWsToThis(std::move(taken));
  EXPECT_EQ(h->KWs()->Count(), 2);
  // The holder's table of base lists has to follow the change of owner too, or its first place
  // would not lead to the list now held.
  EXPECT_EQ(h->QMBaseLists().Items(0), h->KWs());
}

TEST_F(KeywordsHolderTest, ArchiveMemberReadsBackAsTheHoldersListType) {
  auto h = FilledHolder();
  const std::string archive = PathOf("batch.zip");
  platform::TZipWriter zip;
  ASSERT_TRUE(zip.OpenArchive(archive));
  ASSERT_TRUE(h->AddToZipFile(zip, "one.kws"));
  // A zip archive gets its directory of members when it is closed, so the reader can open it only
  // after this.
  ASSERT_TRUE(zip.CloseArchive());
  EXPECT_EQ(platform::DiskFileType(h->Check()), list_type::KeyWords);

  platform::TZipReader reader;
  ASSERT_TRUE(reader.Open(archive));
  std::vector<uint8_t> member;
  ASSERT_TRUE(reader.ExtractToMemory(0, member));
  auto back = NewHolder();
  // ReadBack starts with the header, so the member has to be a complete key-word file and not just
  // the body of one.
  ASSERT_TRUE(ReadBack(*back, member));
  EXPECT_EQ(Words(*back->KWs()), (std::vector<std::u16string>{u"CAT", u"DOG"}));
}

TEST_F(KeywordsHolderTest, PlainTextHasOneLinePerKeyWord) {
  auto h = FilledHolder();
  const std::string path = PathOf("one.txt");
  ASSERT_TRUE(h->SaveWholeListAsText(path));
  platform::TMemoryStream s;
  ASSERT_TRUE(s.LoadFromFile(path));
  const std::vector<uint8_t>& b = s.Bytes();
  std::u16string text;
  // The loop starts at 2 to pass over the two bytes of the byte order mark, then joins pairs with
  // the low byte first: 0x43 and 0x00 give 0x0043, the letter C.
  for (std::size_t i = 2; i + 1 < b.size(); i += 2) text.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
  EXPECT_EQ(text, u"CAT\t12\r\nDOG\t4\r\n");
}

TEST_F(KeywordsHolderTest, MergingTakesTheOtherHoldersKeyWordsAndTexts) {
  auto h = FilledHolder();
  auto other = NewHolder();
  TKeyWordList& theirs = *other->KWs();
  Fill(theirs, {{u"EMU", 6, 1, 14.0f, 1}});
  datamodel::one_text_stats_rec r;
  r.filename = u"/texts/two.txt";
  theirs.Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, theirs.Stats(), false));
  ASSERT_TRUE(h->MergeWith(*other, u"/results/two.kws"));
  EXPECT_EQ(Words(*h->KWs()), (std::vector<std::u16string>{u"CAT", u"DOG", u"EMU"}));
  EXPECT_EQ(h->KWs()->Stats().Count(), 2);
  // Merging moves the entries, so the other holder ends with an empty list and must not be counted
  // on for its words afterwards.
  EXPECT_EQ(other->KWs()->Count(), 0);
  // A holder merged with itself would be source and target of the same move, so it is refused.
  EXPECT_FALSE(h->MergeWith(*h, u""));
}

TEST_F(KeywordsHolderTest, SettingsDescriptionFlagsALowShareFoundInTheReference) {
  auto h = FilledHolder();
  // A share of 40 brings the mark and one of 50 does not, so the limit lies above 40 and no higher
  // than 50.
  h->KWs()->Settings.SetPercentFound(40);
  datamodel::TQuillmarkStringlist lines;
  h->DescribeSettings(lines);
  const auto has = [&lines](const std::u16string& text) {
    for (const std::u16string& line : lines.Lines())
      if (line.find(text) != std::u16string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has(u"\t" + platform::ResourceText("_QMReferenceCorpus") + u"=/ref/bnc.lst"));
  EXPECT_TRUE(has(platform::FormatResource("_QMMaxWantedIs", {int64_t{250}})));
  EXPECT_TRUE(has(u"***!"));
  h->KWs()->Settings.SetPercentFound(50);
  // The lines are cleared so that a mark left from the first description cannot be found in the
  // second.
  lines.Clear();
  h->DescribeSettings(lines);
  EXPECT_FALSE(has(u"***!"));
}

// Only the settings tag of the key-word settings takes the thresholds
// from the shared settings; the list's own totals and names stay.
TEST_F(KeywordsHolderTest, SharedThresholdsAreTakenOnTheirTag) {
  auto h = FilledHolder();
  platform::QM_keywords_settings_type32 shared;
  // The whole shared record is fetched, two thresholds are changed and it is put back, so the
  // other shared settings keep their values.
  platform::GetKeywordsSettings(shared);
  shared.SetNumberWanted(42);
  shared.SetMaxLinkSpan(9);
  platform::SetKeywordsSettings(shared);
  // Tag 1 belongs to something else, so the list keeps its own 250 although the shared settings
  // already say 42.
  h->UpdateSettingsFromTextbuf(1);
  EXPECT_EQ(h->KWs()->Settings.NumberWanted(), 250);
  h->UpdateSettingsFromTextbuf(233);
  EXPECT_EQ(h->KWs()->Settings.NumberWanted(), 42);
  EXPECT_EQ(h->fmax_link_span, 9);
  EXPECT_EQ(h->KWs()->Settings.TextName(), u"/texts/one.txt");
}

}  // namespace
}  // namespace qm::keywords::testing
