// Looks of the stretches of a concordance line.
#include "views/extra_font_list.h"

#include <algorithm>

namespace qm::views {

void TExtraFontList::Add(const TExtraFontRec& stretch) {
  // upper_bound finds the first stretch that starts later, so equal starts go behind those already
  // there: adding 7 to starts 3, 7, 9 puts it between 7 and 9.
  const auto at = std::upper_bound(fItems.begin(), fItems.end(), stretch.first_char,
                                   [](int32_t first, const TExtraFontRec& s) { return first < s.first_char; });
  fItems.insert(at, stretch);
}

namespace {

// The look of a run, or nullptr for runs drawn plain.
const TExtraFontRec* LookOfRun(const concordance::TSortAndTagMergedRec& run, const TConcLineLooks& looks) {
  using concordance::TExtraFontCategory;
  // Tags are settled before the category is looked at, so a hidden tag is drawn plain whatever its
  // category.
  if (run.isATag) return run.tag_to_show ? &looks.tag : nullptr;
  switch (run.category) {
    case TExtraFontCategory::search_word: return &looks.search_word;
    case TExtraFontCategory::context_word: return &looks.context_word;
    default: return nullptr;
  }
}

}  // namespace

TExtraFontList ExtraFontListFromDisplayLine(const concordance::TDisplayLine& line, const TConcLineLooks& looks) {
  TExtraFontList list;
  list.Default = looks.plain;
  list.Default.is_default = 1;
  const auto text_length = static_cast<int32_t>(line.text.size());
  for (const concordance::TSortAndTagMergedRec& run : line.spans.Items()) {
    const TExtraFontRec* look = LookOfRun(run, looks);
    const int32_t length = run.isATag ? run.tag_length : run.words_length;
    if (look == nullptr || length <= 0) continue;
    // Clips the run to the text, counting from 0 with both ends included. In a text of 10
    // characters, a run at 8 of length 5 gives first 8 and last 9, stored below as 9 to 10.
    const int32_t first = std::max(run.string_position, 0);
    const int32_t last = std::min(run.string_position + length, text_length) - 1;
    // Nothing is left of a run that lies wholly before or after the text.
    if (last < first) continue;
    // A copy, so that the positions set next don't change the shared look.
    TExtraFontRec stretch = *look;
    stretch.first_char = first + 1;
    stretch.last_char = last + 1;
    stretch.is_default = 0;
    list.Add(stretch);
  }
  return list;
}

}  // namespace qm::views
