// Writing markers and joined search words into source texts, and marking
// stop-listed hits.
#include "concordance/conc_edits.h"

#include <unistd.h>

#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"

namespace qm::concordance {

namespace {

// Markers named after the edit count start from this number.
constexpr int32_t kFirstEditNumber = -2;

// Carries one editing request through the lines of a concordance, writing into the source texts
// behind them. ModifySourceTexts calls EditLine row by row, and each row either gets its category
// written as a marker or has the spaces of its search word joined. A file is backed up before its
// first change, and the list of backed-up files is shared by the whole run. After each marker
// InsertLineMarker moves the stored byte positions, so that later rows of the same text still
// point at their hits. The request is held by reference and must outlive the run.
class TSourceEditRun {
public:
  TSourceEditRun(TConcordanceList& list, const TSourceEditRequest& request)
      : fList(list), fRequest(request), fTimeStamp(textinput::EditTimeStamp()) {}

  void EditLine(int32_t row, const textinput::TSearchWordItems& search_words) {
    TConcordanceEntry* line = fList.Line(row);
    if (line == nullptr) return;
    const std::string file = EditableFileOf(line->fData);
    if (file.empty()) return;
    if (fRequest.how == textinput::TModifySourceTexts::mst_set) {
      std::u16string text = line->GetAWordAsString(row, kCategoryColumn, true);
      if (text.empty()) return;
      // Initials JS, for example, append tid="JS" after a space.
      if (!fRequest.initials.empty()) text += u" tid=\"" + fRequest.initials + u"\"";
      if (!textinput::BackUpSourceTextOnce(file, fBackedUp)) return;
      // Logged before the insertion, while byte_position still holds the place where the marker
      // will go.
      if (fRequest.dated) {
        std::u16string unused_marker;
        textinput::AddSourceTextEditLogLine(fRequest.logPath, text, file, fRequest.initials, unused_marker,
                                            fRequest.how, line->fData.byte_position, fRequest.SW_char, fTimeStamp);
      }
      InsertLineMarker(row, file, text);
    } else if (fRequest.how == textinput::TModifySourceTexts::mst_search_word) {
      const int32_t sw = line->fData.sw_number;
      if (sw < 0 || sw >= search_words.Count()) return;
      // A search word typed without a space has nothing to join, and testing this first avoids a
      // needless backup.
      if (search_words.GetSearchWordRec(sw).typed_in_widestr.find(u' ') == std::u16string::npos) return;
      if (!textinput::BackUpSourceTextOnce(file, fBackedUp)) return;
      JoinSearchWordAtHit(row, file);
    }
  }

  int32_t Inserted() const { return fInserted; }

private:
  // The line's text when it exists and may be written; else empty.
  std::string EditableFileOf(const TConcordEntryRec& line) const {
    const std::string file =
        platform::Utf16ToUtf8(FilenameEntryData(fList.Filenames(), line.filename_num - 1).full_filename);
    // What comes back is the file's path, empty when there is none or writing is not permitted,
    // and the caller then skips the row. File numbers in lines start at 1, hence the subtraction
    // above.
    if (file.empty() || ::access(file.c_str(), W_OK) != 0) return {};
    return file;
  }

  void InsertLineMarker(int32_t row, const std::string& file, std::u16string text) {
    TConcordanceEntry* line = fList.Line(row);
    const int32_t n =
        textinput::InsertEditMarkerIntoSourceText(file, text, line->fData.byte_position, fList.Codepage);
    if (n <= 0) return;
    // The other lines must move before this one, because they are compared with its old position.
    // With this line at 100, another at 105 and 20 bytes inserted, 105 becomes 125; had this line
    // moved to 120 first, the other would have been passed over.
    ShiftLaterBytePositions(fList, row, n);
    line->fData.byte_position += static_cast<uint32_t>(n);
    ++fEditNumber;
    ++fInserted;
  }

  // Joins with the first character of SW_char and adds a marker only when something was really
  // replaced. Dated requests insert the marker that the log call fills in, undated ones build it
  // from the initials, and with neither the join stays unmarked and does not count as an
  // insertion.
  void JoinSearchWordAtHit(int32_t row, const std::string& file) {
    if (fRequest.SW_char.empty()) return;
    const TConcordEntryRec& line = fList.Line(row)->fData;
    std::u16string old_span;
    if (!textinput::JoinSpacesInSourceText(file, fRequest.SW_char[0], line.byte_position, old_span,
                                           line.hit_characters, fList.Codepage) ||
        old_span.empty())
      return;
    if (fRequest.dated) {
      std::u16string marker;
      textinput::AddSourceTextEditLogLine(fRequest.logPath, old_span, file, fRequest.initials, marker, fRequest.how,
                                          line.byte_position, fRequest.SW_char, fTimeStamp);
      InsertLineMarker(row, file, marker);
    } else if (!fRequest.initials.empty()) {
      // The number rises only after a successful insertion, so initials JS give JS-2 first and
      // JS-1 next.
      InsertLineMarker(row, file,
                       textinput::MakeEditMarkerTag(fRequest.initials + platform::Utf8ToUtf16(std::to_string(fEditNumber))));
    }
  }

  TConcordanceList& fList;
  const TSourceEditRequest& fRequest;
  std::u16string fTimeStamp;
  std::vector<std::string> fBackedUp;
  int32_t fEditNumber = kFirstEditNumber;
  int32_t fInserted = 0;
};

}  // namespace

// Returns the number of markers inserted, not of rows visited. Any other kind of request leaves
// the files untouched and gives 0.
int32_t ModifySourceTexts(TConcordanceList& list, const textinput::TSearchWordItems& search_words,
                          const TSourceEditRequest& request) {
  if (request.how != textinput::TModifySourceTexts::mst_set &&
      request.how != textinput::TModifySourceTexts::mst_search_word)
    return 0;
  TSourceEditRun run(list, request);
  for (int32_t row = 0; row < list.Count(); ++row) run.EditLine(row, search_words);
  return run.Inserted();
}

void ShiftLaterBytePositions(TConcordanceList& list, int32_t row, int32_t inserted_bytes) {
  const TConcordanceEntry* edited = list.Line(row);
  if (edited == nullptr) return;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TConcordanceEntry* other = list.Line(i);
    if (i == row || other == nullptr || other->fData.filename_num != edited->fData.filename_num) continue;
    // Byte positions are compared rather than rows, so the list may be in any sort order.
    if (other->fData.byte_position > edited->fData.byte_position)
      other->fData.byte_position += static_cast<uint32_t>(inserted_bytes);
  }
}

std::u16string HitTextFromLine(const std::u16string& text, const TConcordEntryRec& line) {
  const TSortInfoRec hit = SortInfoAtPosition(line, kHitPosition);
  // Added in 64 bits so that the sum cannot overflow before the range test. A length running past
  // the end of the text is cut by substr.
  const int64_t start = int64_t{line.midpoint} + hit.start_position;
  if (start < 0 || start >= static_cast<int64_t>(text.size()) || hit.word_length <= 0) return {};
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(hit.word_length));
}

void MarkStopListWord(TConcordanceList& list, const std::u16string& word, int32_t out_of, int32_t index) {
  // Widened before multiplying, since an index above about 21 million times 100 would overflow 32
  // bits. Index 5 out of 20 reports 25 percent.
  if (out_of > 0) list.ProgressPercent(static_cast<int32_t>(int64_t{index} * 100 / out_of));
  const std::u16string wanted = platform::WideUpperCase(word);
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TConcordanceEntry* line = list.Line(i);
    // Both sides are upper-cased, so case does not matter, but the whole hit word must match.
    if (line == nullptr || platform::WideUpperCase(HitTextFromLine(line->LineText(), line->fData)) != wanted) continue;
    // Adds to the running total, which is not reset here, so calls for successive stop words
    // accumulate.
    ++list.stoplist_tokens;
    list.SetEntryDeleted(i, true);
  }
}

}  // namespace qm::concordance
