// Reading, highlighting, stepping and markup of the source-text view.
#include "views/source_text_view.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/text/case_mapping.h"

namespace qm::views {

// Holds a source text together with the places where its words were counted, and derives
// highlights, markup spans and the current selection from them. Loading fills the text and the
// counted words; HighlightKWs then picks places from these, and GotoNextKW steps through the
// result. All ranges refer to the full text, even while the markup is hidden. Long work reports
// through ReportAndGoOn and ends early once Stop has been called; each such run clears an earlier
// stop request when it starts.
bool TSourceTextRichEdit::LoadedASourceText(const std::string& file_name, const platform::textsett_rec32& text_settings,
                                            const TProgress& progress) {
  fStopRequested = false;
  std::optional<wordlists::TTextAsCounted> read = wordlists::TextAsCounted(
      file_name, text_settings, [&](int64_t done, int64_t total) { return ReportAndGoOn(progress, done, total); });
  if (!read) return false;
  if (progress) progress(1, 1);
  // Must come before the counted words and places are stored, because it clears both.
  SetSourceText(std::move(read->text));
  fCountedWords = std::move(read->words);
  fCountedPlaces = std::move(read->places);
  fLcid = static_cast<uint32_t>(text_settings.LCID());
  return true;
}

void TSourceTextRichEdit::SetSourceText(std::u16string text) {
  fText = std::move(text);
  fCountedWords.clear();
  fCountedPlaces.clear();
  fHighlights.clear();
  fGreyed.clear();
  fCurrentHighlight = -1;
  fSelection = {};
  fMarkupHidden = false;
}

void TSourceTextRichEdit::SetMarkupEtc(int32_t span, char16_t markup_on, char16_t markup_off) {
  fMarkupSpan = span;
  fMarkupOn = markup_on;
  fMarkupOff = markup_off;
}

void TSourceTextRichEdit::SetColoursEtc(bool as_default, const TTextLook& look) {
  (as_default ? fPlainLook : fKeyWordLook) = look;
}

bool TSourceTextRichEdit::ReportAndGoOn(const TProgress& progress, int64_t done, int64_t total) {
  // Reporting comes first, so a Stop called from within the progress callback takes effect at
  // once.
  if (progress) progress(done, total);
  return !fStopRequested;
}

// Spans come out in text order and never overlap. In "a<b>c" the on character at 1 and the off
// character at 3 give start 1, length 3. An on character inside an open span starts no span of its
// own: "<a<b>" is one span of 5.
std::vector<TTextRange> TSourceTextRichEdit::MarkupSpans() const {
  std::vector<TTextRange> spans;
  const auto size = static_cast<int32_t>(fText.size());
  for (int32_t at = 0; at < size; ++at) {
    if (fText[static_cast<std::size_t>(at)] != fMarkupOn) continue;
    const int32_t last = std::min(size - 1, at + fMarkupSpan);
    for (int32_t end = at + 1; end <= last; ++end) {
      if (fText[static_cast<std::size_t>(end)] != fMarkupOff) continue;
      spans.push_back({at, end - at + 1});
      // The search resumes after the off character, as the loop adds one more.
      at = end;
      break;
    }
  }
  return spans;
}

int32_t TSourceTextRichEdit::HighlightKWs(const std::vector<std::u16string>& words, const TProgress& progress) {
  fStopRequested = false;
  fHighlights.clear();
  fCurrentHighlight = -1;
  std::unordered_set<std::u16string> sought;
  for (const std::u16string& word : words) sought.insert(platform::WinUpperCased(word, fLcid));
  // Case is folded once for each counted word, not for each place; a place's word number then
  // looks up the answer here.
  std::vector<bool> wanted(fCountedWords.size());
  for (std::size_t w = 0; w < fCountedWords.size(); ++w)
    wanted[w] = sought.contains(platform::WinUpperCased(fCountedWords[w], fLcid));
  // Stepped through in blocks: the progress says how far, and a stop asked
  // meanwhile is seen.
  constexpr std::size_t kPlacesBetweenReports = 65536;
  const auto total = static_cast<int64_t>(fCountedPlaces.size());
  for (std::size_t p = 0; p < fCountedPlaces.size(); ++p) {
    if (p % kPlacesBetweenReports == 0 && !ReportAndGoOn(progress, static_cast<int64_t>(p), total)) break;
    const wordlists::TCountedPlace& place = fCountedPlaces[p];
    if (wanted[static_cast<std::size_t>(place.word)]) fHighlights.push_back({place.start, place.length});
  }
  return HighlightsFoundCount();
}

// Steps by position, not by highlight number, so a Select in between changes where the search goes
// on. With highlights at 0 and 10 and the position at 0, the first step forward takes the one at
// 0, because none has been reached yet; the next takes 10. When nothing is found the selection
// stays.
bool TSourceTextRichEdit::GotoNextKW(bool backwards) {
  const int32_t position = fSelection.start;
  int32_t found = -1;
  if (backwards) {
    for (int32_t k = HighlightsFoundCount() - 1; k >= 0 && found < 0; --k)
      if (fHighlights[static_cast<std::size_t>(k)].start < position) found = k;
  } else {
    const bool at_start = fCurrentHighlight < 0;
    for (int32_t k = 0; k < HighlightsFoundCount() && found < 0; ++k) {
      const int32_t start = fHighlights[static_cast<std::size_t>(k)].start;
      if (start > position || (at_start && start == position)) found = k;
    }
  }
  if (found < 0) return false;
  fCurrentHighlight = found;
  fSelection = fHighlights[static_cast<std::size_t>(found)];
  return true;
}

void TSourceTextRichEdit::Select(const TTextRange& range) {
  const auto size = static_cast<int32_t>(fText.size());
  // The start is limited first because the length depends on it: in a text of 10, start 8 with
  // length 5 becomes 8 and 2.
  fSelection.start = std::clamp(range.start, 0, size);
  fSelection.length = std::clamp(range.length, 0, size - fSelection.start);
}

std::u16string TSourceTextRichEdit::SelectedText() const {
  return fText.substr(static_cast<std::size_t>(fSelection.start), static_cast<std::size_t>(fSelection.length));
}

void TSourceTextRichEdit::ColourMarkupGrey(const TProgress& progress) {
  fStopRequested = false;
  fGreyed.clear();
  const std::vector<TTextRange> spans = MarkupSpans();
  const auto total = static_cast<int64_t>(spans.size());
  for (int64_t done = 0; done < total; ++done) {
    // A stop keeps the spans greyed so far and skips the closing report.
    if (!ReportAndGoOn(progress, done, total)) return;
    fGreyed.push_back(spans[static_cast<std::size_t>(done)]);
  }
  ReportAndGoOn(progress, total, total);
}

void TSourceTextRichEdit::SetWithOrWithoutMarkup() { fMarkupHidden = !fMarkupHidden; }

std::u16string TSourceTextRichEdit::ShownText() const {
  if (!fMarkupHidden) return fText;
  std::u16string shown;
  int32_t from = 0;
  // Copies the stretches between spans, so "a<b>c" becomes "ac". This relies on the spans being
  // ordered and separate; otherwise the length below could be negative.
  for (const TTextRange& span : MarkupSpans()) {
    shown.append(fText, static_cast<std::size_t>(from), static_cast<std::size_t>(span.start - from));
    from = span.start + span.length;
  }
  shown.append(fText, static_cast<std::size_t>(from));
  return shown;
}

}  // namespace qm::views
