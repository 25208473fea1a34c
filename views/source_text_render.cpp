// Drawing a source text and its highlights into a rich edit.
#include "views/source_text_render.h"

#include <algorithm>
#include <vector>

#include "platform/toolhub/toolhub.h"
#include "views/component_styles.h"

namespace qm::views {

namespace {

// Turns the model's text and ranges into runs of equal look and appends them to a private rich
// edit, which the shown edit takes over at the end. The TSourceTextFill constructor copies the
// text and gives each character a look, Step appends runs up to a limit, and FinishInto hands over
// the result and sets the selection. RenderSourceText does all this in one go. The model counts
// places in its full text, so they pass through ShownPlace before the edit selects them.
constexpr platform::TColor kMarkupGrey = 0x808080;

// The values index fLooks, which the TSourceTextFill constructor fills in this same order.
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

// Parts of the range outside the text are ignored, and a later mark overwrites an earlier one.
void Mark(std::vector<TLook>& looks, const TTextRange& range, TLook look) {
  const auto size = static_cast<int32_t>(looks.size());
  const int32_t end = std::min(size, range.start + range.length);
  for (int32_t i = std::max(0, range.start); i < end; ++i) looks[static_cast<std::size_t>(i)] = look;
}

// Where a place of the text stands in the rich edit, which drops the
// control characters but the tab and the line feed.
int32_t ShownPlace(const std::u16string& text, int32_t place) {
  // In "a\r\nb" the b stands at place 3 of the text but at 2 in the edit, since the carriage
  // return is not counted.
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
  // A step as large as the whole text draws everything and returns false, so the loop needs no
  // body.
  TSourceTextFill fill(text, setting);
  while (fill.Step(static_cast<std::size_t>(fill.Total()))) {
  }
  fill.FinishInto(edit);
}

TSourceTextFill::TSourceTextFill(const TSourceTextRichEdit& text, const TSourceTextSetting& setting)
    : fSetting(setting),
      fMarkupHidden(text.MarkupHidden()),
      fCharacters(fMarkupHidden ? text.ShownText() : text.Text()),
      fLooks{AttributesOf(TLook::Plain, text, setting), AttributesOf(TLook::Grey, text, setting),
             AttributesOf(TLook::KeyWord, text, setting)},
      fSelectionColour(text.PlainLook().text) {
  // With the markup hidden everything stays plain: the model's ranges count places in the full
  // text and would fall on the wrong characters of the shortened one.
  std::vector<TLook> looks(fCharacters.size(), TLook::Plain);
  if (!fMarkupHidden) {
    for (const TTextRange& range : text.GreyedMarkup()) Mark(looks, range, TLook::Grey);
    // Marked after the grey, so a key word inside markup keeps the key words' look.
    for (const TTextRange& range : text.Highlights()) Mark(looks, range, TLook::KeyWord);
  }
  fLookOf.reserve(looks.size());
  for (const TLook look : looks) fLookOf.push_back(static_cast<uint8_t>(look));
  if (text.CurrentHighlight() >= 0 && !fMarkupHidden) {
    const TTextRange range = text.Selection();
    fSelectStart = ShownPlace(fCharacters, range.start);
    // The end is converted too, rather than the length kept, so dropped characters inside the
    // highlight do not stretch the selection.
    fSelectLength = ShownPlace(fCharacters, range.start + range.length) - fSelectStart;
  }
}

bool TSourceTextFill::Step(std::size_t characters) {
  // Limiting to what remains, before adding, keeps a very large request from overflowing: with 90
  // of 100 characters done, a step of 50 ends at 100.
  const std::size_t end = fDone + std::min(characters, fCharacters.size() - fDone);
  // A run of one look cut by a step's end goes on in the next step: the
  // edit joins what is appended in the look it has.
  while (fDone < end) {
    std::size_t to = fDone + 1;
    while (to < end && fLookOf[to] == fLookOf[fDone]) ++to;
    fDrawn.SelAttributes = fLooks[fLookOf[fDone]];
    fDrawn.AppendText(std::u16string_view(fCharacters).substr(fDone, to - fDone));
    fDone = to;
  }
  return fDone < fCharacters.size();
}

void TSourceTextFill::FinishInto(platform::TRichEdit& edit) {
  edit.WordWrap = true;
  edit.RightAligned = fSetting.right_to_left;
  // The text must be in place before Select below, whose places refer to it.
  edit.TakeTextOf(fDrawn);
  if (fMarkupHidden) return;
  edit.SelectionColor = fSelectionColour;
  edit.SelectionBackColor = kCurrentHighlightBackground;
  if (fSelectStart >= 0) edit.Select(fSelectStart, fSelectLength);
}

// The edit must already hold this text as rendered with its markup, or the places will not match.
void SelectCurrentHighlight(const TSourceTextRichEdit& text, platform::TRichEdit& edit) {
  if (text.CurrentHighlight() < 0 || text.MarkupHidden()) return;
  const TTextRange range = text.Selection();
  const int32_t start = ShownPlace(text.Text(), range.start);
  edit.Select(start, ShownPlace(text.Text(), range.start + range.length) - start);
}

}  // namespace qm::views
