// Typing, selection and change events of edits.
#include "platform/window/edit.h"

#include <algorithm>

#include "platform/window/dead_keys.h"
#include "platform/window/system_colours.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

namespace {
// Changes an edit's text and keeps caret and selection inside it. Typing and deleting go through
// TypeText and DeleteAround to SetSelText, which sets Modified; that and SetText both end in
// StoreText, the one place that assigns fText.
constexpr char16_t kBackspace = 0x08;
}

TCustomEdit::TCustomEdit() { Color = clWindow; }

// The selection is clamped before TextStored and OnChange run, so both see a caret valid for the
// new text. The start goes first, as the length's limit depends on it.
void TCustomEdit::StoreText(std::u16string text, bool notify) {
  fText = std::move(text);
  const auto length = static_cast<int32_t>(fText.size());
  fSelStart = std::min(fSelStart, length);
  fSelLength = std::min(fSelLength, length - fSelStart);
  TextStored();
  if (notify && OnChange) OnChange();
}

void TCustomEdit::SetText(std::u16string text) {
  Modified = false;
  // Setting the same text still clears Modified but moves no caret and raises no OnChange.
  if (text == fText) return;
  StoreText(std::move(text));
}

void TCustomEdit::SetSelStart(int32_t start) {
  fSelStart = std::clamp(start, 0, static_cast<int32_t>(fText.size()));
  fSelLength = 0;
}

void TCustomEdit::SetSelLength(int32_t length) {
  fSelLength = std::clamp(length, 0, static_cast<int32_t>(fText.size()) - fSelStart);
}

std::u16string TCustomEdit::SelText() const { return fText.substr(fSelStart, fSelLength); }

void TCustomEdit::SetSelText(const std::u16string& text) {
  std::u16string changed = fText;
  changed.replace(fSelStart, fSelLength, text);
  // The caret and Modified are set before StoreText, so an OnChange handler already sees their new
  // values.
  fSelStart += static_cast<int32_t>(text.size());
  fSelLength = 0;
  Modified = true;
  StoreText(std::move(changed));
}

void TCustomEdit::SelectAll() {
  fSelStart = 0;
  fSelLength = static_cast<int32_t>(fText.size());
}

void TCustomEdit::TypeText(std::u16string text) {
  if (ReadOnly) return;
  if (MaxLength > 0) {
    // Selected text counts as room, since it is replaced: limit 10, 9 units with 2 selected leaves
    // 3. With no room the selection stays untouched.
    const int32_t room = MaxLength - (static_cast<int32_t>(fText.size()) - fSelLength);
    text.resize(std::clamp(room, 0, static_cast<int32_t>(text.size())));
    if (text.empty()) return;
  }
  SetSelText(text);
}

void TCustomEdit::DeleteAround(bool before_caret) {
  if (ReadOnly) return;
  // With nothing selected, one unit beside the caret is selected and then removed; at either end
  // of the text nothing happens.
  if (fSelLength == 0) {
    if (before_caret ? fSelStart == 0 : fSelStart == static_cast<int32_t>(fText.size())) return;
    if (before_caret) --fSelStart;
    fSelLength = 1;
  }
  SetSelText(u"");
}

bool TCustomEdit::AcceptsCharacter(char16_t key) const { return key >= u' '; }

void TCustomEdit::DoKeyPress(char16_t& key) {
  if (key == kBackspace) {
    fPendingDeadKey = 0;
    DeleteAround(true);
    return;
  }
  if (!AcceptsCharacter(key)) return;
  const TDeadKeyList& dead_keys = GlobalDeadKeys();
  // The pending key is cleared before composing, so it affects one character only. Backspace drops
  // it and deletes as usual.
  if (fPendingDeadKey != 0) {
    const char16_t dead = fPendingDeadKey;
    fPendingDeadKey = 0;
    TypeText(dead_keys.Compose(dead, key));
  } else if (dead_keys.IsDead(key)) {
    fPendingDeadKey = key;
  } else {
    TypeText(std::u16string(1, key));
  }
}

void TCustomEdit::DoKeyDown(uint16_t& key, TShiftState) {
  const auto length = static_cast<int32_t>(fText.size());
  switch (key) {
    case VK_DELETE: DeleteAround(false); break;
    // With units 2 to 4 selected, Left puts the caret at 2 and Right at 5; otherwise it moves by
    // one, clamped by SetSelStart.
    case VK_LEFT: SetSelStart(fSelLength > 0 ? fSelStart : fSelStart - 1); break;
    case VK_RIGHT: SetSelStart(fSelLength > 0 ? fSelStart + fSelLength : fSelStart + 1); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(length); break;
    default: return;
  }
  // Zeroing the key marks it as used; keys not handled here keep their value.
  key = 0;
}

void TCustomEdit::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  PaintText(canvas, area.Left + kTextMargin, area.Top + kTextMargin, fText, Font);
}

}  // namespace qm::platform
