// Shortcuts and their text form.
#include "platform/window/keys.h"

#include <array>
#include <utility>

#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// Packs a key code and its modifiers into one 16-bit value and turns that value into text and
// back. KeyName is the one source of key names: ShortCutToText writes what it returns and
// KeyOfName searches it, so a name added there can be read as well as written. The kModifiers
// table also serves both directions, and its order is the order of the prefixes in the text.
constexpr uint16_t kKeyBits = 0x00FF;

struct TNamedKey {
  uint16_t key;
  const char16_t* name;
};

constexpr std::array<TNamedKey, 13> kNamedKeys{{
    {VK_BACK, u"BkSp"}, {VK_TAB, u"Tab"}, {VK_RETURN, u"Enter"}, {VK_ESCAPE, u"Esc"},
    {VK_SPACE, u"Space"}, {VK_END, u"End"}, {VK_HOME, u"Home"}, {VK_LEFT, u"Left"},
    {VK_UP, u"Up"}, {VK_RIGHT, u"Right"}, {VK_DOWN, u"Down"}, {VK_INSERT, u"Ins"},
    {VK_DELETE, u"Del"},
}};

constexpr std::array<std::pair<TShortCut, const char16_t*>, 3> kModifiers{{
    {scShift, u"Shift+"}, {scCtrl, u"Ctrl+"}, {scAlt, u"Alt+"},
}};

constexpr int kFunctionKeys = 12;

bool IsLetterOrDigit(uint16_t key) { return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'); }

std::u16string KeyName(uint16_t key) {
  if (IsLetterOrDigit(key)) return std::u16string(1, static_cast<char16_t>(key));
  // VK_F1 is 0x70, so 0x74 gives 0x74 - 0x70 + 1 = 5, "F5".
  if (key >= VK_F1 && key < VK_F1 + kFunctionKeys) return u"F" + Utf8ToUtf16(std::to_string(key - VK_F1 + 1));
  for (const TNamedKey& named : kNamedKeys)
    if (named.key == key) return named.name;
  return {};
}

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

std::u16string Capitals(std::u16string text) {
  for (char16_t& c : text) c = UpperAscii(c);
  return text;
}

// The key whose name (compared in capitals) is text; 0 when none is.
uint16_t KeyOfName(const std::u16string& upper_name) {
  for (uint16_t key = 1; key <= kKeyBits; ++key) {
    // Without this an empty text would match the first code that has no name.
    if (KeyName(key).empty()) continue;
    if (Capitals(KeyName(key)) == upper_name) return key;
  }
  return 0;
}

}  // namespace

TTypedKey KeyOfCharacter(char16_t c) {
  // A small letter has the code of its capital: 'c' gives 'A' + 2 = 'C' with no shift.
  if (c >= u'a' && c <= u'z') return {static_cast<uint16_t>(u'A' + (c - u'a')), 0};
  if (c >= u'A' && c <= u'Z') return {static_cast<uint16_t>(c), ssShift};
  if ((c >= u'0' && c <= u'9') || c == u' ') return {static_cast<uint16_t>(c), 0};
  return {};
}

TShortCut ShortCut(uint16_t key, TShiftState shift) {
  // A larger code could run into the modifier bits: 0x2041 would read as Shift+A.
  if ((key & ~kKeyBits) != 0) return 0;
  TShortCut result = key;
  if (shift & ssShift) result |= scShift;
  if (shift & ssCtrl) result |= scCtrl;
  if (shift & ssAlt) result |= scAlt;
  return result;
}

std::u16string ShortCutToText(TShortCut shortcut) {
  std::u16string name = KeyName(shortcut & kKeyBits);
  if (name.empty()) return {};
  std::u16string text;
  for (const auto& [bit, prefix] : kModifiers)
    if (shortcut & bit) text += prefix;
  return text + name;
}

TShortCut TextToShortCut(const std::u16string& text) {
  // No key's name has a space in it: spaces around the parts go.
  std::u16string rest = Capitals(text);
  std::erase(rest, u' ');
  TShortCut modifiers = 0;
  // Passes repeat until one strips nothing, so modifiers may come in any order: "ALT+SHIFT+F5"
  // loses "ALT+" in the first pass and "SHIFT+" in the second.
  for (bool found = true; found && !rest.empty();) {
    found = false;
    for (const auto& [bit, prefix] : kModifiers) {
      const std::u16string upper_prefix = Capitals(prefix);
      // Something must be left to name the key: "CTRL+" alone is not stripped, matches no key and
      // gives 0.
      if (rest.size() > upper_prefix.size() && rest.starts_with(upper_prefix)) {
        modifiers |= bit;
        rest = rest.substr(upper_prefix.size());
        found = true;
      }
    }
  }
  const uint16_t key = KeyOfName(rest);
  return key == 0 ? 0 : static_cast<TShortCut>(key | modifiers);
}

}  // namespace qm::platform
