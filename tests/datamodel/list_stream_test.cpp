// The list stream: a list reads back equal to what was saved, the version
// floor and the end marker, every layout of private data, and truncated,
// corrupted or failing streams refused without leaks.
#include <gtest/gtest.h>

#include "datamodel/list_stream.h"
#include "platform/rt/strings.h"
#include "platform/toolhub/toolhub.h"
#include "word_list_fixture.h"

namespace qm::datamodel {
namespace {

using testing::TWordList;

// The tests share one path: build a TWordList, save it through Saved, change the bytes where the
// case needs it, and read them into a second list through ReadInto. The byte offsets used for
// those changes come from StoredListInfo.SavedPosition, which is only meaningful after a save.
class ListStreamTest : public ::testing::Test {
protected:
  void SetUp() override { platform::UseSettingsInMemory(); }

  // cat (mark 1, deleted, an annotation and an extra font), dog with two
  // entries joined under it that are no longer rows, emu untouched.
  static void FillSample(TWordList& list) {
    // The rows get indexes 0, 1 and 2 in this order, and the tests rely on them: Entry(0) is cat,
    // Entry(1) is dog and Entry(2) is emu.
    list.AddRow(u"cat", 3);
    list.AddRow(u"dog", 5);
    list.AddRow(u"emu", 1);
    TQMBaseListObject& cat = list.Entry(0);
    // The private object has to exist before PrivateObj() is used below. Emu never gets one, and
    // the round trip test checks that reading does not create it.
    cat.EnsurePrivateObjExists();
    cat.PrivateObj()->SetDeleted(true);
    cat.PrivateObj()->SetMarcacao(1);
    cat.SetCategory({2, 0x00FF00, u"noun"});
    cat.PrivateObj()->ExtraFontList.push_back({u"Serif", 12, 0xFF, 1});
    // The order in this loop matters. The joined entry is registered with dog by its raw pointer
    // while the unique_ptr still holds it; KeepJoinedOnly then takes ownership, after which joined
    // is null. Swapping the two calls would register a null pointer.
    for (const char16_t* form : {u"dogs", u"doggy"}) {
      auto joined = std::make_unique<testing::TWordEntry>(&list, list.OperatingInUnicode());
      joined->word = joined->NewStoredWord(form);
      joined->freq = 2;
      joined->EnsurePrivateObjExists();
      joined->PrivateObj()->SetJoinedElsewhere(true);
      list.Entry(1).AddPrivateJoinInstance(joined.get());
      list.KeepJoinedOnly(std::move(joined));
    }
    list.ParseFormulaHandler.Translated_Strings = {u"C2*2"};
    list.ParseFormulaHandler.Original_Strings = {u"Freq*2"};
    list.StoredListInfo.data.info_derives_from_filename = u"/texts/sample.txt";
    list.StoredListInfo.data.lifetimezaps = 4;
    list.SetThreeWaySortItemIndex(1, 7);
    list.SetSortLevelsAvailable(1);
  }

  // EXPECT_TRUE is used here because ASSERT_TRUE needs a function returning void. A failed save is
  // therefore reported, but the bytes written so far are still returned.
  static std::vector<uint8_t> Saved(TWordList& list) {
    platform::TMemoryStream s;
    EXPECT_TRUE(list.SaveToStream(s));
    return s.Bytes();
  }

  // The bytes are taken by value and moved into the stream, so a caller can damage or cut its own
  // copy and still keep the saved image for the next round.
  static bool ReadInto(TWordList& list, std::vector<uint8_t> bytes) {
    platform::TMemoryStream s(std::move(bytes));
    return list.ReadFromStream(s);
  }
};

TEST_F(ListStreamTest, AListReadsBackEqualInBothWidths) {
  for (bool unicode : {true, false}) {
    TWordList saved(unicode);
    FillSample(saved);
    const std::vector<uint8_t> bytes = Saved(saved);
    // A successful save clears the modified flag that filling the list had to do with; a failed
    // one must not, as the test of the failed write shows.
    EXPECT_FALSE(saved.Modified());

    // The target starts in the opposite width and with a row of its own. The checks below
    // therefore prove that the width comes from the stream and that old rows are replaced, not
    // added to.
    TWordList read(!unicode);
    read.AddRow(u"stale");
    ASSERT_TRUE(ReadInto(read, bytes));
    EXPECT_EQ(read.OperatingInUnicode(), unicode);
    EXPECT_EQ(read.Words(), (std::vector<std::u16string>{u"cat", u"dog", u"emu"}));
    EXPECT_EQ(read.Entry(1).freq, 5);
    EXPECT_EQ(read.JoinedWords(1), (std::vector<std::u16string>{u"dogs", u"doggy"}));
    EXPECT_EQ(read.JoinedOnlyCount(), 2);
    EXPECT_EQ(read.Count(), 3) << "joined entries are never rows";
    const TPrivateObj& cat = *read.Entry(0).PrivateObj();
    EXPECT_TRUE(cat.Deleted());
    EXPECT_EQ(cat.Marcacao(), 1);
    EXPECT_EQ(cat.Details().version, TPrivateDetailsRec3::kCurrentVersion);
    EXPECT_EQ(read.Entry(0).GetCategory(2), (TStringColumnAndColourRec{2, 0x00FF00, u"noun"}));
    EXPECT_EQ(cat.ExtraFontList, (TExtraFontList{{u"Serif", 12, 0xFF, 1}}));
    EXPECT_FALSE(read.Entry(2).PrivateObjExists());
    EXPECT_EQ(read.MarcacoesExistentes, 1);
    EXPECT_EQ(read.ParseFormulaHandler.Translated_Strings, std::vector<std::u16string>{u"C2*2"});
    EXPECT_EQ(read.ParseFormulaHandler.Original_Strings, std::vector<std::u16string>{u"Freq*2"});
    EXPECT_EQ(read.GridHeadings().Count(), 3);
    EXPECT_EQ(read.StoredListInfo.data.info_derives_from_filename, u"/texts/sample.txt");
    EXPECT_EQ(read.StoredListInfo.data.lifetimezaps, 4);
    // The stored count covers rows only: three, although the stream also carries the two joined
    // forms.
    EXPECT_EQ(read.StoredListInfo.data.entries, 3);
    EXPECT_TRUE(read.StoredListInfo.data.can_save_deleted);
    EXPECT_EQ(read.GetThreeWaySortItemIndex(1), 7);
    EXPECT_EQ(read.SortLevelsAvailable(), 1);
    EXPECT_TRUE(read.SortSettings.knows_whether_alph_ascending);
    EXPECT_TRUE(read.SortSettings.mainsorts[0]) << "the list keeps its own routines";
    EXPECT_FALSE(read.Modified());
    // Saving the list just read must give the same bytes, which also covers fields not compared
    // one by one above. The sizes are asserted first so that the loop cannot index past the end of
    // the shorter vector, and the loop stops at the first differing byte.
    const std::vector<uint8_t> again = Saved(read);
    ASSERT_EQ(again.size(), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(again[i], bytes[i]) << "byte " << i;
  }
}

// Here the joined forms remain rows, so the list holds no joined-only entries. The join list must
// point at the row objects themselves, which the pointer comparison with GetItem(1) checks. If
// reading made copies instead, UnJoin would clear the joined flag on the copies and rows 1 and 2
// would stay marked as joined elsewhere.
TEST_F(ListStreamTest, FormsStillRowsAreTheSameEntriesAfterReading) {
  TWordList saved;
  for (const char16_t* w : {u"go", u"goes", u"went"}) saved.AddRow(w);
  platform::TQMLongintList rows;
  for (int32_t r : {0, 1, 2}) rows.AddOne(r);
  ASSERT_TRUE(saved.JoinARange(rows, false));
  TWordList read;
  ASSERT_TRUE(ReadInto(read, Saved(saved)));
  EXPECT_EQ(read.JoinedOnlyCount(), 0);
  EXPECT_EQ(read.JoinedWords(0), (std::vector<std::u16string>{u"goes", u"went"}));
  EXPECT_EQ(read.GetJoinList(0)->at(0), read.GetItem(1));
  ASSERT_TRUE(read.UnJoin(0));
  EXPECT_EQ(read.Words(), (std::vector<std::u16string>{u"go", u"goes", u"went"}));
  EXPECT_FALSE(read.IsJoinedElsewhere(1));
  EXPECT_FALSE(read.IsJoinedElsewhere(2));
}

TEST_F(ListStreamTest, TheVersionIsRaisedToTheFloorOnly) {
  // The written version is the larger of the stored one and 21: 0 and 12 become 21, 21 stays, and
  // 30 is kept. The first pair is spelled out so that the type of the whole braced list can be
  // deduced.
  for (auto [stored, written] : {std::pair{0, 21}, {12, 21}, {21, 21}, {30, 30}}) {
    TWordList list;
    list.SetVersionNumber(stored);
    TWordList read;
    ASSERT_TRUE(ReadInto(read, Saved(list)));
    EXPECT_EQ(read.VersionNumber(), written) << "stored " << stored;
  }
}

TEST_F(ListStreamTest, FormulasTravelOnlyInMatchingPairs) {
  TWordList list;
  // Two translated formulas face one original, so they cannot be paired and none is written. The
  // count at the very start of the stream must then be 0.
  list.ParseFormulaHandler.Translated_Strings = {u"C2", u"C3"};
  list.ParseFormulaHandler.Original_Strings = {u"Freq"};
  platform::TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  // Starting at -1 keeps an untouched variable from passing as the expected zero.
  int32_t n = -1;
  ASSERT_TRUE(s.Seek(0) && platform::ReadInt32(s, n));
  EXPECT_EQ(n, 0);
}

// The end marker follows the info; with empty file names it sits 23 bytes
// after the info's start.
TEST_F(ListStreamTest, TheEndMarkerIsNeededFromVersionTen) {
  TWordList list;
  list.AddRow(u"one");
  platform::TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  const std::size_t info_at = static_cast<std::size_t>(list.StoredListInfo.SavedPosition);
  const std::size_t marker_at = info_at + 23;
  // This guards the computed offset. If the layout of the info changes, the test stops here
  // instead of erasing four unrelated bytes below.
  ASSERT_EQ(platform::GetInt32At(s.Bytes().data(), marker_at), kListEndMarker);

  // Version 9 reads without the marker, while 10 and 21 are refused without it. Version 10 with
  // the marker shows that the refusal comes from the missing marker and not from the version
  // number.
  struct TCase {
    int32_t version;
    bool keep_marker;
    bool reads;
  } cases[] = {{9, false, true}, {10, false, false}, {10, true, true}, {21, false, false}};
  for (const TCase& c : cases) {
    std::vector<uint8_t> bytes = s.Bytes();
    // The version is the first field of the info, so it is overwritten at info_at itself. This
    // must happen on a fresh copy for each case, since the erase below shifts all later bytes up
    // by four.
    platform::PutInt32At(bytes.data(), info_at, c.version);
    if (!c.keep_marker) bytes.erase(bytes.begin() + marker_at, bytes.begin() + marker_at + 4);
    TWordList read;
    EXPECT_EQ(ReadInto(read, bytes), c.reads) << "version " << c.version;
    if (c.reads) {
      EXPECT_EQ(read.Words(), std::vector<std::u16string>{u"one"});
    }
  }
}

TEST_F(ListStreamTest, EveryTruncationIsRefused) {
  TWordList list;
  FillSample(list);
  const std::vector<uint8_t> bytes = Saved(list);
  // The cuts run from an empty stream to one that lacks only its last byte, so no part of the
  // stream is optional. A refused read may leave rows already read in the list, hence the upper
  // bound of three and not a check for zero.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    TWordList read;
    EXPECT_FALSE(ReadInto(read, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut))) << "cut at " << cut;
    EXPECT_LE(read.Count(), 3);
  }
}

// Whatever single byte is damaged, reading ends without a crash or leak and
// never yields more rows than were saved.
TEST_F(ListStreamTest, DamagedBytesNeverCrashTheReader) {
  TWordList list;
  FillSample(list);
  const std::vector<uint8_t> bytes = Saved(list);
  // In the top byte of a small count, 0xFF and 0x80 give a negative number: 3 becomes -16777213 or
  // -2147483645. 0x00 instead wipes low bytes of counts, flags and text.
  for (uint8_t damage : {uint8_t{0xFF}, uint8_t{0x80}, uint8_t{0x00}}) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      std::vector<uint8_t> damaged = bytes;
      damaged[at] = damage;
      TWordList read;
      // The result is ignored on purpose: a changed letter still leaves a readable stream, and
      // where the damage equals the original byte nothing changes at all.
      ReadInto(read, damaged);
      EXPECT_LE(read.Count(), 3) << "byte " << at;
    }
  }
}

TEST_F(ListStreamTest, AHugeEntryCountIsRefusedBeforeReading) {
  TWordList list;
  list.AddRow(u"one");
  platform::TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  std::vector<uint8_t> bytes = s.Bytes();
  // The entry count lies 12 bytes into the info. It is set to the largest int32_t while the stream
  // holds a single entry, and the list must stay empty, so not even that one valid entry may be
  // read.
  platform::PutInt32At(bytes.data(), static_cast<std::size_t>(list.StoredListInfo.SavedPosition) + 12, 0x7FFFFFFF);
  TWordList read;
  EXPECT_FALSE(ReadInto(read, bytes));
  EXPECT_EQ(read.Count(), 0);
}

// A stream that takes only the first `limit` bytes.
class TLimitedStream : public platform::TStream {
public:
  explicit TLimitedStream(std::size_t limit) : fLimit(limit) {}
  bool Read(void* buffer, std::size_t n) override { return fInner.Read(buffer, n); }
  // A write that would cross the limit is refused whole and leaves the position alone: with a
  // limit of 10 and the position at 8, four bytes fail and none is stored. The test goes by
  // position, not by bytes written so far, so seeking back and overwriting earlier bytes still
  // works after a failure. The mending of the count depends on that.
  bool Write(const void* buffer, std::size_t n) override {
    if (static_cast<std::size_t>(fInner.Position()) + n > fLimit) return false;
    return fInner.Write(buffer, n);
  }
  int64_t Position() const override { return fInner.Position(); }
  bool Seek(int64_t position) override { return fInner.Seek(position); }
  int64_t Size() const override { return fInner.Size(); }
  const std::vector<uint8_t>& Bytes() const { return fInner.Bytes(); }

private:
  platform::TMemoryStream fInner;
  std::size_t fLimit;
};

TEST_F(ListStreamTest, AFailedWriteMendsTheAnnouncedCount) {
  TWordList list;
  for (const char16_t* w : {u"ant", u"bee", u"cow", u"doe"}) list.AddRow(w);
  platform::TMemoryStream whole;
  ASSERT_TRUE(list.SaveToStream(whole));
  // Each entry takes 16 bytes (4-byte count, three UTF-16 units, frequency,
  // two flag bytes): room for two entries and part of the third.
  TLimitedStream limited(whole.Bytes().size() - 16 - 5);
  // The first save cleared the flag, so it is set again to show that a failed save leaves it
  // standing.
  list.SetModified(true);
  EXPECT_FALSE(list.SaveToStream(limited));
  EXPECT_TRUE(list.Modified());
  // The limit leaves 64 - 21 = 43 bytes for entries: two of 16 and 11 bytes of the third. The
  // count announced as 4 is corrected to 2, in the list's info and in the stream. Without the
  // second correction the read below would look for four entries and be refused.
  EXPECT_EQ(list.StoredListInfo.data.entries, 2);
  TWordList read;
  ASSERT_TRUE(ReadInto(read, limited.Bytes()));
  EXPECT_EQ(read.Words(), (std::vector<std::u16string>{u"ant", u"bee"}));
}

TEST_F(ListStreamTest, AListOfUnknownOrderIsSortedOnReading) {
  for (auto [type, sorted] : {std::pair{platform::list_type::WordList, true},
                              {platform::list_type::Statistics, false}}) {
    TWordList list(true, type);
    for (const char16_t* w : {u"pear", u"apple", u"fig"}) list.AddRow(w);
    platform::TMemoryStream s;
    ASSERT_TRUE(list.SaveToStream(s));
    std::vector<uint8_t> bytes = s.Bytes();
    // The sort settings start right after the end marker.
    const std::size_t settings_at = static_cast<std::size_t>(list.StoredListInfo.SavedPosition) + 23 + 4;
    // With this flag cleared the order of the rows counts as unknown. The word list is then put in
    // alphabetical order, while the statistics list keeps the order in which it was saved.
    bytes[settings_at + 17] = 0;  // knows_whether_alph_ascending
    TWordList read(true, type);
    ASSERT_TRUE(ReadInto(read, bytes));
    EXPECT_EQ(read.Words(), sorted ? (std::vector<std::u16string>{u"apple", u"fig", u"pear"})
                                   : (std::vector<std::u16string>{u"pear", u"apple", u"fig"}));
  }
}

// ---- Private data of every layout -----------------------------------------

struct TPrivateLayoutCase {
  // It becomes the last part of the test's name, and googletest accepts only letters, digits and
  // underscores there.
  const char* name;
  std::vector<uint8_t> bytes;  // after the extra fonts and the deleted byte
  // These are the values expected after reading. In the table marked is true exactly where mark is
  // not 0.
  bool joined, matched, marked;
  uint8_t mark;
  std::u16string category;
  TColor colour;
};

// The lowest byte comes first, so 0x123456 gives 56 34 12 00.
std::vector<uint8_t> Le32(int32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// A braced part such as {254, 0} is a vector of these two bytes, not 254 zeros, because list
// initialisation prefers the constructor that takes the elements.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A counted UTF-16 string of ASCII text.
std::vector<uint8_t> AStr(const std::string& text) {
  // The count is in characters, not bytes: "tag" gives 3, 0, 0, 0 and then six bytes of text, ten
  // in all.
  std::vector<uint8_t> b = Le32(static_cast<int32_t>(text.size()));
  for (char c : text) b.insert(b.end(), {uint8_t(c), 0});
  return b;
}

std::vector<uint8_t> Record28(int32_t version, bool joined, bool matched, uint8_t mark, int32_t colour) {
  std::vector<uint8_t> r = Cat({Le32(version), {uint8_t(joined), uint8_t(matched), 1, mark}, Le32(colour)});
  // The fields set above fill 12 bytes; zeros bring the record to its fixed 28.
  r.resize(28, 0);
  return r;
}

class PrivateLayouts : public ::testing::TestWithParam<TPrivateLayoutCase> {};

TEST_P(PrivateLayouts, ReadAsSaved) {
  const TPrivateLayoutCase& c = GetParam();
  // No extra fonts, then the deleted byte (set), then the layout.
  std::vector<uint8_t> bytes = Cat({Le32(0), {1}, c.bytes});
  platform::TMemoryStream s(bytes);
  TPrivateObj data;
  TStoredListInfo info;
  info.can_save_deleted = true;
  bool marked = false;
  // The 4 is the column expected in the annotation for every layout. Version4 also has a 4 in its
  // annotation bytes, while the older cases depend on the argument.
  ASSERT_TRUE(ReadPrivateData(s, data, info, 4, marked));
  EXPECT_TRUE(s.AtEnd()) << "the layout was not read whole";
  EXPECT_TRUE(data.Deleted());
  EXPECT_EQ(data.JoinedElsewhere(), c.joined);
  EXPECT_EQ(data.Matched(), c.matched);
  EXPECT_EQ(data.Marcacao(), c.mark);
  EXPECT_EQ(marked, c.marked);
  // An annotation is expected as soon as there is a category or a colour; only when both are empty
  // must the list stay empty.
  if (c.category.empty() && c.colour == 0) {
    EXPECT_EQ(data.annotations.Count(), 0);
  } else {
    ASSERT_EQ(data.annotations.Count(), 1);
    EXPECT_EQ(data.annotations.Item(0), (TStringColumnAndColourRec{4, c.colour, c.category}));
  }
  // Every cut of the layout is refused.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::TMemoryStream shorter(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    TPrivateObj partial;
    EXPECT_FALSE(ReadPrivateData(shorter, partial, info, 4, marked)) << "cut at " << cut;
  }
}

// The versioned layouts open with the bytes 254, 0 and a version number. Oldest has neither and
// starts directly with its category letter, which is how the two kinds can be told apart. A new
// layout needs a row here with its expected values.
INSTANTIATE_TEST_SUITE_P(
    ListStream, PrivateLayouts,
    ::testing::Values(
        TPrivateLayoutCase{"Oldest", Cat({{'n', 0}, {1}}), false, true, false, 0, u"n", 0},
        TPrivateLayoutCase{"Version1", Cat({{254, 0}, Le32(1), {1}, AStr("adj"), {0}}), true, false, false, 0,
                           u"adj", 0},
        TPrivateLayoutCase{"Version2",
                           Cat({{254, 0}, Le32(2), Le32(2), {1, 1, 1, 2}, AStr("verb")}), true, true, true, 2,
                           u"verb", 0},
        TPrivateLayoutCase{"Version3", Cat({{254, 0}, Le32(3), Record28(3, false, true, 1, 0x123456), AStr("x")}),
                           false, true, true, 1, u"x", 0x123456},
        TPrivateLayoutCase{"Version4",
                           Cat({{254, 0}, Le32(4), Record28(4, true, false, 0, 0), Le32(1), Le32(4),
                                Le32(0xABCDEF), AStr("tag")}),
                           true, false, false, 0, u"tag", 0xABCDEF}),
    [](const ::testing::TestParamInfo<TPrivateLayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::datamodel
