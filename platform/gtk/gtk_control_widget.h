// TControlWidget: the GTK widget that stands for one control of a form on
// the screen. It knows its control by handle (a control that has gone is
// simply not found), is placed on the form's layout at the control's place,
// and each kind keeps its widget in step with its control's properties
// (Update) and turns the widget's signals into the control's events. The
// kinds GTK has no widget for are drawn by the program (gtk_drawn_widget.h).
#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/window/control.h"

namespace qm::platform::gtk {

// What brought the windows in step, and so what a drawn widget paints
// again besides what its control invalidated.
enum class TRedraw : uint8_t {
  // Nothing: only what was invalidated.
  Invalidated,
  // A timer's tick or a posted message: drawings that do not keep track of
  // what they invalidate paint again.
  Woken,
  // The user acted or work went on: every drawing paints again.
  Everything,
};

class TControlWidget {
public:
  explicit TControlWidget(TControl& control);
  virtual ~TControlWidget();
  TControlWidget(const TControlWidget&) = delete;
  TControlWidget& operator=(const TControlWidget&) = delete;

  GtkWidget* Widget() const { return fWidget; }
  // The control; nullptr once it has gone.
  TControl* Control() const;

  // Puts the widget on layout at (x, y), width x height, shown or not,
  // above the controls placed before it (its parent among them).
  void Place(GtkLayout* layout, int x, int y, int width, int height, bool shown);
  // Brings the widget in step with the control: the common properties,
  // then those of its kind.
  void Update(TControl& control);

  // Who deals with a key typed while the widget has the focus.
  enum class TKeyRoute : uint8_t {
    // The widget (text and lists); the form's shortcuts, Enter (for the
    // default button) and Escape still go to the layer first.
    Widget,
    // The same, but Enter too belongs to the widget (a memo's new line).
    WidgetWithEnter,
    // The layer hears the key; the widget still gets what the layer
    // leaves (a button's Space).
    KeysToLayer,
    // The layer hears keys and characters (what the program draws).
    AllToLayer,
  };
  virtual TKeyRoute KeyRoute() const { return TKeyRoute::Widget; }
  // Asks a drawn widget to paint again for why; widgets GTK draws need
  // nothing.
  virtual void Redraw(TRedraw) {}
  // Where the keyboard focus goes when the layer gives the control focus.
  virtual GtkWidget* FocusWidget() const { return fWidget; }

protected:
  // The widget, once made; TControlWidget owns it from then on and hooks
  // focus, hints and the pop-up menu (a right click) to it. Handlers a kind
  // connects before run before these.
  void SetWidget(GtkWidget* widget);
  virtual void UpdateKind(TControl& control) = 0;

private:
  TWindowHandle fControl;
  GtkWidget* fWidget = nullptr;
  // What stands on the layout for the widget: a box of no window of its
  // own (see SetWidget).
  GtkWidget* fHolder = nullptr;
  GtkLayout* fLayout = nullptr;
  int fX = -1, fY = -1, fWidth = -1, fHeight = -1;
};

// The control of type T behind a signal's widget (data: its
// TControlWidget); nullptr when it has gone.
template <class T>
T* ControlOf(gpointer data) {
  return dynamic_cast<T*>(static_cast<TControlWidget*>(data)->Control());
}

// The widget of the control's kind; nullptr for a control that is only a
// place for others (a plain control, a tab sheet, the form itself).
std::unique_ptr<TControlWidget> MakeControlWidget(TControl& control);

// The kinds, each nullptr for a control not of its family.
std::unique_ptr<TControlWidget> MakeTextWidget(TControl& control);
std::unique_ptr<TControlWidget> MakeChoiceWidget(TControl& control);
std::unique_ptr<TControlWidget> MakeBarWidget(TControl& control);
std::unique_ptr<TControlWidget> MakeDrawnWidget(TControl& control);

}  // namespace qm::platform::gtk
