// Counting words in texts and opening a text at its words.
#include "views/extra_details.h"

#include <algorithm>
#include <filesystem>

#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"

namespace qm::views {

namespace {

std::u16string Trimmed(const std::u16string& s) {
  const auto first = s.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  return s.substr(first, s.find_last_not_of(u" \t") - first + 1);
}

}  // namespace

std::optional<std::vector<double>> CountWordsInSourceText(const std::string& file_name,
                                                          const std::vector<std::u16string>& words) {
  TSourceTextRichEdit edit;
  if (!edit.LoadedASourceText(file_name, 0, nullptr)) return std::nullopt;
  std::vector<double> counts;
  for (const std::u16string& word : words) counts.push_back(edit.HighlightKWs({word}, nullptr));
  return counts;
}

bool IsFileLine(const std::u16string& line) { return !line.empty() && line.front() != u' '; }

std::u16string WordOfLine(const std::u16string& line) { return Trimmed(line.substr(0, line.find(u':'))); }

void TExtraDetails::ClearForNewSearch(bool clear_highlight_words) {
  if (clear_highlight_words) HighLightWords.clear();
  Progress = 0;
  Lines.clear();
  fopen_filename.clear();
}

void TExtraDetails::AddHighlightWords(const std::vector<std::u16string>& words, int32_t most) {
  const auto count = std::min(words.size(), static_cast<std::size_t>(std::max(0, most)));
  HighLightWords.insert(HighLightWords.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
}

void TExtraDetails::ComputeWordFrequencies(const std::vector<std::u16string>& words) {
  if (words.empty() || fListOfFilenames.empty()) return;
  ClearForNewSearch(false);
  const auto texts = static_cast<int32_t>(fListOfFilenames.size());
  for (int32_t i = 0; i < texts && platform::panic_mode == 0; ++i) {
    Progress = i * 100 / texts;
    const std::string& file_name = fListOfFilenames[static_cast<std::size_t>(i)];
    if (!std::filesystem::exists(file_name)) continue;
    const std::optional<std::vector<double>> counts = fCounter(file_name, words);
    if (!counts) continue;
    std::vector<std::u16string> word_lines;
    for (std::size_t w = 0; w < words.size() && w < counts->size(); ++w)
      if ((*counts)[w] > 0)
        word_lines.push_back(u"  " + platform::FormatResource("_QMFunctionNFound", {words[w], (*counts)[w]}));
    if (word_lines.empty()) continue;
    Lines.push_back(platform::Utf8ToUtf16(file_name));
    Lines.insert(Lines.end(), word_lines.begin(), word_lines.end());
  }
  Progress = 0;
}

bool TExtraDetails::ShowSourceTextOf(const std::string& file_name, TFormRichTextShowing& viewer) {
  if (!std::filesystem::exists(file_name)) return false;
  viewer.ClearStatusBar();
  if (!viewer.SourceTextRichEdit.LoadedASourceText(
          file_name, viewer.SourceTextRichEdit.Lcid(),
          [this](int64_t done, int64_t total) { Progress = total > 0 ? static_cast<int32_t>(done * 100 / total) : 0; }))
    return false;
  fopen_filename = file_name;
  viewer.Caption = platform::Utf8ToUtf16(file_name);
  return true;
}

bool TExtraDetails::OpenSelectedLine(int32_t index, TFormRichTextShowing& viewer) {
  if (EDBusy || index < 0 || index >= static_cast<int32_t>(Lines.size())) return false;
  EDBusy = true;
  fopen_filename.clear();
  bool opened = false;
  const std::u16string& line = Lines[static_cast<std::size_t>(index)];
  if (IsFileLine(line)) {
    opened = ShowSourceTextOf(platform::Utf16ToUtf8(line), viewer);
    if (opened) viewer.current_KWS = HighLightWords;
  } else {
    for (int32_t above = index - 1; above >= 0 && !opened; --above) {
      const std::u16string& candidate = Lines[static_cast<std::size_t>(above)];
      if (IsFileLine(candidate)) opened = ShowSourceTextOf(platform::Utf16ToUtf8(candidate), viewer);
    }
    if (opened) viewer.current_KWS = {WordOfLine(line)};
  }
  if (opened) viewer.HighlightKWs();
  EDBusy = false;
  Progress = 0;
  return opened;
}

}  // namespace qm::views
