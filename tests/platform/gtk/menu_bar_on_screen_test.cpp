// A form's menu bar on a (virtual) screen: a change to the form's menu
// while one of the bar's menus is open (long work ending under it, say)
// waits for that menu to close, and an item changed meanwhile is not run
// for the one the menu shows. Built again at once, the bar took the open
// menu down as it showed, and the person's choice in it was lost. A click on
// a title that comes as the menu changes opens the menu as changed. A form
// shown again while a menu is open (work that ends shows its window)
// comes to the front only once the menu has closed: raised at once, with
// no window manager to keep the menu above it, it covered the menu, which
// then never painted.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gtk/screen_display.h"
#include "platform/rt/utf.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/window/display_backend.h"
#include "platform/window/form.h"
#include "platform/window/menus.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/gtk/screen_properties.h"
#include "tests/platform/gtk/windows_in_process.h"

namespace qm::platform::testing {
namespace {

constexpr const char* kTitle = "Menu bar";

// Whether the window shows more than its background: a menu's items have
// text.
bool Painted(GdkWindow* shown) {
  GdkPixbuf* picture =
      gdk_pixbuf_get_from_window(shown, 0, 0, gdk_window_get_width(shown), gdk_window_get_height(shown));
  if (picture == nullptr) return false;
  const int stride = gdk_pixbuf_get_rowstride(picture), channels = gdk_pixbuf_get_n_channels(picture);
  const guchar* pixels = gdk_pixbuf_read_pixels(picture);
  std::set<uint32_t> colours;
  for (int y = 0; y < gdk_pixbuf_get_height(picture); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(picture); ++x) {
      const guchar* pixel = pixels + y * stride + x * channels;
      colours.insert(uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2]);
    }
  g_object_unref(picture);
  return colours.size() > 2;
}

// This process's open menu: a shown pop-up window that holds a menu; its
// window painted, when asked. nullptr when none.
GtkWidget* OpenMenu(bool painted) {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* listed = windows; listed != nullptr; listed = listed->next) {
    GtkWidget* window = GTK_WIDGET(listed->data);
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (!gtk_widget_get_mapped(window) || child == nullptr || !GTK_IS_MENU(child)) continue;
    if (!painted || Painted(gtk_widget_get_window(window))) found = child;
  }
  g_list_free(windows);
  return found;
}

// The form's menu bar as shown now.
GtkWidget* MenuBarOf(GtkWidget* widget) {
  if (GTK_IS_MENU_BAR(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
    found = MenuBarOf(GTK_WIDGET(child->data));
  g_list_free(children);
  return found;
}

// The bar's first menu's item of that number as shown now: its label and
// whether it can be chosen.
struct TShownItem {
  std::string label;
  bool enabled = false;
  bool operator==(const TShownItem&) const = default;
};

std::optional<TShownItem> ShownItem(int number) {
  GtkWidget* bar = MenuBarOf(MappedWindow(kTitle));
  if (bar == nullptr) return std::nullopt;
  GList* titles = gtk_container_get_children(GTK_CONTAINER(bar));
  GtkWidget* menu = titles == nullptr ? nullptr : gtk_menu_item_get_submenu(GTK_MENU_ITEM(titles->data));
  g_list_free(titles);
  if (menu == nullptr) return std::nullopt;
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  std::optional<TShownItem> shown;
  if (GList* item = g_list_nth(items, static_cast<guint>(number)); item != nullptr)
    shown = TShownItem{gtk_menu_item_get_label(GTK_MENU_ITEM(item->data)),
                       gtk_widget_get_sensitive(GTK_WIDGET(item->data)) != 0};
  g_list_free(items);
  return shown;
}

// A change made to the form's menu while its first menu is open, and what
// follows.
struct TChangeWhileOpen {
  const char* change_made;
  std::function<void(TMenuItem& plot, TMenuItem& links)> change;
  // Whether the menu's first item (Plot, as the menu shows it), chosen,
  // runs.
  bool choice_runs;
  // How an item shows once the menu has closed.
  int number;
  TShownItem shown;
};

// The form titled as kTitle, at the screen's top left, with the menu.
TForm& FormWithMenu(TApplication& application, TMainMenu& menu) {
  TForm& form = application.CreateForm<TForm>();
  form.Caption = Utf8ToUtf16(kTitle);
  form.Position = TPosition::poDesigned;
  form.SetBounds(0, 0, 300, 200);
  form.Menu = &menu;
  return form;
}

std::string ChoiceInAMenuThatChangesWhileOpen(const TVirtualScreen& screen, const TChangeWhileOpen& change) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TApplication application;
  TMainMenu menu;
  TForm& form = FormWithMenu(application, menu);
  TMenuItem& compute = menu.Items().Add(u"&Compute");
  bool plotted = false;
  TMenuItem& plot = compute.Add(u"&Plot");
  plot.OnClick = [&plotted] { plotted = true; };
  TMenuItem& links = compute.Add(u"&Links");
  links.OnClick = [] {};
  form.Show();
  if (!ServeScreenUntil([] { return MappedWindow(kTitle) != nullptr && ShownItem(1); }))
    return "the form's menu bar was not shown";
  // Opened as a person opens it: a click on its title.
  const std::string window = std::to_string(XWindowOf(gtk_widget_get_window(MappedWindow(kTitle))));
  if (!screen.Click(window, 20, 10, false)) return "no click on the menu's title";
  GtkWidget* opened = nullptr;
  if (!ServeScreenUntil([&opened] { return (opened = OpenMenu(true)) != nullptr; })) return "the menu did not open";
  change.change(plot, links);
  // The next moment the windows are brought up to date.
  DisplayBackend()->Wait(SystemClock().NowMs());
  if (OpenMenu(false) != opened) return "the change took the open menu down";
  // The person goes on and chooses from the menu as it opened.
  if (!screen.Run("xdotool key --delay 50 Down Return")) return "no keys for the menu";
  std::string wrong;
  if (!ServeScreenUntil([&change] { return OpenMenu(false) == nullptr && ShownItem(change.number) == change.shown; }))
    wrong += "the change did not show once the menu closed; ";
  if (plotted != change.choice_runs)
    wrong += plotted ? "an item changed since it was shown ran; " : "the choice was lost; ";
  return wrong;
}

// The X window of this process's GTK window.
unsigned long XWindowOfWidget(GtkWidget* widget) {
  return XWindowOf(gtk_widget_get_window(gtk_widget_get_toplevel(widget)));
}

// Whether the first window stands above the second among the screen's
// top-level windows, as the server stacks them now.
bool StandsAbove(const std::string& display, unsigned long upper, unsigned long lower) {
  unsigned root = 0;
  xcb_connection_t* connection = Connect(display, root);
  std::vector<unsigned> stack;
  if (!xcb_connection_has_error(connection)) stack = ChildrenOf(connection, root);
  xcb_disconnect(connection);
  const auto upper_at = std::find(stack.begin(), stack.end(), upper),
             lower_at = std::find(stack.begin(), stack.end(), lower);
  return upper_at != stack.end() && lower_at != stack.end() && upper_at > lower_at;
}

constexpr const char* kBesideTitle = "Beside";

std::string ShowingAgainWhileTheMenuIsOpen(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TApplication application;
  // The form with the menu, and another shown after it over its right
  // part: the form raised shows above it.
  TMainMenu menu;
  menu.Items().Add(u"&Compute").Add(u"&Plot").OnClick = [] {};
  TForm& form = FormWithMenu(application, menu);
  TForm& beside = application.CreateForm<TForm>();
  beside.Caption = Utf8ToUtf16(kBesideTitle);
  beside.Position = TPosition::poDesigned;
  beside.SetBounds(200, 50, 300, 200);
  form.Show();
  beside.Show();
  if (!ServeScreenUntil(
          [] { return MappedWindow(kTitle) != nullptr && MappedWindow(kBesideTitle) != nullptr && ShownItem(0); }))
    return "the forms were not shown";
  const unsigned long main = XWindowOfWidget(MappedWindow(kTitle)), other = XWindowOfWidget(MappedWindow(kBesideTitle));
  if (!screen.Click(std::to_string(main), 20, 10, false)) return "no click on the menu's title";
  GtkWidget* opened = nullptr;
  if (!ServeScreenUntil([&opened] { return (opened = OpenMenu(true)) != nullptr; })) return "the menu did not open";
  const unsigned long popup = XWindowOfWidget(opened);
  form.Show();
  // The next moment the windows are brought up to date.
  DisplayBackend()->Wait(SystemClock().NowMs());
  std::string wrong;
  if (!StandsAbove(screen.Display(), popup, main)) wrong += "the form shown again covers its open menu; ";
  if (OpenMenu(false) != opened) wrong += "the form shown again took its menu down; ";
  // The person closes the menu: the form comes to the front in the update
  // that follows, as the program's loop makes one after each event; held
  // until some later event, it would stay behind meanwhile.
  if (!screen.Run("xdotool key Escape")) return wrong + "no key for the menu";
  if (!ServeScreenUntil([] { return OpenMenu(false) == nullptr; })) return wrong + "Escape did not close the menu";
  DisplayBackend()->Wait(SystemClock().NowMs());
  gdk_display_sync(gdk_display_get_default());
  if (!StandsAbove(screen.Display(), main, other))
    wrong += "the form shown again did not come to the front in the update after the menu closed; ";
  return wrong;
}

TEST(MenuBarOnScreen, AFormShownAgainWhileItsMenuIsOpenComesToTheFrontOnceTheMenuCloses) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&] { return ShowingAgainWhileTheMenuIsOpen(screen); }, kWindowMs * 2), "");
}

// A click on the menu's title that comes as the form's menu changes (work
// that ends under it enables its items), taken once the bar is brought in
// step with the change.
std::string ClickOnATitleAsTheMenuChanges(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TApplication application;
  TMainMenu menu;
  TMenuItem& plot = menu.Items().Add(u"&Compute").Add(u"&Plot");
  plot.OnClick = [] {};
  plot.Enabled = false;
  TForm& form = FormWithMenu(application, menu);
  form.Show();
  if (!ServeScreenUntil([] { return MappedWindow(kTitle) != nullptr && ShownItem(0); }))
    return "the form's menu bar was not shown";
  // The click waits in the program's queue while the menu changes.
  if (!screen.Click(std::to_string(XWindowOfWidget(MappedWindow(kTitle))), 20, 10, false))
    return "no click on the menu's title";
  plot.Enabled = true;
  gdk_display_sync(gdk_display_get_default());
  // Served until the click is handled: a menu opened, or no event left.
  ServeScreenUntil([] { return OpenMenu(false) != nullptr || !gdk_events_pending(); });
  if (OpenMenu(false) == nullptr) return "the click on the menu's title opened nothing";
  return ShownItem(0) == TShownItem{"_Plot", true} ? "" : "the menu opened does not show its item enabled";
}

TEST(MenuBarOnScreen, AClickOnATitleAsTheMenuChangesOpensTheMenuAsChanged) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&] { return ClickOnATitleAsTheMenuChanges(screen); }, kWindowMs * 2), "");
}

TEST(MenuBarOnScreen, AChangeWhileAMenuIsOpenShowsOnceItClosesAndTheChoiceInItIsTakenAsShown) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  const TChangeWhileOpen changes[] = {
      {"another item disabled", [](TMenuItem&, TMenuItem& links) { links.Enabled = false; }, true, 1,
       {"_Links", false}},
      // The menu shows the item the person chose as it was: another in its
      // place is not run for it.
      {"the chosen item renamed", [](TMenuItem& plot, TMenuItem&) { plot.Caption = u"&Chart"; }, false, 0,
       {"_Chart", true}},
  };
  for (const TChangeWhileOpen& change : changes)
    EXPECT_EQ(RunInChild([&] { return ChoiceInAMenuThatChangesWhileOpen(screen, change); }, kWindowMs * 2), "")
        << change.change_made;
}

}  // namespace
}  // namespace qm::platform::testing
