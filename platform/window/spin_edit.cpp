// Spin edits.
#include "platform/window/spin_edit.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/rt/utf.h"

namespace qm::platform {

TSpinEdit::TSpinEdit() { SetText(u"0"); }

// Takes 64 bits so that a sum past the 32-bit range arrives here whole and is held at a limit, not
// wrapped.
int32_t TSpinEdit::Bounded(int64_t value) const {
  if (fMinValue != fMaxValue) {
    // Bounds set the wrong way round hold the value at one of them.
    if (value < fMinValue) return fMinValue;
    if (value > fMaxValue) return fMaxValue;
  }
  // Matters when there are no bounds: 2147483648 becomes 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t TSpinEdit::Value() const {
  const std::string text = Utf16ToUtf8(Text());
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: an empty text, "-", "12a" or a number too long for 64 bits
  // gives MinValue.
  if (error != std::errc() || end != text.data() + text.size()) return fMinValue;
  return Bounded(value);
}

void TSpinEdit::SetValue(int32_t value) { SetText(Utf8ToUtf16(std::to_string(Bounded(value)))); }

void TSpinEdit::SetMinValue(int32_t value) {
  fMinValue = value;
  // Reading and writing back applies the new bound: with text "5" and MaxValue 20, a minimum of 10
  // turns the text into "10".
  SetValue(Value());
}

void TSpinEdit::SetMaxValue(int32_t value) {
  fMaxValue = value;
  SetValue(Value());
}

bool TSpinEdit::AcceptsCharacter(char16_t key) const { return (key >= u'0' && key <= u'9') || key == u'-'; }

void TSpinEdit::DoKeyDown(uint16_t& key, TShiftState shift) {
  if (key != VK_UP && key != VK_DOWN) {
    TCustomEdit::DoKeyDown(key, shift);
    return;
  }
  if (!ReadOnly) {
    // Increment is widened before it is negated, since negating INT32_MIN in 32 bits would
    // overflow.
    const int64_t step = key == VK_UP ? Increment : -int64_t{Increment};
    SetValue(Bounded(int64_t{Value()} + step));
    Modified = true;
  }
  // The key counts as handled even when the edit is read-only and nothing changed.
  key = 0;
}

}  // namespace qm::platform
