// The save-as dialog's derived texts: rows and columns edits, the number
// lists typed in them, the filter, extensions and backups' names.
#include "views/save_as_texts.h"

#include <gtest/gtest.h>

#include "views/number_list_text.h"
#include "views/overwrite_backup.h"

namespace qm::views {
namespace {

using platform::TGridRect;

// Row 0 and the extra header lines come first, so data starts at extra_headers + 1 and ends at
// all_rows - 1. With 2 and 120 that is 3-119; with 2 and 4 only row 3 is left, written without a
// dash; with 2 and 3 there is no data.
TEST(RowsEditText, HeaderLinesThenTheListOrTheSelection) {
  struct TCase {
    bool selection_only;
    bool with_headings;
    int32_t extra_headers;
    int32_t all_rows;
    TGridRect selection;
    std::u16string expected;
  };
  // Passed where selection_only is off, to show that the rectangle then plays no part.
  const TGridRect none{0, 0, 0, 0};
  const TCase cases[] = {
      {false, true, 2, 120, none, u"0,1,2,3-119"},
      {false, false, 2, 120, none, u"3-119"},
      // A single data row below two header lines.
      {false, true, 2, 4, none, u"0,1,2,3"},
      {false, true, 0, 10, none, u"0,1-9"},
      {false, false, 0, 2, none, u"1"},
      // Header lines and no data: nothing beyond the headers.
      {false, true, 2, 3, none, u"0,1,2"},
      {false, false, 2, 3, none, u""},
      {true, true, 2, 120, {1, 5, 3, 9}, u"0,1,2,5-9"},
      {true, false, 2, 120, {1, 5, 3, 9}, u"5-9"},
      {true, false, 0, 120, {1, 7, 3, 7}, u"7"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(RowsEditText(c.selection_only, c.with_headings, c.extra_headers, c.all_rows, c.selection), c.expected)
        << c.selection_only << c.with_headings << " H=" << c.extra_headers << " R=" << c.all_rows;
  }
}

TEST(ColumnsEditText, NumberColumnIsOneAndGridColumnsFollow) {
  struct TCase {
    bool selection_only;
    bool with_numbers;
    int32_t all_columns;
    // When set, no column is held back for the numbers: six columns give 1-6 instead of 2-6, even
    // with with_numbers off.
    bool every_column_counts;
    std::u16string expected;
  };
  const TCase cases[] = {
      {false, true, 2, false, u"1,2"},
      {false, true, 6, false, u"1,2-6"},
      {false, false, 6, false, u"2-6"},
      {false, false, 2, false, u"2"},
      {false, false, 6, true, u"1-6"},
      {false, true, 1, false, u"1"},
      {true, true, 6, false, u"1,3-5"},
      {true, false, 6, false, u"3-5"},
  };
  // Grid columns 2 to 4 appear as 3-5, one higher, because the edit counts from 1. The rows in the
  // rectangle do not matter here.
  const TGridRect selection{2, 1, 4, 8};
  for (const TCase& c : cases) {
    EXPECT_EQ(ColumnsEditText(c.selection_only, c.with_numbers, c.all_columns, selection, c.every_column_counts),
              c.expected)
        << c.selection_only << c.with_numbers << " C=" << c.all_columns;
  }
}

TEST(HumanAbbreviatedNumberListStringAsIntegers, ReadsWhatTheEditsShowAndRefusesSlips) {
  struct TCase {
    std::u16string text;
    // Subtracted from each typed number. With 1, a typed 3 becomes 2, and a typed 0 would fall
    // below zero and is refused.
    int32_t offset;
    // No value means the text was refused, while an empty list is a valid reading of empty text.
    // Accepted numbers keep their typed order, as 8,2 shows.
    std::optional<std::vector<int32_t>> expected;
  };
  const TCase cases[] = {
      {u"1,2-7", 0, std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}},
      {u"0,1,2,3-5", 0, std::vector<int32_t>{0, 1, 2, 3, 4, 5}},
      {u" 3 , 5 - 6 ,", 0, std::vector<int32_t>{3, 5, 6}},
      {u"8,2", 0, std::vector<int32_t>{8, 2}},
      // Columns: the edit's 1 is grid column 0.
      {u"1,3-4", 1, std::vector<int32_t>{0, 2, 3}},
      {u"", 0, std::vector<int32_t>{}},
      {u"a", 0, std::nullopt},
      {u"5-3", 0, std::nullopt},
      {u"1-", 0, std::nullopt},
      {u"-3", 0, std::nullopt},
      {u"2.5", 0, std::nullopt},
      {u"0", 1, std::nullopt},
      {u"1-101", 0, std::nullopt},
      {u"99999999999", 0, std::nullopt},
  };
  for (const TCase& c : cases) {
    // The 100 is the upper limit, which 1-101 oversteps. One bad number refuses the whole text; no
    // partial list comes back.
    EXPECT_EQ(HumanAbbreviatedNumberListStringAsIntegers(c.text, c.offset, 100), c.expected)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(SaveAsFilter, SixEntriesInFormatOrderWithTheListsOwnFiles) {
  const std::u16string filter = SaveAsFilter(platform::list_type::KeyWords);
  // Six entries of a description and a pattern make twelve pieces, and so eleven bars between
  // them.
  EXPECT_EQ(std::count(filter.begin(), filter.end(), u'|'), 11);
  EXPECT_TRUE(filter.starts_with(u"Text files (*.txt)|*.txt|XML files (*.xml)|*.xml|"));
  EXPECT_NE(filter.find(u"(*.qkw)|*.qkw|All files"), std::u16string::npos);
}

TEST(DefaultExtFromSaveASFormat, OneExtensionPerFormat) {
  using enum save_as_format_type;
  const platform::list_type t = platform::list_type::KeyWords;
  // The extension comes with its dot here, whereas the file dialog's DefaultExt holds it without
  // one.
  EXPECT_EQ(DefaultExtFromSaveASFormat(PlainText, t), ".txt");
  EXPECT_EQ(DefaultExtFromSaveASFormat(XML, t), ".xml");
  EXPECT_EQ(DefaultExtFromSaveASFormat(Excel, t), ".xls");
  EXPECT_EQ(DefaultExtFromSaveASFormat(RTF, t), ".rtf");
  // The extension of the program's own data file depends on the list type; key words give .qkw.
  EXPECT_EQ(DefaultExtFromSaveASFormat(OwnDataFile, t), ".qkw");
  // Any file has no extension of its own, so the result is empty.
  EXPECT_EQ(DefaultExtFromSaveASFormat(AnyFile, t), "");
}

TEST(BackupNameOf, ExtensionBecomesBak) {
  EXPECT_EQ(BackupNameOf("/out/kws.txt"), "/out/kws.BAK");
  EXPECT_EQ(BackupNameOf("/out/kws"), "/out/kws.BAK");
  // A name already ending in .BAK gets a second one. Swapping the extension would give back the
  // same name, and the backup would collide with its own source.
  EXPECT_EQ(BackupNameOf("/out/kws.BAK"), "/out/kws.BAK.BAK");
}

}  // namespace
}  // namespace qm::views
