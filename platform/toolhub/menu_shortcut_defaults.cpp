// The default shortcut table of the menu commands.
#include "platform/toolhub/menu_shortcut_defaults.h"

#include <algorithm>
#include <iterator>

namespace qm::platform {

namespace {

constexpr uint16_t kShift = 0x2000;
constexpr uint16_t kCtrl = 0x4000;
constexpr uint16_t kAlt = 0x8000;

// c must be an upper-case letter, whose character code is also its Windows key code: 'O' is 0x4F.
constexpr uint16_t Letter(char c) { return static_cast<uint16_t>(c); }
// Function keys follow one another from 0x70, so F(1) is 0x70 and F(11) is 0x7A.
constexpr uint16_t F(int n) { return static_cast<uint16_t>(0x6F + n); }

struct TDefaultShortcut {
  int32_t tag;
  uint16_t shortcut;
};

// Modifiers are added as bits above the key code: command 1 gets 0x4000 | 0x71 = 0x4071, which is
// Ctrl+F2. A tag should stand here once, since the search stops at its first entry.
constexpr TDefaultShortcut kDefaults[] = {
    {1, kCtrl | F(2)},           {3, kCtrl | Letter('O')},   {4, kCtrl | Letter('P')},
    {5, F(3)},                   {8, kCtrl | Letter('N')},   {10, F(6)},
    {11, kCtrl | Letter('Z')},   {18, kAlt | F(5)},          {19, F(4)},
    {20, kCtrl | F(4)},          {22, kCtrl | Letter('C')},  {26, kCtrl | Letter('W')},
    {29, kCtrl | Letter('L')},   {30, F(8)},                 {31, kCtrl | F(8)},
    {32, kCtrl | kShift | F(8)}, {33, F(5)},                 {34, F(10)},
    {40, F(7)},                  {57, kCtrl | F(3)},         {69, F(11)},
    {82, kCtrl | Letter('U')},   {91, kAlt | Letter('X')},   {95, kCtrl | Letter('M')},
    {97, kCtrl | F(6)},          {98, kCtrl | kShift | F(6)}, {144, F(1)},
    {145, F(9)},                 {165, kAlt | Letter('D')},  {167, kShift | kAlt | F(5)},
    {180, kCtrl | kAlt | Letter('E')},
};

}  // namespace

// No range check is needed: a tag outside the valid range matches no entry and yields 0, like a
// command without a shortcut.
uint16_t DefaultMenuShortcut(int32_t tag) {
  auto it = std::find_if(std::begin(kDefaults), std::end(kDefaults),
                         [tag](const TDefaultShortcut& d) { return d.tag == tag; });
  return it == std::end(kDefaults) ? 0 : it->shortcut;
}

}  // namespace qm::platform
