// Selecting parts of texts and cutting line starts ("checking within text").
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/text/char_kinds.h"
#include "textinput/kinds_marks.h"
#include "textinput/text_tag_handler.h"

namespace qm::textinput {

namespace {

using TSpan = std::pair<int32_t, int32_t>;  // [first, end)
using TSpans = std::vector<TSpan>;

constexpr int kCutPairType = 2;
// A longer cut is dropped whole, not shortened to this length.
constexpr int32_t kLongestLineCut = 100;
constexpr int kFirstCuttingContext = 15;

// Sorts spans by their start and joins those that overlap or touch, so that
// spans of different pairs never get mixed up.
TSpans Merged(TSpans spans) {
  // Pairs sort by start and then by end, so the loop need only compare each span with the last
  // merged one.
  std::sort(spans.begin(), spans.end());
  TSpans merged;
  for (const TSpan& span : spans) {
    // Ends are exclusive, so [0, 5) and [5, 8) touch and become [0, 8), while [10, 12) stays
    // apart. The larger end is kept because a span may lie wholly inside the one before it.
    if (!merged.empty() && span.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, span.second);
    else
      merged.push_back(span);
  }
  return merged;
}

}  // namespace

// The first seven pairs keep what lies between their start and end, the last
// seven cut it.
int SelectWithinTypeFromNumber(int context_number) { return context_number >= kFirstCuttingContext ? kCutPairType : 1; }

void TTextTagHandler::ClearTextSelectingWithin() {
  HandlingOnlyPartsOfText = false;
  ftext_select_within_contextsW.fill(TSelectionRecord{});
  ftext_select_within_contextsA.fill(TSelectionStrings<char>{});
}

// Contexts are numbered from 1, and a number out of range is ignored. The 8-bit strings are made
// with the code page in force at this call.
void TTextTagHandler::StoreSelectWithinContext(int i, const TSelectionRecord& rec) {
  if (i < 1 || i > kSelectionRecords) return;
  const auto slot = static_cast<std::size_t>(i - 1);
  ftext_select_within_contextsW[slot] = rec;
  if (!rec.text.empty()) ftext_select_within_contextsA[slot] = AnsiSelectionStrings(rec, fCodepage);
}

template <typename Ch>
void TTextTagHandler::CutLineStarts(const std::basic_string<Ch>& text, const TKinds& kinds, TSpans& cuts) const {
  const int32_t n = static_cast<int32_t>(text.size());
  const auto at = [&](int32_t i) { return CodeOf(text[static_cast<std::size_t>(i)]); };
  int32_t line = 0;
  while (line < n) {
    int32_t line_end = line;
    while (line_end < n && at(line_end) != u'\n') ++line_end;
    int32_t cut = 0;
    // Cuts all that stands before the first letter: "12. Abc" loses 4 characters. A character of
    // kind 0 also ends the run.
    if (fCutStartOfTextLine == -1) {
      int32_t q = line;
      while (q < line_end && (kinds[static_cast<std::size_t>(q)] & platform::kCharAlpha) == 0 &&
             kinds[static_cast<std::size_t>(q)] != 0)
        ++q;
      cut = q - line;
    } else if (fCutStartOfTextLine == -2) {
      // Cuts up to and including the first tab, so "A:\tHi" loses 3 characters. A line without a
      // tab keeps its start, and in 16-bit text a zero unit ends the search.
      int32_t q = line;
      while (q < line_end && at(q) != u'\t' && !(sizeof(Ch) == 2 && at(q) == 0)) ++q;
      if (q < line_end && at(q) == u'\t') cut = q - line + 1;
    } else if (fCutStartOfTextLine > 0) {
      // Later lines start even nearer the end of the text and would fail this test too, so the
      // loop can stop.
      if (line + fCutStartOfTextLine > n) break;
      // The cut stops at the line end, which keeps the line break of a short line.
      cut = std::min(fCutStartOfTextLine, line_end - line);
    }
    if (cut >= 1 && cut <= kLongestLineCut) cuts.emplace_back(line, line + cut);
    line = line_end + 1;
  }
}

template <typename Ch>
void TTextTagHandler::SelectWithin(std::basic_string<Ch>& text, TKinds& kinds) {
  // Spans are only gathered at first and blanked at the end, so every pair is sought in the text
  // as it came in, even where another pair cuts it.
  TSpans cuts;
  TSpans keeps;
  if (fCutStartOfTextLine != 0) CutLineStarts(text, kinds, cuts);

  const auto strings_of = [&](int context) {
    const auto slot = static_cast<std::size_t>(context - 1);
    if constexpr (sizeof(Ch) == 2)
      return WideSelectionStrings(ftext_select_within_contextsW[slot]);
    else
      return ftext_select_within_contextsA[slot];
  };
  const auto type_of = fSelectWithinType ? fSelectWithinType : SelectWithinTypeFromNumber;
  for (int start_context = 1; start_context < kSelectionRecords; start_context += 2) {
    const auto slot = static_cast<std::size_t>(start_context - 1);
    // A pair counts only when both its contexts are set; the wide records decide this for 8-bit
    // text as well.
    if (ftext_select_within_contextsW[slot].length <= 0 || ftext_select_within_contextsW[slot + 1].length <= 0)
      continue;
    const auto start = strings_of(start_context);
    const auto end = strings_of(start_context + 1);
    TSpans& spans = type_of(start_context) == kCutPairType ? cuts : keeps;
    std::size_t from = 0;
    for (;;) {
      const std::size_t b = FindSelection(start, text, kinds, from);
      if (b == kNotFound) break;
      const std::size_t e = FindSelection(end, text, kinds, b + start.text.size());
      if (e == kNotFound || b >= e) break;
      // The span holds the start context but not the end context: "<b>" and "</b>" in "x<b>hi</b>"
      // give [1, 6).
      spans.emplace_back(static_cast<int32_t>(b), static_cast<int32_t>(e));
      // The search resumes at the end context, not after it, so the same characters may open the
      // next span.
      from = e;
    }
  }

  for (const TSpan& cut : Merged(cuts)) BlankOutSomeBytes(text, kinds, cut.first, cut.second, kCutHeaderKind);
  if (keeps.empty()) return;
  int32_t outside_from = 0;
  // Blanks the gaps around the kept spans: [5, 8) and [12, 20) in 30 characters blank [0, 5), [8,
  // 12) and [20, 30).
  for (const TSpan& keep : Merged(keeps)) {
    BlankOutSomeBytes(text, kinds, outside_from, keep.first, kCutHeaderKind);
    outside_from = keep.second;
  }
  BlankOutSomeBytes(text, kinds, outside_from, static_cast<int32_t>(text.size()), kCutHeaderKind);
}

bool TTextTagHandler::HandleOnlyPartsOfText(TChunkText& chunk) {
  VisitText(chunk, [&](auto& text) { SelectWithin(text, chunk.kinds); });
  return false;
}

}  // namespace qm::textinput
