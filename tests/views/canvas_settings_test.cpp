// Canvas settings of a grid's cells: a canvas's settings read and applied
// back, the fixed, normal and bold settings of a grid, and which of them
// each kind of cell takes.
#include "views/canvas_settings.h"

#include <gtest/gtest.h>

#include "fake_list.h"
#include "platform/ui/image.h"

namespace qm::views {
namespace {

using platform::TFontStyle;
using testing::TFakeList;

class CanvasSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    list.AddEntry(u"alpha", 3);
    grid.SetBounds(0, 0, 600, 200);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    grid.Font = {.Name = u"DejaVu Serif", .Size = 12, .Color = 0x112233, .Orientation = 0,
                 .Style = TFontStyle::fsItalic};
    grid.FixedFont = {.Name = u"DejaVu Sans", .Size = 8, .Color = 0x445566, .Orientation = 0,
                      .Style = TFontStyle::None};
    grid.Color = 0xF0F0F0;
    grid.FixedColor = 0xC0C0C0;
  }

  TFakeList list;
  TQMGvStringGrid grid;
};

TEST_F(CanvasSettingsTest, ACanvasTakesBackTheSettingsReadFromIt) {
  platform::TImage image(10, 10);
  const TCanvasSettings wanted{.fontname = u"DejaVu Sans Mono", .fontsize = 14,
                               .fontstyle = TFontStyle::fsBold | TFontStyle::fsUnderline,
                               .brushcolour = 0x00FF00, .fontcolour = 0x0000FF};
  ApplyCanvasSettings(image.Canvas(), wanted);
  EXPECT_EQ(CanvasSettingsOf(image.Canvas()), wanted);
}

TEST_F(CanvasSettingsTest, TheGridsSettingsComeFromItsFontsAndColours) {
  EXPECT_EQ(NormalCanvasSettings(grid), (TCanvasSettings{u"DejaVu Serif", 12, TFontStyle::fsItalic, 0xF0F0F0, 0x112233}));
  EXPECT_EQ(FixedCanvasSettings(grid), (TCanvasSettings{u"DejaVu Sans", 8, TFontStyle::None, 0xC0C0C0, 0x445566}));
  EXPECT_EQ(BoldCanvasSettings(grid),
            (TCanvasSettings{u"DejaVu Serif", 12, TFontStyle::fsItalic | TFontStyle::fsBold, 0xF0F0F0, 0x112233}));
}

TEST_F(CanvasSettingsTest, EachKindOfCellTakesItsSettings) {
  const TCanvasSettings current{u"Current", 9, TFontStyle::fsStrikeOut, 0x010203, 0x040506};
  grid.SetHeaderStrings({u"a header line"});
  const int32_t heading_row = 1;  // under the header line
  const struct {
    int32_t col;
    int32_t row;
    TCanvasSettings expected;
  } cases[] = {
      {1, 0, BoldCanvasSettings(grid)},                     // the header line
      {1, heading_row, FixedCanvasSettings(grid)},          // the heading row
      {0, heading_row + 1, FixedCanvasSettings(grid)},      // a row number
      {TFakeList::kWord, heading_row + 1, current},         // a data cell
  };
  ASSERT_LT(grid.GridRowToDataRow(0), 0);
  for (const auto& c : cases)
    EXPECT_EQ(CellCanvasSettings(grid, c.col, c.row, current), c.expected) << c.col << ", " << c.row;
}

}  // namespace
}  // namespace qm::views
