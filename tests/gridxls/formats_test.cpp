// Formats, fonts and the palette: XF records made from engine formats and
// read back, shared fonts and number formats, the font index that BIFF8
// skips, and column formats folded into runs.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/col_info.h"
#include "gridxls/palette_record.h"
#include "gridxls/xf_records.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Checks how formats, fonts, number formats, colours and column widths are turned into records and
// back. The format tests share a fixture whose AddFormat makes an XF record against the font and
// number format lists and then adds it or finds an equal one, so indexes depend on what was added
// before. Smaller tests pin the numbering of fonts and number formats and the palette's limits.
// The column tests change a list of columns and compare the runs that SavedRuns reads from the
// bytes it writes.
TGxFont Arial(uint16_t size20 = 200) {
  TGxFont font;
  font.Name = u"Arial";
  font.Size20 = size20;
  font.ColorIndex = 0x7FFF - 7;
  return font;
}

// A workbook's font and format lists with four fonts, as a new workbook has.
class FormatListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Add keeps all four equal fonts, while AddFont returns the index of an equal one. With four
    // present, the next new font is the first to meet the skipped index.
    for (int i = 0; i < 4; ++i) fFonts.Add(TFontRecord::CreateFromGxFont(Arial()));
  }
  TFontRecordList fFonts;
  TFormatRecordList fFormats;
  TXFRecordList fXFs;

  int32_t AddFormat(const TGxFormat& fmt) {
    // Making the record may add a font or a number format to the lists, so this comes before the
    // search, which compares finished records.
    auto xf = TXFRecord::CreateFromFormat(fmt, fFonts, fFormats);
    int32_t index = 0;
    if (fXFs.FindFormat(*xf, index)) return index;
    return fXFs.Add(std::move(xf));
  }
};

TEST_F(FormatListsTest, AFormatOnTheFirstFontWithABuiltInNumberFormatIsFoundAgain) {
  TGxFormat fmt;
  fmt.Font = Arial();
  fmt.Format = u"0.00";
  const int32_t first = AddFormat(fmt);
  // All four fonts are equal, and the first match is taken.
  EXPECT_EQ(fXFs.Items(first)->FontIndex(), 0);
  // "0.00" is built in under id 2, which is why the list of number formats stays empty.
  EXPECT_EQ(fXFs.Items(first)->FormatIndex(), 2);
  EXPECT_EQ(AddFormat(fmt), first);
  EXPECT_EQ(fFonts.Count(), 4);
  EXPECT_EQ(fFormats.Count(), 0);
}

TEST_F(FormatListsTest, TheFifthFontGetsIndexFiveAndIsReadBackThroughIt) {
  TGxFont bold = Arial(240);
  bold.Style = TGxFontStyle::flsBold | TGxFontStyle::flsItalic;
  bold.Underline = TGxUnderline::fu_DoubleAccounting;
  // The size of 240 alone sets this font apart from the four, so it goes to position 4 and is
  // stored as index 5. The second call must find it and not add a sixth.
  EXPECT_EQ(fFonts.AddFont(bold), 5);
  EXPECT_EQ(fFonts.AddFont(bold), 5);
  TGxFormat fmt;
  fmt.Font = bold;
  const int32_t xf = AddFormat(fmt);
  EXPECT_EQ(fXFs.Items(xf)->FontIndex(), 5);
  EXPECT_EQ(fXFs.Items(xf)->GetActualFontIndex(fFonts), 4);
  EXPECT_EQ(fXFs.Items(xf)->GxFormat(fFonts, fFormats).Font, bold);
}

TEST_F(FormatListsTest, ACompleteFormatReadsBackAsItWasGiven) {
  TGxFormat fmt;
  fmt.Font = Arial();
  fmt.Format = u"0.000 \u20AC";
  fmt.Borders.Left = {TGxBorderStyle::fbs_Thin, 10};
  fmt.Borders.Right = {TGxBorderStyle::fbs_Double, 56};
  fmt.Borders.Top = {TGxBorderStyle::fbs_Dotted, 1};
  fmt.Borders.Bottom = {TGxBorderStyle::fbs_Slanted_dash_dot, 3};
  fmt.Borders.Diagonal = {TGxBorderStyle::fbs_Hair, 5};
  fmt.Borders.DiagonalStyle = TGxDiagonalBorder::fdb_Both;
  fmt.FillPattern = {5, 12, 13};
  fmt.HAlignment = THGxAlignment::fha_center_across_selection;
  fmt.VAlignment = TVGxAlignment::fva_justify;
  fmt.Locked = false;
  fmt.Hidden = true;
  fmt.WrapText = true;
  fmt.ShrinkToFit = true;
  fmt.Rotation = 90;
  fmt.Indent = 3;
  const int32_t xf = AddFormat(fmt);
  // The text with the euro sign is not built in, so it takes the first custom id.
  EXPECT_EQ(fXFs.Items(xf)->FormatIndex(), FirstCustomFormatId);
  EXPECT_EQ(fXFs.Items(xf)->GxFormat(fFonts, fFormats), fmt);

  // Colour 56 needs 57 flags, as they are indexed from 0. The colours expected are those of the
  // five borders and the two of the fill; nothing in the format uses 2.
  const std::vector<bool> used = fXFs.GetUsedColors(57, fFonts);
  for (int32_t color : {10, 56, 1, 3, 5, 12, 13}) EXPECT_TRUE(used[static_cast<std::size_t>(color)]) << color;
  EXPECT_FALSE(used[2]);
}

TEST_F(FormatListsTest, BorderColoursAreKeptInsideThePaletteButTheDiagonalIsNot) {
  TGxFormat fmt;
  fmt.Borders.Left.ColorIndex = 0;
  fmt.Borders.Right.ColorIndex = 100;
  fmt.Borders.Diagonal.ColorIndex = 0;
  const auto xf = TXFRecord::CreateFromFormat(fmt, fFonts, fFormats);
  const uint16_t sides = GetWord(xf->Data(), 12);
  // The word holds two seven-bit colours. Left colour 0 is raised to a stored 8, and right colour
  // 100 is lowered to 64.
  EXPECT_EQ(sides & 0x7F, 8);
  EXPECT_EQ((sides >> 7) & 0x7F, 64);
  // The diagonal's colour sits in bits 14 to 20 of the 32-bit field. Colour 0 is stored as 7, the
  // plain offset of 7 with no limit applied.
  EXPECT_EQ((GetCardinal(xf->Data(), 14) >> 14) & 0x7F, 7u);
}

TEST_F(FormatListsTest, PatternAndParentBitsReadAsTheEngineCountsThem) {
  TBytes data(XFDataSize, 0);
  // The parent is in the bits above the lowest four, so 0x0010 reads as parent 1. The fill pattern
  // bits are 0 and read as 1, because the engine counts patterns from 1.
  SetWord(data, 4, 0x0010);
  const TXFRecord xf(xlr::XF, data);
  const TGxFormat fmt = xf.GxFormat(fFonts, fFormats);
  EXPECT_EQ(fmt.FillPattern.Pattern, 1);
  EXPECT_EQ(fmt.Parent, 1);
  EXPECT_EQ(MessageOf([] { TXFRecord(xlr::XF, TBytes(12)); }), u"Record with ID 0xE0 is invalid");
}

TEST(FontRecordTest, AWeightOtherThanBoldReadsAsNotBold) {
  auto font = TFontRecord::CreateFromGxFont(Arial());
  // The weight is the word at offset 6. GxFont reads the record data anew at each call, so the
  // changed word shows at once.
  SetWord(font->Data(), 6, 600);
  EXPECT_FALSE(HasStyle(font->GxFont().Style, TGxFontStyle::flsBold));
  SetWord(font->Data(), 6, 700);
  EXPECT_TRUE(HasStyle(font->GxFont().Style, TGxFontStyle::flsBold));
}

TEST(FontIndexTest, PositionFourAndOnAreWrittenOneHigher) {
  const int32_t positions[] = {0, 3, 4, 9};
  const int32_t indexes[] = {0, 3, 5, 10};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(FontPositionToIndex(positions[i]), indexes[i]);
    EXPECT_EQ(FontIndexToPosition(indexes[i], 10), positions[i]);
  }
  // Index 4 is never written, but when read it gives position 3. Index 11 would be position 10,
  // past the ten fonts, and falls back to the first.
  EXPECT_EQ(FontIndexToPosition(4, 10), 3);
  EXPECT_EQ(FontIndexToPosition(11, 10), 0);
}

TEST(FormatIdTest, NewFormatsGetTheNextFreeIdFrom164) {
  TFormatRecordList formats;
  EXPECT_EQ(formats.AddFormat(u""), 0);
  EXPECT_EQ(formats.AddFormat(u"@"), 49);
  EXPECT_EQ(formats.AddFormat(u"0.000"), 164);
  TFormatRecordList loaded;
  // The ids are out of order on purpose: the next one must follow the highest, 164, and not the
  // last loaded, 8. The remainder by 7 gives 5, 6, 3, 0 and 1 zeros, so the texts all differ and
  // none equals "0.000".
  for (uint16_t id : {5, 6, 164, 7, 8})
    loaded.Add(TFormatRecord::CreateFromData(u"x" + std::u16string(id % 7, u'0'), id));
  EXPECT_EQ(loaded.AddFormat(u"0.000"), 165);
  EXPECT_EQ(loaded.GetFormat(165), u"0.000");
  // Id 3 is built in and needs no record; 30 and 200 have neither a record nor a built-in text and
  // give an empty one.
  EXPECT_EQ(loaded.GetFormat(3), u"#,##0");
  EXPECT_EQ(loaded.GetFormat(30), u"");
  EXPECT_EQ(loaded.GetFormat(200), u"");
}

TEST(PaletteTest, TheStandardPaletteAndItsRangeChecks) {
  const auto palette = TPaletteRecord::CreateStandard();
  // Two bytes of count and 56 colours of four bytes make 226.
  EXPECT_EQ(palette->DataSize(), 226);
  EXPECT_EQ(palette->GetColor(2), 0x0000FFu);  // red, in the low byte
  EXPECT_EQ(palette->GetColor(4), 0xFF0000u);  // blue
  palette->SetColor(0, 0x123456);
  EXPECT_EQ(palette->GetColor(0), 0x123456u);
  EXPECT_EQ(MessageOf([&] { palette->GetColor(56); }),
            u"The index \"56\" of the property \"Palette Color Index\" is not in the range 0-55");
  EXPECT_EQ(MessageOf([&] { palette->SetColor(-1, 0); }),
            u"Too many entries for this kind of record (-1 out of a maximum of 55)");
  EXPECT_EQ(MessageOf([] { StandardPalette(56); }),
            u"The index \"56\" of the property \"Palette index\" is not in the range 0-55");
  // The count announces 56 colours, but only two bytes follow it.
  EXPECT_EQ(MessageOf([] { TPaletteRecord(xlr::PALETTE, TBytes{56, 0, 0, 0}); }), u"Record with ID 0x92 is invalid");
}

TBytes ColInfoData(uint16_t first, uint16_t last, uint16_t width) {
  TBytes data(12, 0);
  SetWord(data, 0, first);
  SetWord(data, 2, last);
  SetWord(data, 4, width);
  SetWord(data, 6, 15);
  return data;
}

std::vector<std::pair<uint16_t, uint16_t>> SavedRuns(TColInfoList& list, const TXlsCellRange* range = nullptr) {
  // Each saved record takes 16 bytes, a header of 4 and data of 12, so the first and last column
  // are at offsets 4 and 6.
  const TBytes bytes = test::SavedBytes([&](TOle2File& file) {
    if (range != nullptr) list.SaveRangeToStream(file, *range);
    else list.SaveToStream(file);
  });
  // The size the list announces must match the bytes it writes, for a range as for the whole list.
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), range != nullptr ? list.TotalRangeSize(*range) : list.TotalSize());
  std::vector<std::pair<uint16_t, uint16_t>> runs;
  for (std::size_t pos = 0; pos + 16 <= bytes.size(); pos += 16)
    runs.emplace_back(GetWord(bytes, static_cast<int32_t>(pos + 4)), GetWord(bytes, static_cast<int32_t>(pos + 6)));
  return runs;
}

using TRuns = std::vector<std::pair<uint16_t, uint16_t>>;

TEST(ColInfoTest, ColumnsLoadOneByOneAndSaveAsRunsOfEqualNeighbours) {
  TColInfoList list;
  list.AddRecord(std::make_unique<TColInfoRecord>(xlr::COLINFO, ColInfoData(2, 5, 3000)));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(SavedRuns(list), (TRuns{{2, 5}}));
  // Delete takes a position in the list, not a column: position 2 holds column 4, and its loss
  // splits the run.
  list.Delete(2);
  EXPECT_EQ(SavedRuns(list), (TRuns{{2, 3}, {5, 5}}));
  list.Item(1)->Width = 1000;
  EXPECT_EQ(SavedRuns(list), (TRuns{{2, 2}, {3, 3}, {5, 5}}));
  const TXlsCellRange empty{10, 0, 20, 10};
  EXPECT_EQ(SavedRuns(list, &empty), TRuns{});
  // The range covers columns 3 to 6 and cuts the saved runs to them.
  const TXlsCellRange part{3, 0, 6, 10};
  EXPECT_EQ(SavedRuns(list, &part), (TRuns{{3, 3}, {5, 5}}));
}

TEST(ColInfoTest, ColumnsPushedPastTheLastColumnAreNotWritten) {
  TColInfoList list;
  list.AddRecord(std::make_unique<TColInfoRecord>(xlr::COLINFO, ColInfoData(250, 255, 3000)));
  list.AddRecord(std::make_unique<TColInfoRecord>(xlr::COLINFO, ColInfoData(1, 1, 500)));
  // Columns 253 to 255 move to 256 to 258, past the last column 255, so the run ends at 252.
  list.ArrangeInsertCols(253, 3, test::SheetInfoFor(0, 0));
  EXPECT_EQ(SavedRuns(list), (TRuns{{1, 1}, {250, 252}}));
  // The insertion is on another sheet here, so the columns stay where they are.
  list.ArrangeInsertCols(0, 1, test::SheetInfoFor(0, 1));
  EXPECT_EQ(SavedRuns(list), (TRuns{{1, 1}, {250, 252}}));
}

TEST(ColInfoTest, CopiedColumnsReplaceWhatIsAtTheirDestination) {
  TColInfoList list;
  list.AddRecord(std::make_unique<TColInfoRecord>(xlr::COLINFO, ColInfoData(1, 2, 3000)));
  list.AddRecord(std::make_unique<TColInfoRecord>(xlr::COLINFO, ColInfoData(6, 6, 500)));
  // Columns 1 and 2 are copied twice from column 5 on, filling 5 to 8. The old column 6 is
  // replaced, which leaves 2 + 4 = 6 entries and one even run.
  list.CopyCols(1, 2, 5, 2, test::SheetInfoFor(0, 0));
  EXPECT_EQ(SavedRuns(list), (TRuns{{1, 2}, {5, 8}}));
  EXPECT_EQ(list.Count(), 6);
}

TEST(ColInfoTest, ARecordReachingPastTheSheetMakesNoMoreColumnsThanItHas) {
  TColInfoList list;
  list.AddRecord(std::make_unique<TColInfoRecord>(xlr::COLINFO, ColInfoData(0, 65535, 3000)));
  EXPECT_EQ(list.Count(), 256);
  EXPECT_EQ(SavedRuns(list), (TRuns{{0, 255}}));
}

}  // namespace
}  // namespace qm::gridxls
