// The standard heading sets. Each list type's table lists its columns in
// data-column order (row i shows data column i); column 0 is the row number.
#include "datamodel/standard_headings.h"

#include <span>
#include <vector>

#include "platform/rt/tables.h"

namespace qm::datamodel {

using platform::list_type;

namespace {

// Heading numbers and their captions. A number is stored in every heading
// record and saved in files, so existing numbers never change meaning.
enum THeadingNumber : int32_t {
  // Numbering starts at 1, so 0 is not a heading, and each name takes the next number. A name put
  // in the middle of this run would renumber all that follow it.
  hN = 1, hWord, hKeyWord, hFreq, hPercent, hTexts, hLemmas, hSet, hRCFreq, hRCPercent,
  hKeyness, hP, hOverall, hNAssociates, hAssociates, hText1, hWordsIn1, hText2, hWordsIn2,
  hMatches, hRelation, hTotal, hWith, hTotalLeft, hTotalRight, hConcordance, hTag, hWordNo,
  hSentNo, hSentPos, hParaNo, hParaPos, hHeadNo, hHeadPos, hSectNo, hSectPos, hFile, hDate,
  hTextNo, hDispersion, hLinks, hHits, hPlot, hWords, hPer1000, hCluster, hLength, hRelated,
  hL5, hL4, hL3, hL2, hL1, hCentre, hR1, hR2, hR3, hR4, hR5, hAssociate, hStrength, hPartners,
  hLabel, hSource, hTarget, hText, hWord1, hWord2, hGap, hJoint, hMI, hZ, hMI3, hLogL, hT,
  hDice, hChargram,
  // statistics
  hTextFileSize, hTokensInText, hTokensUsed, hSumOfEntries, hTypes, hTTR, hSTTR, hSTTRSD,
  hSTTRBasis, hMeanWordLength, hWordLengthSD, hSentences, hSentenceMean, hSentenceSD,
  hParagraphs, hParagraphMean, hParagraphSD, hHeadings, hHeadingMean, hHeadingSD, hSections,
  hSectionMean, hSectionSD, hNumbersRemoved, hStoplistTokensRemoved, hStoplistTypesRemoved,
  // One past the last named heading, not a heading itself. A new heading goes directly before it,
  // with its caption at the end of kCaptions. The named numbers must stay below 1001, because
  // WideHStringFromN tests the letter-count range first.
  hLastNamed,
  // "n-letter words" for n = 1..50
  hFirstLetterCount = 1001, hLastLetterCount = 1050,
};

// The caption of heading n is at index n - 1: hKeyWord is 3, so its caption is kCaptions[2], "Key
// word". Captions may repeat, as "Mean (in words)" does, because the sentence, paragraph, heading
// and section means have numbers of their own.
constexpr std::u16string_view kCaptions[] = {
    u"N", u"Word", u"Key word", u"Freq.", u"%", u"Texts", u"Lemmas", u"Set", u"RC. Freq.",
    u"RC. %", u"Keyness", u"P", u"Overall", u"No. of associates", u"Associates", u"Text 1",
    u"Words in 1", u"Text 2", u"Words in 2", u"Matches", u"Relation", u"Total", u"With",
    u"Total Left", u"Total Right", u"Concordance", u"Tag", u"Word No.", u"Sent. No.",
    u"Sent. Pos.", u"Para. No.", u"Para. Pos.", u"Head. No.", u"Head. Pos.", u"Sect. No.",
    u"Sect. Pos.", u"File", u"Date", u"Text No.", u"Dispersion", u"Links", u"Hits", u"Plot",
    u"Words", u"per 1,000", u"Cluster", u"Length", u"Related", u"L5", u"L4", u"L3", u"L2", u"L1",
    u"Centre", u"R1", u"R2", u"R3", u"R4", u"R5", u"Associate", u"Strength", u"Partners",
    u"Label", u"Source", u"Target", u"Text", u"Word 1", u"Word 2", u"Gap", u"Joint", u"MI",
    u"Z", u"MI3", u"Log L.", u"T", u"Dice", u"Chargram",
    u"Text file size", u"Tokens (running words) in text", u"Tokens used for word list",
    u"Sum of entries", u"Types (distinct words)", u"Type/token ratio (TTR)", u"Standardised TTR",
    u"STTR std.dev.", u"STTR basis", u"Mean word length (in characters)",
    u"Word length std.dev.", u"Sentences", u"Mean (in words)", u"Std.dev.", u"Paragraphs",
    u"Mean (in words)", u"Std.dev.", u"Headings", u"Mean (in words)", u"Std.dev.", u"Sections",
    u"Mean (in words)", u"Std.dev.", u"Numbers removed", u"Stoplist tokens removed",
    u"Stoplist types removed",
};
// Catches a heading added without a caption, or the reverse. Only the count is checked: two
// captions in the wrong order still compile and appear over the wrong columns.
static_assert(std::size(kCaptions) == hLastNamed - 1);

// Column shapes: alignment 0 centred, 1 left, 2 right; 4 a column whose
// alignment and typeface are fixed and whose cells draw no text.
struct TStandardColumn {
  // A THeadingNumber value, or a number from the letter-count range. It picks the caption and is
  // not unique within a table.
  int32_t number;
  bool numeric;
  uint8_t decimals;
  int16_t width;
  uint8_t alignment;
};

// Comes first in every table, so it is always data column 0, the one CompletedRecord gives the
// button-face background.
constexpr TStandardColumn RowNumber{hN, true, 0, 40, 2};
constexpr TStandardColumn WordColumn(int32_t n) { return {n, false, 0, 150, 1}; }
constexpr TStandardColumn TextColumn(int32_t n) { return {n, false, 0, 80, 1}; }
constexpr TStandardColumn Whole(int32_t n) { return {n, true, 0, 60, 2}; }
// Two decimals unless the table asks for others. With d = 0 the record is the same as that of
// Whole, as for the position columns of the concordance list.
constexpr TStandardColumn Decimal(int32_t n, uint8_t d = 2) { return {n, true, d, 60, 2}; }
constexpr TStandardColumn Centred(int32_t n) { return {n, true, 0, 40, 0}; }
// A dispersion plot or a time line: the workbook export heads its
// divisions or periods by this alignment.
constexpr TStandardColumn PlotColumn{hPlot, false, 0, 80, 4};

// hPercent stands here twice, at data columns 3 and 5, so code that needs one of them must go by
// position and not by heading number.
const TStandardColumn QMBH_WORD_LIST[] = {
    RowNumber, WordColumn(hWord), Whole(hFreq), Decimal(hPercent), Whole(hTexts),
    Decimal(hPercent), TextColumn(hLemmas), TextColumn(hSet)};
// P has six decimals because small values matter: 0.000012 would show as 0.00 with the usual two.
const TStandardColumn QMBH_KEY_WORD_LIST[] = {
    RowNumber, WordColumn(hKeyWord), Whole(hFreq), Decimal(hPercent), Whole(hTexts),
    Whole(hRCFreq), Decimal(hRCPercent), Decimal(hKeyness), Decimal(hP, 6), TextColumn(hLemmas),
    TextColumn(hSet)};
const TStandardColumn QMBH_KEYWORDS_DATABASE[] = {
    RowNumber, WordColumn(hKeyWord), Whole(hTexts), Decimal(hPercent), Whole(hOverall),
    Whole(hNAssociates), TextColumn(hAssociates), TextColumn(hSet)};
const TStandardColumn QMBH_DETAILED_CONSISTENCY_RELATIONS_LIST[] = {
    RowNumber, TextColumn(hText1), Whole(hWordsIn1), TextColumn(hText2), Whole(hWordsIn2),
    Whole(hMatches), Decimal(hRelation, 3), TextColumn(hSet)};
const TStandardColumn QMBH_DETAILED_CONSISTENCY_LIST[] = {
    RowNumber, WordColumn(hWord), Whole(hTexts), Whole(hTotal), Decimal(hPercent),
    TextColumn(hSet)};
const TStandardColumn QMBH_COLLOCATE_LIST[] = {
    RowNumber, WordColumn(hWord), TextColumn(hWith), Decimal(hRelation, 3), TextColumn(hSet),
    Whole(hTexts), Whole(hTotal), Whole(hTotalLeft), Whole(hTotalRight)};
// The concordance column has its own record since no helper gives its width and alignment. The
// sixteen entries take data columns 0 to 15, so a column inserted early would shift the data of
// those after it.
const TStandardColumn QMBH_CONCORDANCE_LIST[] = {
    RowNumber, {hConcordance, false, 0, 400, 6}, TextColumn(hSet), TextColumn(hTag),
    Whole(hWordNo), Whole(hSentNo), Decimal(hSentPos, 0), Whole(hParaNo), Decimal(hParaPos, 0),
    Whole(hHeadNo), Decimal(hHeadPos, 0), Whole(hSectNo), Decimal(hSectPos, 0),
    TextColumn(hFile), TextColumn(hDate), Whole(hTextNo)};
// The plot is data column 6 here, and also in the concordance plot and time line tables. Callers
// can get the position from PlotDataColumn instead of relying on that.
const TStandardColumn QMBH_KEYWORDS_PLOT_LIST[] = {
    RowNumber, WordColumn(hKeyWord), Decimal(hDispersion, 3), Decimal(hKeyness), Whole(hLinks),
    Whole(hHits), PlotColumn};
const TStandardColumn QMBH_CONCORDANCE_PLOT_LIST[] = {
    RowNumber, TextColumn(hFile), Whole(hWords), Whole(hHits), Decimal(hPer1000),
    Decimal(hDispersion, 3), PlotColumn};
const TStandardColumn QMBH_CONCORDANCE_CLUSTER_LIST[] = {
    RowNumber, WordColumn(hCluster), Whole(hFreq), TextColumn(hSet), Whole(hLength),
    TextColumn(hRelated)};
const TStandardColumn QMBH_CONCORDANCE_PATTERN_LIST[] = {
    RowNumber, TextColumn(hL5), TextColumn(hL4), TextColumn(hL3), TextColumn(hL2),
    TextColumn(hL1), TextColumn(hCentre), TextColumn(hR1), TextColumn(hR2), TextColumn(hR3),
    TextColumn(hR4), TextColumn(hR5)};
const TStandardColumn QMBH_ASSOCIATE_LIST[] = {
    RowNumber, WordColumn(hAssociate), Decimal(hStrength), Whole(hTexts), Whole(hPercent),
    TextColumn(hSet)};
const TStandardColumn QMBH_FILENAME_LIST[] = {RowNumber, {hFile, false, 0, 300, 1}};
const TStandardColumn QMBH_LINK_LIST[] = {
    RowNumber, WordColumn(hKeyWord), Whole(hLinks), Whole(hHits), {hPartners, false, 0, 300, 1}};
const TStandardColumn QMBH_TIMELINE_LIST[] = {
    RowNumber, TextColumn(hLabel), Whole(hWords), Whole(hHits), Decimal(hPer1000),
    Decimal(hDispersion, 3), PlotColumn};
const TStandardColumn QMBH_ALIGNER_LIST[] = {
    RowNumber, {hSource, false, 0, 300, 1}, {hTarget, false, 0, 300, 1}};
const TStandardColumn QMBH_TEXT_LIST[] = {RowNumber, {hText, false, 0, 300, 1}};
const TStandardColumn QMBH_KEYWORDS_CLUSTER_LIST[] = {
    RowNumber, WordColumn(hCluster), Whole(hFreq)};
// Each word is followed by its own hFreq column, so that heading number occurs at data columns 2
// and 4.
const TStandardColumn QMBH_MUTUAL_INFORMATION_LIST[] = {
    RowNumber, WordColumn(hWord1), Whole(hFreq), WordColumn(hWord2), Whole(hFreq),
    Whole(hTexts), Whole(hGap), Whole(hJoint), Decimal(hMI, 3), Decimal(hZ, 3), Decimal(hMI3, 3),
    Decimal(hLogL, 3), Decimal(hT, 3), Decimal(hDice, 3), TextColumn(hSet)};
const TStandardColumn QMBH_CHARGRAM_LIST[] = {
    RowNumber, WordColumn(hChargram), Whole(hFreq), Decimal(hPercent), Whole(hTexts),
    Decimal(hPercent), Whole(hLength), TextColumn(hLemmas), TextColumn(hSet)};

// Built at run time because the letter-count columns come from a loop. The 28 columns written out
// take data columns 0 to 27, and the fifty that follow bring the total to 78.
std::vector<TStandardColumn> StatisticsColumns() {
  std::vector<TStandardColumn> columns = {
      RowNumber, {hText, false, 0, 200, 1}, Whole(hTextFileSize), Whole(hTokensInText),
      Whole(hTokensUsed), Whole(hSumOfEntries), Whole(hTypes), Decimal(hTTR), Decimal(hSTTR),
      Decimal(hSTTRSD), Whole(hSTTRBasis), Decimal(hMeanWordLength), Decimal(hWordLengthSD),
      Whole(hSentences), Decimal(hSentenceMean), Decimal(hSentenceSD), Whole(hParagraphs),
      Decimal(hParagraphMean), Decimal(hParagraphSD), Whole(hHeadings), Decimal(hHeadingMean),
      Decimal(hHeadingSD), Whole(hSections), Decimal(hSectionMean), Decimal(hSectionSD),
      Whole(hNumbersRemoved), Whole(hStoplistTokensRemoved), Whole(hStoplistTypesRemoved)};
  // The column for n-letter words ends up at data column 27 + n: 28 for one letter, 77 for fifty.
  for (int32_t n = hFirstLetterCount; n <= hLastLetterCount; ++n) columns.push_back(Whole(n));
  return columns;
}

// Gives a view of the table for t and copies nothing. The view stays valid because every table it
// can refer to has static storage.
std::span<const TStandardColumn> StandardTable(list_type t) {
  // Must be static: the returned span points into this vector, and would dangle if the vector
  // ended with the call. It is built once, on the first call for whatever list type.
  static const std::vector<TStandardColumn> statistics = StatisticsColumns();
  // Tested before the switch, so a type that counts as like a word list gets the word list's
  // columns even if it has no case below.
  if (platform::IsLikeWordList(t)) return QMBH_WORD_LIST;
  switch (t) {
    case list_type::WordList: return QMBH_WORD_LIST;
    case list_type::KeyWords: return QMBH_KEY_WORD_LIST;
    case list_type::KeyWordsDatabase: return QMBH_KEYWORDS_DATABASE;
    case list_type::ConsistencyRelations: return QMBH_DETAILED_CONSISTENCY_RELATIONS_LIST;
    case list_type::DetailedConsistency: return QMBH_DETAILED_CONSISTENCY_LIST;
    case list_type::Collocates: return QMBH_COLLOCATE_LIST;
    case list_type::Concordance: return QMBH_CONCORDANCE_LIST;
    case list_type::KeyWordsPlot: return QMBH_KEYWORDS_PLOT_LIST;
    case list_type::ConcordancePlot: return QMBH_CONCORDANCE_PLOT_LIST;
    case list_type::ConcordanceClusters: return QMBH_CONCORDANCE_CLUSTER_LIST;
    case list_type::Patterns: return QMBH_CONCORDANCE_PATTERN_LIST;
    case list_type::Associates: return QMBH_ASSOCIATE_LIST;
    case list_type::FileNames: return QMBH_FILENAME_LIST;
    case list_type::KeyWordLinks: return QMBH_LINK_LIST;
    case list_type::Statistics: return statistics;
    case list_type::TimeLine: return QMBH_TIMELINE_LIST;
    case list_type::Aligner: return QMBH_ALIGNER_LIST;
    case list_type::Texts: return QMBH_TEXT_LIST;
    case list_type::KeyWordClusters: return QMBH_KEYWORDS_CLUSTER_LIST;
    case list_type::MutualInformation: return QMBH_MUTUAL_INFORMATION_LIST;
    case list_type::Chargrams: return QMBH_CHARGRAM_LIST;
    // A type without a table gets an empty span, which the callers turn into a count of 0, no
    // headings, or a plot column of -1.
    default: return {};
  }
}

// The column-total rows' floor (FillColumnTotalRow) serves keyness too.
constexpr float kLowestShownKeyness = -99999.0f;

// Turns a table row into a full heading record. The plain fields are filled first, since the
// keyness limit, the percentage rule and the colour check then adjust the record.
grid_head_type32 CompletedRecord(const TStandardColumn& column, int16_t data_column) {
  grid_head_type32 h;
  h.alignment = column.alignment;
  h.is_numeric = column.numeric;
  h.decimals = column.decimals;
  h.width = column.width;
  h.visible = true;
  h.data_column = data_column;
  h.heading_number = column.number;
  h.text_colour = SystemWindowTextColour;
  // Sets the row numbers apart from the data, like a fixed margin of the grid.
  h.back_colour = data_column == 0 ? SystemButtonFaceColour : SystemWindowColour;
  h.hint = h.caption = WideHStringFromN(column.number);
  // Negative key words have negative keyness: it is shown like any other.
  if (column.number == hKeyness) h.min_shown = kLowestShownKeyness;
  ApplyPercentageRule(h);
  // System colours depend on the user's settings, so the text and background chosen above could
  // turn out alike. This comes last, once both are set.
  ForceColoursToDiffer(h.text_colour, h.back_colour);
  return h;
}

}  // namespace

// Five statistics, then the plot divisions, so division d is at index 4 + d: "Division 1" at 5 and
// "Division 12" at 16. If kColumnTotalValues grew without a new string here, the extra entries
// would be empty and the compiler would not object.
const std::array<std::u16string_view, kColumnTotalValues> TBaseDescriptivesStrings = {
    u"Sum", u"Maximum", u"Minimum", u"Mean", u"Std.dev.",
    u"Division 1", u"Division 2", u"Division 3", u"Division 4", u"Division 5", u"Division 6",
    u"Division 7", u"Division 8", u"Division 9", u"Division 10", u"Division 11", u"Division 12"};

// Letter-count captions are composed, not stored: 1003 gives "3-letter words". Named headings come
// from kCaptions, and any other number gives an empty string.
std::u16string WideHStringFromN(int32_t number) {
  if (number >= hFirstLetterCount && number <= hLastLetterCount) {
    const int letters = number - hFirstLetterCount + 1;
    std::u16string text;
    // Decimal digits are ASCII, so widening each char gives the right UTF-16 unit.
    for (char c : std::to_string(letters)) text += static_cast<char16_t>(c);
    return text + u"-letter words";
  }
  // Keeps the index below inside kCaptions. It refuses zero, negative numbers, the gap between the
  // named headings and 1001, and whatever lies above 1050.
  if (number < hN || number >= hLastNamed) return {};
  return std::u16string(kCaptions[number - hN]);
}

// The count includes the row-number column: 8 for a word list, 78 for statistics.
int32_t OfficialStandardNOfHeaders(list_type t) {
  return static_cast<int32_t>(StandardTable(t).size());
}

// Builds new records on each call, so a caller may change widths or captions without touching the
// standard set. The table position i becomes the record's data column.
TGrid_header_array StandardGridHeadings(list_type t) {
  TGrid_header_array headings;
  const auto table = StandardTable(t);
  for (std::size_t i = 0; i < table.size(); ++i)
    headings.push_back(CompletedRecord(table[i], static_cast<int16_t>(i)));
  return headings;
}

// The table position is the data column, so the index found can be returned as it is. Only the
// key-words plot, concordance plot and time line tables hold hPlot.
int32_t PlotDataColumn(list_type t) {
  const std::span<const TStandardColumn> table = StandardTable(t);
  for (std::size_t column = 0; column < table.size(); ++column)
    if (table[column].number == hPlot) return static_cast<int32_t>(column);
  return -1;
}

}  // namespace qm::datamodel
