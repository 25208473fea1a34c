// FONT and XF record bodies: exact bytes for the default and for formats
// that set each group of fields, and the bodies read back field by field.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "formats_xlrd_reader.h"
#include "xlswriter/xls_font.h"
#include "xlswriter/xls_format_xf.h"
#include "writer_test_support.h"

namespace qm::xlswriter {
namespace {

using testing::Bytes;

// Low byte first, as the record stores a 16-bit name, and without a length or a closing zero.
std::string Utf16Le(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

TFontData FontNamed(std::u16string_view name) {
  TFontData font;
  SetFontName(font, name);
  return font;
}

TEST(FormatsFontRecord, DefaultFontBody) {
  // Height is in twentieths of a point, so 0xC8 = 200 is 10 points. 0x0190 = 400 is the normal
  // weight. The last two fixed bytes are the name's length, 5, and a 1 for 16-bit characters.
  EXPECT_EQ(FontDataToRecord(TFontData()),
            Bytes({0xC8, 0, 0, 0, 0x40, 0, 0x90, 0x01, 0, 0, 0, 0, 1, 0, 5, 1}) + Utf16Le(u"Arial"));
}

struct TFontCase {
  const char* name;
  TFontData font;
  std::string fixedFields;  // the first 16 bytes of the body
};

// Sets each field to something other than its default, so a field that is dropped or swapped
// changes the bytes. It also serves as the font that refused bodies must leave alone.
TFontData Styled() {
  TFontData f = FontNamed(u"Times New Roman");
  f.Bold = true;
  f.Italic = true;
  f.StrikeOut = true;
  f.Height = 12;
  f.ColorIndex = 10;
  f.SSStyle = TXLFontSSStyle::xlFontSSSuper;
  f.Underline = true;
  f.UnderlineStyle = TXLFontUnderlineStyle::xlFontUnderlineDoubleAcc;
  return f;
}

// Underlined with the style left at its default: the record has one code for both, and this is
// written as a single underline, 0x01.
TFontData UnderlinedWithoutStyle() {
  TFontData f;
  f.Underline = true;
  return f;
}

// 409 points are 409 * 20 = 8180 = 0x1FF4 in the record, and colour 58 is written as 58 + 7 = 65 =
// 0x41.
TFontData Subscript() {
  TFontData f;
  f.SSStyle = TXLFontSSStyle::xlFontSSSub;
  f.ColorIndex = 58;
  f.Height = 409;
  return f;
}

class FormatsFontCases : public ::testing::TestWithParam<TFontCase> {};

// Checks the fixed part and the name separately, then reads the body back. UnderlineStyle is not
// compared, because an underline without a style comes back from the code for a single one; the
// styles have a test of their own.
TEST_P(FormatsFontCases, BodyBytesAndReadBack) {
  const TFontCase& c = GetParam();
  const std::u16string name = GetFontName(c.font);
  const std::string body = FontDataToRecord(c.font);
  ASSERT_EQ(body.size(), 16 + 2 * name.size());
  EXPECT_EQ(body.substr(0, 16), c.fixedFields);
  EXPECT_EQ(body.substr(16), Utf16Le(name));

  TFontData back;
  ASSERT_TRUE(RecordToFontData(body, back));
  EXPECT_EQ(back.Bold, c.font.Bold);
  EXPECT_EQ(back.Italic, c.font.Italic);
  EXPECT_EQ(back.StrikeOut, c.font.StrikeOut);
  EXPECT_EQ(back.Underline, c.font.Underline);
  EXPECT_EQ(back.SSStyle, c.font.SSStyle);
  EXPECT_EQ(back.ColorIndex, c.font.ColorIndex);
  EXPECT_EQ(back.Height, c.font.Height);
  EXPECT_EQ(GetFontName(back), name);
}

// In "styled", 12 points become 240 = 0xF0, flags 0x0A are italic (2) plus strikeout (8), colour
// 10 becomes 17 = 0x11, and bold appears as weight 0x02BC = 700.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FormatsFontCases,
    ::testing::Values(
        TFontCase{"styled", Styled(),
                  Bytes({0xF0, 0x00, 0x0A, 0x00, 0x11, 0x00, 0xBC, 0x02, 0x01, 0x00, 0x22, 0, 1, 0, 15, 1})},
        TFontCase{"underline_counts_as_single", UnderlinedWithoutStyle(),
                  Bytes({0xC8, 0, 0, 0, 0x40, 0, 0x90, 0x01, 0, 0, 0x01, 0, 1, 0, 5, 1})},
        TFontCase{"subscript_tall", Subscript(),
                  Bytes({0xF4, 0x1F, 0, 0, 0x41, 0, 0x90, 0x01, 0x02, 0x00, 0, 0, 1, 0, 5, 1})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatsFontRecord, UnderlineStylesReadBackFromTheirCodes) {
  for (auto style : {TXLFontUnderlineStyle::xlFontUnderlineSingle, TXLFontUnderlineStyle::xlFontUnderlineDouble,
                     TXLFontUnderlineStyle::xlFontUnderlineSingleAcc, TXLFontUnderlineStyle::xlFontUnderlineDoubleAcc}) {
    TFontData font;
    font.Underline = true;
    font.UnderlineStyle = style;
    TFontData back;
    ASSERT_TRUE(RecordToFontData(FontDataToRecord(font), back));
    EXPECT_EQ(back.UnderlineStyle, style);
  }
}

// 4000 * 20 does not fit in 16 bits. The writer must stop at 65535 and not wrap around, which
// would give a small font.
TEST(FormatsFontRecord, HeightsBeyondTheTwipsFieldAreWrittenAsTheLargest) {
  TFontData font;
  font.Height = 4000;  // 80,000 twips
  const std::string body = FontDataToRecord(font);
  EXPECT_EQ(body.substr(0, 2), Bytes({0xFF, 0xFF}));
  TFontData back;
  ASSERT_TRUE(RecordToFontData(body, back));
  // 65535 / 20 = 3276.75, rounded to the nearest whole point.
  EXPECT_EQ(back.Height, 3277);
}

TEST(FormatsFontRecord, EightBitNameAndOddColourRead) {
  // The last fixed byte is 0, so the name takes one byte for each character and 3 bytes suffice
  // for "Sym". Bold is read from the weight 0x02BC alone, as no flag bit is set.
  std::string body = Bytes({0xC8, 0, 0, 0, 0x05, 0, 0xBC, 0x02, 0, 0, 0, 0, 0, 0, 3, 0}) + "Sym";
  TFontData font;
  ASSERT_TRUE(RecordToFontData(body, font));
  EXPECT_EQ(GetFontName(font), u"Sym");
  EXPECT_EQ(font.ColorIndex, 1);  // colour values below 8 read as 1
  EXPECT_TRUE(font.Bold);
}

TEST(FormatsFontRecord, MalformedBodiesAreRefusedAndLeaveTheFont) {
  const std::string full = FontDataToRecord(FontNamed(u"Verdana"));
  // Nothing at all, one byte short of the fixed 16, and a name whose last character lacks its
  // second byte.
  for (size_t length : {size_t{0}, size_t{15}, full.size() - 1}) {
    // Starts from a font full of non-default values, so that a partial write before the refusal
    // would be seen.
    TFontData font = Styled();
    EXPECT_FALSE(RecordToFontData(std::string_view(full).substr(0, length), font)) << length;
    EXPECT_EQ(font, Styled());
  }
}

TEST(FormatsFontName, LongNamesAreCutTo99UnitsWithoutSplittingAPair) {
  TFontData font;
  SetFontName(font, std::u16string(150, u'x'));
  EXPECT_EQ(GetFontName(font).size(), kMaxFontNameLength);

  // 98 units, a pair and a "z" make 101. A cut at 99 would keep the first half of the pair, so the
  // name has to end at 98.
  std::u16string paired(98, u'x');
  paired += u"\U0001F600z";  // the pair takes units 99 and 100
  SetFontName(font, paired);
  EXPECT_EQ(GetFontName(font), std::u16string(98, u'x'));

  // The field held a much longer name before. Comparing with a new font finds any units left
  // behind the short one.
  SetFontName(font, u"Arial");
  EXPECT_EQ(font, TFontData());  // the name field is zero-filled behind the name
}

TEST(FormatsFontImage, HoldsEveryFieldAtItsOffset) {
  const std::string image = FontDataImage(Styled());
  ASSERT_EQ(image.size(), kFontDataImageSize);
  // The image keeps values as the program holds them, unlike the record: colour 10 and not 17,
  // height 12 in two bytes and not 240 twips.
  EXPECT_EQ(image.substr(0, 9), Bytes({1, 1, 1, 1, 4, 1, 10, 12, 0}));
  // 15 units take 30 bytes, so the name ends at 9 + 30 = 39 and the rest must be zero.
  EXPECT_EQ(image.substr(9, 30), Utf16Le(u"Times New Roman"));
  EXPECT_EQ(image.substr(39), std::string(kFontDataImageSize - 39, '\0'));
  EXPECT_EQ(FontDataFromImage(image), Styled());
}

// XF bodies.

struct TXFCase {
  const char* name;
  TXFData xf;
  std::string body;
};

// In a solid fill the record's first colour is the one that shows, so the background goes there: 5
// + 7 = 12 = 0x0C. The untouched foreground takes the second place as 64.
TXFData SolidFill() {
  TXFData xf;
  xf.FillPattern = TXLPattern::xlPatternSolid;
  xf.BgColor = 5;
  return xf;
}

// With any other pattern tested here the colours keep their order: 10 + 7 = 17 first and 12 + 7 =
// 19 second, packed in 7 bits each as 0x0991.
TXFData PatternFill() {
  TXFData xf;
  xf.FillPattern = TXLPattern::xlPatternGray8;
  xf.FgColor = 10;
  xf.BgColor = 12;
  return xf;
}

TXFData BottomBorder() {
  TXFData xf;
  xf.BottomBorderStyle = TXLBorderStyle::bsMedium;
  xf.BottomBorderColor = 1;
  xf.LeftBorderColor = 3;  // no line on the left: the colour is not written
  return xf;
}

// Each edge has its own style and colour, so that two swapped edges cannot give the same bytes.
// Styles 1, 6, 7 and 13 pack into 0x61 and 0xD7.
TXFData AllBorders() {
  TXFData xf;
  xf.LeftBorderStyle = TXLBorderStyle::bsThin;
  xf.RightBorderStyle = TXLBorderStyle::bsDouble;
  xf.TopBorderStyle = TXLBorderStyle::bsHair;
  xf.BottomBorderStyle = TXLBorderStyle::bsSlantedDashDot;
  xf.LeftBorderColor = 1;
  xf.RightBorderColor = 2;
  xf.TopBorderColor = 3;
  xf.BottomBorderColor = 4;
  return xf;
}

// Alignment 6 plus the wrap bit 8 gives 0x0E, with 0 for top. Indent 3 plus the merge bit 0x20
// gives 0x23. Locked is on by default, so clearing it turns byte 4 from 1 to 0.
TXFData Aligned() {
  TXFData xf;
  xf.FontIndex = 5;
  xf.FormatIndex = 14;
  xf.HAlign = TCellHAlignment::xlHAlignCenterAcrossSelection;
  xf.VAlign = TCellVAlignment::xlVAlignTop;
  xf.Wrap = true;
  xf.Rotation = 90;
  xf.Indent = 3;
  xf.Merge = true;
  xf.Locked = false;
  return xf;
}

// A style has no parent, which is written as 0xFFF in the upper 12 bits. Below it stand the style
// bit 4 and the lock bit 1: 0xFFF5 when locked, 0xFFF4 when not.
TXFData StyleXF(bool locked) {
  TXFData xf;
  xf.StyleXF = true;
  xf.Locked = locked;
  return xf;
}

class FormatsXFCases : public ::testing::TestWithParam<TXFCase> {};

TEST_P(FormatsXFCases, BodyBytes) { EXPECT_EQ(XFDataToRecord(GetParam().xf), GetParam().body); }

// Colours are stored as index + 7, so the default pair 57 and 58 becomes 64 and 65, packed as the
// closing 0xC0, 0x20 found in most of these bodies.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatsXFCases,
    ::testing::Values(
        TXFCase{"default", TXFData(), Bytes({0, 0, 0, 0, 1, 0, 0x20, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20})},
        TXFCase{"solid_shows_background_first", SolidFill(),
                Bytes({0, 0, 0, 0, 1, 0, 0x20, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x0C, 0x20})},
        TXFCase{"other_patterns_keep_foreground_first", PatternFill(),
                Bytes({0, 0, 0, 0, 1, 0, 0x20, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0x48, 0x91, 0x09})},
        TXFCase{"bottom_border_only", BottomBorder(),
                Bytes({0, 0, 0, 0, 1, 0, 0x20, 0, 0, 4, 0, 0x20, 0, 0, 0, 0x04, 0, 0, 0xC0, 0x20})},
        TXFCase{"all_borders", AllBorders(),
                Bytes({0, 0, 0, 0, 1, 0, 0x20, 0, 0, 4, 0x61, 0xD7, 0x88, 0x04, 0x8A, 0x05, 0, 0, 0xC0, 0x20})},
        TXFCase{"alignment_and_protection", Aligned(),
                Bytes({5, 0, 14, 0, 0, 0, 0x0E, 90, 0x23, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20})},
        TXFCase{"locked_style", StyleXF(true),
                Bytes({0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20})},
        TXFCase{"unlocked_style", StyleXF(false),
                Bytes({0, 0, 0, 0, 0xF4, 0xFF, 0x20, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatsXFRecord, ReadsBackFieldByField) {
  for (const TXFData& written : {SolidFill(), PatternFill(), AllBorders(), Aligned(), StyleXF(false)}) {
    TXFData back;
    ASSERT_TRUE(RecordToXFData(XFDataToRecord(written), back));
    TXFData expected = written;
    expected.Merge = false;  // merging is kept in the sheet's ranges, not read from the XF
    // Edges without a line carry no colour value; it reads back as 1.
    if (written.LeftBorderStyle == TXLBorderStyle::bsNone) expected.LeftBorderColor = 1;
    if (written.RightBorderStyle == TXLBorderStyle::bsNone) expected.RightBorderColor = 1;
    if (written.TopBorderStyle == TXLBorderStyle::bsNone) expected.TopBorderColor = 1;
    if (written.BottomBorderStyle == TXLBorderStyle::bsNone) expected.BottomBorderColor = 1;
    // The whole structure is compared, so a new field in TXFData has to be written and read as
    // well, or be adjusted above like Merge.
    EXPECT_EQ(back, expected);
  }
}

TEST(FormatsXFRecord, UnknownValuesReadAsDefaultsAndShortBodiesAreRefused) {
  // Horizontal alignment 7, vertical 5, line styles 14 and 15, pattern 63.
  const std::string body = Bytes({0, 0, 0, 0, 1, 0, 0x57, 0, 0, 4, 0xFE, 0x00, 0, 0, 0, 0, 0, 0xFC, 0xC0, 0x20});
  TXFData xf;
  // Values outside the known range do not make the body invalid; each falls back to its default
  // and the read succeeds.
  ASSERT_TRUE(RecordToXFData(body, xf));
  EXPECT_EQ(xf.HAlign, TCellHAlignment::xlHAlignGeneral);
  EXPECT_EQ(xf.VAlign, TCellVAlignment::xlVAlignBottom);
  EXPECT_EQ(xf.LeftBorderStyle, TXLBorderStyle::bsNone);
  EXPECT_EQ(xf.RightBorderStyle, TXLBorderStyle::bsNone);
  EXPECT_EQ(xf.FillPattern, TXLPattern::xlPatternNone);

  TXFData untouched = Aligned();
  // 19 bytes are one short of the 20 an XF body has. The target must come through a refusal
  // unchanged.
  EXPECT_FALSE(RecordToXFData(std::string_view(body).substr(0, 19), untouched));
  EXPECT_EQ(untouched, Aligned());
}

TEST(FormatsXFImage, HoldsEveryFieldInOrder) {
  const std::string image = XFDataImage(AllBorders());
  ASSERT_EQ(image.size(), kXFDataImageSize);
  // Colours 1 to 4 and styles 1, 6, 7 and 13 stand in the order left, right, top, bottom. The
  // colours are raw indexes: the default fill colours appear as 57 and 58, not as the 64 and 65 of
  // the record.
  EXPECT_EQ(image, Bytes({0, 0, 0, 0, 0, 2, 0, 0, 0, 57, 58, 0, 0, 1, 2, 3, 4, 1, 6, 7, 13, 0, 1}));
  EXPECT_EQ(XFDataFromImage(image), AllBorders());
}

TEST(FormatsXFPlain, OnlyFontAlignmentRotationAndColoursMayDiffer) {
  // Takes back from Aligned() what a plain format may not have. The font index, both alignments
  // and the rotation stay changed, and a colour is added below, yet the format still counts as
  // plain.
  TXFData plain = Aligned();
  plain.Wrap = false;
  plain.Merge = false;
  plain.Indent = 0;
  plain.Locked = true;
  plain.FormatIndex = 0;
  plain.FgColor = 3;
  EXPECT_TRUE(IsPlainXFData(plain));
  EXPECT_TRUE(IsPlainXFData(TXFData()));
  EXPECT_FALSE(IsPlainXFData(BottomBorder()));
  EXPECT_FALSE(IsPlainXFData(SolidFill()));
  EXPECT_FALSE(IsPlainXFData(Aligned()));
}

TEST(FormatsXFBorderWidth, HeavyStylesAreTwoPixels) {
  // Walks the enumeration by number, so a style added after bsSlantedDashDot is not covered until
  // the bound moves. bsMedium and bsSlantedDashDot are expected at 1, despite their names.
  for (int s = 0; s <= static_cast<int>(TXLBorderStyle::bsSlantedDashDot); ++s) {
    const auto style = static_cast<TXLBorderStyle>(s);
    const bool heavy = style == TXLBorderStyle::bsThick || style == TXLBorderStyle::bsDouble ||
                       style == TXLBorderStyle::bsMediumDashed || style == TXLBorderStyle::bsMediumDashDot ||
                       style == TXLBorderStyle::bsMediumDashDotDot;
    EXPECT_EQ(BorderStyleWidth(style), heavy ? 2 : 1) << s;
  }
}

// The same bodies through an outside reader.

class FormatsOutsideReader : public ::testing::Test {
protected:
  // A skip in SetUp() also keeps the test body from running, so the tests below need no check of
  // their own.
  void SetUp() override {
    const std::string missing = XlrdMissingReason();
    if (!missing.empty()) GTEST_SKIP() << "No outside check: " << missing;
  }
};

TEST_F(FormatsOutsideReader, ReadsOurFontBodies) {
  const std::vector<std::string> lines = XlrdReadFonts(
      {FontDataToRecord(TFontData()), FontDataToRecord(Styled()), FontDataToRecord(UnderlinedWithoutStyle()),
       FontDataToRecord(Subscript())});
  EXPECT_EQ(lines, (std::vector<std::string>{"200 0 0 64 400 0 0 1 Arial", "240 1 1 17 700 1 34 1 Times New Roman",
                                             "200 0 0 64 400 0 1 1 Arial", "8180 0 0 65 400 2 0 1 Arial"}));
}

TEST_F(FormatsOutsideReader, ReadsOurXFBodies) {
  // Each line ends with the pattern and its two colours: "1 12 64" confirms the swap in a solid
  // fill, and "18 17 19" the kept order in a pattern. 4095 in the last line is the 0xFFF parent of
  // a style.
  const std::vector<std::string> lines =
      XlrdReadXFs({XFDataToRecord(TXFData()), XFDataToRecord(SolidFill()), XFDataToRecord(PatternFill()),
                   XFDataToRecord(AllBorders()), XFDataToRecord(Aligned()), XFDataToRecord(StyleXF(false))});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "0 0 1 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 64 65",
                       "0 0 1 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 1 12 64",
                       "0 0 1 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 18 17 19",
                       "0 0 1 0 0 0 0 2 0 0 1 6 7 13 8 9 10 11 0 64 65",
                       "5 14 0 0 0 6 1 0 90 3 0 0 0 0 0 0 0 0 0 64 65",
                       "0 0 0 1 4095 0 0 2 0 0 0 0 0 0 0 0 0 0 0 64 65",
                   }));
}

}  // namespace
}  // namespace qm::xlswriter
