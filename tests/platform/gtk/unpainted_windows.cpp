// Finding a program's window left unpainted on the screen (see
// unpainted_windows.h).
#include "tests/platform/gtk/unpainted_windows.h"

#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "tests/platform/gtk/screen_properties.h"

namespace qm::platform::testing {

namespace {

template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

using TRect = TUnpaintedWindows::TArea;

// What of the pieces the cover leaves uncovered.
std::vector<TRect> Uncovered(const std::vector<TRect>& pieces, const TRect& cover) {
  std::vector<TRect> left;
  for (const TRect& piece : pieces) {
    const TRect overlap{std::max(piece.left, cover.left), std::max(piece.top, cover.top),
                        std::min(piece.right, cover.right), std::min(piece.bottom, cover.bottom)};
    if (overlap.Empty()) {
      left.push_back(piece);
      continue;
    }
    // Above and below the overlap, then beside it.
    for (const TRect& part : {TRect{piece.left, piece.top, piece.right, overlap.top},
                              TRect{piece.left, overlap.bottom, piece.right, piece.bottom},
                              TRect{piece.left, overlap.top, overlap.left, overlap.bottom},
                              TRect{overlap.right, overlap.top, piece.right, overlap.bottom}})
      if (!part.Empty()) left.push_back(part);
  }
  return left;
}

// A top-level window that shows, with its border, where it stands on the
// screen, and whether it is a pop-up; nullopt when it does not show or
// holds no pixels.
std::optional<std::pair<TRect, bool>> ShownArea(xcb_connection_t* connection, unsigned window) {
  const TReply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr), &std::free);
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
      attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
    return std::nullopt;
  const TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
  if (!geometry) return std::nullopt;
  const int border = 2 * geometry->border_width;
  return std::pair{
      TRect{geometry->x, geometry->y, geometry->x + geometry->width + border, geometry->y + geometry->height + border},
      attributes->override_redirect != 0};
}

bool Overlap(const TRect& one, const TRect& other) {
  return !TRect{std::max(one.left, other.left), std::max(one.top, other.top), std::min(one.right, other.right),
                std::min(one.bottom, other.bottom)}
              .Empty();
}

// The window's size: where an expose of all of it reaches.
std::pair<uint16_t, uint16_t> SizeOf(xcb_connection_t* connection, unsigned window) {
  const TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
  return geometry ? std::pair{geometry->width, geometry->height} : std::pair<uint16_t, uint16_t>{0, 0};
}

// What its program says the window is (a menu, a dialog...).
std::string KindOf(xcb_connection_t* connection, unsigned window) {
  const std::vector<uint32_t> types =
      ValuesOf(connection, window, Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
  if (types.empty()) return "a window of no type";
  const TReply<xcb_get_atom_name_reply_t> name(
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, types.front()), nullptr), &std::free);
  if (!name) return "a window of an unnamed type";
  return {xcb_get_atom_name_name(name.get()), static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get()))};
}

}  // namespace

TUnpaintedWindows::TUnpaintedWindows(std::string display, TWhose whose)
    : fDisplay(std::move(display)), fWhose(whose), fAskAt(TClock::now() + kAskAfter) {}

TUnpaintedWindows::~TUnpaintedWindows() {
  if (fConnection != nullptr) xcb_disconnect(fConnection);
}

TUnpaintedWindows::TClock::time_point TUnpaintedWindows::NextLook() const {
  if (fJudged) return TClock::time_point::max();
  return fJudgeAt ? *fJudgeAt : fAskAt;
}

std::optional<TUnpaintedWindow> TUnpaintedWindows::Look() {
  if (fJudged) return std::nullopt;
  const TClock::time_point now = TClock::now();
  if (!fJudgeAt) {
    if (now < fAskAt) return std::nullopt;
    Ask();
    fJudgeAt = now + kPaintWithin;
    return std::nullopt;
  }
  if (now < *fJudgeAt) return std::nullopt;
  fJudged = true;
  return Judge();
}

std::vector<TUnpaintedWindows::TStacked> TUnpaintedWindows::Stack() {
  const unsigned process_atom = Atom(fConnection, "_NET_WM_PID");
  const auto process_of = [&](unsigned window) -> std::optional<uint32_t> {
    const std::vector<uint32_t> process = ValuesOf(fConnection, window, process_atom, XCB_ATOM_CARDINAL);
    return process.empty() ? std::nullopt : std::optional(process.front());
  };
  std::vector<TStacked> stack;
  for (const unsigned top : ChildrenOf(fConnection, fRoot)) {
    const std::optional<std::pair<TRect, bool>> shown = ShownArea(fConnection, top);
    if (!shown) continue;
    TStacked stacked{top, top, process_of(top), shown->first, shown->second};
    // A window manager's frame holds the program's window.
    if (!stacked.process)
      for (const unsigned inner : ChildrenOf(fConnection, top))
        if ((stacked.process = process_of(inner))) {
          stacked.window = inner;
          break;
        }
    const std::vector<uint32_t> over =
        ValuesOf(fConnection, stacked.window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    if (!over.empty()) stacked.over = over.front();
    stack.push_back(stacked);
  }
  return stack;
}

std::vector<unsigned> TUnpaintedWindows::ShownProgramWindows() {
  const TReply<xcb_get_geometry_reply_t> screen(
      xcb_get_geometry_reply(fConnection, xcb_get_geometry(fConnection, fRoot), nullptr), &std::free);
  if (!screen) return {};
  const std::vector<TStacked> stack = Stack();
  std::vector<unsigned> shown;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    // This process's own windows paint only when the test serves them.
    if (!stack[i].process || *stack[i].process == static_cast<uint32_t>(getpid())) continue;
    const TRect& area = stack[i].area;
    std::vector<TRect> seen;
    const TRect on_screen{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, int{screen->width}),
                          std::min(area.bottom, int{screen->height})};
    if (!on_screen.Empty()) seen.push_back(on_screen);
    for (std::size_t above = i + 1; above < stack.size() && !seen.empty(); ++above)
      seen = Uncovered(seen, stack[above].area);
    if (!seen.empty()) shown.push_back(stack[i].window);
  }
  return shown;
}

std::vector<std::pair<TUnpaintedWindows::TStacked, TUnpaintedWindows::TStacked>> TUnpaintedWindows::Covered(
    const std::vector<TStacked>& stack) {
  std::vector<std::pair<TStacked, TStacked>> covered;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    const TStacked& under = stack[i];
    if (!under.process) continue;
    for (std::size_t above = i + 1; above < stack.size(); ++above) {
      const TStacked& cover = stack[above];
      // A pop-up over another (a menu's submenu) and a dialog over another
      // (a file chooser over the form it was opened from) stand as they
      // belong.
      const bool belongs_above = (under.pop_up && !cover.pop_up) || under.over == cover.window;
      if (belongs_above && cover.process == under.process && Overlap(under.area, cover.area)) {
        covered.emplace_back(under, cover);
        break;
      }
    }
  }
  return covered;
}

std::vector<std::pair<TUnpaintedWindows::TStacked, TUnpaintedWindows::TStacked>>
TUnpaintedWindows::CoveredProgramWindows() {
  std::vector<std::pair<TStacked, TStacked>> covered = Covered(Stack());
  if (fWhose == TWhose::OtherProcesses)
    std::erase_if(covered, [](const auto& pair) { return *pair.first.process == static_cast<uint32_t>(getpid()); });
  return covered;
}

void TUnpaintedWindows::Ask() {
  fConnection = Connect(fDisplay, fRoot);
  if (xcb_connection_has_error(fConnection)) {
    fJudged = true;
    return;
  }
  // The server speaks the extension only to a client that said its version.
  std::free(xcb_damage_query_version_reply(fConnection, xcb_damage_query_version(fConnection, 1, 1), nullptr));
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(fConnection, &xcb_damage_id);
  if (damage == nullptr || !damage->present) {
    fJudged = true;
    return;
  }
  fDamageEvents = damage->first_event;
  for (const auto& [covered, cover] : CoveredProgramWindows()) fCoveredAtAsking.push_back(covered.window);
  for (const unsigned window : ShownProgramWindows()) {
    fAsked.push_back({window, xcb_generate_id(fConnection)});
    xcb_damage_create(fConnection, fAsked.back().damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  }
  // The server counts a window as all drawn when its damage object is
  // made: that is taken off before the windows are asked.
  NoteDrawnSoFar();
  for (TAsked& asked : fAsked) {
    asked.painted = false;  // by the object's making
    xcb_damage_subtract(fConnection, asked.damage, XCB_NONE, XCB_NONE);
    // As the server asks a window uncovered to paint itself; the server
    // itself paints nothing for it, so what is drawn is the program's.
    const auto [width, height] = SizeOf(fConnection, asked.window);
    char bytes[32] = {};
    xcb_expose_event_t expose{};
    expose.response_type = XCB_EXPOSE;
    expose.window = asked.window;
    expose.width = width;
    expose.height = height;
    std::memcpy(bytes, &expose, sizeof expose);
    xcb_send_event(fConnection, 0, asked.window, XCB_EVENT_MASK_EXPOSURE, bytes);
  }
  xcb_flush(fConnection);
}

void TUnpaintedWindows::NoteDrawnSoFar() {
  // A round trip: the server has reported all drawing done before it.
  std::free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), nullptr));
  while (const TReply<xcb_generic_event_t> event{xcb_poll_for_event(fConnection), &std::free}) {
    if ((event->response_type & ~0x80) != fDamageEvents + XCB_DAMAGE_NOTIFY) continue;
    const auto* drawn = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
    for (TAsked& asked : fAsked) asked.painted |= asked.damage == drawn->damage;
  }
}

std::optional<TUnpaintedWindow> TUnpaintedWindows::Judge() {
  if (fConnection == nullptr || xcb_connection_has_error(fConnection)) return std::nullopt;
  // Covered for as long as the windows had to paint: a window raised over
  // a menu for a moment before the menu closed is not named.
  for (const auto& [covered, cover] : CoveredProgramWindows())
    if (std::find(fCoveredAtAsking.begin(), fCoveredAtAsking.end(), covered.window) != fCoveredAtAsking.end())
      return TUnpaintedWindow{std::to_string(covered.window), TitleOf(fConnection, covered.window),
                              KindOf(fConnection, covered.window), "covered",
                              " under its program's window \"" + TitleOf(fConnection, cover.window) + "\" (window " +
                                  std::to_string(cover.window) + ")"};
  NoteDrawnSoFar();
  const std::vector<unsigned> shown = ShownProgramWindows();
  for (const TAsked& asked : fAsked)
    if (!asked.painted && std::find(shown.begin(), shown.end(), asked.window) != shown.end())
      return TUnpaintedWindow{std::to_string(asked.window), TitleOf(fConnection, asked.window),
                              KindOf(fConnection, asked.window), "unpainted", ""};
  return std::nullopt;
}

}  // namespace qm::platform::testing
