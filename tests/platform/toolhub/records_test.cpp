// Byte layout of the settings records: typed fields land at their offsets,
// little-endian, texts stay inside their slots, and the defaults that decide
// key-word results sit where the readers of the records look for them.
#include "platform/toolhub/records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/toolhub/defaults.h"

namespace qm::platform {
namespace {

// Reads the raw bytes, independently of the accessors under test.
template <std::size_t N>
uint32_t RawLE(const TSettingsBlock<N>& block, std::size_t offset, std::size_t width) {
  uint32_t v = 0;
  // The highest byte is taken first and pushed up by each later one, so bytes 04 03 02 01 give
  // 0x01020304 on a host of either byte order. The test of i comes before its decrement, which
  // lets the unsigned counter stop after index 0. A width above 4 would shift the first bytes out
  // of the result.
  for (std::size_t i = width; i-- > 0;) v = (v << 8) | block.bytes[offset + i];
  return v;
}

template <std::size_t N>
float RawFloat(const TSettingsBlock<N>& block, std::size_t offset) {
  // The bits are copied into the float with memcpy, since reading them through a float pointer
  // would break the aliasing rules.
  uint32_t bits = RawLE(block, offset, 4);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

TEST(SettingsBlock, WritesLittleEndianAtTheOffset) {
  TSettingsBlock<16> block;
  block.SetInt32(4, 0x01020304);
  block.SetInt16(10, -2);
  block.SetFloat(12, 1.5f);
  EXPECT_EQ(RawLE(block, 4, 4), 0x01020304u);
  EXPECT_EQ(block.bytes[4], 0x04);
  // RawLE does not extend the sign, so -2 in two bytes is expected as 0xFFFE and not as
  // 0xFFFFFFFE.
  EXPECT_EQ(RawLE(block, 10, 2), 0xFFFEu);
  EXPECT_EQ(RawFloat(block, 12), 1.5f);
  EXPECT_EQ(block.GetInt32(4), 0x01020304);
  EXPECT_EQ(block.GetInt16(10), -2);
  EXPECT_EQ(block.GetFloat(12), 1.5f);
}

TEST(SettingsBlock, RefusesFieldsPastTheEnd) {
  TSettingsBlock<8> block;
  // Four bytes from offset 4 end exactly at 8, the last place that fits; from offset 5 they would
  // end at 9.
  EXPECT_NO_THROW(block.SetInt32(4, 1));
  EXPECT_THROW(block.SetInt32(5, 1), std::out_of_range);
  EXPECT_THROW(block.GetByte(8), std::out_of_range);
  // Four 16-bit units from byte 2 end at 10, so the check must count bytes and not characters.
  EXPECT_THROW(block.GetWideText(2, 4), std::out_of_range);
  // SIZE_MAX + 8 wraps round to 7, which a bounds check that simply adds offset and width would
  // accept.
  EXPECT_THROW(block.GetDouble(SIZE_MAX), std::out_of_range);
}

struct TWideTextCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits or underscores.
  const char* name;
  std::u16string text;
  TTerminator terminator;
  std::u16string kept;
};

class WideTextSlot : public ::testing::TestWithParam<TWideTextCase> {};

TEST_P(WideTextSlot, KeepsWhatFitsAndZeroFillsTheRest) {
  const TWideTextCase& c = GetParam();
  TSettingsBlock<12> block;
  // The filler is not zero, so zeros found later must have been written by SetWideText. The slot
  // covers bytes 2 to 9.
  block.bytes.fill(0xAA);
  block.SetWideText(2, 4, c.text, c.terminator);
  EXPECT_EQ(block.GetWideText(2, 4), c.kept);
  // Checks the units behind the kept text: for "ab" these are units 2 and 3, at bytes 6 and 8. For
  // a text that fills the slot the loop does not run.
  for (std::size_t i = c.kept.size(); i < 4; ++i) EXPECT_EQ(RawLE(block, 2 + 2 * i, 2), 0u);
  EXPECT_EQ(block.bytes[0], 0xAA);  // neighbours untouched
  EXPECT_EQ(block.bytes[10], 0xAA);
}

// Of four units a required terminator leaves three. U+1F600 takes two units, so after "ab" only
// its first half would fit and the whole pair is dropped; after "a" it ends exactly at the third
// unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WideTextSlot,
    ::testing::Values(
        TWideTextCase{"Short", u"ab", TTerminator::Required, u"ab"},
        TWideTextCase{"CutForTerminator", u"abcdef", TTerminator::Required, u"abc"},
        TWideTextCase{"FullSlotWithoutTerminator", u"abcdef", TTerminator::Optional, u"abcd"},
        TWideTextCase{"NeverHalfASurrogatePair", u"ab\U0001F600", TTerminator::Required, u"ab"},
        TWideTextCase{"WholePairFits", u"a\U0001F600", TTerminator::Required, u"a\U0001F600"}),
    [](const auto& info) { return std::string(info.param.name); });

// Defaults that decide key-word results, read at their raw offsets.
struct TRawDefault {
  const char* name;
  std::size_t offset;
  // In bytes, at most 4; RawLE fills the rest of the 32-bit value with zeros.
  std::size_t width;
  uint32_t value;
};

class TextSettingsDefault : public ::testing::TestWithParam<TRawDefault> {};

TEST_P(TextSettingsDefault, StandsAtItsOffset) {
  textsett_rec32 rec;
  FillDefaults(rec);
  const TRawDefault& c = GetParam();
  EXPECT_EQ(RawLE(rec, c.offset, c.width), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSettingsDefault,
    ::testing::Values(TRawDefault{"LanguageEnglish", 4, 4, 1033},
                    TRawDefault{"CodePageWestern", 46, 2, 1252},
                    TRawDefault{"ApostropheIsAWordSymbol", 50, 2, u'\''},
                    TRawDefault{"RightQuoteIsAWordSymbol", 52, 2, 0x2019},
                    TRawDefault{"NoThirdSymbol", 54, 2, 0},
                    TRawDefault{"SymbolsNotAtWordEnd", 0, 1, 0},
                    TRawDefault{"SymbolsNotAtWordStart", 1, 1, 0},
                    TRawDefault{"HyphensDoNotSeparateWords", 45, 1, 0},
                    TRawDefault{"TagsIgnored", 1046, 1, 1},
                    TRawDefault{"NumbersNotIncluded", 1047, 1, 0},
                    TRawDefault{"MarkupOpensWithAngleBracket", 1048, 2, u'<'},
                    TRawDefault{"MarkupClosesWithAngleBracket", 1060, 2, u'>'},
                    TRawDefault{"TagsDropped", 1040, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class KeywordsSettingsDefault : public ::testing::TestWithParam<TRawDefault> {};

TEST_P(KeywordsSettingsDefault, StandsAtItsOffset) {
  QM_keywords_settings_type32 rec;
  FillDefaults(rec);
  const TRawDefault& c = GetParam();
  EXPECT_EQ(RawLE(rec, c.offset, c.width), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordsSettingsDefault,
    ::testing::Values(TRawDefault{"LanguageEnglish", 4, 4, 1033},
                    TRawDefault{"CodePageWestern", 46, 2, 1252},
                    TRawDefault{"MinimumFrequency3", 1044, 2, 3},
                    TRawDefault{"FiveHundredWanted", 1048, 4, 500},
                    TRawDefault{"LogLikelihood", 1572, 1, 1},
                    TRawDefault{"NegativeKeyWordsKept", 1579, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A float does not fit the integer value of TRawDefault, so this default has a test of its own.
TEST(KeywordsSettingsDefault, MaximumPIsOneInAMillion) {
  QM_keywords_settings_type32 rec;
  FillDefaults(rec);
  EXPECT_EQ(RawFloat(rec, 1040), 0.000001f);
}

// Markers are numbered from 14, each taking 204 bytes from 1072 on. Marker 21 is seven places
// further, at 1072 + 1428 = 2500, and its automatic flag lies 201 bytes into it, at 2701.
TEST(TextSettings, MarkersAreSpacedByTheirRecordSize) {
  textsett_rec32 rec;
  rec.SetMarkerText(14, u"<s>");
  rec.SetMarkerText(21, u"</div>");
  rec.SetMarkerAutomatic(21, true);
  EXPECT_EQ(RawLE(rec, 1072, 2), u'<');
  EXPECT_EQ(RawLE(rec, 1072 + 7 * 204, 2), u'<');
  EXPECT_EQ(RawLE(rec, 1072 + 7 * 204 + 201, 1), 1u);
  EXPECT_EQ(rec.MarkerText(21), u"</div>");
  // 13 and 22 are the nearest numbers outside the accepted 14 to 21.
  EXPECT_THROW(rec.MarkerText(13), std::out_of_range);
  EXPECT_THROW(rec.SetMarkerAutomatic(22, true), std::out_of_range);
}

TEST(TextSettings, TypefaceBlockSitsInsideTheLanguageBlock) {
  textsett_rec32 rec;
  TTypefaceRec face;
  face.SetPointSize(12);
  face.SetFaceName(u"Serif");
  rec.SetTypeface(face);
  EXPECT_EQ(RawLE(rec, 331, 1), 12u);
  EXPECT_EQ(RawLE(rec, 332, 2), u'S');
  // The same offset works in the language block as in the whole record, so a typeface set through
  // the record must show up in the block.
  EXPECT_EQ(rec.LanguageBlock().GetByte(331), 12);
}

TEST(KeywordsSettings, NamesFillTheirSlotsUpToTheTerminator) {
  QM_keywords_settings_type32 rec;
  // The slot has 261 units from byte 2142, the last kept for the terminator, so 300 characters are
  // cut to 260.
  rec.SetReferenceCorpusName(std::u16string(300, u'x'));
  EXPECT_EQ(rec.ReferenceCorpusName().size(), 260u);
  EXPECT_EQ(RawLE(rec, 2142 + 2 * 260, 2), 0u);  // last unit of the record
  rec.SetTextName(u"text.txt");
  EXPECT_EQ(RawLE(rec, 1620, 2), u't');
}

TEST(IndexSettings, NestedRecordsKeepTheirPlace) {
  TWordlistIndexSettingsRec rec;
  textsett_rec32 text;
  text.SetLCID(1031);
  rec.SetTextSettings(text);
  TMutual_info_settings32 relationships;
  relationships.SetRecomputeTokens(true);
  rec.SetRelationshipSettings(relationships);
  rec.SetClusterMinLength(2);
  rec.SetClusterMaxPercent(0.5f);
  rec.SetClusterStopAt(3);
  rec.SetClusterMaxLength(6);
  // The language number is at 4 in a text settings record of its own and at 8 here, because the
  // nested record starts at byte 4.
  EXPECT_EQ(RawLE(rec, 8, 4), 1031u);
  // The flag was set in the separate relationships record; the accessor of the outer record and
  // the raw byte must both see it after the copy.
  EXPECT_TRUE(rec.RecomputeTokens());
  EXPECT_EQ(RawLE(rec, 3037, 1), 1u);
  // The cluster block at 3244: shortest at 0, percentage at 8, stop-at at 12,
  // longest at 16.
  EXPECT_EQ(RawLE(rec, 3244, 4), 2u);
  EXPECT_EQ(RawFloat(rec, 3252), 0.5f);
  EXPECT_EQ(RawLE(rec, 3256, 1), 3u);
  EXPECT_EQ(RawLE(rec, 3260, 4), 6u);
}

TEST(ProgressBlock, MessagesHoldTwoHundredCharacters) {
  TProgressParamsRec block;
  block.SetShortMessage(std::u16string(250, u'a'));
  block.SetLongMessage(u"long");
  block.SetRunningWords(12345);
  // The short message starts at byte 28 and keeps 200 units, or 400 bytes. Its terminator is at
  // 428 and the long message follows at 430, so one unit too many would run into it.
  EXPECT_EQ(block.ShortMessage().size(), 200u);
  EXPECT_EQ(RawLE(block, 28 + 400, 2), 0u);
  EXPECT_EQ(RawLE(block, 430, 2), u'l');
  EXPECT_EQ(RawLE(block, 24, 4), 12345u);
}

}  // namespace
}  // namespace qm::platform
