// Exporting an index's text and sentence lengths and the places of a word
// as text lines of numbers.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/text/case_mapping.h"
#include "wordlists/index_handler.h"
#include "wordlists/report_text.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

// Gathers three series of numbers and writes them as one text file at the very end. The byte
// positions come from finding the word among the types and following its chain of tokens; the text
// and sentence lengths come from one pass over the tokens in text order, cut at their end flags.
// Both parts read the index files and not the trees, so a minimum frequency set for loading hides
// nothing here.
constexpr std::size_t kLongestLine = 200;

// Lines of numbers separated by commas, a new line begun once a line is
// longer than 200 characters.
class TNumberLines {
public:
  // Headings are not counted, so Count gives the numbers alone. Numbers appended next continue on
  // the heading's line unless it is already over the limit.
  void AddLine(std::u16string line) { fLines.push_back(std::move(line)); }
  void Append(int64_t number) {
    // The length is tested before appending, so a line can pass the limit by one number: at 198
    // characters, ",1234" makes it 203, and the next number starts a new line.
    if (fLines.empty() || fLines.back().size() > kLongestLine) fLines.emplace_back();
    std::u16string& line = fLines.back();
    // A comma follows a digit only, so neither the first number of a line nor one after a
    // heading's text gets one.
    if (!line.empty() && line.back() >= u'0' && line.back() <= u'9') line += u',';
    line += IntToDecStr(number);
    ++fCount;
  }
  int32_t Count() const { return fCount; }
  const std::vector<std::u16string>& Lines() const { return fLines; }

private:
  std::vector<std::u16string> fLines;
  int32_t fCount = 0;
};

}  // namespace

bool TIndexHandler::ExportData(const std::string& aFilename, uint8_t stats, const std::u16string& aWord) {
  TNumberLines positions, textLengths, sentenceLengths;
  if (!aWord.empty()) {
    // Both sides are upper-cased by the index's language, so "the" also finds "The"; the first
    // matching type ends the search.
    const std::u16string wanted = UpperCased(aWord, fLCID);
    TIndexTypeRec rec;
    for (int32_t t = 0; t < fTypeFileStream.fTypeEntries; ++t) {
      // An unreadable or ill-fitting record ends the search, while the lengths are still exported.
      if (fTypeFileStream.ReadType(static_cast<uint32_t>(t), rec) != TTypeFileStream::TTypeRead::Read ||
          !TypeRecFitsIndex(rec, fTokenFileStream.fTokenEntries))
        break;
      if (UpperCased(rec.w, fLCID) != wanted) continue;
      int32_t text = -1;
      int32_t place = rec.first_token_place;
      // The frequency bounds the walk, so a damaged chain that runs in a circle still ends: a type
      // with frequency 3 reads at most 3 tokens.
      for (int32_t steps = 0; place >= 0 && steps < rec.freq; ++steps) {
        const TTokensFileRec token = fTokenFileStream.ReadTokenRec(place);
        if (token.file_number != text) {
          text = token.file_number;
          // File numbers in tokens are one higher than the list's: file 3 is asked for as 2.
          const std::u16string name = fStats ? fStats->FullFileName(text - 1) : std::u16string();
          positions.AddLine(name + kLineEnd + ResourceText("_QMBytePositions"));
        }
        positions.Append(token.file_byte_position);
        place = NextInChain(place, token.next_known_token);
      }
      break;
    }
  }
  // Both counters live outside the block loop, so a text that crosses from one block into the next
  // is counted whole.
  int32_t inText = 0, inSentence = 0;
  TTokensFileRecArray tokens;
  const int32_t n = fTokenFileStream.fTokenEntries;
  for (int32_t start = 0; start < n; start += kMaxTokensReadAtOnce) {
    MyYieldProcess();
    const int32_t count = std::min(kMaxTokensReadAtOnce, n - start);
    // Nothing has been written yet, so a failed read leaves the target file as it was.
    if (!fTokenFileStream.ReadSeveralTextOrderRecs(start, count, tokens)) return false;
    for (int32_t i = 0; i < count; ++i) {
      const uint32_t v = tokens[static_cast<std::size_t>(i)].word_type_number;
      ++inText;
      ++inSentence;
      // The end of a text carries no other flag, yet it ends its last
      // sentence too.
      if (stats == 1 && (TypeRecIsSentEnd(v) || TypeRecIsTextEnd(v))) {
        sentenceLengths.Append(inSentence);
        inSentence = 0;
      }
      if (TypeRecIsTextEnd(v)) {
        textLengths.Append(inText);
        inText = 0;
      }
    }
  }
  // Tokens behind the last end flag form a text of their own: 5 tokens with the flag on the third
  // give the lengths 3 and 2.
  if (inText > 0) textLengths.Append(inText);
  if (stats == 1 && inSentence > 0) sentenceLengths.Append(inSentence);

  std::u16string text = FormatResource("_QMNmanyTexts", {static_cast<double>(textLengths.Count())}) + kLineEnd +
                        ResourceText("_QMWordLengths") + u":" + kLineEnd;
  for (const std::u16string& line : textLengths.Lines()) text += line + kLineEnd;
  if (positions.Count() > 0) {
    text += UpperCased(aWord, fLCID) + u": " +
            FormatResource("_QMNmanyEntriesFound", {static_cast<double>(positions.Count())}) + kLineEnd;
    for (const std::u16string& line : positions.Lines()) text += line + kLineEnd;
  }
  if (stats == 1) {
    text += FormatResource("_QMNmanySentences", {static_cast<double>(sentenceLengths.Count())}) + kLineEnd +
            ResourceText("_QMWordLengths") + u":" + kLineEnd;
    for (const std::u16string& line : sentenceLengths.Lines()) text += line + kLineEnd;
  }
  return WriteUTF16TextFile(aFilename, text);
}

}  // namespace qm::wordlists
