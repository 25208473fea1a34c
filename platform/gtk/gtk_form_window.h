// TGtkFormWindow: a form on the screen. A top-level window holds the form's
// main menu as a menu bar and, below it, a layout on which every control
// with a widget stands at its place in the form; the layout's size is the
// form's size. The window hears the form's keys first, the way a form
// dispatches them (menu shortcuts, the default and cancel buttons), after
// the program's shortcuts the desktop's keys that open its menus, takes
// files dropped from a file manager as the form's drop message, and asks
// the form to close when the desktop closes it or destroys its window. A
// form may go without the desktop's frame (drawing its own) and stay above
// the other windows.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/gtk/gtk_control_widget.h"
#include "platform/window/form.h"

namespace qm::platform::gtk {

class TGtkFormWindow {
public:
  explicit TGtkFormWindow(TForm& form);
  ~TGtkFormWindow();
  TGtkFormWindow(const TGtkFormWindow&) = delete;
  TGtkFormWindow& operator=(const TGtkFormWindow&) = delete;

  GtkWindow* Window() const { return GTK_WINDOW(fWindow); }
  // The form; nullptr once it has gone.
  TForm* Form() const;
  // Whether something outside the program destroyed the window: it shows
  // nothing more, and a form shown again needs a window of its own.
  bool Lost() const { return fLost; }

  // Brings the window, its menu and its widgets in step with the shown
  // form; owner is the window a modal form stands over (may be nullptr).
  // redraw says what the program draws paints again.
  void Update(TForm& form, GtkWindow* owner, TRedraw redraw);
  void Hide();

private:
  void UpdateMenu(TForm& form);
  // The menu bar's height above the form's inside; 0 without a menu.
  int MenuBarHeight() const;
  // The window follows the form when the form changed its own size, and
  // the form the window when the user sized the window.
  void UpdateSize(TForm& form);
  // Places the widgets of parent's children (parent at x, y on the form).
  void UpdateChildren(TControl& parent, int x, int y, bool shown, TRedraw redraw,
                      std::unordered_set<TWindowHandle>& seen);
  // The focus goes to the form's active control when that changed, and
  // again each time the form was asked to show.
  void UpdateFocus(TForm& form, bool asked_to_show);
  // The window goes where a placed form says, and takes the state the
  // program gives the form.
  void UpdatePlace(TForm& form);
  TControlWidget* WidgetOf(const TControl* control) const;

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data);
  static gboolean OnDestroyed(GtkWidget*, GdkEvent*, gpointer data);
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data);
  static void OnLayoutAllocated(GtkWidget*, GdkRectangle* allocation, gpointer data);
  // The form's WindowState, Left and Top follow the window.
  static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data);
  static gboolean OnConfigure(GtkWidget*, GdkEvent*, gpointer data);
  // The form hears that the desktop activated its window or another.
  static void OnActiveChanged(GObject*, GParamSpec*, gpointer data);
  static void OnDropReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint,
                             gpointer self);
  // The key as the form dispatches it; true when something took it.
  bool DispatchKey(TForm& form, const GdkEventKey& event);
  // Whether the key is one of the desktop's keys for the menu bar: its own
  // key (F10), which opens its first menu, or Alt and the underlined
  // letter of a title, which opens that menu.
  enum class TMenuKey : uint8_t { None, MenuBarKey, Mnemonic };
  TMenuKey MenuKeyOf(const GdkEventKey& event) const;

  TWindowHandle fForm;
  GtkWidget* fWindow = nullptr;
  GtkWidget* fBox = nullptr;
  GtkWidget* fMenuBar = nullptr;
  GtkWidget* fLayout = nullptr;
  std::string fMenuSignature;
  std::unordered_map<TWindowHandle, std::unique_ptr<TControlWidget>> fWidgets;
  // Controls that are only places for others: they have no widget.
  std::unordered_set<TWindowHandle> fPlaces;
  TWindowHandle fFocused = 0;
  int fLayoutWidth = -1;
  int fLayoutHeight = -1;
  // The form's size when last brought in step.
  int fFormWidth = -1;
  int fFormHeight = -1;
  // The window's place and state when last brought in step.
  int fFormLeft = -1;
  int fFormTop = -1;
  TWindowState fWindowState = TWindowState::wsNormal;
  bool fShownBefore = false;
  // The form's showings when last brought in step.
  uint32_t fShowings = 0;
  // Whether the window carries the form's handle for the screen's readers.
  bool fMarked = false;
  // Whether the window was asked to stay above the others.
  bool fStayOnTop = false;
  bool fLost = false;
};

}  // namespace qm::platform::gtk
