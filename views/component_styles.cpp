// The colour table of the styles.
#include "views/component_styles.h"

#include <algorithm>
#include <array>

#include "platform/window/system_colours.h"

namespace qm::views {

namespace {

using platform::clBtnFace;
using platform::clHighlight;
using platform::TColor;

// The table rows below are filled by position, so a change in the order of these fields must be
// made in every row too.
struct TStyleColours {
  TColor gradient_from, gradient_to, header_text, header, background, selection_text, selection;
};

// Rows 0 to 15 are one style each; styles 16 to 23 share three rows.
constexpr std::array<TStyleColours, 16> kSingleStyles{{
    {0xFDEADA, 0xFADAC4, 0x000000, 0xD38355, 0xFDEADA, 0xFFFFFF, 0xE0A57D},
    {0xF7F3F3, 0xE6D8D8, 0x000000, 0xE6D8D8, 0xF7F3F3, 0xFFFFFF, 0xB39698},
    {0xCFF0EA, 0x8CC0B1, 0x000000, 0x81BFAE, 0xCFF0EA, 0xFFFFFF, 0x8CC0B1},
    {0xFFFFFF, 0xC9D1D5, 0x000000, 0x808080, 0xFFFFFF, 0xFFFFFF, 0xB59285},
    {0xFAF1E9, 0xEDD8C7, 0x612009, 0xF8DCC5, 0xFAF1E9, 0x000000, 0xEBFDFF},
    {0xECECE5, 0xC5BBB4, 0xFFFFFF, 0xA19F9E, 0xCFC6C1, 0x000000, 0xEBFDFF},
    {0xFFFFFF, 0xC9D1D5, 0x000000, 0xFFFFFF, clBtnFace, 0xFFFFFF, clHighlight},
    {0xEBFDFF, 0xD9E9EC, 0x000000, 0xEBEEEF, 0xFFFFFF, 0xFFFFFF, 0xE0A57D},
    {0xFFFFFF, 0xEBFDFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, clHighlight},
    {0xF9F5F3, 0xE7DCD5, 0x2A2623, 0xEBE8E7, 0xF6F1EE, 0x000000, 0xEBFDFF},
    {0xD9E9EC, 0xFDF0D7, 0x000000, 0xFBEDD3, 0xFDF8F1, 0x000000, 0xFDF8F1},
    {0xFCEBDC, 0xFCDBC1, 0x000000, 0xEDEDF1, 0xFCEBDC, 0x000000, 0xFDFBFA},
    {0xFFFFFF, 0xC0C0C0, 0x000000, 0xC0C0C0, clBtnFace, 0x000000, clHighlight},
    {0xFDF6EF, 0xF0DAC7, 0x73391F, 0xF6E8DC, 0xFDF6EF, 0x000000, 0x7BEEFF},
    {0xFFFFFF, 0xEDE5E0, 0x000000, 0xEEEAE6, 0xFFFFFF, 0x000000, 0x7BEEFF},
    {0xBFBFBF, 0x919191, 0xFFFFFF, 0x4B4B4B, 0xBFBFBF, 0x000000, 0x7BEEFF},
}};
// The three shared rows agree in gradient, header and background and differ only in how a
// selection looks. This one has black text on a fixed colour.
constexpr TStyleColours kStyles16To20{0xF6F6F6, 0xDEDEDE, 0x000000, 0xD4D4D4, 0xFFFFFF, 0x000000, 0x7BEEFF};
// Keeps the black selection text but takes the selection colour from the system's highlight.
constexpr TStyleColours kStyles21And22{0xF6F6F6, 0xDEDEDE, 0x000000, 0xD4D4D4, 0xFFFFFF, 0x000000, clHighlight};
// As the row before, with white selection text.
constexpr TStyleColours kStyle23{0xF6F6F6, 0xDEDEDE, 0x000000, 0xD4D4D4, 0xFFFFFF, 0xFFFFFF, clHighlight};
// Plain button-face colours for forms and headers; the background and both selection colours are
// those of style 0.
constexpr TStyleColours kNoStyle{clBtnFace, clBtnFace, 0x000000, clBtnFace, 0xFDEADA, 0xFFFFFF, 0xE0A57D};

// The tests run upwards and each relies on the ones before it: 18 fails the first and stops at the
// second, 22 stops at the third, and 24 to 255 fall through to kNoStyle. Every TGvStyle value
// therefore has a row, and the reference stays valid because the rows live as long as the program.
const TStyleColours& ColoursOf(TGvStyle style) {
  if (style < kSingleStyles.size()) return kSingleStyles[style];
  if (style <= 20) return kStyles16To20;
  if (style <= 22) return kStyles21And22;
  if (style == 23) return kStyle23;
  return kNoStyle;
}

// Style 0 applies until a setting is read. The value is shared by the whole program and has no
// lock.
TGvStyle gCurrentComponentStyle = 0;

}  // namespace

TGvStyle CurrentComponentStyle() { return gCurrentComponentStyle; }

void SetCurrentComponentStyleFromSetting(int32_t office_style_num) {
  // Clamping comes before the narrowing cast. A setting of 0 gives style 0, 25 gives 24 and so no
  // style, and 300 gives 255, where the bare cast would wrap 299 round to style 43.
  gCurrentComponentStyle = static_cast<TGvStyle>(std::clamp(office_style_num - 1, 0, 255));
}

// Ordinary text is black in every style, so the argument is ignored; only header and selection
// text vary.
TColor StyleTextColour(TGvStyle) { return 0x000000; }
// This and the getters below pass the table entry on as it stands, so a caller may receive
// clBtnFace or clHighlight itself and not a fixed colour value.
TColor StyleGradientFromColour(TGvStyle style) { return ColoursOf(style).gradient_from; }
TColor StyleGradientToColour(TGvStyle style) { return ColoursOf(style).gradient_to; }
TColor StyleHeaderTextColour(TGvStyle style) { return ColoursOf(style).header_text; }
TColor StyleHeaderColour(TGvStyle style) { return ColoursOf(style).header; }
TColor StyleBackgroundColour(TGvStyle style) { return ColoursOf(style).background; }
TColor StyleSelectionTextColour(TGvStyle style) { return ColoursOf(style).selection_text; }
TColor StyleSelectionColour(TGvStyle style) { return ColoursOf(style).selection; }

}  // namespace qm::views
