// Choosing the column of a word cloud's weights.
#include "keywords/word_cloud_options.h"

#include <algorithm>

#include "platform/rt/resources.h"
#include "platform/services/neighbour_dialogs.h"

namespace qm::keywords {

using platform::list_type;

namespace {

// Strips every character up to and including the space, so control characters go too, from both
// ends; this takes off the two spaces FormShow puts before each heading. In a blank text first
// does not come before last, and the result is empty.
std::u16string Trimmed(const std::u16string& text) {
  const auto not_space = [](char16_t c) { return c > u' '; };
  const auto first = std::find_if(text.begin(), text.end(), not_space);
  const auto last = std::find_if(text.rbegin(), text.rend(), not_space).base();
  return first < last ? std::u16string(first, last) : std::u16string();
}

}  // namespace

void TFormWordCloudOptions::FormShow() {
  ListBoxItems.clear();
  Caption = platform::ResourceText("_QMChooseColumnForData");
  if (list == nullptr) return;
  const datamodel::TGridHeaderList& headings = list->GridHeadings();
  for (int32_t i = 0; i < headings.Count(); ++i) ListBoxItems.push_back(u"  " + headings.GetHeadingCaption(i));
}

void TFormWordCloudOptions::GvGlowButtonOKClick() {
  // Set before the checks, so it is true even when no line is chosen or the question is declined;
  // cloudDataCol then stays as it was.
  ModalResultOK = true;
  if (list == nullptr || ItemIndex < 0 || ItemIndex >= static_cast<int32_t>(ListBoxItems.size())) return;
  if (!platform::AskDataFromColumn(Trimmed(ListBoxItems[static_cast<std::size_t>(ItemIndex)]))) return;
  switch (listtype) {
    case list_type::KeyWordsPlot:
    case list_type::Patterns:
      list->cloudDataCol = std::max(1, ItemIndex);
      break;
    case list_type::Collocates:
      list->cloudDataCol = ItemIndex;
      break;
    default:
      break;
  }
}

}  // namespace qm::keywords
