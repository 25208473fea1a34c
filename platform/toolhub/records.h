// The fixed-size settings records of the suite, by the offsets that the
// callers read. Each record is exactly its on-disk bytes (see
// settings_block.h); bytes without a named accessor are carried unchanged.
// kFileName names the text file under the settings folder that holds the
// record (see record_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rt/types.h"
#include "platform/toolhub/settings_block.h"

namespace qm::platform {

// The typeface record (204 bytes): character set, point size, face name.
struct TTypefaceRec : TSettingsBlock<204> {
  uint8_t Charset() const { return GetByte(0); }
  void SetCharset(uint8_t v) { SetByte(0, v); }
  uint8_t PointSize() const { return GetByte(1); }
  // One byte holds the size, so it is a whole number from 0 to 255.
  void SetPointSize(uint8_t v) { SetByte(1, v); }
  // The slot has 101 UTF-16 units from byte 2 and so ends at 2 + 202 = 204, the end of the record.
  // The setter leaves the terminator rule at its default, which keeps one unit for the terminator:
  // a name has at most 100 units.
  std::u16string FaceName() const { return GetWideText(2, 101); }
  void SetFaceName(const std::u16string& v) { SetWideText(2, 101, v); }
};

// Fields of the 1,040-byte language block that begins both the text settings
// and the key-word settings.
template <std::size_t N>
struct TLanguageBlockFields : TSettingsBlock<N> {
  // Length of the shared head, whatever N is. The text settings and the key-word settings both
  // start their own fields at byte 1040, which is what lets the head be taken out or replaced as
  // one block.
  static constexpr std::size_t kLanguageBlockSize = 1040;
  // The typeface takes bytes 330..533 of the head (330 + 204 = 534). The next named field starts
  // at 536.
  static constexpr std::size_t kTypefaceOffset = 330;

  // The word symbols may also end (byte 0) or start (byte 1) a word; with
  // neither they are allowed only inside one.
  bool SymbolsAllowedAtEnd() const { return this->GetBool(0); }
  // The this-> is needed throughout this template: the accessors come from a base that depends on
  // N, and a plain call would not be looked up there.
  void SetSymbolsAllowedAtEnd(bool v) { this->SetBool(0, v); }
  bool SymbolsAllowedAtStart() const { return this->GetBool(1); }
  void SetSymbolsAllowedAtStart(bool v) { this->SetBool(1, v); }
  bool Saved() const { return this->GetBool(2); }
  void SetSaved(bool v) { this->SetBool(2, v); }
  int32_t LCID() const { return this->GetInt32(4); }
  void SetLCID(int32_t v) { this->SetInt32(4, v); }
  // When clear, "-" joins the word symbols.
  bool HyphensSeparateWords() const { return this->GetBool(45); }
  void SetHyphensSeparateWords(bool v) { this->SetBool(45, v); }
  // The field is a signed 16-bit number, so a code page above 32767 reads as negative: 65001 comes
  // back as -535. Cast the result to uint16_t before comparing it with such a number.
  int16_t CodePage() const { return this->GetInt16(46); }
  void SetCodePage(int16_t v) { this->SetInt16(46, v); }
  // Up to ten symbols treated as word characters.
  std::u16string WordSymbols() const { return this->GetWideText(50, 10); }
  // Optional lets the text fill all ten units, bytes 50..69, with no terminator after it. Under
  // the default rule the tenth symbol would have no room.
  void SetWordSymbols(const std::u16string& v) {
    this->SetWideText(50, 10, v, TTerminator::Optional);
  }
  // Returns a copy, so a change made to it reaches this record only through SetTypeface. The bytes
  // are assigned on their own because GetBlock gives a plain block of 204 bytes and not a
  // TTypefaceRec.
  TTypefaceRec Typeface() const {
    TTypefaceRec t;
    t.bytes = this->template GetBlock<204>(kTypefaceOffset).bytes;
    return t;
  }
  void SetTypeface(const TTypefaceRec& t) { this->SetBlock(kTypefaceOffset, t); }
  int32_t CustomSortCount() const { return this->GetInt32(536); }
  void SetCustomSortCount(int32_t v) { this->SetInt32(536, v); }
  // The 51 units run from byte 936 to 1037, just inside the 1,040-byte head, and leave room for 50
  // characters and the terminator.
  std::u16string LanguageName() const { return this->GetWideText(936, 51); }
  void SetLanguageName(const std::u16string& v) { this->SetWideText(936, 51, v); }

  // Copies bytes 0..1039 into a record that has the same accessors but nothing after the head.
  // Together with SetLanguageBlock this moves the language part between records of different
  // kinds, for example from the text settings to the key-word settings.
  TLanguageBlockFields<kLanguageBlockSize> LanguageBlock() const {
    TLanguageBlockFields<kLanguageBlockSize> block;
    block.bytes = this->template GetBlock<kLanguageBlockSize>(0).bytes;
    return block;
  }
  // Replaces the whole head, including its bytes that have no accessor, and leaves byte 1040 and
  // what follows as they were. The parameter is the plain block type, so a
  // fixed_lang_details_rec32 can be passed as it is.
  void SetLanguageBlock(const TSettingsBlock<kLanguageBlockSize>& block) {
    this->SetBlock(0, block);
  }
};

using fixed_lang_details_rec32 = TLanguageBlockFields<1040>;

// The text settings: language, word characters, markup and text markers.
struct textsett_rec32 : TLanguageBlockFields<3028> {
  static constexpr const char* kFileName = "text_settings.txt";
  // Markers are known by number and not by a zero-based index: 14 is the first slot, and 21 - 14 +
  // 1 gives eight slots. MarkerOffset subtracts this constant, so changing it would point every
  // marker number at another slot of the saved records.
  static constexpr int kFirstMarker = 14;  // sentence start
  static constexpr int kLastMarker = 21;   // section end

  // 0 tags dropped, 1 kept beside the word, 2 the tag stands for the word.
  uint8_t TagsTreatment() const { return GetByte(1040); }
  // The value is passed on without a check against 0..2, so a reader has to be ready for other
  // numbers.
  void SetTagsTreatment(uint8_t v) { SetByte(1040, v); }
  bool MustUseUnicode() const { return GetBool(1041); }
  void SetMustUseUnicode(bool v) { SetBool(1041, v); }
  bool RequiresPrecomposed() const { return GetBool(1042); }
  void SetRequiresPrecomposed(bool v) { SetBool(1042, v); }
  bool MiddleCharsInNumbers() const { return GetBool(1043); }
  void SetMiddleCharsInNumbers(bool v) { SetBool(1043, v); }
  bool TagsIgnored() const { return GetBool(1046); }
  void SetTagsIgnored(bool v) { SetBool(1046, v); }
  bool NumbersIncluded() const { return GetBool(1047); }
  void SetNumbersIncluded(bool v) { SetBool(1047, v); }
  // Six opening and six closing characters of the markup to ignore, paired
  // by position.
  std::u16string IgnoreTagStarts() const { return GetWideText(1048, 6); }
  // All six units may be in use, hence the optional terminator here and in SetIgnoreTagEnds. The
  // two slots stand back to back, 1048 + 12 = 1060 and 1060 + 12 = 1072, where the markers begin.
  // Removing one character from only one of the texts shifts every pair after it.
  void SetIgnoreTagStarts(const std::u16string& v) {
    SetWideText(1048, 6, v, TTerminator::Optional);
  }
  std::u16string IgnoreTagEnds() const { return GetWideText(1060, 6); }
  void SetIgnoreTagEnds(const std::u16string& v) {
    SetWideText(1060, 6, v, TTerminator::Optional);
  }
  // Text markers 14..21: 100 UTF-16 characters and an "automatic" byte each.
  static constexpr std::size_t MarkerOffset(int marker) {
    // A slot is 204 bytes: 200 of text, then four, of which the second (+201) is the automatic
    // flag. Marker 14 starts at 1072 and marker 21 at 1072 + 7 * 204 = 2500, so the slots end at
    // 2704. There is no range check here: 13 would wrap round to 868, inside the language block.
    // The accessors below therefore pass the number through CheckedMarker first.
    return 1072 + static_cast<std::size_t>(marker - kFirstMarker) * 204;
  }
  std::u16string MarkerText(int marker) const {
    return GetWideText(MarkerOffset(CheckedMarker(marker)), 100);
  }
  // The text may use all 100 units, bytes +0..+199 of the slot, without a terminator. The flag at
  // +201 lies outside that range, so it has to be set separately.
  void SetMarkerText(int marker, const std::u16string& v) {
    SetWideText(MarkerOffset(CheckedMarker(marker)), 100, v, TTerminator::Optional);
  }
  bool MarkerAutomatic(int marker) const {
    return GetBool(MarkerOffset(CheckedMarker(marker)) + 201);
  }
  void SetMarkerAutomatic(int marker, bool v) {
    SetBool(MarkerOffset(CheckedMarker(marker)) + 201, v);
  }

private:
  // Throws before an offset is worked out, so a wrong marker number leaves the record unchanged.
  static int CheckedMarker(int marker) {
    if (marker < kFirstMarker || marker > kLastMarker)
      throw std::out_of_range("text marker number outside 14..21");
    return marker;
  }
};
// The length is part of the stored form. The index settings also hold this record whole at bytes
// 4..3031, with the relationship settings starting right after it, so another length would break
// that layout too.
static_assert(sizeof(textsett_rec32::bytes) == 3028);

// The key-word settings; also carried whole inside every key-word list.
struct QM_keywords_settings_type32 : TLanguageBlockFields<2664> {
  static constexpr const char* kFileName = "keywords_settings.txt";
  // Room for 260 characters and the terminator, 522 bytes a slot. The two names fill the tail of
  // the record exactly: 1620 + 522 = 2142 and 2142 + 522 = 2664. A larger count would make the
  // first name run into the second and the second leave the record.
  static constexpr std::size_t kNameChars = 261;

  float MaxPValue() const { return GetFloat(1040); }
  void SetMaxPValue(float v) { SetFloat(1040, v); }
  // Held in 16 signed bits, so the largest minimum is 32767, unlike the 32-bit counts that follow.
  int16_t MinFrequency() const { return GetInt16(1044); }
  void SetMinFrequency(int16_t v) { SetInt16(1044, v); }
  // Stored negative in key-word files; readers take the absolute value.
  int32_t NumberWanted() const { return GetInt32(1048); }
  // The sign is stored as given and NumberWanted returns it unchanged: after SetNumberWanted(-500)
  // it gives -500, and a caller that wants the count has to take the absolute value itself.
  void SetNumberWanted(int32_t v) { SetInt32(1048, v); }
  int32_t TextTokens() const { return GetInt32(1052); }
  void SetTextTokens(int32_t v) { SetInt32(1052, v); }
  int32_t ReferenceTokens() const { return GetInt32(1056); }
  void SetReferenceTokens(int32_t v) { SetInt32(1056, v); }
  // Link settings: six int32 values.
  int32_t MinClusterPhraseFrequency() const { return GetInt32(1060); }
  void SetMinClusterPhraseFrequency(int32_t v) { SetInt32(1060, v); }
  int32_t MinLinkPartners() const { return GetInt32(1064); }
  void SetMinLinkPartners(int32_t v) { SetInt32(1064, v); }
  int32_t LinkHitsLimit() const { return GetInt32(1068); }
  void SetLinkHitsLimit(int32_t v) { SetInt32(1068, v); }
  int32_t MinCoOccurrences() const { return GetInt32(1072); }
  void SetMinCoOccurrences(int32_t v) { SetInt32(1072, v); }
  int32_t MinLinkSpan() const { return GetInt32(1076); }
  void SetMinLinkSpan(int32_t v) { SetInt32(1076, v); }
  int32_t MaxLinkSpan() const { return GetInt32(1080); }
  void SetMaxLinkSpan(int32_t v) { SetInt32(1080, v); }
  // The stored byte is cast as it stands, so the result may match no enumerator; code that
  // switches on it needs a branch for that.
  keyness_procedure_type KeynessProcedure() const {
    return static_cast<keyness_procedure_type>(GetByte(1572));
  }
  void SetKeynessProcedure(keyness_procedure_type v) {
    SetByte(1572, static_cast<uint8_t>(v));
  }
  bool NegativeExcluded() const { return GetBool(1579); }
  void SetNegativeExcluded(bool v) { SetBool(1579, v); }
  bool TwoPass() const { return GetBool(1580); }
  void SetTwoPass(bool v) { SetBool(1580, v); }
  bool PlotsComputed() const { return GetBool(1581); }
  void SetPlotsComputed(bool v) { SetBool(1581, v); }
  bool LinksComputed() const { return GetBool(1582); }
  void SetLinksComputed(bool v) { SetBool(1582, v); }
  bool SeveralTexts() const { return GetBool(1588); }
  void SetSeveralTexts(bool v) { SetBool(1588, v); }
  bool FullLemmaProcessing() const { return GetBool(1589); }
  void SetFullLemmaProcessing(bool v) { SetBool(1589, v); }
  int32_t Version() const { return GetInt32(1592); }
  void SetVersion(int32_t v) { SetInt32(1592, v); }
  int32_t PercentFound() const { return GetInt32(1596); }
  void SetPercentFound(int32_t v) { SetInt32(1596, v); }
  float MinPercentOfTexts() const { return GetFloat(1600); }
  void SetMinPercentOfTexts(float v) { SetFloat(1600, v); }
  std::u16string TextName() const { return GetWideText(1620, kNameChars); }
  void SetTextName(const std::u16string& v) { SetWideText(1620, kNameChars, v); }
  std::u16string ReferenceCorpusName() const { return GetWideText(2142, kNameChars); }
  void SetReferenceCorpusName(const std::u16string& v) {
    SetWideText(2142, kNameChars, v);
  }
};
static_assert(sizeof(QM_keywords_settings_type32::bytes) == 2664);

// The concordance settings.
struct TConcSettingsRec32 : TSettingsBlock<2580> {
  static constexpr const char* kFileName = "concordance_settings.txt";

  // Each of the three texts here has 81 units, 80 characters and the terminator, or 162 bytes.
  // ExclusionWords ends at byte 323 but ContextWords starts only at 486: the 162 bytes between
  // them have no accessor and must not be taken for free space.
  std::u16string SearchWord() const { return GetWideText(0, 81); }
  void SetSearchWord(const std::u16string& v) { SetWideText(0, 81, v); }
  std::u16string ExclusionWords() const { return GetWideText(162, 81); }
  void SetExclusionWords(const std::u16string& v) { SetWideText(162, 81, v); }
  std::u16string ContextWords() const { return GetWideText(486, 81); }
  void SetContextWords(const std::u16string& v) { SetWideText(486, 81, v); }
  int32_t EntriesWantedPerSw() const { return GetInt32(648); }
  void SetEntriesWantedPerSw(int32_t v) { SetInt32(648, v); }
  int32_t LinesAfterMerge() const { return GetInt32(652); }
  void SetLinesAfterMerge(int32_t v) { SetInt32(652, v); }
  int32_t MergeTotal1() const { return GetInt32(656); }
  void SetMergeTotal1(int32_t v) { SetInt32(656, v); }
  int32_t MergeTotal2() const { return GetInt32(660); }
  void SetMergeTotal2(int32_t v) { SetInt32(660, v); }
  // The named fields jump from byte 663 to this one. The 1,040 bytes between them have no accessor
  // and stay as they were read.
  int16_t CollocateHorizonLeft() const { return GetInt16(1704); }
  void SetCollocateHorizonLeft(int16_t v) { SetInt16(1704, v); }
  int16_t CollocateHorizonRight() const { return GetInt16(1706); }
  void SetCollocateHorizonRight(int16_t v) { SetInt16(1706, v); }
  int16_t ContextHorizonLeft() const { return GetInt16(1708); }
  void SetContextHorizonLeft(int16_t v) { SetInt16(1708, v); }
  int16_t ContextHorizonRight() const { return GetInt16(1710); }
  void SetContextHorizonRight(int16_t v) { SetInt16(1710, v); }
  // Neither this pair nor MinClusterLength and MaxClusterLength below is compared in the setters,
  // so the smaller limit can end up above the larger one. When a record is read from text, a pair
  // is checked only if its text form lists it among the ordered fields.
  int16_t ClusterSizeSmallest() const { return GetInt16(1714); }
  void SetClusterSizeSmallest(int16_t v) { SetInt16(1714, v); }
  int16_t ClusterSizeLargest() const { return GetInt16(1716); }
  void SetClusterSizeLargest(int16_t v) { SetInt16(1716, v); }
  int16_t MinClusterFrequency() const { return GetInt16(1718); }
  void SetMinClusterFrequency(int16_t v) { SetInt16(1718, v); }
  bool KeepClusterCase() const { return GetBool(1720); }
  void SetKeepClusterCase(bool v) { SetBool(1720, v); }
  bool PlotComputed() const { return GetBool(1723); }
  void SetPlotComputed(bool v) { SetBool(1723, v); }
  bool ClustersComputed() const { return GetBool(1724); }
  void SetClustersComputed(bool v) { SetBool(1724, v); }
  bool PatternsComputed() const { return GetBool(1725); }
  void SetPatternsComputed(bool v) { SetBool(1725, v); }
  bool CollocatesComputed() const { return GetBool(1726); }
  void SetCollocatesComputed(bool v) { SetBool(1726, v); }
  bool AssociationComputed() const { return GetBool(1729); }
  void SetAssociationComputed(bool v) { SetBool(1729, v); }
  bool PositionsAsCounts() const { return GetBool(1730); }
  void SetPositionsAsCounts(bool v) { SetBool(1730, v); }
  bool DropCollocateStopWords() const { return GetBool(1731); }
  void SetDropCollocateStopWords(bool v) { SetBool(1731, v); }
  bool ExclusionsInUse() const { return GetBool(1735); }
  void SetExclusionsInUse(bool v) { SetBool(1735, v); }
  bool ContextWordsInUse() const { return GetBool(1736); }
  void SetContextWordsInUse(bool v) { SetBool(1736, v); }
  uint8_t CollocatesStopAt() const { return GetByte(1737); }
  void SetCollocatesStopAt(uint8_t v) { SetByte(1737, v); }
  uint8_t MinCollocateLength() const { return GetByte(1738); }
  void SetMinCollocateLength(uint8_t v) { SetByte(1738, v); }
  // Unsigned, unlike the horizons and cluster sizes above, so the range is 0..65535. Read as
  // int16_t, a stored 40000 would come out as -25536.
  uint16_t CharactersKept() const { return GetUInt16(1740); }
  void SetCharactersKept(uint16_t v) { SetUInt16(1740, v); }
  uint16_t MinCollocateFrequency() const { return GetUInt16(1742); }
  void SetMinCollocateFrequency(uint16_t v) { SetUInt16(1742, v); }
  uint8_t DisplayOptions() const { return GetByte(1744); }
  void SetDisplayOptions(uint8_t v) { SetByte(1744, v); }
  // Sort levels 0..2.
  uint8_t SortType(int level) const { return GetByte(1745 + Level(level)); }
  // Each sort property keeps its three levels side by side: types at 1745..1747, case flags at
  // 1748..1750 and in-use flags at 1754..1756. Level 2 thus uses bytes 1747, 1750 and 1756. Bytes
  // 1751..1753 have no accessor, so the in-use flags do not follow the case flags directly.
  void SetSortType(int level, uint8_t v) { SetByte(1745 + Level(level), v); }
  bool SortCaseSensitive(int level) const { return GetBool(1748 + Level(level)); }
  void SetSortCaseSensitive(int level, bool v) { SetBool(1748 + Level(level), v); }
  bool SortLevelInUse(int level) const { return GetBool(1754 + Level(level)); }
  void SetSortLevelInUse(int level, bool v) { SetBool(1754 + Level(level), v); }
  uint8_t BarrierLevel() const { return GetByte(1757); }
  void SetBarrierLevel(uint8_t v) { SetByte(1757, v); }
  int16_t MinClusterLength() const { return GetInt16(1758); }
  void SetMinClusterLength(int16_t v) { SetInt16(1758, v); }
  int16_t MaxClusterLength() const { return GetInt16(1760); }
  void SetMaxClusterLength(int16_t v) { SetInt16(1760, v); }
  uint8_t AssociationMeasure() const { return GetByte(1762); }
  void SetAssociationMeasure(uint8_t v) { SetByte(1762, v); }
  uint8_t FormatByte() const { return GetByte(1763); }
  void SetFormatByte(uint8_t v) { SetByte(1763, v); }
  uint8_t MinCollocateTexts() const { return GetByte(1765); }
  void SetMinCollocateTexts(uint8_t v) { SetByte(1765, v); }
  uint8_t HideOptions() const { return GetByte(1766); }
  void SetHideOptions(uint8_t v) { SetByte(1766, v); }
  bool ShowFullFileNames() const { return GetBool(1768); }
  void SetShowFullFileNames(bool v) { SetBool(1768, v); }
  bool SkipPunctuation() const { return GetBool(1769); }
  void SetSkipPunctuation(bool v) { SetBool(1769, v); }
  bool MergeSearchWords() const { return GetBool(1770); }
  void SetMergeSearchWords(bool v) { SetBool(1770, v); }
  int32_t CharactersForTextOnly() const { return GetInt32(1772); }
  void SetCharactersForTextOnly(int32_t v) { SetInt32(1772, v); }
  bool LemmaTotals() const { return GetBool(1777); }
  void SetLemmaTotals(bool v) { SetBool(1777, v); }
  bool KeepCollocateCase() const { return GetBool(1778); }
  void SetKeepCollocateCase(bool v) { SetBool(1778, v); }
  bool TimelineComputed() const { return GetBool(1779); }
  void SetTimelineComputed(bool v) { SetBool(1779, v); }
  bool StopListAppliesToConcordances() const { return GetBool(1781); }
  void SetStopListAppliesToConcordances(bool v) { SetBool(1781, v); }
  uint8_t PlotOptions() const { return GetByte(1782); }
  void SetPlotOptions(uint8_t v) { SetByte(1782, v); }
  bool SearchWordsTagMarked() const { return GetBool(1783); }
  void SetSearchWordsTagMarked(bool v) { SetBool(1783, v); }
  // Negative: the check is off.
  int32_t AvoidDistance() const { return GetInt32(1784); }
  // A negative distance is stored and returned as it is, so callers have to test the sign before
  // they use the number as a distance.
  void SetAvoidDistance(int32_t v) { SetInt32(1784, v); }

private:
  // The test comes before the cast because a negative level turned into std::size_t would become a
  // huge offset. Level 3 is refused as well: it would reach the first byte of the next property.
  static std::size_t Level(int level) {
    if (level < 0 || level > 2) throw std::out_of_range("sort level outside 0..2");
    return static_cast<std::size_t>(level);
  }
};
// The last named field ends at byte 1787. The other 792 bytes still belong to the stored record,
// so the length must not be cut down to the fields that have accessors.
static_assert(sizeof(TConcSettingsRec32::bytes) == 2580);

// The relationship settings (also inside the index settings).
struct TMutual_info_settings32 : TSettingsBlock<180> {
  static constexpr const char* kFileName = "relationship_checks.txt";
  // The order of this list is the stored order of the thresholds, so a new measure cannot be put
  // between two old ones without giving saved values another meaning.
  static constexpr int kMeasures = 6;  // Dice, MI, MI3, Z, log-likelihood, T

  uint8_t LayoutVersion() const { return GetByte(0); }
  void SetLayoutVersion(uint8_t v) { SetByte(0, v); }
  uint8_t StopAt() const { return GetByte(1); }
  void SetStopAt(uint8_t v) { SetByte(1, v); }
  bool OmitSelfPairs() const { return GetBool(2); }
  void SetOmitSelfPairs(bool v) { SetBool(2, v); }
  bool OmitNumbers() const { return GetBool(3); }
  void SetOmitNumbers(bool v) { SetBool(3, v); }
  bool PairsBothWays() const { return GetBool(4); }
  void SetPairsBothWays(bool v) { SetBool(4, v); }
  // The index settings reach this same byte through their own accessor, at 3032 + 5 = 3037. If the
  // flag moves here, that number has to change with it.
  bool RecomputeTokens() const { return GetBool(5); }
  void SetRecomputeTokens(bool v) { SetBool(5, v); }
  bool LookLeftToo() const { return GetBool(6); }
  void SetLookLeftToo(bool v) { SetBool(6, v); }
  uint8_t StopListUse() const { return GetByte(7); }
  void SetStopListUse(uint8_t v) { SetByte(7, v); }
  bool AnyScoreMode() const { return GetBool(8); }
  void SetAnyScoreMode(bool v) { SetBool(8, v); }
  int32_t Span() const { return GetInt32(16); }
  void SetSpan(int32_t v) { SetInt32(16, v); }
  int32_t MinFrequency() const { return GetInt32(20); }
  void SetMinFrequency(int32_t v) { SetInt32(20, v); }
  float MaxPercent() const { return GetFloat(24); }
  void SetMaxPercent(float v) { SetFloat(24, v); }
  // The thresholds are 4-byte floats from byte 28 on. MI, measure 1, is at 28 + 4 = 32, and T,
  // measure 5, is at 28 + 20 = 48, so the table ends at byte 51.
  float Threshold(int measure) const { return GetFloat(28 + 4 * Measure(measure)); }
  void SetThreshold(int measure, float v) { SetFloat(28 + 4 * Measure(measure), v); }
  int32_t MinTexts() const { return GetInt32(96); }
  void SetMinTexts(int32_t v) { SetInt32(96, v); }

private:
  // Refuses a measure outside the table before the multiplication: measure -1 would otherwise
  // reach byte 24, which is MaxPercent.
  static std::size_t Measure(int m) {
    if (m < 0 || m >= kMeasures) throw std::out_of_range("measure outside 0..5");
    return static_cast<std::size_t>(m);
  }
};

// The word-list index settings: the text settings and relationship settings
// an index was built with, then the index and cluster settings.
struct TWordlistIndexSettingsRec : TSettingsBlock<3352> {
  static constexpr const char* kFileName = "index_settings.txt";
  // The parts stand back to back: 4 + 3028 = 3032 for the end of the text settings and 3032 + 180
  // = 3212 for the end of the relationship settings. A change in the length of either inner record
  // would move everything after it.
  static constexpr std::size_t kTextSettingsOffset = 4;
  static constexpr std::size_t kRelationshipOffset = 3032;
  // The accessors further down give their offsets as plain numbers from 3212 on, so changing this
  // constant or the next one does not move them.
  static constexpr std::size_t kIndexOffset = 3212;
  static constexpr std::size_t kClusterBlockOffset = 3244;

  int32_t LayoutMark() const { return GetInt32(0); }
  void SetLayoutMark(int32_t v) { SetInt32(0, v); }
  // Gives bytes 4..3031 as a complete text settings record, so that its own accessors work with
  // their own offsets: the LCID at byte 4 of the copy is byte 8 of this record. Changes to the
  // copy are lost unless it is handed back to SetTextSettings.
  textsett_rec32 TextSettings() const {
    textsett_rec32 t;
    t.bytes = GetBlock<3028>(kTextSettingsOffset).bytes;
    return t;
  }
  void SetTextSettings(const textsett_rec32& t) { SetBlock(kTextSettingsOffset, t); }
  TMutual_info_settings32 RelationshipSettings() const {
    TMutual_info_settings32 m;
    m.bytes = GetBlock<180>(kRelationshipOffset).bytes;
    return m;
  }
  // Writes all 180 bytes and with them the flag that SetRecomputeTokens sets. Order matters: if a
  // copy is fetched, SetRecomputeTokens is called on this record and the copy is then written
  // back, the flag returns to what the copy held.
  void SetRelationshipSettings(const TMutual_info_settings32& m) {
    SetBlock(kRelationshipOffset, m);
  }
  // Byte 5 of the relationship settings.
  bool RecomputeTokens() const { return GetBool(3037); }
  void SetRecomputeTokens(bool v) { SetBool(3037, v); }
  int32_t IndexConcValue() const { return GetInt32(3212); }
  void SetIndexConcValue(int32_t v) { SetInt32(3212, v); }
  // Bytes 3216..3239 have no named fields in this record. They are handed out and put back as one
  // block, which keeps their content together when settings are copied.
  TSettingsBlock<24> IndexWordlistSettings() const { return GetBlock<24>(3216); }
  void SetIndexWordlistSettings(const TSettingsBlock<24>& b) { SetBlock(3216, b); }
  int32_t TokensNotCounted() const { return GetInt32(3240); }
  void SetTokensNotCounted(int32_t v) { SetInt32(3240, v); }
  int32_t ClusterMinLength() const { return GetInt32(3244); }
  void SetClusterMinLength(int32_t v) { SetInt32(3244, v); }
  int32_t ClusterMinFrequency() const { return GetInt32(3248); }
  void SetClusterMinFrequency(int32_t v) { SetInt32(3248, v); }
  float ClusterMaxPercent() const { return GetFloat(3252); }
  void SetClusterMaxPercent(float v) { SetFloat(3252, v); }
  uint8_t ClusterStopAt() const { return GetByte(3256); }
  void SetClusterStopAt(uint8_t v) { SetByte(3256, v); }
  int32_t ClusterMaxLength() const { return GetInt32(3260); }
  void SetClusterMaxLength(int32_t v) { SetInt32(3260, v); }
  int32_t ClusterMaxSeconds() const { return GetInt32(3264); }
  void SetClusterMaxSeconds(int32_t v) { SetInt32(3264, v); }
  bool ClusterNoPhraseFrames() const { return GetBool(3268); }
  void SetClusterNoPhraseFrames(bool v) { SetBool(3268, v); }
  bool IndexProcessAll() const { return GetBool(3284); }
  void SetIndexProcessAll(bool v) { SetBool(3284, v); }
  bool ClustersPerText() const { return GetBool(3285); }
  void SetClustersPerText(bool v) { SetBool(3285, v); }
  // Returns its own byte alone, without looking at IndexUnicodeKnown. Setting either flag leaves
  // the other as it was, so a caller that changes both has to make two calls.
  bool IndexUnicode() const { return GetBool(3286); }
  void SetIndexUnicode(bool v) { SetBool(3286, v); }
  bool IndexUnicodeKnown() const { return GetBool(3287); }
  void SetIndexUnicodeKnown(bool v) { SetBool(3287, v); }
  int32_t IndexSaveCount() const { return GetInt32(3288); }
  void SetIndexSaveCount(int32_t v) { SetInt32(3288, v); }
  // This is the last named field, at bytes 3292..3295. The 56 bytes after it are carried with the
  // record.
  int32_t IndexMinTypeFrequency() const { return GetInt32(3292); }
  void SetIndexMinTypeFrequency(int32_t v) { SetInt32(3292, v); }
};
// The sum of the parts is checked here only as a total; an inner record that changes its length
// needs new offsets above as well.
static_assert(sizeof(TWordlistIndexSettingsRec::bytes) == 3352);

// Association statistics of the key-word database.
enum class kwdb_association_statistic : uint8_t {
  // These numbers are what is stored at byte 16 of the key-word database settings, so they have to
  // stay as they are. Closing up or reordering the list would make saved records name another
  // statistic.
  none = 0, mutual_information = 1, mi3 = 2, none3 = 3, log_likelihood = 4, t_score = 5
};

// The key-word database settings.
struct TKWDBSettingsRec : TSettingsBlock<68> {
  static constexpr const char* kFileName = "keywords_database_settings.txt";

  int32_t texts_in_database() const { return GetInt32(0); }
  void Set_texts_in_database(int32_t v) { SetInt32(0, v); }
  int32_t min_texts_for_entry() const { return GetInt32(4); }
  void Set_min_texts_for_entry(int32_t v) { SetInt32(4, v); }
  int32_t min_associate_texts() const { return GetInt32(8); }
  void Set_min_associate_texts(int32_t v) { SetInt32(8, v); }
  int32_t min_keywords_in_list() const { return GetInt32(12); }
  void Set_min_keywords_in_list(int32_t v) { SetInt32(12, v); }
  // The byte is cast without a check. A stored value above 5 gives a result that equals none of
  // the enumerators, and callers have to allow for it.
  kwdb_association_statistic association_statistic() const {
    return static_cast<kwdb_association_statistic>(GetByte(16));
  }
  void Set_association_statistic(kwdb_association_statistic v) {
    SetByte(16, static_cast<uint8_t>(v));
  }
  bool related_clusters_found() const { return GetBool(17); }
  void Set_related_clusters_found(bool v) { SetBool(17, v); }
  // A 4-byte float at 20..23. Bytes 18 and 19, between it and the flag before it, have no
  // accessor.
  float min_association_strength() const { return GetFloat(20); }
  void Set_min_association_strength(float v) { SetFloat(20, v); }
  int32_t related_cluster_count() const { return GetInt32(24); }
  void Set_related_cluster_count(int32_t v) { SetInt32(24, v); }
};

// Colours (as 0x00BBGGRR) and typefaces of lists, grids and clouds.
struct TColoursAndTypefacesRec : TSettingsBlock<192> {
  static constexpr const char* kFileName = "colours_and_typefaces.txt";
  // Valid cloud colour indexes are 0..3. The accessors and the offset table below write their own
  // 4, so a change of this count has to be made in all of them.
  static constexpr int kCloudColours = 4;

  // The four values and the byte that make a list's default extra fonts.
  int32_t ExtraFontValue(int i) const { return GetInt32(kExtraFontOffsets[Index(i, 4)]); }
  void SetExtraFontValue(int i, int32_t v) { SetInt32(kExtraFontOffsets[Index(i, 4)], v); }
  uint8_t ExtraFontByte() const { return GetByte(168); }
  void SetExtraFontByte(uint8_t v) { SetByte(168, v); }
  // Colours are unsigned so that the desktop colours 0xFF0000nn stay above the plain ones. As an
  // int32_t, 0xFF000005 would be -16777211 and would fall outside the ranges a colour field
  // accepts.
  uint32_t TextColour() const { return GetUInt32(120); }
  void SetTextColour(uint32_t v) { SetUInt32(120, v); }
  // Word clouds: 0 the pen (frame and shape outlines), 1 the background,
  // 2 the words, 3 the fill behind a highlighted word.
  uint32_t CloudColour(int i) const { return GetUInt32(kCloudOffsets[Index(i, 4)]); }
  void SetCloudColour(int i, uint32_t v) { SetUInt32(kCloudOffsets[Index(i, 4)], v); }

private:
  // Index order is not byte order: values 0 and 2 are neighbours at 24 and 28, values 1 and 3 at
  // 72 and 76. ExtraFontValue(1) therefore reads bytes 72..75. Sorting this table would swap
  // values 1 and 2 for the callers.
  static constexpr std::size_t kExtraFontOffsets[4] = {24, 72, 28, 76};
  // The pen at 136 stands apart and the other three follow one another from 148. The offset
  // therefore cannot be worked out as a start plus 4 * i, and bytes 140..147 have no accessor.
  static constexpr std::size_t kCloudOffsets[4] = {136, 148, 152, 156};
  // n is the length of the table about to be read. The check runs inside the subscript, so a wrong
  // index throws before either the table or the record is touched.
  static std::size_t Index(int i, int n) {
    if (i < 0 || i >= n) throw std::out_of_range("colour index out of range");
    return static_cast<std::size_t>(i);
  }
};

// Plot settings: copied whole by results holders.
struct TPlotSettingsRec : TSettingsBlock<60> {
  static constexpr const char* kFileName = "plot_settings.txt";

  // Each hit of a plot keeps the text around it, its context.
  bool KeepsHitContexts() const { return GetBool(1); }
  void SetKeepsHitContexts(bool v) { SetBool(1, v); }
  // The characters of a hit's context.
  int32_t HitContextCharacters() const { return GetInt32(12); }
  // Clearing KeepsHitContexts does not reset this number, so a length above 0 does not by itself
  // mean that contexts are kept.
  void SetHitContextCharacters(int32_t v) { SetInt32(12, v); }
};

// The progress block handed over before a progress code is posted.
struct TProgressParamsRec : TSettingsBlock<832> {
  // A slot takes 402 bytes: the short message fills 28..429 and the long one 430..831, the end of
  // the block. The start of the long message is a plain number, so raising this count alone would
  // make the two texts overlap. This record has no kFileName, unlike the settings that are kept as
  // text files.
  static constexpr std::size_t kMessageChars = 201;  // 200 and the terminator

  int32_t ThisPercent() const { return GetInt32(4); }
  void SetThisPercent(int32_t v) { SetInt32(4, v); }
  int32_t OverallPercent() const { return GetInt32(8); }
  void SetOverallPercent(int32_t v) { SetInt32(8, v); }
  int32_t CentreX() const { return GetInt32(12); }
  void SetCentreX(int32_t v) { SetInt32(12, v); }
  int32_t CentreY() const { return GetInt32(16); }
  void SetCentreY(int32_t v) { SetInt32(16, v); }
  int32_t RunningWords() const { return GetInt32(24); }
  void SetRunningWords(int32_t v) { SetInt32(24, v); }
  std::u16string ShortMessage() const { return GetWideText(28, kMessageChars); }
  void SetShortMessage(const std::u16string& v) { SetWideText(28, kMessageChars, v); }
  std::u16string LongMessage() const { return GetWideText(430, kMessageChars); }
  void SetLongMessage(const std::u16string& v) { SetWideText(430, kMessageChars, v); }
};

// Printer measurements used to size columns and clouds.
struct TPrinterInfoRec : TSettingsBlock<920> {
  static constexpr const char* kFileName = "printer_info.txt";

  int32_t UnitsPerInch() const { return GetInt32(492); }
  void SetUnitsPerInch(int32_t v) { SetInt32(492, v); }
  // Page rectangle: left, top, right, bottom.
  int32_t PageRect(int i) const { return GetInt32(544 + 4 * Side(i)); }
  // The four sides are int32 values at 544, 548, 552 and 556. The setter writes one side at a time
  // and compares nothing, so the width, PageRect(2) - PageRect(0), can be negative until both
  // sides are set.
  void SetPageRect(int i, int32_t v) { SetInt32(544 + 4 * Side(i), v); }

private:
  // Keeps the offset within the rectangle; side 4 would reach byte 560, which belongs to no side.
  static std::size_t Side(int i) {
    if (i < 0 || i > 3) throw std::out_of_range("page side outside 0..3");
    return static_cast<std::size_t>(i);
  }
};

// Ruler and plot colours: five 32-bit values, the last the plot divisions.
struct TRulerAndPlotColoursRec : TSettingsBlock<20> {
  static constexpr const char* kFileName = "ruler_and_plot_colours.txt";

  // The index ends at 3 although the record has five values. Index 4 would be byte 16, the plot
  // divisions, which is a signed number with its own accessors.
  uint32_t Colour(int i) const { return GetUInt32(4 * Index(i)); }
  void SetColour(int i, uint32_t v) { SetUInt32(4 * Index(i), v); }
  int32_t PlotDivisions() const { return GetInt32(16); }
  void SetPlotDivisions(int32_t v) { SetInt32(16, v); }

private:
  static std::size_t Index(int i) {
    if (i < 0 || i > 3) throw std::out_of_range("ruler colour outside 0..3");
    return static_cast<std::size_t>(i);
  }
};

// Clipboard settings: kept whole for the grid layer.
struct TClipboardSettingsRec : TSettingsBlock<24> {
  // The struct adds nothing but the file name to its 24 bytes, so code that needs a single value
  // has to read it by its offset.
  static constexpr const char* kFileName = "clipboard_settings.txt";
};

// Two one-byte settings at the start of an 8-byte record. Bytes 2..7 have no accessor but are part
// of the stored length, so they have to travel with the record.
struct TWordCloudSettingsRec : TSettingsBlock<8> {
  static constexpr const char* kFileName = "word_cloud_settings.txt";

  uint8_t BackgroundShape() const { return GetByte(0); }
  void SetBackgroundShape(uint8_t v) { SetByte(0, v); }
  bool AlternateVertical() const { return GetBool(1); }
  void SetAlternateVertical(bool v) { SetBool(1, v); }
};

// Two int32 settings in a 16-byte record, at 4 and 12. The values do not start at byte 0 and are
// not neighbours: bytes 0..3 and 8..11 have no accessor, so a new field there would change what
// saved records mean.
struct TMovingWindowSettingsRec : TSettingsBlock<16> {
  static constexpr const char* kFileName = "moving_window_settings.txt";

  int32_t CommonestWords() const { return GetInt32(4); }
  void SetCommonestWords(int32_t v) { SetInt32(4, v); }
  int32_t MinFrequencyInWindow() const { return GetInt32(12); }
  void SetMinFrequencyInWindow(int32_t v) { SetInt32(12, v); }
};

// Named values take bytes 0..4 and 12..19 of the 56. NumberOfLists and MinLists are stored without
// being compared, so a minimum above the number of lists can be held here, and the code that uses
// them has to cope with it.
struct DetConsistSettings : TSettingsBlock<56> {
  static constexpr const char* kFileName = "consistency_settings.txt";

  int32_t NumberOfLists() const { return GetInt32(0); }
  void SetNumberOfLists(int32_t v) { SetInt32(0, v); }
  bool ShowAsPercentages() const { return GetBool(4); }
  void SetShowAsPercentages(bool v) { SetBool(4, v); }
  int32_t MinTotalFrequency() const { return GetInt32(12); }
  void SetMinTotalFrequency(int32_t v) { SetInt32(12, v); }
  int32_t MinLists() const { return GetInt32(16); }
  void SetMinLists(int32_t v) { SetInt32(16, v); }
};

// Ranges of the collocate script: pairs of maximum and minimum int32 values.
struct TCollocateScriptSettingsRec : TSettingsBlock<40> {
  static constexpr const char* kFileName = "collocate_script_settings.txt";

  // The maximum comes first in each pair: pair k has its maximum at 8 * k and its minimum at 8 * k
  // + 4, so texts, pair 2, are at 16 and 20. Five pairs fill the 40 bytes. The setters do not
  // compare the two ends of a range.
  int32_t MaxWordLength() const { return GetInt32(0); }
  void SetMaxWordLength(int32_t v) { SetInt32(0, v); }
  int32_t MinWordLength() const { return GetInt32(4); }
  void SetMinWordLength(int32_t v) { SetInt32(4, v); }
  int32_t MaxWordFrequency() const { return GetInt32(8); }
  void SetMaxWordFrequency(int32_t v) { SetInt32(8, v); }
  int32_t MinWordFrequency() const { return GetInt32(12); }
  void SetMinWordFrequency(int32_t v) { SetInt32(12, v); }
  int32_t MaxTexts() const { return GetInt32(16); }
  void SetMaxTexts(int32_t v) { SetInt32(16, v); }
  int32_t MinTexts() const { return GetInt32(20); }
  void SetMinTexts(int32_t v) { SetInt32(20, v); }
  int32_t MaxCollocateFrequency() const { return GetInt32(24); }
  void SetMaxCollocateFrequency(int32_t v) { SetInt32(24, v); }
  int32_t MinCollocateFrequency() const { return GetInt32(28); }
  void SetMinCollocateFrequency(int32_t v) { SetInt32(28, v); }
  int32_t MaxCollocates() const { return GetInt32(32); }
  void SetMaxCollocates(int32_t v) { SetInt32(32, v); }
  int32_t MinCollocates() const { return GetInt32(36); }
  void SetMinCollocates(int32_t v) { SetInt32(36, v); }
};

// One text-selection criterion (a selection string or a context pair), as
// the text reader reads it.
struct TSelectTextFile_RecW : TSettingsBlock<496> {
  // Room for 80 characters and the terminator. The three texts take 162 bytes each and stand back
  // to back at 0, 162 and 324, up to byte 485; two bytes without an accessor then bring the next
  // number to 488.
  static constexpr std::size_t kTextChars = 81;

  std::u16string Text() const { return GetWideText(0, kTextChars); }
  void SetText(const std::u16string& v) { SetWideText(0, kTextChars, v); }
  std::u16string Pattern() const { return GetWideText(162, kTextChars); }
  void SetPattern(const std::u16string& v) { SetWideText(162, kTextChars, v); }
  std::u16string FollowUp() const { return GetWideText(324, kTextChars); }
  void SetFollowUp(const std::u16string& v) { SetWideText(324, kTextChars, v); }
  // A stored number of its own: none of the text setters above changes it, so a caller that
  // replaces a text has to decide whether this needs setting too.
  int32_t Length() const { return GetInt32(488); }
  void SetLength(int32_t v) { SetInt32(488, v); }
  uint8_t StoredFlag() const { return GetByte(492); }
  void SetStoredFlag(uint8_t v) { SetByte(492, v); }
  bool TestPattern() const { return GetBool(493); }
  void SetTestPattern(bool v) { SetBool(493, v); }
};

// The 28 criteria of one kind of text selection.
template <const char* FileName>
struct TTextSelectionList : TSettingsBlock<28 * 496> {
  // The name comes from the template argument, which lets two lists with the same layout be kept
  // in two files.
  static constexpr const char* kFileName = FileName;
  static constexpr int kCount = 28;

  // i = 1..28.
  TSelectTextFile_RecW Item(int i) const {
    // The item is a copy. To change a criterion, fetch it, change it and give it back to SetItem
    // under the same number.
    TSelectTextFile_RecW r;
    r.bytes = GetBlock<496>(Offset(i)).bytes;
    return r;
  }
  // Replaces all 496 bytes of the criterion, also those without an accessor, so an item that was
  // not fetched from the list first overwrites them too.
  void SetItem(int i, const TSelectTextFile_RecW& r) { SetBlock(Offset(i), r); }

private:
  // Criteria are counted from 1, so 0 is refused and not taken as the first. Criterion 1 is at
  // byte 0 and criterion 28 at 27 * 496 = 13392, which ends at 13888, the length of the list.
  static std::size_t Offset(int i) {
    if (i < 1 || i > kCount) throw std::out_of_range("selection criterion outside 1..28");
    return static_cast<std::size_t>(i - 1) * 496;
  }
};
// A string literal cannot be a template argument, so the file names are named arrays. Their
// different addresses make the two lists below different types, and each can have a text form of
// its own. With inline there is one array for the whole program, so each source file that includes
// this header means the same type.
inline constexpr char kSelectAtAllFile[] = "text_selection_at_all.txt";
inline constexpr char kSelectWithinFile[] = "text_selection_within.txt";
using TTextSelectAtAllList = TTextSelectionList<kSelectAtAllFile>;
using TTextSelectWithinList = TTextSelectionList<kSelectWithinFile>;

}  // namespace qm::platform
