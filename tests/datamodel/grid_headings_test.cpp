// Column headings: standard sets, the stream, customised layouts and the
// generated columns.
#include "datamodel/grid_headings.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>

#include "datamodel/heading_sets.h"
#include "datamodel/standard_headings.h"
#include "platform/rt/stream.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "test_support.h"

namespace qm::datamodel {
namespace {

using platform::list_type;
using platform::TMemoryStream;
using testing::Int32At;

// Serialises a list through SaveToStream, so tests can compare two lists as raw bytes and cover
// fields that no test names. A failed save is reported with EXPECT because gtest's ASSERT macros
// need a function that returns void.
std::vector<uint8_t> StreamOf(TGridHeaderList& list) {
  TMemoryStream s;
  EXPECT_TRUE(list.SaveToStream(s));
  return s.Bytes();
}

class HeadingsTest : public ::testing::Test {
protected:
  // gtest builds a new fixture for each test, so the tests do not share this scope.
  // LoadStandardSet prefers a customised layout from the user folder, and one left there would
  // change the counts and captions expected below.
  testing::TUserFolderScope user;
};

TEST_F(HeadingsTest, EveryListTypeGetsItsStandardCount) {
  struct Case { list_type type; int32_t count; };
  const Case cases[] = {
      {list_type::WordList, 8}, {list_type::KeyWords, 11}, {list_type::KeyWordsDatabase, 8},
      {list_type::ConsistencyRelations, 8}, {list_type::DetailedConsistency, 6},
      {list_type::Collocates, 9}, {list_type::Concordance, 16}, {list_type::KeyWordsPlot, 7},
      {list_type::ConcordancePlot, 7}, {list_type::ConcordanceClusters, 6},
      {list_type::Patterns, 12}, {list_type::Associates, 6}, {list_type::FileNames, 2},
      {list_type::KeyWordLinks, 5}, {list_type::Statistics, 78}, {list_type::TimeLine, 7},
      {list_type::Aligner, 3}, {list_type::Texts, 2}, {list_type::KeyWordClusters, 3},
      {list_type::MutualInformation, 15}, {list_type::Chargrams, 9}, {list_type::NoList, 0}};
  // Each count is checked twice: as the number OfficialStandardNOfHeaders reports and as the
  // number of headings LoadStandardSet really builds. NoList expects 0, so its inner loop does not
  // run.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(OfficialStandardNOfHeaders(c.type), c.count);
    TGridHeaderList list(c.type);
    list.LoadStandardSet(c.type);
    ASSERT_EQ(list.Count(), c.count);
    for (int32_t i = 0; i < list.Count(); ++i) {
      const grid_head_type32 h = list.GetHeading(i);
      // In a fresh standard set heading i shows data column i, and the hint equals the caption.
      // The first rule no longer holds once CheckMIHeadings has inserted a column.
      EXPECT_EQ(h.data_column, i);
      EXPECT_FALSE(h.caption.empty());
      EXPECT_EQ(h.caption, h.hint);
      EXPECT_NE(h.text_colour, h.back_colour);
    }
  }
}

TEST_F(HeadingsTest, PercentageRuleNeedsNumericAndExactCaption) {
  TGridHeaderList list(list_type::WordList);
  list.LoadStandardSet(list_type::WordList);
  EXPECT_TRUE(list.GetHeading(3).is_percentage);  // numeric "%"
  EXPECT_FALSE(list.GetHeading(2).is_percentage);

  // Only the caption is set here and the numeric flag keeps its default, so a matching caption
  // alone must not turn the percentage flag on.
  grid_head_type32 text_percent;
  text_percent.caption = u"%";
  ApplyPercentageRule(text_percent);
  EXPECT_FALSE(text_percent.is_percentage);
}

TEST_F(HeadingsTest, StreamStartsWithCountTypeVersionAndCountAndReadsBackByteExact) {
  TGridHeaderList list(list_type::KeyWords);
  list.LoadStandardSet(list_type::KeyWords);
  // Heading 7 gets values that are easy to damage on the way: 17 different totals reveal a swapped
  // or lost slot, the emoji takes two UTF-16 units, and the negative width needs a signed field.
  grid_head_type32 changed = list.GetHeading(7);
  changed.column_totals = {-1.5f, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  changed.caption = u"Keyness \U0001F600";
  changed.width = -12;
  changed.sort_mark = TSortMark::Descending;
  list.SetHeading(7, changed);

  const std::vector<uint8_t> bytes = StreamOf(list);
  // The fixed part takes 13 bytes: the count as an int32 at 0, the list type as a byte at 4, the
  // version as an int32 at 5 and the count again at 9. The version is stored negated, so 5 appears
  // as -5, and the first heading starts at byte 13.
  EXPECT_EQ(Int32At(bytes, 0), 11);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(Int32At(bytes, 5), -5);
  EXPECT_EQ(Int32At(bytes, 9), 11);
  EXPECT_EQ(bytes[13 + 35], 5) << "each heading carries the version at byte 35";

  TMemoryStream in(bytes);
  // The reader starts as NoList, so the type checked below can only have come from the stream.
  TGridHeaderList read(list_type::NoList);
  ASSERT_TRUE(read.ReadFromStream(in));
  EXPECT_EQ(read.ListType(), list_type::KeyWords);
  EXPECT_EQ(read.Count(), 11);
  EXPECT_EQ(read.GetHeading(7).caption, changed.caption);
  EXPECT_EQ(read.GetColumnTotalRec(7), changed.column_totals);
  // Saving the copy again compares every stored field, including those not checked by name above.
  EXPECT_EQ(StreamOf(read), bytes);
}

TEST_F(HeadingsTest, HigherVersionIsKept) {
  TGridHeaderList list(list_type::WordList);
  list.LoadStandardSet(list_type::WordList);
  // A version above the default 5 is written as it stands, negated to -9, and is not lowered to 5.
  list.fQMVersion = 9;
  EXPECT_EQ(Int32At(StreamOf(list), 5), -9);
}

TEST_F(HeadingsTest, EveryShortStreamIsRefused) {
  TGridHeaderList list(list_type::KeyWordClusters);
  list.LoadStandardSet(list_type::KeyWordClusters);
  const std::vector<uint8_t> bytes = StreamOf(list);
  // Tries every proper prefix, from no bytes at all to one byte short. A cut inside the third
  // heading comes after two complete ones, yet Count must be 0, so a failed read leaves no partial
  // list.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    TMemoryStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    TGridHeaderList read(list_type::KeyWordClusters);
    EXPECT_FALSE(read.ReadFromStream(in)) << "cut at " << cut;
    EXPECT_EQ(read.Count(), 0);
  }
}

TEST_F(HeadingsTest, OldOrImpossibleHeadersAreRefused) {
  // The first value is the leading count; the rest follow the type byte in stream order. In the
  // unversioned case the version's place holds a positive 1, while real versions are stored
  // negated. The last case claims a million headings with no bytes behind them.
  struct Case { const char* what; std::vector<int32_t> header; };
  const Case cases[] = {
      {"version 3", {1, -3, 1}},
      {"unversioned", {1, 1}},
      {"negative count", {1, -5, -1}},
      {"count beyond the bytes", {1, -5, 1000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMemoryStream s;
    platform::WriteInt32(s, c.header[0]);
    platform::WriteByte(s, 0);
    // Starts at 1 because header[0] was already written ahead of the type byte.
    for (std::size_t i = 1; i < c.header.size(); ++i) platform::WriteInt32(s, c.header[i]);
    // Writing leaves the position at the end, so without this the read would fail for lack of
    // bytes and not because of the header under test.
    s.Seek(0);
    TGridHeaderList read(list_type::WordList);
    EXPECT_FALSE(read.ReadFromStream(s));
  }
}

TEST_F(HeadingsTest, TooFewHeadingsComeBackAsTheStandardSet) {
  TGridHeaderList three(list_type::KeyWords);
  // Three blank headings are fewer than the 11 of the key words set. The read still succeeds but
  // gives the whole standard set; the caption at index 1 shows that the blanks were replaced and
  // not just topped up.
  for (int i = 0; i < 3; ++i) three.AddOne(TGridHeaderHolder::CreateBlank().data);
  TMemoryStream s(StreamOf(three));
  TGridHeaderList read(list_type::NoList);
  ASSERT_TRUE(read.ReadFromStream(s));
  EXPECT_EQ(read.Count(), 11);
  EXPECT_EQ(read.GetHeadingCaption(1), u"Key word");
}

TEST_F(HeadingsTest, ConcordanceClusterColumnFourIsNeverNumeric) {
  TGridHeaderList list(list_type::ConcordanceClusters);
  list.LoadStandardSet(list_type::ConcordanceClusters);
  // The standard set does mark column 4 as numeric; the flag is gone only after saving and reading
  // back. A round trip is therefore not an exact copy for this list type.
  ASSERT_TRUE(list.GetHeading(4).is_numeric);
  TMemoryStream s(StreamOf(list));
  ASSERT_TRUE(list.ReadFromStream(s));
  EXPECT_FALSE(list.GetHeading(4).is_numeric);
}

TEST_F(HeadingsTest, AccessorsIgnoreIndexesOutsideTheList) {
  TGridHeaderList list(list_type::WordList);
  list.LoadStandardSet(list_type::WordList);
  // Covers one below the range, one past its end (8 for a word list) and the lowest int32. Getters
  // answer with a neutral value, such as alignment 2 or an empty caption; setters and Delete have
  // no effect.
  for (int32_t bad : {-1, list.Count(), INT32_MIN}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(list.GetAlignment(bad), 2);
    EXPECT_EQ(list.GetHeadingCaption(bad), u"");
    EXPECT_EQ(list.GetHeading(bad), grid_head_type32{});
    EXPECT_EQ(list.GetColumnTotalRec(bad), TColumnTotalRec{});
    EXPECT_EQ(list.ColumnTotalData(bad), u"");
    list.SetCaption(bad, u"x");
    list.SetColumnWidth(bad, 5);
    list.SetVisible(bad, false);
    list.SetDecimalPlaces(bad, 4);
    list.SetColumnTotalRec(bad, TColumnTotalRec{1});
    list.Delete(bad);
  }
  // An untouched standard set is the yardstick: equal bytes mean that no setter changed a heading
  // that does exist.
  TGridHeaderList fresh(list_type::WordList);
  fresh.LoadStandardSet(list_type::WordList);
  EXPECT_EQ(StreamOf(list), StreamOf(fresh));
}

TEST_F(HeadingsTest, MainSortColumnMarksOnlyThatColumn) {
  TGridHeaderList list(list_type::KeyWords);
  list.LoadStandardSet(list_type::KeyWords);
  list.SetMainSortColumn(5, true);
  // The second call has to clear the mark that the first one put on column 5. Passing false is
  // what gives Descending.
  list.SetMainSortColumn(3, false);
  for (int32_t i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list.GetHeading(i).sort_mark, i == 3 ? TSortMark::Descending : TSortMark::None);
}

// Builds a NoList list with one heading per caption. Data column and width follow the position, so
// a test can tell where a heading came from after an insertion: index 4 has width 44. Columns from
// 2 up are numeric.
TGridHeaderList HeadingsCaptioned(std::initializer_list<const char16_t*> captions) {
  TGridHeaderList list(list_type::NoList);
  int16_t column = 0;
  for (const char16_t* caption : captions) {
    grid_head_type32 h;
    h.caption = caption;
    h.data_column = column;
    h.width = static_cast<int16_t>(40 + column);  // tells the copies apart
    h.is_numeric = column >= 2;
    h.decimals = 1;
    h.min_shown = 0.5f;
    list.AddOne(h);
    ++column;
  }
  return list;
}

TEST_F(HeadingsTest, RelationshipHeadingsGainASearchWordColumn) {
  TGridHeaderList list = HeadingsCaptioned({u"N", u"Word", u"Relation", u"Texts", u"Relation", u"Total"});
  list.CheckMIHeadings();
  ASSERT_EQ(list.Count(), 7);
  // The inserted heading is a copy of the last Relation, index 4, placed at index 2. It keeps
  // width 44 and data column 4, but its numeric flag, decimals and minimum are cleared.
  const grid_head_type32 with = list.GetHeading(2);
  EXPECT_EQ(with.caption, u"With");
  EXPECT_EQ(with.hint, u"Search word");
  EXPECT_FALSE(with.is_numeric);
  EXPECT_EQ(with.decimals, 0);
  EXPECT_EQ(with.min_shown, 0.0f);
  EXPECT_EQ(with.width, 44) << "a copy of the last Relation heading";
  EXPECT_EQ(with.data_column, 4);
  const char16_t* captions[] = {u"N", u"Word", u"With", u"Relation", u"Texts", u"Relation", u"Total"};
  // Headings behind the insertion move up by one data column: the first Relation goes from 2 to 3
  // and Total from 5 to 6. The new heading keeps its copied 4, so 4 occurs twice, for With and for
  // Texts.
  const int16_t data_columns[] = {0, 1, 4, 3, 4, 5, 6};
  for (int32_t i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.GetHeading(i).caption, captions[i]) << i;
    EXPECT_EQ(list.GetHeading(i).data_column, data_columns[i]) << i;
  }
  // The first Relation, now at index 3, also gets a new minimum and three decimals. Comparing the
  // bits lets no nearby float pass. Texts at index 4 keeps the values from HeadingsCaptioned.
  EXPECT_EQ(std::bit_cast<uint32_t>(list.GetHeading(3).min_shown), 0xC479FFF0u);
  EXPECT_EQ(list.GetHeading(3).decimals, 3);
  EXPECT_EQ(list.GetHeading(4).decimals, 1);
  EXPECT_EQ(list.GetHeading(4).min_shown, 0.5f);
}

TEST_F(HeadingsTest, RelationshipHeadingsAreLeftWhenTheyCannotTakeASearchWord) {
  const std::vector<std::vector<const char16_t*>> cases = {
      {u"N", u"Word", u"With", u"Relation", u"Texts"},  // has its search-word column
      {u"N", u"Word", u"Relation", u"Texts"},           // four headings
      {u"N", u"Word", u"Joint", u"Texts", u"Total"},    // nothing to copy
  };
  for (const auto& captions : cases) {
    TGridHeaderList list(list_type::NoList);
    for (const char16_t* caption : captions) {
      grid_head_type32 h;
      h.caption = caption;
      list.AddOne(h);
    }
    // The copy is taken before the call, so whole headings can be compared and not just their
    // number.
    TGridHeaderList before(list_type::NoList);
    before.CopyFrom(list);
    list.CheckMIHeadings();
    ASSERT_EQ(list.Count(), before.Count());
    for (int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.GetHeading(i), before.GetHeading(i)) << i;
  }
  TGridHeaderList collocates(list_type::Collocates);
  collocates.LoadStandardSet(list_type::Collocates);
  const int32_t count = collocates.Count();
  collocates.CheckMIHeadings();
  EXPECT_EQ(collocates.Count(), count);
}

TEST_F(HeadingsTest, ColumnTotalDataNamesAllSeventeenValues) {
  TGridHeaderList list(list_type::WordList);
  list.LoadStandardSet(list_type::WordList);
  const std::u16string text = list.ColumnTotalData(2);
  // There is one separator fewer than there are values, so parts starts at 1 and 16 separators
  // give 17.
  std::size_t parts = 1, at = 0;
  while ((at = text.find(u"; ", at)) != std::u16string::npos) ++parts, at += 2;
  EXPECT_EQ(parts, 17u);
  EXPECT_EQ(text.substr(0, 12), u"Sum = 0.00; ");
  EXPECT_EQ(text.substr(text.size() - 4), u"0.00");
  EXPECT_EQ(list.ColumnTotalData(1), u"not numerical");
}

TEST_F(HeadingsTest, CopyFromTakesHeadingsAndType) {
  TGridHeaderList source(list_type::KeyWordLinks);
  source.LoadStandardSet(list_type::KeyWordLinks);
  TGridHeaderList copy(list_type::WordList);
  copy.LoadStandardSet(list_type::WordList);
  copy.CopyFrom(source);
  EXPECT_EQ(copy.ListType(), list_type::KeyWordLinks);
  EXPECT_EQ(StreamOf(copy), StreamOf(source));
  // Copying a list onto itself must not empty it before its headings are read; all 5 have to
  // survive.
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.Count(), 5);
}

TEST_F(HeadingsTest, SettingTheListTypeEmptiesOnlyOnChange) {
  TGridHeaderList list(list_type::WordList);
  list.LoadStandardSet(list_type::WordList);
  // Setting the type it already has keeps all 8 headings; only a different type empties the list,
  // and it is not refilled with the new standard set.
  list.SetListType(list_type::WordList);
  EXPECT_EQ(list.Count(), 8);
  list.SetListType(list_type::KeyWords);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(HeadingsTest, CustomisedLayoutIsSavedAndPreferred) {
  TGridHeaderList list(list_type::KeyWords);
  list.LoadStandardSet(list_type::KeyWords);
  EXPECT_FALSE(list.custom_list_read);
  list.SetCaption(2, u"Frequency");
  list.SetVisible(6, false);
  ASSERT_TRUE(list.SaveAsCustomised(list_type::KeyWords));
  EXPECT_TRUE(std::filesystem::exists(user.folder / (platform::Utf16ToUtf8(platform::list_type_as_string(list_type::KeyWords)) + " customised.dat")));

  TGridHeaderList again(list_type::KeyWords);
  ASSERT_TRUE(again.LoadStandardSet(list_type::KeyWords));
  EXPECT_TRUE(again.custom_list_read);
  EXPECT_EQ(again.GetHeadingCaption(2), u"Frequency");
  EXPECT_FALSE(again.GetHeading(6).visible);
  EXPECT_TRUE(user.messages.empty());

  // The file name contains the list type, so the layout saved for key words does not affect a word
  // list.
  TGridHeaderList other_type(list_type::WordList);
  other_type.LoadStandardSet(list_type::WordList);
  EXPECT_FALSE(other_type.custom_list_read);
}

TEST_F(HeadingsTest, LayoutThatCannotBeSavedWarnsAndLeavesNoFile) {
  TGridHeaderList list(list_type::KeyWords);
  list.LoadStandardSet(list_type::KeyWords);
  // The first folder lies below one that does not exist; the second is an empty path. Both must
  // give one warning, and a later load must find no customised layout.
  for (const std::string& folder : {(user.folder / "missing" / "deeper").string(), std::string()}) {
    SCOPED_TRACE(folder);
    user.messages.clear();
    platform::Global_user_ReadWrite_folder = folder;
    EXPECT_FALSE(list.SaveAsCustomised(list_type::KeyWords));
    EXPECT_EQ(user.messages.size(), 1u);
    TGridHeaderList again(list_type::KeyWords);
    again.LoadStandardSet(list_type::KeyWords);
    EXPECT_FALSE(again.custom_list_read);
  }
  // With an empty folder the bare file name would point into the working directory, so this checks
  // that nothing was written there.
  EXPECT_FALSE(std::filesystem::exists("key words customised.dat"));
}

TEST_F(HeadingsTest, FaultyCustomisedLayoutWarnsAndGivesTheStandardSet) {
  struct Case { const char* what; std::vector<uint8_t> bytes; };
  // This stream is well formed, and ReadFromStream would accept it by filling in the standard set.
  // As a customised layout it still counts as faulty, so LoadStandardSet has to notice the short
  // count.
  TGridHeaderList two(list_type::KeyWords);
  for (int i = 0; i < 2; ++i) two.AddOne(TGridHeaderHolder::CreateBlank().data);
  const Case cases[] = {{"garbage", {1, 2, 3}}, {"empty", {}}, {"too few headings", StreamOf(two)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user.messages.clear();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(TGridHeaderList::CustomisedFileName(list_type::KeyWords), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    TGridHeaderList list(list_type::KeyWords);
    ASSERT_TRUE(list.LoadStandardSet(list_type::KeyWords));
    EXPECT_FALSE(list.custom_list_read);
    EXPECT_EQ(list.Count(), 11);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, u"Warning");
    EXPECT_NE(user.messages[0].caption.find(u" is faulty"), std::u16string::npos);
  }
}

TEST_F(HeadingsTest, CollocateSpanGivesLeftCentreAndRightColumns) {
  // Each byte of the argument is a number of words, here 5 and 5. The stored span holds positions
  // around a centre of 50: 50 - 5 = 45 in the low byte and 50 + 5 = 55 above it.
  SetCollocateHeadingSpan(0x0505);
  EXPECT_EQ(CollocateHeadingSpan & 0xFF, 45);
  EXPECT_EQ(CollocateHeadingSpan >> 8, 55);
  auto list = NewStandardGridHeaderList(list_type::Collocates, platform::TTimeLinePlotbase::Day, true);
  const std::u16string expected[] = {u"L5", u"L4", u"L3", u"L2", u"L1", u"Centre",
                                     u"R1", u"R2", u"R3", u"R4", u"R5"};
  // Positions 45 to 55 give 11 columns behind the 9 standard ones. Index 5 of the added columns is
  // position 50, the Centre.
  ASSERT_EQ(list->Count(), 9 + 11);
  for (int i = 0; i < 11; ++i) {
    const grid_head_type32 h = list->GetHeading(9 + i);
    EXPECT_EQ(h.caption, expected[i]);
    EXPECT_EQ(h.collocate_position, 45 + i);
    EXPECT_EQ(h.data_column, 9 + i);
    EXPECT_EQ(h.help_context, kCollocatePositionColumnHelp);
    EXPECT_EQ(h.case_change, 1);
    EXPECT_EQ(h.date_basis, static_cast<uint8_t>(platform::TTimeLinePlotbase::Day));
    EXPECT_TRUE(h.rounded_dates);
  }
}

TEST_F(HeadingsTest, DetailedConsistencyGetsOneColumnPerText) {
  DetailedConsistencyTextColumns = 3;
  auto list = DefaultGridHeaderList(list_type::DetailedConsistency);
  // The column count is a global, so it is reset before the first ASSERT; a failure there would
  // otherwise leave extra columns for later tests.
  DetailedConsistencyTextColumns = 0;
  ASSERT_EQ(list->Count(), 6 + 3);
  for (int i = 0; i < 3; ++i) {
    const grid_head_type32 h = list->GetHeading(6 + i);
    EXPECT_EQ(h.caption, std::u16string(1, static_cast<char16_t>(u'1' + i)));
    EXPECT_EQ(h.data_column, 6 + i);
    EXPECT_EQ(h.help_context, kPerTextColumnHelp);
    EXPECT_EQ(h.width, 72);
    EXPECT_TRUE(h.is_numeric && h.visible);
  }
  EXPECT_EQ(list->GetHeading(0).back_colour, SystemButtonFaceColour);
  EXPECT_EQ(list->GetHeading(1).back_colour, SystemWindowColour);
}

TEST_F(HeadingsTest, VisibleCaptionsSkipTheRowNumberAndHiddenColumns) {
  TGridHeaderList list(list_type::KeyWordLinks);
  list.LoadStandardSet(list_type::KeyWordLinks);
  list.SetVisible(2, false);
  int32_t position = 0;
  // Of columns 0 to 4, the row number and hidden column 2 drop out, leaving 1, 3 and 4. Column 3
  // is therefore at position 1, while asking for hidden column 2 gives -1.
  auto captions = VisibleCaptionsOfHeadingList(list, 3, position);
  ASSERT_EQ(captions.size(), 3u);
  EXPECT_EQ(captions[1].column, 3);
  EXPECT_EQ(position, 1);
  VisibleCaptionsOfHeadingList(list, 2, position);
  EXPECT_EQ(position, -1);
}

TEST_F(HeadingsTest, CopyToArrayWidensTheWordColumn) {
  TGridHeaderList list(list_type::WordList);
  list.LoadStandardSet(list_type::WordList);
  TGrid_header_array array;
  list.CopyToArray(array, 500);
  ASSERT_EQ(array.size(), 8u);
  EXPECT_EQ(array[1].width, 500);
  EXPECT_EQ(array[2].width, list.GetHeading(2).width);
  // The array still holds 500 from the first call. A width below the heading's own does not shrink
  // it, so the list's width must come back.
  list.CopyToArray(array, 10);
  EXPECT_EQ(array[1].width, list.GetHeading(1).width);
}

}  // namespace
}  // namespace qm::datamodel
