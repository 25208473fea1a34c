// The file-name edit's button, and the pictures of the name edits.
#include "platform/window/file_name_edits.h"

#include <algorithm>

#include "platform/rt/utf.h"
#include "platform/window/system_colours.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

// Fills a file-name edit from its open dialog and draws both kinds of name edit. An accepted
// choice replaces the whole text, while a cancelled dialog leaves it untouched. Both pictures
// share PaintNameBox, and the file-name edit narrows the box to make room for its button.
bool TFileNameEdit::RunDialog() {
  if (!fDialog.Execute()) return false;
  std::string text;
  for (const std::string& file : fDialog.Files()) text += (text.empty() ? "" : ";") + file;
  SetText(Utf8ToUtf16(text));
  return true;
}

namespace {

constexpr int32_t kButtonWidth = 28;

void PaintNameBox(TCanvas& canvas, const TRect& area, const TControl& edit) {
  PaintBox(canvas, area, clWindow);
  // Keeps a long name from running over the button.
  canvas.SetClipRect(area);
  PaintText(canvas, area.Left + kTextMargin, area.Top + kTextMargin, edit.Text(), edit.Font);
  canvas.ClearClipRect();
}

}  // namespace

void TFileNameEdit::Paint(TCanvas& canvas, const TRect& area) {
  // In an area from 0 to 100 the button starts at 72 and the box ends at 70.
  const int32_t button_left = std::max(area.Left, area.Right - kButtonWidth);
  PaintNameBox(canvas, {area.Left, area.Top, button_left - 2, area.Bottom}, *this);
  const TRect button{button_left, area.Top, area.Right, area.Bottom};
  PaintBox(canvas, button, clBtnFace);
  PaintCentredText(canvas, button, u"\u2026", Font);
}

void TFolderNameEdit::Paint(TCanvas& canvas, const TRect& area) { PaintNameBox(canvas, area, *this); }

}  // namespace qm::platform
