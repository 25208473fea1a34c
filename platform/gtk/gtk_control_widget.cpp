// Placing widgets, the properties every control has, and choosing the kind.
#include "platform/gtk/gtk_control_widget.h"

#include <typeinfo>

#include "platform/gtk/gtk_events.h"
#include "platform/gtk/gtk_menus.h"
#include "platform/rt/utf.h"
#include "platform/window/form.h"
#include "platform/window/page_control.h"

namespace qm::platform::gtk {

namespace {

gboolean OnFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
  if (TControl* control = static_cast<TControlWidget*>(data)->Control(); control != nullptr && !control->Focused()) {
    control->SetFocus();
    NoteUserAction();
  }
  return FALSE;
}

// Whether a right click on the menu would show anything.
bool Offers(const TMenuItem& items) {
  for (int i = 0; i < items.Count(); ++i)
    if (items.Items(i).Visible && !items.Items(i).IsLine()) return true;
  return false;
}

// The menu of the nearest control, from the clicked one outwards, whose
// menu offers something: a control without one of its own takes its
// form's (context help, say).
TControl* MenuOwnerOf(TControl* control) {
  for (; control != nullptr; control = control->Parent())
    if (control->PopupMenu != nullptr && Offers(control->PopupMenu->Items())) return control;
  return nullptr;
}

gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return FALSE;
  TControl* clicked = static_cast<TControlWidget*>(data)->Control();
  TControl* owner = MenuOwnerOf(clicked);
  if (owner == nullptr) return FALSE;
  // Through the layer's own method, whose OnPopup readies the items.
  owner->PopupMenu->PopupComponent = clicked->Handle();
  owner->PopupMenu->Popup(static_cast<int32_t>(event->x_root), static_cast<int32_t>(event->y_root));
  NoteUserAction();
  const TWindowHandle handle = owner->Handle();
  PopupAtPointer(
      *owner->PopupMenu,
      [handle]() -> TMenu* {
        auto* menu_owner = dynamic_cast<TControl*>(FindWindowTarget(handle));
        return menu_owner == nullptr ? nullptr : menu_owner->PopupMenu;
      },
      NoteUserAction, reinterpret_cast<GdkEvent*>(event));
  return TRUE;
}

}  // namespace

TControlWidget::TControlWidget(TControl& control) : fControl(control.Handle()) {}

TControlWidget::~TControlWidget() {
  if (fHolder != nullptr) gtk_widget_destroy(fHolder);
}

TControl* TControlWidget::Control() const { return dynamic_cast<TControl*>(FindWindowTarget(fControl)); }

void TControlWidget::SetWidget(GtkWidget* widget) {
  fWidget = widget;
  // The layout paints a child with a window of its own (a list, a memo,
  // what the program draws) before every child without one whenever a
  // window was made above its own since, and so under the page or the
  // group it stands on. Held in a box without a window, each control
  // paints in the order it was placed, after its parent.
  fHolder = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(fHolder), widget, TRUE, TRUE, 0);
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(OnFocusIn), this);
  gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(OnButtonPress), this);
  if (FocusWidget() != widget) {
    g_signal_connect(FocusWidget(), "focus-in-event", G_CALLBACK(OnFocusIn), this);
    // A text view inside its scrolled window takes a right click for its
    // own menu before the window sees it: the control's menu comes first.
    gtk_widget_add_events(FocusWidget(), GDK_BUTTON_PRESS_MASK);
    g_signal_connect(FocusWidget(), "button-press-event", G_CALLBACK(OnButtonPress), this);
  }
}

void TControlWidget::Place(GtkLayout* layout, int x, int y, int width, int height, bool shown) {
  if (fLayout != layout) {
    gtk_layout_put(layout, fHolder, x, y);
    fLayout = layout;
  } else if (x != fX || y != fY) {
    gtk_layout_move(layout, fHolder, x, y);
  }
  if (width != fWidth || height != fHeight) gtk_widget_set_size_request(fWidget, width, height);
  fX = x, fY = y, fWidth = width, fHeight = height;
  if (shown && !gtk_widget_get_visible(fHolder)) gtk_widget_show_all(fHolder);
  if (!shown && gtk_widget_get_visible(fHolder)) gtk_widget_hide(fHolder);
}

void TControlWidget::Update(TControl& control) {
  if (static_cast<bool>(gtk_widget_get_sensitive(fWidget)) != control.Enabled)
    gtk_widget_set_sensitive(fWidget, control.Enabled);
  const std::string hint = control.ShowHint ? Utf16ToUtf8(control.Hint) : std::string();
  gchar* shown_hint = gtk_widget_get_tooltip_text(fWidget);
  if (hint != (shown_hint == nullptr ? "" : shown_hint))
    gtk_widget_set_tooltip_text(fWidget, hint.empty() ? nullptr : hint.c_str());
  g_free(shown_hint);
  UpdateKind(control);
}

std::unique_ptr<TControlWidget> MakeControlWidget(TControl& control) {
  if (dynamic_cast<TForm*>(&control) != nullptr || dynamic_cast<TTabSheet*>(&control) != nullptr ||
      typeid(control) == typeid(TControl))
    return nullptr;
  for (auto make : {MakeTextWidget, MakeChoiceWidget, MakeBarWidget})
    if (auto widget = make(control)) return widget;
  // What GTK has no widget for, the program draws.
  return MakeDrawnWidget(control);
}

}  // namespace qm::platform::gtk
