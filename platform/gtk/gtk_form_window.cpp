// A form's window, its menu bar, its widgets and its keys.
#include "platform/gtk/gtk_form_window.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gtk/gtk_events.h"
#include "platform/gtk/gtk_keys.h"
#include "platform/gtk/gtk_menus.h"
#include "platform/gtk/windows_destroyed_elsewhere.h"
#include "platform/gtk/x11_desktop_pictures.h"
#include "platform/rt/utf.h"
#include "platform/window/application.h"
#include "platform/window/auto_layout.h"
#include "platform/window/key_times.h"
#include "platform/window/menus.h"
#include "platform/window/screen.h"

namespace qm::platform::gtk {

namespace {

const GtkTargetEntry kUriListTarget = {const_cast<gchar*>("text/uri-list"), 0, 0};

// The desktop's frame around the window, once the window manager has put
// one there: what a form must leave room for to be seen whole. True when
// it differs from the frame known before. The widths are the ones the
// window manager states on the window (left, right, top, bottom): measured
// against the window's size, the frame was wrong while GDK still held the
// size asked for last rather than the window's own (a window resized
// before it was framed), and a window never framed seemed to have one.
bool NoteWindowFrame(GdkWindow* window) {
  if (window == nullptr) return false;
  GdkAtom type = nullptr;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  constexpr gulong kFourItemsOfFourBytes = 16;
  if (!gdk_property_get(window, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                        gdk_atom_intern_static_string("CARDINAL"), 0, kFourItemsOfFourBytes, FALSE, &type, &format,
                        &length, &data))
    return false;
  std::optional<TRect> widths;
  // Thirty-two-bit items come as longs.
  if (format == 32 && length >= static_cast<gint>(4 * sizeof(long))) {
    const auto* items = reinterpret_cast<const long*>(data);
    widths = TRect{FrameWidthOfCardinal(items[0]), FrameWidthOfCardinal(items[2]), FrameWidthOfCardinal(items[1]),
                   FrameWidthOfCardinal(items[3])};
  }
  g_free(data);
  return widths && Screen().SetWindowFrame(*widths);
}

}  // namespace

TGtkFormWindow::TGtkFormWindow(TForm& form) : fForm(form.Handle()) {
  fWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  fBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  fLayout = gtk_layout_new(nullptr, nullptr);
  gtk_box_pack_end(GTK_BOX(fBox), fLayout, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(fWindow), fBox);
  gtk_window_set_position(GTK_WINDOW(fWindow), GTK_WIN_POS_CENTER);
  g_signal_connect(fWindow, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(fWindow, "destroy-event", G_CALLBACK(OnDestroyed), this);
  WatchForDestructionElsewhere(fWindow);
  g_signal_connect(fWindow, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(fLayout, "size-allocate", G_CALLBACK(OnLayoutAllocated), this);
  g_signal_connect(fWindow, "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(fWindow, "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(fWindow, "notify::is-active", G_CALLBACK(OnActiveChanged), this);
  gtk_drag_dest_set(fWindow, GTK_DEST_DEFAULT_ALL, &kUriListTarget, 1, GDK_ACTION_COPY);
  g_signal_connect(fWindow, "drag-data-received", G_CALLBACK(OnDropReceived), this);
}

TGtkFormWindow::~TGtkFormWindow() {
  // A widget going from a window that is still realized on the screen
  // takes its own parts down there, which cannot be done once the window
  // was destroyed elsewhere.
  if (fLost) gtk_widget_unrealize(fWindow);
  // The widgets' owners go first, while the window still holds them.
  fWidgets.clear();
  gtk_widget_destroy(fWindow);
}

TForm* TGtkFormWindow::Form() const { return dynamic_cast<TForm*>(FindWindowTarget(fForm)); }

void TGtkFormWindow::Update(TForm& form, GtkWindow* owner, TRedraw redraw) {
  if (fLost) return;
  TWidgetWriting writing;
  std::u16string title = form.Caption;
  if (title.empty() && Application() != nullptr) title = Application()->Title;
  const gchar* shown_title = gtk_window_get_title(Window());
  if (shown_title == nullptr || Utf16ToUtf8(title) != shown_title) gtk_window_set_title(Window(), Utf16ToUtf8(title).c_str());
  UpdateMenu(form);
  // Controls shown or hidden since: the others close up around them.
  FitFormToControls(form);
  UpdateSize(form);

  std::unordered_set<TWindowHandle> seen;
  UpdateChildren(form, 0, 0, true, redraw, seen);
  std::erase_if(fWidgets, [&seen](const auto& entry) { return !seen.contains(entry.first); });
  std::erase_if(fPlaces, [&seen](TWindowHandle handle) { return !seen.contains(handle); });

  // Set only when they change: setting the owner again, even the same one,
  // writes the window's property anew, which the window manager answers
  // with events that bring the next update, without end.
  if (static_cast<bool>(gtk_window_get_modal(Window())) != form.Modal()) gtk_window_set_modal(Window(), form.Modal());
  if (gtk_window_get_transient_for(Window()) != owner) gtk_window_set_transient_for(Window(), owner);
  const bool decorated = form.BorderStyle != TBorderStyle::bsNone;
  if (static_cast<bool>(gtk_window_get_decorated(Window())) != decorated) gtk_window_set_decorated(Window(), decorated);
  if (const bool on_top = form.FormStyle == TFormStyle::fsStayOnTop; on_top != fStayOnTop) {
    fStayOnTop = on_top;
    gtk_window_set_keep_above(Window(), on_top);
  }
  if (!fShownBefore) {
    gtk_window_set_default_size(Window(), form.Width(), form.Height() + MenuBarHeight());
    if (form.Position == TPosition::poDesigned) gtk_window_set_position(Window(), GTK_WIN_POS_NONE);
    fShownBefore = true;
    fFormWidth = form.Width();
    fFormHeight = form.Height();
  }
  UpdatePlace(form);
  const bool asked_to_show = form.Showings() != fShowings;
  // A window raised and focused while one of the program's menus is open
  // covers the menu: with no window manager nothing raises the menu again,
  // and it never paints, the keyboard still the menu's. Such a showing
  // waits for the menu to close; the update that follows makes it.
  const bool showing_waits = asked_to_show && gtk_widget_get_visible(fWindow) && AMenuIsOpen();
  if (!showing_waits) fShowings = form.Showings();
  if (!gtk_widget_get_visible(fWindow)) {
    gtk_widget_show(fLayout);
    gtk_widget_show(fBox);
    gtk_window_present(Window());
  } else if (asked_to_show && !showing_waits) {
    // Shown again while open (a window the command fills anew): it comes
    // to the front rather than staying behind the window it was asked from.
    gtk_window_present(Window());
  }
  if (!fMarked) fMarked = MarkFormWindow(fWindow, fForm);
  UpdateFocus(form, asked_to_show && !showing_waits);
}

void TGtkFormWindow::UpdateSize(TForm& form) {
  if (!fShownBefore || fLayoutWidth <= 0) return;
  const bool form_resized_itself = form.Width() != fFormWidth || form.Height() != fFormHeight;
  if (form_resized_itself) {
    gtk_window_resize(Window(), std::max(1, form.Width()), std::max(1, form.Height() + MenuBarHeight()));
  } else if (fLayoutWidth != form.Width() || fLayoutHeight != form.Height()) {
    // The user sized the window: the form lays out its controls for it.
    form.SetBounds(form.Left(), form.Top(), fLayoutWidth, fLayoutHeight);
  }
  fFormWidth = form.Width();
  fFormHeight = form.Height();
}

void TGtkFormWindow::UpdatePlace(TForm& form) {
  if (form.Position == TPosition::poDesigned && (form.Left() != fFormLeft || form.Top() != fFormTop)) {
    gtk_window_move(Window(), form.Left(), form.Top());
    fFormLeft = form.Left();
    fFormTop = form.Top();
  }
  if (form.WindowState == fWindowState) return;
  fWindowState = form.WindowState;
  switch (fWindowState) {
    case TWindowState::wsMaximized: gtk_window_deiconify(Window()); gtk_window_maximize(Window()); break;
    case TWindowState::wsMinimized: gtk_window_iconify(Window()); break;
    case TWindowState::wsNormal: gtk_window_deiconify(Window()); gtk_window_unmaximize(Window()); break;
  }
}

gboolean TGtkFormWindow::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<TGtkFormWindow*>(data);
  if (TForm* form = self->Form()) {
    const GdkWindowState state = event->new_window_state;
    form->WindowState = (state & GDK_WINDOW_STATE_ICONIFIED) != 0   ? TWindowState::wsMinimized
                        : (state & GDK_WINDOW_STATE_MAXIMIZED) != 0 ? TWindowState::wsMaximized
                                                                     : TWindowState::wsNormal;
    self->fWindowState = form->WindowState;
  }
  return FALSE;
}

gboolean TGtkFormWindow::OnConfigure(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<TGtkFormWindow*>(data);
  TForm* form = self->Form();
  // A hidden window's position is where GTK would show it next, the place
  // last asked for, not where the user left it: the desktop's events as it
  // hides the window must not take the form back there.
  if (form == nullptr || !self->fShownBefore || !gtk_widget_get_mapped(self->fWindow)) return FALSE;
  // A window the form frames itself says nothing of the desktop's frame.
  if (gtk_window_get_decorated(self->Window()) && NoteWindowFrame(gtk_widget_get_window(self->fWindow)) &&
      form->OnWindowFrameChanged) {
    // Where the window stands now is what the handler may just have moved
    // it from: the configure event of its new place tells the form.
    form->OnWindowFrameChanged();
    return FALSE;
  }
  int x = 0, y = 0;
  gtk_window_get_position(self->Window(), &x, &y);
  self->fFormLeft = x;
  self->fFormTop = y;
  if (x != form->Left() || y != form->Top()) form->SetBounds(x, y, form->Width(), form->Height());
  return FALSE;
}

void TGtkFormWindow::OnActiveChanged(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<TGtkFormWindow*>(data);
  TForm* form = self->Form();
  if (form == nullptr || !form->OnWindowActivation) return;
  form->OnWindowActivation(gtk_window_is_active(self->Window()));
  // What the form draws to show it is painted again.
  NoteUserAction();
}

void TGtkFormWindow::Hide() {
  if (!fLost && gtk_widget_get_visible(fWindow)) gtk_widget_hide(fWindow);
}

void TGtkFormWindow::UpdateMenu(TForm& form) {
  const std::string signature = form.Menu == nullptr ? std::string() : "menu:" + MenuSignature(*form.Menu);
  if (signature == fMenuSignature) return;
  // A menu of the bar open under the person's pointer stays as it was
  // opened: the bar built again now would take it down as it shows, and
  // the person's click on it be lost. The change shows once the menu
  // closes; an item it changed is refused (see OnItemActivate).
  if (fMenuBar != nullptr && gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(fMenuBar)) != nullptr) return;
  fMenuSignature = signature;
  const TWindowHandle handle = fForm;
  const TMenuSource source = [handle]() -> TMenu* {
    auto* owner = dynamic_cast<TForm*>(FindWindowTarget(handle));
    return owner == nullptr ? nullptr : owner->Menu;
  };
  const auto chosen = [this] {
    // GTK has ticked its own item: the menu is built again from the
    // layer's marks.
    fMenuSignature.clear();
    NoteUserAction();
  };
  // Titles that stay stay where they stand, their menus built anew: a bar
  // built anew stands unplaced until the next layout, and a click on a
  // title that came as the menu changed (work ending under it) was taken
  // by nothing.
  if (fMenuBar != nullptr && form.Menu != nullptr && RefillMenuBar(fMenuBar, *form.Menu, source, chosen)) return;
  if (fMenuBar != nullptr) gtk_widget_destroy(fMenuBar);
  fMenuBar = nullptr;
  if (form.Menu == nullptr) return;
  fMenuBar = BuildMenuBar(*form.Menu, source, chosen);
  gtk_box_pack_start(GTK_BOX(fBox), fMenuBar, FALSE, FALSE, 0);
  gtk_widget_show_all(fMenuBar);
  Screen().SetMenuBarHeight(MenuBarHeight());
}

int TGtkFormWindow::MenuBarHeight() const {
  int height = 0;
  if (fMenuBar != nullptr) gtk_widget_get_preferred_height(fMenuBar, nullptr, &height);
  return height;
}

void TGtkFormWindow::UpdateChildren(TControl& parent, int x, int y, bool shown, TRedraw redraw,
                                    std::unordered_set<TWindowHandle>& seen) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl& child = parent.Controls(i);
    const TWindowHandle handle = child.Handle();
    const bool child_shown = shown && child.Visible;
    const int child_x = x + child.Left(), child_y = y + child.Top();
    seen.insert(handle);
    auto found = fWidgets.find(handle);
    if (found == fWidgets.end() && child_shown && !fPlaces.contains(handle)) {
      if (auto widget = MakeControlWidget(child))
        found = fWidgets.emplace(handle, std::move(widget)).first;
      else
        fPlaces.insert(handle);
    }
    if (found != fWidgets.end()) {
      TControlWidget& widget = *found->second;
      // Placed and shown before its content is set: a text view filled
      // before it was in the window and mapped sometimes shows empty (its
      // first picture, drawn while its lines were still being laid out, is
      // never drawn again); filled once mapped, the change redraws it.
      widget.Place(GTK_LAYOUT(fLayout), child_x, child_y, child.Width(), child.Height(), child_shown);
      if (child_shown) widget.Update(child);
      if (child_shown) widget.Redraw(redraw);
    }
    UpdateChildren(child, child_x, child_y, child_shown, redraw, seen);
  }
}

void TGtkFormWindow::UpdateFocus(TForm& form, bool asked_to_show) {
  TControl* active = form.ActiveControl();
  const TWindowHandle handle = active == nullptr ? 0 : active->Handle();
  // Each showing gives the focus anew, though to the control that had it:
  // an entry that takes the focus has its text selected, the desktop's
  // way, so that a name typed replaces the one the dialog proposes.
  if (handle == fFocused && !asked_to_show) return;
  fFocused = handle;
  if (TControlWidget* widget = WidgetOf(active)) gtk_widget_grab_focus(widget->FocusWidget());
}

TControlWidget* TGtkFormWindow::WidgetOf(const TControl* control) const {
  if (control == nullptr) return nullptr;
  const auto found = fWidgets.find(control->Handle());
  return found == fWidgets.end() ? nullptr : found->second.get();
}

gboolean TGtkFormWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  if (TForm* form = static_cast<TGtkFormWindow*>(data)->Form()) {
    form->Close();
    NoteUserAction();
  }
  // The form decides; the window follows it.
  return TRUE;
}

gboolean TGtkFormWindow::OnDestroyed(GtkWidget*, GdkEvent*, gpointer data) {
  // The desktop destroyed the window itself (a forced close): the form
  // closes as it does when asked, Cancel for a modal one. GTK would destroy
  // the widgets under their owners, who would then reach them freed; they
  // are kept, to go with this window, and the form shown again gets a new
  // one.
  auto* self = static_cast<TGtkFormWindow*>(data);
  self->fLost = true;
  return OnDelete(nullptr, nullptr, data);
}

void TGtkFormWindow::OnLayoutAllocated(GtkWidget*, GdkRectangle* allocation, gpointer data) {
  auto* self = static_cast<TGtkFormWindow*>(data);
  if (allocation->width == self->fLayoutWidth && allocation->height == self->fLayoutHeight) return;
  self->fLayoutWidth = allocation->width;
  self->fLayoutHeight = allocation->height;
  // Laid out at the next update, not inside GTK's own allocation.
  NoteUserAction();
}

gboolean TGtkFormWindow::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<TGtkFormWindow*>(data);
  TForm* form = self->Form();
  if (form == nullptr) return FALSE;
  // Whether or not the layer took the key, it may have acted on it.
  NoteUserAction();
  // A key event made up inside the program, not by the server, has no time.
  const TKeyMadeAt made(event->time != GDK_CURRENT_TIME ? std::optional<uint32_t>(event->time) : std::nullopt);
  return self->DispatchKey(*form, *event);
}

bool TGtkFormWindow::DispatchKey(TForm& form, const GdkEventKey& event) {
  using TKeyRoute = TControlWidget::TKeyRoute;
  uint16_t key = VirtualKeyOf(event.keyval);
  const TShiftState shift = ShiftStateOf(event.state);
  TControl* focused = form.ActiveControl();
  const TControlWidget* widget = WidgetOf(focused);
  const TKeyRoute route = widget == nullptr ? TKeyRoute::KeysToLayer : widget->KeyRoute();
  const bool widget_has_keys = route == TKeyRoute::Widget || route == TKeyRoute::WidgetWithEnter;
  // The menus open from the keyboard as in every application on the
  // desktop, whatever has the focus (the grid keeps every other key); a
  // shortcut of the program's own for the same key comes first.
  if (const TMenuKey menu_key = MenuKeyOf(event); menu_key != TMenuKey::None) {
    if (key != 0 && form.DispatchShortCut(key, shift)) return true;
    // GTK's menu bar hears its own key after this.
    if (menu_key == TMenuKey::MenuBarKey) return false;
    if (gtk_window_mnemonic_activate(Window(), gdk_keyval_to_lower(event.keyval), gtk_window_get_mnemonic_modifier(Window())))
      return true;
  }
  if (key != 0) {
    // Escape, F1 (a Help button) and Enter are the form's, whichever
    // control has the focus.
    const bool answered_by_buttons =
        key == VK_ESCAPE || key == VK_F1 || (key == VK_RETURN && route != TKeyRoute::WidgetWithEnter);
    if (!widget_has_keys || answered_by_buttons) {
      if (form.DispatchKeyDown(key, shift)) return true;
    } else {
      // The widget edits with the key itself; the layer hears only what
      // the form and the control's handler make of it.
      if (form.DispatchShortCut(key, shift)) return true;
      if (form.KeyPreview && form.OnKeyDown) form.OnKeyDown(key, shift);
      if (key != 0 && focused->OnKeyDown) focused->OnKeyDown(key, shift);
      if (key == 0) return true;
    }
  }
  if (route != TKeyRoute::AllToLayer) return false;
  const gunichar character = gdk_keyval_to_unicode(event.keyval);
  if (character >= 0x20 && character <= 0xFFFF && (shift & (ssCtrl | ssAlt)) == 0)
    form.DispatchKeyPress(static_cast<char16_t>(character));
  // What the program draws keeps every key but Tab, which moves the focus.
  return key != VK_TAB;
}

TGtkFormWindow::TMenuKey TGtkFormWindow::MenuKeyOf(const GdkEventKey& event) const {
  if (fMenuBar == nullptr || !gtk_widget_is_drawable(fMenuBar)) return TMenuKey::None;
  const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  gchar* accelerator = nullptr;
  g_object_get(gtk_widget_get_settings(fWindow), "gtk-menu-bar-accel", &accelerator, nullptr);
  guint bar_key = 0;
  GdkModifierType bar_modifiers{};
  if (accelerator != nullptr && *accelerator != '\0') gtk_accelerator_parse(accelerator, &bar_key, &bar_modifiers);
  g_free(accelerator);
  if (bar_key != 0 && event.keyval == bar_key && modifiers == static_cast<guint>(bar_modifiers)) return TMenuKey::MenuBarKey;
  if (modifiers == static_cast<guint>(gtk_window_get_mnemonic_modifier(Window()))) return TMenuKey::Mnemonic;
  return TMenuKey::None;
}

void TGtkFormWindow::OnDropReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint,
                                    gpointer self) {
  const TWindowHandle target = static_cast<TGtkFormWindow*>(self)->fForm;
  gchar** uris = gtk_selection_data_get_uris(data);
  if (uris == nullptr || Application() == nullptr) {
    g_strfreev(uris);
    return;
  }
  std::vector<std::string> files;
  for (gchar** uri = uris; *uri != nullptr; ++uri)
    if (gchar* file = g_filename_from_uri(*uri, nullptr, nullptr)) {
      files.emplace_back(file);
      g_free(file);
    }
  g_strfreev(uris);
  if (!files.empty()) Application()->Messages().PostDropFiles(target, std::move(files));
}

}  // namespace qm::platform::gtk
