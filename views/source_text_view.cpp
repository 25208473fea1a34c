// Reading, highlighting, stepping and markup of the source-text view.
#include "views/source_text_view.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/rt/utf.h"
#include "platform/text/case_mapping.h"
#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "platform/text/middle_characters.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/raw_text.h"

namespace qm::views {

namespace {

constexpr uint32_t kWesternCodePage = 1252;

// The kinds of the text's characters as the word lists read them: the
// text settings' word symbols (and the hyphen, unless hyphens separate
// words) and separators inside numbers keep a word going.
std::vector<uint16_t> WordKindsOf(const std::u16string& text, uint32_t lcid) {
  std::vector<uint16_t> kinds(text.size());
  platform::GetStringTypeKinds(text, kinds);
  platform::textsett_rec32 settings;
  platform::GetTextSettings(settings);
  std::u16string symbols = settings.WordSymbols();
  if (!settings.HyphensSeparateWords()) symbols += u'-';
  const auto count = static_cast<int32_t>(text.size());
  platform::HandleMiddleCharsInNumbers(text.data(), kinds, count, true, settings.MiddleCharsInNumbers(), lcid);
  platform::HandleMiddleChars(text.data(), kinds, symbols, count, true, settings.SymbolsAllowedAtEnd(),
                              settings.SymbolsAllowedAtStart(), lcid);
  return kinds;
}

// A letter or digit, or a character the word goes on over.
bool InWord(uint16_t kind) {
  if (!(kind & platform::kCharDefined)) return false;
  return (kind & (platform::kCharAlpha | platform::kCharDigit)) != 0 || kind == platform::kCharDefined;
}

bool Inside(const std::vector<TTextRange>& ranges, int32_t at) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [at](const TTextRange& r) { return at >= r.start && at < r.start + r.length; });
}

}  // namespace

std::u16string DecodedSourceText(const std::string& bytes) {
  switch (textinput::ByteOrderMarkOf(bytes)) {
    case textinput::TByteOrderMark::LittleEndian:
      return textinput::UnitsOf(std::string_view(bytes).substr(2), false);
    case textinput::TByteOrderMark::BigEndian:
      return textinput::UnitsOf(std::string_view(bytes).substr(2), true);
    case textinput::TByteOrderMark::None:
      break;
  }
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (textinput::IsValidUTF8(text)) return platform::Utf8ToUtf16(text);
  return platform::ConvertedToWideString(kWesternCodePage, text);
}

bool TSourceTextRichEdit::LoadedASourceText(const std::string& file_name, uint32_t lcid, const TProgress& progress) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return false;
  if (progress) progress(1, 1);
  SetSourceText(DecodedSourceText(bytes));
  fLcid = lcid;
  return true;
}

void TSourceTextRichEdit::SetSourceText(std::u16string text) {
  fText = std::move(text);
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
  if (progress) progress(done, total);
  return !fStopRequested;
}

std::vector<TTextRange> TSourceTextRichEdit::MarkupSpans() const {
  std::vector<TTextRange> spans;
  const auto size = static_cast<int32_t>(fText.size());
  for (int32_t at = 0; at < size; ++at) {
    if (fText[static_cast<std::size_t>(at)] != fMarkupOn) continue;
    const int32_t last = std::min(size - 1, at + fMarkupSpan);
    for (int32_t end = at + 1; end <= last; ++end) {
      if (fText[static_cast<std::size_t>(end)] != fMarkupOff) continue;
      spans.push_back({at, end - at + 1});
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
  // Found as the word lists count: upper case in the text's language,
  // whole words as the word lists read them.
  const std::u16string upper_text = platform::WinUpperCased(fText, fLcid);
  const std::vector<uint16_t> kinds = WordKindsOf(fText, fLcid);
  const std::vector<TTextRange> markup = MarkupSpans();
  const auto size = static_cast<int32_t>(fText.size());
  int64_t done = 0;
  for (const std::u16string& word : words) {
    if (!ReportAndGoOn(progress, done++, static_cast<int64_t>(words.size()))) break;
    const std::u16string sought = platform::WinUpperCased(word, fLcid);
    if (sought.empty()) continue;
    for (auto at = upper_text.find(sought); at != std::u16string::npos; at = upper_text.find(sought, at + 1)) {
      const auto start = static_cast<int32_t>(at);
      const auto end = start + static_cast<int32_t>(sought.size());
      const bool whole = (start == 0 || !InWord(kinds[at - 1])) &&
                         (end == size || !InWord(kinds[static_cast<std::size_t>(end)]));
      if (whole && !Inside(markup, start)) fHighlights.push_back({start, end - start});
    }
  }
  std::sort(fHighlights.begin(), fHighlights.end(),
            [](const TTextRange& a, const TTextRange& b) { return a.start < b.start; });
  fHighlights.erase(std::unique(fHighlights.begin(), fHighlights.end()), fHighlights.end());
  return HighlightsFoundCount();
}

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
  for (const TTextRange& span : MarkupSpans()) {
    shown.append(fText, static_cast<std::size_t>(from), static_cast<std::size_t>(span.start - from));
    from = span.start + span.length;
  }
  shown.append(fText, static_cast<std::size_t>(from));
  return shown;
}

}  // namespace qm::views
