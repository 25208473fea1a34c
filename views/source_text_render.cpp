// Drawing a source text and its highlights into a rich edit.
#include "views/source_text_render.h"

#include <algorithm>
#include <vector>

#include "platform/toolhub/toolhub.h"
#include "views/component_styles.h"

namespace qm::views {

namespace {

constexpr platform::TColor kMarkupGrey = 0x808080;

enum class TLook : uint8_t { Plain, Grey, KeyWord };

platform::TTextAttributes AttributesOf(TLook look, const TSourceTextRichEdit& text, const TSourceTextSetting& setting) {
  platform::TTextAttributes attributes;
  attributes.Name = setting.face;
  attributes.Size = setting.points;
  const TTextLook& plain = text.PlainLook();
  const TTextLook& key = text.KeyWordLook();
  switch (look) {
    case TLook::Plain: attributes.Color = plain.text; break;
    case TLook::Grey: attributes.Color = kMarkupGrey; break;
    case TLook::KeyWord:
      attributes.Color = key.text;
      attributes.BackColor = key.background;
      attributes.Style = key.bold ? platform::fsBold : 0;
      break;
  }
  return attributes;
}

void Mark(std::vector<TLook>& looks, const TTextRange& range, TLook look) {
  const auto size = static_cast<int32_t>(looks.size());
  const int32_t end = std::min(size, range.start + range.length);
  for (int32_t i = std::max(0, range.start); i < end; ++i) looks[static_cast<std::size_t>(i)] = look;
}

// Where a place of the text stands in the rich edit, which drops the
// control characters but the tab and the line feed.
int32_t ShownPlace(const std::u16string& text, int32_t place) {
  const auto end = text.begin() + std::clamp<std::ptrdiff_t>(place, 0, static_cast<std::ptrdiff_t>(text.size()));
  return static_cast<int32_t>(
      std::count_if(text.begin(), end, [](char16_t c) { return c >= u' ' || c == u'\t' || c == u'\n'; }));
}

}  // namespace

TSharedSourceTextLooks SharedSourceTextLooks() {
  const platform::textsett_rec32 settings = platform::SharedTextSettings();
  const std::u16string on = settings.IgnoreTagStarts(), off = settings.IgnoreTagEnds();
  const TGvStyle style = CurrentComponentStyle();
  return {platform::GetIgnoreTagsSpan(),
          on.empty() ? u'<' : on[0],
          off.empty() ? u'>' : off[0],
          {StyleTextColour(style), StyleBackgroundColour(style), false},
          {StyleSelectionTextColour(style), StyleSelectionColour(style), true}};
}

void RenderSourceText(const TSourceTextRichEdit& text, const TSourceTextSetting& setting, platform::TRichEdit& edit) {
  edit.Clear();
  edit.WordWrap = true;
  edit.RightAligned = setting.right_to_left;
  if (text.MarkupHidden()) {
    edit.SelAttributes = AttributesOf(TLook::Plain, text, setting);
    edit.AppendText(text.ShownText());
    return;
  }
  const std::u16string& characters = text.Text();
  std::vector<TLook> looks(characters.size(), TLook::Plain);
  for (const TTextRange& range : text.GreyedMarkup()) Mark(looks, range, TLook::Grey);
  for (const TTextRange& range : text.Highlights()) Mark(looks, range, TLook::KeyWord);
  std::size_t start = 0;
  while (start < characters.size()) {
    std::size_t end = start + 1;
    while (end < characters.size() && looks[end] == looks[start]) ++end;
    edit.SelAttributes = AttributesOf(looks[start], text, setting);
    edit.AppendText(std::u16string_view(characters).substr(start, end - start));
    start = end;
  }
  edit.SelectionColor = text.PlainLook().text;
  edit.SelectionBackColor = kCurrentHighlightBackground;
  SelectCurrentHighlight(text, edit);
}

void SelectCurrentHighlight(const TSourceTextRichEdit& text, platform::TRichEdit& edit) {
  if (text.CurrentHighlight() < 0 || text.MarkupHidden()) return;
  const TTextRange range = text.Selection();
  const int32_t start = ShownPlace(text.Text(), range.start);
  edit.Select(start, ShownPlace(text.Text(), range.start + range.length) - start);
}

}  // namespace qm::views
