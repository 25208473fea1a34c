// Drawing a source text kept as a model (source_text_view.h) into a rich
// edit: plain text in the plain look, the highlights in the key words'
// look, greyed markup grey, the highlight stepped to marked apart; or,
// with the markup hidden, the text without it. The source-text page of the
// main window and the viewer of the Details window both draw this way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/rich_edit.h"
#include "views/source_text_view.h"

namespace qm::views {

// How a source text is set: its typeface, its size in points, and rows
// aligned right for a language read right to left. Words wrap at the
// edit's edge.
struct TSourceTextSetting {
  std::u16string face;
  int32_t points = 8;
  bool right_to_left = false;
};

// The key word stepped to, in the plain text's colour on orange: apart
// from the highlights of every style.
inline constexpr platform::TColor kCurrentHighlightBackground = 0x0099FF;

// The looks the shared settings give a source text: markup from the text
// settings' first markup characters (< and > when none) within the shared
// markup span; plain text and key words (bold) in the colours of the
// style the windows are drawn in.
struct TSharedSourceTextLooks {
  int32_t markup_span = 500;
  char16_t markup_on = u'<';
  char16_t markup_off = u'>';
  TTextLook plain;
  TTextLook key_words;
};
TSharedSourceTextLooks SharedSourceTextLooks();

void RenderSourceText(const TSourceTextRichEdit& text, const TSourceTextSetting& setting, platform::TRichEdit& edit);

// The same drawing a step at a time, so that a long text's drawing can let
// the window answer, say how far it has got and stop between steps. The
// steps draw into an edit of the fill's own, which the shown edit takes at
// the end: a shown edit brought up to date after each step would be laid
// out again and again. What is drawn never depends on the steps' sizes.
// The fill keeps its own copy of what it draws: the text may change while
// the window answers.
class TSourceTextFill {
public:
  TSourceTextFill(const TSourceTextRichEdit& text, const TSourceTextSetting& setting);
  // Draws up to `characters` more characters; false once all are drawn.
  bool Step(std::size_t characters);
  int64_t Done() const { return static_cast<int64_t>(fDone); }
  int64_t Total() const { return static_cast<int64_t>(fCharacters.size()); }
  // The edit shows what has been drawn (all of it, or what a stop left),
  // the highlight stepped to selected.
  void FinishInto(platform::TRichEdit& edit);

private:
  TSourceTextSetting fSetting;
  bool fMarkupHidden;
  std::u16string fCharacters;
  // Each character's look: plain, grey or a key word's.
  std::vector<platform::TTextAttributes> fLooks;
  std::vector<uint8_t> fLookOf;
  platform::TColor fSelectionColour;
  // The highlight stepped to, as the edit counts places; none when start < 0.
  int32_t fSelectStart = -1;
  int32_t fSelectLength = 0;
  std::size_t fDone = 0;
  platform::TRichEdit fDrawn;
};
// The edit selects the highlight stepped to, which scrolls it into view;
// nothing while none is reached or the markup is hidden.
void SelectCurrentHighlight(const TSourceTextRichEdit& text, platform::TRichEdit& edit);

}  // namespace qm::views
