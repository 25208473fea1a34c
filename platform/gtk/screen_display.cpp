// Choosing the display, and joining the layer to GTK when it is the screen.
#include "platform/gtk/screen_display.h"

#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_printing.h"
#include "platform/gtk/lost_display.h"
#include "platform/gtk/x11_desktop_pictures.h"
#include "platform/gtk/x11_keyboard_layout.h"
#include "platform/ui/font_configuration.h"
#include "platform/window/display_backend.h"
#include "platform/window/screen.h"

namespace qm::platform {

namespace {

// The forms lay their controls out in the layer's sizes: GTK's widgets are
// made as compact as those sizes leave them room for. The page under a
// row of tabs covers the tabs' lower edge, where the theme marks the
// active one: it is marked along its top edge and by its colour instead.
// Windows take the layer's button face, which the controls the program
// draws itself fill their boxes with.
constexpr const char* kCompactLooks = R"(
  * { font-family: "DejaVu Sans", sans-serif; font-size: 9pt; }
  window.background { background-color: #f0f0f0; }
  button { padding: 1px 6px; min-height: 0; min-width: 0; }
  entry { padding-top: 1px; padding-bottom: 1px; min-height: 0; }
  notebook > header { padding: 0; }
  notebook > header > tabs > tab { padding: 0 8px; min-height: 0; }
  notebook > header > tabs > tab:checked { background-color: @theme_base_color; box-shadow: inset 0 2px @theme_selected_bg_color; }
  spinbutton button { padding: 0 2px; }
  combobox button, combobox entry { padding: 1px 4px; min-height: 0; }
  menubar > menuitem { padding: 2px 6px; min-height: 0; }
)";

void UseCompactLooks() {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kCompactLooks, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

GdkMonitor* PrimaryMonitor(GdkDisplay* display) {
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  if (primary == nullptr && gdk_display_get_n_monitors(display) > 0) primary = gdk_display_get_monitor(display, 0);
  return primary;
}

// The layer's screen takes the desktop's measures: the size of the primary
// monitor (or the first) and the part of it panels leave free, every
// monitor, placed from the primary's top-left corner, and the resolution
// GTK lays its text out at (the desktop's text scaling). Crash reports
// read the screen from the same corner.
void TakeScreenMeasures() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* primary = PrimaryMonitor(display);
  if (primary == nullptr) return;
  GdkRectangle origin;
  gdk_monitor_get_geometry(primary, &origin);
  const auto placed = [&origin](const GdkRectangle& r) {
    return TRect{r.x - origin.x, r.y - origin.y, r.x - origin.x + r.width, r.y - origin.y + r.height};
  };
  std::vector<TMonitor> monitors;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle whole, work;
    gdk_monitor_get_geometry(monitor, &whole);
    gdk_monitor_get_workarea(monitor, &work);
    monitors.push_back({placed(whole), placed(work), monitor == primary});
  }
  Screen().SetSize(origin.width, origin.height);
  GdkRectangle work;
  gdk_monitor_get_workarea(primary, &work);
  Screen().SetWorkArea(placed(work));
  Screen().SetMonitors(std::move(monitors));
  Screen().SetPixelsPerInch(static_cast<int32_t>(std::lround(gdk_screen_get_resolution(gdk_screen_get_default()))));
  Screen().SetBitsPerPixel(gdk_visual_get_depth(gdk_screen_get_system_visual(gdk_screen_get_default())));
  SetDesktopPictures(gtk::MakeScreenReader(TPoint{origin.x, origin.y}));
}

void OnScreenChanged(GdkScreen*, gpointer) { TakeScreenMeasures(); }
void OnResolutionChanged(GObject*, GParamSpec*, gpointer) { TakeScreenMeasures(); }

// Monitors plugged in or out, a new resolution: the layer's screen follows.
void FollowScreenChanges() {
  GdkScreen* screen = gdk_screen_get_default();
  g_signal_connect(screen, "monitors-changed", G_CALLBACK(OnScreenChanged), nullptr);
  g_signal_connect(screen, "size-changed", G_CALLBACK(OnScreenChanged), nullptr);
  g_signal_connect(screen, "notify::resolution", G_CALLBACK(OnResolutionChanged), nullptr);
}

}  // namespace

TScreenDisplay::TScreenDisplay() {
  if (!ScreenWanted(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("QM_PLATFORM"))) return;
  // Before GTK's widgets ask Pango for fonts.
  ReadFontConfiguration();
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs("The screen named by DISPLAY or WAYLAND_DISPLAY cannot be opened: running without windows.\n", stderr);
    return;
  }
  gtk::WatchForLostDisplay();
  UseCompactLooks();
  fHeadlessPictures = DesktopPictures();
  TakeScreenMeasures();
  FollowScreenChanges();
  fBackend = std::make_unique<gtk::TGtkBackend>();
  SetDisplayBackend(fBackend.get());
  fHeadlessKeyboard = SetKeyboardLayoutSwitcher(gtk::SwitchX11KeyboardLayout);
  gtk::TGtkBackend& backend = *fBackend;
  const auto windows_up_to_date = [&backend] { backend.UpdateWindows(false); };
  fHeadlessMessages = SetMessageResponder(gtk::MakeMessageDialogResponder(windows_up_to_date));
  fHeadlessChooser = SetFileChooserResponder(gtk::MakeFileChooserResponder(windows_up_to_date));
  fPrinting = std::make_unique<gtk::TGtkPrinting>();
  SetScreenPrintDialog([this, windows_up_to_date](TPrintDialogRequest& request, TPrinter& printer) {
    windows_up_to_date();
    return fPrinting->AskAndPrepare(request, printer);
  });
}

TScreenDisplay::~TScreenDisplay() {
  if (!fBackend) return;
  SetScreenPrintDialog(nullptr);
  fPrinting.reset();
  SetFileChooserResponder(std::move(fHeadlessChooser));
  SetMessageResponder(std::move(fHeadlessMessages));
  SetKeyboardLayoutSwitcher(std::move(fHeadlessKeyboard));
  SetDisplayBackend(nullptr);
  fBackend.reset();
  SetDesktopPictures(std::move(fHeadlessPictures));
}

}  // namespace qm::platform
