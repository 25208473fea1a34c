// What the source-text page shows for a run's results: which key words are
// highlighted, whether a text is loaded, or which message stands instead.
// Kept apart from the page so that the rules read and test on their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::app {

// Above this many running words a text is not loaded unasked.
inline constexpr int64_t kLargeSourceTextTokens = 400000;
// Nor above this many characters (about 400,000 words of ten, markup and
// spaces with them): a text of a few very long words is large all the same.
inline constexpr int64_t kLargeSourceTextCharacters = 4000000;

// How many of the list's first key words are highlighted when the page is
// filled without a grid: fewer the longer the text (nine for an empty one,
// one just below the limit), never more than the list holds. Nothing when
// the text is too large to load unasked.
std::optional<int32_t> AutomaticKeyWordCount(int64_t tokens, int32_t key_words);

struct TSourceTextRequest {
  bool from_grid = false;                 // the user asked from a grid's selection
  bool multiple_texts = false;            // the results come from several texts
  int64_t tokens = 0;                     // running words of the texts
  int64_t characters = 0;                 // characters of the text, at most
  std::vector<std::u16string> selected;   // the selected rows' words (from a grid)
  std::vector<std::u16string> key_words;  // the list's key words in their order
};

struct TSourceTextPlan {
  bool load_text = false;                   // load the first text and highlight
  bool list_texts = false;                  // list the texts in the extra-details window
  std::vector<std::u16string> highlight;    // the words to highlight
  std::u16string message;                   // shown instead of a text, when set
};

// A request from a grid's selection with a single text loads it and
// highlights the selected words, so that the command always shows something.
TSourceTextPlan PlanSourceText(const TSourceTextRequest& request);

}  // namespace qm::app
