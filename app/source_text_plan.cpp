// The rules that decide what the source-text page shows.
#include "app/source_text_plan.h"

#include <algorithm>

#include "app/command_routes.h"
#include "platform/rt/resources.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/keys.h"

namespace qm::app {
namespace {

// Several texts list in the extra-details window with this many words at most.
constexpr size_t kMostWordsForManyTexts = 10;

// The item is named with the key the user has it on now, if any.
std::u16string OpenFromMenuText() {
  const uint16_t shortcut = platform::GetMenuShortcut(kShowSourceTextCommand, 0);
  const std::u16string key = shortcut == 0 ? std::u16string() : u" (" + platform::ShortCutToText(shortcut) + u")";
  return platform::FormatResource("_QMOpenSourceTextsUsingMenu", {key});
}

std::u16string TwoLines(const char* first) { return platform::ResourceText(first) + u"\n" + OpenFromMenuText(); }

}  // namespace

std::optional<int32_t> AutomaticKeyWordCount(int64_t tokens, int32_t key_words) {
  if (tokens >= kLargeSourceTextTokens) return std::nullopt;
  const int64_t n = (100 - tokens * 100 / kLargeSourceTextTokens) / 12;
  return static_cast<int32_t>(std::min<int64_t>(n, key_words - 1) + 1);
}

TSourceTextPlan PlanSourceText(const TSourceTextRequest& request) {
  TSourceTextPlan plan;
  if (request.from_grid) {
    plan.highlight = request.selected;
    if (request.multiple_texts) {
      plan.list_texts = true;
      if (plan.highlight.size() > kMostWordsForManyTexts) plan.highlight.resize(kMostWordsForManyTexts);
    } else {
      plan.load_text = true;
    }
    return plan;
  }
  if (request.multiple_texts) {
    plan.message = TwoLines("_QMMultipleSourceTexts");
    return plan;
  }
  const auto count = AutomaticKeyWordCount(request.tokens, static_cast<int32_t>(request.key_words.size()));
  if (!count || request.characters > kLargeSourceTextCharacters) {
    plan.message = TwoLines("_QMLargeSourceText");
    return plan;
  }
  plan.load_text = true;
  plan.highlight.assign(request.key_words.begin(), request.key_words.begin() + std::max(0, *count));
  return plan;
}

}  // namespace qm::app
