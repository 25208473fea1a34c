// The extra-details window: for a set of source texts, how often each of
// some words occurs in each text. A text is counted on demand; its lines
// are its full path, then one indented line per word found in it. Opening
// a line shows its text in the source-text viewer with the words
// highlighted.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "views/source_text_viewer.h"

namespace qm::views {

// How often each word occurs in a text (not regarding case), in the
// order of the words; none when the text could not be read.
using TTextWordCounter = std::function<std::optional<std::vector<double>>(
    const std::string& file_name, const std::vector<std::u16string>& words)>;

// Counts as the viewer highlights: whole words outside markup, not
// regarding case, in the text read in its own encoding.
std::optional<std::vector<double>> CountWordsInSourceText(const std::string& file_name,
                                                          const std::vector<std::u16string>& words);

class TExtraDetails {
public:
  explicit TExtraDetails(TTextWordCounter counter) : fCounter(std::move(counter)) {}

  std::vector<std::string> fListOfFilenames;
  std::vector<std::u16string> HighLightWords;
  std::vector<std::u16string> Lines;  // the result lines
  std::string fopen_filename;
  int32_t Progress = 0;
  bool EDBusy = false;

  void ClearForNewSearch(bool clear_highlight_words);
  // Appends the first most words (all when fewer).
  void AddHighlightWords(const std::vector<std::u16string>& words, int32_t most);
  // Counts words in each text in turn, until the user asks to stop; texts
  // that are gone, unreadable or hold none of the words give no lines.
  // Nothing happens without words or texts.
  void ComputeWordFrequencies(const std::vector<std::u16string>& words);

  // Opens the text of line index in viewer: a file line highlights every
  // word, a word line the text of the nearest file line above it and that
  // word only. False when nothing was opened.
  bool OpenSelectedLine(int32_t index, TFormRichTextShowing& viewer);

private:
  bool ShowSourceTextOf(const std::string& file_name, TFormRichTextShowing& viewer);

  TTextWordCounter fCounter;
};

bool IsFileLine(const std::u16string& line);
// The word of a word line: its text before the first ":", trimmed.
std::u16string WordOfLine(const std::u16string& line);

}  // namespace qm::views
