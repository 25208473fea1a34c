// Locking an XKB group. The configured layouts are read from the root
// window's _XKB_RULES_NAMES (rules, model, layouts, variants, options,
// each ended by a zero byte; the layouts separated by commas, one a group),
// the groups' names from the keyboard description.
#include "platform/gtk/x11_keyboard_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace qm::platform::gtk {
namespace {

// Finds the group that a layout's name stands for and locks it on the core keyboard, through GDK's
// own connection. SwitchX11KeyboardLayout searches the configured layouts first and the groups'
// names only if that finds nothing. In both lists a name's position is its group number, so
// entries without a name must stay in place. Both sides are lowered before they are compared.
// Nothing is kept between calls, so a changed configuration is seen at the next switch.
constexpr std::size_t kRulesLayoutsField = 2;

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::vector<std::string> ConfiguredLayouts(Display* display) {
  // True asks only for an atom that exists already: if no client ever made it, the property cannot
  // be there either.
  const Atom names = XInternAtom(display, "_XKB_RULES_NAMES", True);
  if (names == 0) return {};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), names, 0, 1024, False, XA_STRING, &type, &format,
                         &count, &left, &data) != Success ||
      data == nullptr)
    return {};
  // Built with the count, as the text holds zero bytes: "a\0b\0us,de\0" splits into the fields
  // "a", "b", "us,de" and an empty last one, and field 2 gives the groups "us" and "de".
  const std::string all(reinterpret_cast<const char*>(data), count);
  XFree(data);
  std::vector<std::string> fields(1);
  for (char c : all) {
    if (c == '\0')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  if (fields.size() <= kRulesLayoutsField) return {};
  const std::string& layouts = fields[kRulesLayoutsField];
  std::vector<std::string> groups;
  // An empty entry is kept, so in "us,,de" the layout "de" is still group 2. The last entry has no
  // comma: the end of the text stands in for it, and the step past it ends the loop.
  for (std::size_t at = 0; at <= layouts.size();) {
    const std::size_t comma = std::min(layouts.find(',', at), layouts.size());
    groups.push_back(Lowered(layouts.substr(at, comma - at)));
    at = comma + 1;
  }
  return groups;
}

std::vector<std::string> GroupNames(Display* display) {
  std::vector<std::string> names;
  XkbDescPtr keyboard = XkbAllocKeyboard();
  if (keyboard == nullptr) return names;
  if (XkbGetNames(display, XkbGroupNamesMask, keyboard) == Success && keyboard->names != nullptr)
    for (Atom group : keyboard->names->groups) {
      char* name = group != 0 ? XGetAtomName(display, group) : nullptr;
      // A group without a name gets an empty string, which keeps the later groups at their own
      // numbers.
      names.push_back(name != nullptr ? Lowered(name) : std::string());
      if (name != nullptr) XFree(name);
    }
  XkbFreeKeyboard(keyboard, 0, True);
  return names;
}

int GroupOf(const std::vector<std::string>& groups, const std::string& wanted) {
  const auto found = std::find(groups.begin(), groups.end(), wanted);
  return found == groups.end() ? -1 : static_cast<int>(found - groups.begin());
}

}  // namespace

TLayoutSwitch SwitchX11KeyboardLayout(const std::string& layout) {
  GdkDisplay* shown = gdk_display_get_default();
  if (shown == nullptr || !GDK_IS_X11_DISPLAY(shown)) return TLayoutSwitch::NotPossible;
  Display* display = gdk_x11_display_get_xdisplay(shown);
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) return TLayoutSwitch::NotPossible;
  const std::string wanted = Lowered(layout);
  int group = GroupOf(ConfiguredLayouts(display), wanted);
  if (group < 0) group = GroupOf(GroupNames(display), wanted);
  // The layouts' list can be longer than the number of groups XKB can lock, so a match beyond that
  // counts as not configured.
  if (group < 0 || group >= XkbNumKbdGroups) return TLayoutSwitch::NotConfigured;
  if (!XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group))) return TLayoutSwitch::NotPossible;
  // The lock request only waits in Xlib's buffer until it is flushed.
  XFlush(display);
  return TLayoutSwitch::Switched;
}

}  // namespace qm::platform::gtk
