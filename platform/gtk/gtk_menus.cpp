// Menu bars and pop-up menus built from the layer's menus.
#include "platform/gtk/gtk_menus.h"

#include <memory>
#include <vector>

#include "platform/gtk/gtk_keys.h"
#include "platform/rt/utf.h"
#include "platform/window/message_loop.h"

namespace qm::platform::gtk {

namespace {

// What a GTK item needs to find its layer item when chosen.
struct TItemLink {
  // Asked again at each activation, so the link holds no pointer to a menu that may go first.
  TMenuSource source;
  // One index per level from the root, counting hidden items and lines: {2, 0} is the first
  // sub-item of the third item.
  std::vector<int> path;
  // As the menu showed it: an item changed since is not the one chosen.
  std::u16string caption;
  std::function<void()> chosen;
};

void OnItemActivate(GtkMenuItem*, gpointer data) {
  const auto& link = *static_cast<TItemLink*>(data);
  TMenu* menu = link.source();
  if (menu == nullptr) return;
  const TMenuItem* item = &menu->Items();
  for (int index : link.path) {
    // The menu may have shrunk since the widget was built, so each index is checked before it is
    // followed.
    if (index >= item->Count()) return;
    item = &item->Items(index);
  }
  // A valid path can still lead to another item after an insertion or removal; a differing caption
  // beeps instead of clicking it.
  if (item->Caption != link.caption) {
    gdk_display_beep(gdk_display_get_default());
    return;
  }
  RunHandlerForScreen([item] { const_cast<TMenuItem*>(item)->Click(); });
  if (link.chosen) link.chosen();
}

// GLib calls this when the signal's closure is finalized, so the link lives as long as its
// connection.
void FreeLink(gpointer data, GClosure*) { delete static_cast<TItemLink*>(data); }

GtkWidget* MakeItem(const TMenuItem& item) {
  const std::string label = MnemonicCaption(item.Caption);
  GtkWidget* widget = item.Checked ? gtk_check_menu_item_new_with_mnemonic(label.c_str())
                                   : gtk_menu_item_new_with_mnemonic(label.c_str());
  // Setting the state emits "activate"; FillShell connects OnItemActivate only after MakeItem
  // returns, so building a checked item clicks nothing.
  if (item.Checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
  gtk_widget_set_sensitive(widget, item.Enabled);
  guint keyval = 0;
  GdkModifierType modifiers{};
  if (item.ShortCut != 0 && AcceleratorOf(item.ShortCut, keyval, modifiers))
    if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget)); GTK_IS_ACCEL_LABEL(child))
      gtk_accel_label_set_accel(GTK_ACCEL_LABEL(child), keyval, modifiers);
  if (!item.Hint.empty()) gtk_widget_set_tooltip_text(widget, Utf16ToUtf8(item.Hint).c_str());
  return widget;
}

void FillShell(GtkMenuShell* shell, const TMenuItem& parent, std::vector<int>& path, const TMenuSource& source,
               const std::function<void()>& chosen);

// The menu of parent's sub-items; path leads to parent.
GtkWidget* Submenu(const TMenuItem& parent, std::vector<int>& path, const TMenuSource& source,
                   const std::function<void()>& chosen) {
  GtkWidget* submenu = gtk_menu_new();
  FillShell(GTK_MENU_SHELL(submenu), parent, path, source, chosen);
  return submenu;
}

// Fills shell with the visible sub-items of parent; path leads to parent.
void FillShell(GtkMenuShell* shell, const TMenuItem& parent, std::vector<int>& path, const TMenuSource& source,
               const std::function<void()>& chosen) {
  // A line is only remembered, and becomes a separator once a visible item follows. Line, Open,
  // line, line, Exit, line gives Open, separator, Exit: leading and trailing lines vanish and
  // doubled ones merge.
  bool line_pending = false;
  bool any = false;
  for (int i = 0; i < parent.Count(); ++i) {
    const TMenuItem& item = parent.Items(i);
    if (!item.Visible) continue;
    if (item.IsLine()) {
      line_pending = any;
      continue;
    }
    if (line_pending) gtk_menu_shell_append(shell, gtk_separator_menu_item_new());
    line_pending = false;
    any = true;
    GtkWidget* widget = MakeItem(item);
    // The path is shared by the whole recursion, so each push needs its pop; links take their own
    // copy.
    path.push_back(i);
    // Only items without sub-items get a click handler; the others just open their submenu.
    if (item.Count() > 0) {
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), Submenu(item, path, source, chosen));
    } else {
      g_signal_connect_data(widget, "activate", G_CALLBACK(OnItemActivate),
                            new TItemLink{source, path, item.Caption, chosen}, FreeLink, GConnectFlags{});
    }
    path.pop_back();
    gtk_menu_shell_append(shell, widget);
  }
}

// What a menu shows of item's sub-items, and of theirs to the depth given.
void AppendSignature(const TMenuItem& item, int depth, std::string& out) {
  for (int i = 0; i < item.Count(); ++i) {
    const TMenuItem& child = item.Items(i);
    // Hidden items and lines count too, because adding or removing one shifts the indices stored
    // in the links. A visible, enabled "&File" with sub-items and no shortcut adds its caption,
    // the \x1f mark, then "0ve-s{}" at depth 1.
    out += Utf16ToUtf8(child.Caption);
    out += '\x1f';
    out += std::to_string(child.ShortCut);
    out += child.Visible ? 'v' : '-';
    out += child.Enabled ? 'e' : '-';
    out += child.Checked ? 'c' : '-';
    out += child.Count() > 0 ? 's' : '-';
    out += '{';
    if (depth > 1) AppendSignature(child, depth - 1, out);
    out += '}';
  }
}

// Deeper than any menu nests.
constexpr int kEveryLevel = 64;
// Where a bar keeps the signature of the titles it shows.
constexpr char kTitlesKey[] = "qm-titles";

std::string TitlesSignature(const TMenu& menu) {
  std::string out;
  // Depth 1 stops at the titles, so a change further down leaves this signature equal and the bar
  // can be refilled.
  AppendSignature(menu.Items(), 1, out);
  return out;
}

}  // namespace

GtkWidget* BuildMenuBar(const TMenu& menu, const TMenuSource& source, const std::function<void()>& chosen) {
  GtkWidget* bar = gtk_menu_bar_new();
  std::vector<int> path;
  FillShell(GTK_MENU_SHELL(bar), menu.Items(), path, source, chosen);
  // The bar owns this copy, and g_free releases it along with the bar.
  g_object_set_data_full(G_OBJECT(bar), kTitlesKey, g_strdup(TitlesSignature(menu).c_str()), g_free);
  return bar;
}

bool RefillMenuBar(GtkWidget* bar, const TMenu& menu, const TMenuSource& source, const std::function<void()>& chosen) {
  const auto* shown = static_cast<const char*>(g_object_get_data(G_OBJECT(bar), kTitlesKey));
  // Null means the bar carries no stored titles. Returning here, before anything is touched,
  // leaves the bar intact for the caller to replace.
  if (shown == nullptr || TitlesSignature(menu) != shown) return false;
  // The titles stand as FillShell put them: the visible items that are not
  // lines, in order, with lines between.
  GList* titles = gtk_container_get_children(GTK_CONTAINER(bar));
  // A separate cursor walks the list, since g_list_free needs its head.
  GList* title = titles;
  const TMenuItem& items = menu.Items();
  for (int i = 0; i < items.Count(); ++i) {
    const TMenuItem& item = items.Items(i);
    // This must skip the same items as FillShell, or a submenu would land under the wrong title.
    if (!item.Visible || item.IsLine()) continue;
    while (title != nullptr && GTK_IS_SEPARATOR_MENU_ITEM(title->data)) title = title->next;
    if (title == nullptr) break;
    // Titles without sub-items keep the handler and link they were built with.
    if (item.Count() > 0) {
      std::vector<int> path{i};
      GtkWidget* submenu = Submenu(item, path, source, chosen);
      // New GTK widgets start hidden, so the fresh submenu's items must be shown explicitly.
      gtk_widget_show_all(submenu);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(title->data), submenu);
    }
    title = title->next;
  }
  g_list_free(titles);
  return true;
}

void PopupAtPointer(const TMenu& menu, const TMenuSource& source, const std::function<void()>& chosen,
                    const GdkEvent* trigger) {
  GtkWidget* popup = gtk_menu_new();
  std::vector<int> path;
  FillShell(GTK_MENU_SHELL(popup), menu.Items(), path, source, chosen);
  // A menu with nothing to offer is not shown at all.
  GList* items = gtk_container_get_children(GTK_CONTAINER(popup));
  // Tested on the filled menu rather than the item count, as hidden items and lines alone produce
  // no widgets.
  const bool empty = items == nullptr;
  g_list_free(items);
  // The menu is ours until it closes; then it goes.
  g_object_ref_sink(popup);
  if (empty) {
    gtk_widget_destroy(popup);
    g_object_unref(popup);
    return;
  }
  gtk_widget_show_all(popup);
  g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkWidget* self, gpointer) {
                     // Destruction waits for an idle callback because GTK deactivates the menu
                     // before it activates the chosen item; destroying it at once would take the
                     // item's link away before OnItemActivate ran.
                     g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, +[](gpointer w) -> gboolean {
                       gtk_widget_destroy(GTK_WIDGET(w));
                       g_object_unref(w);
                       return G_SOURCE_REMOVE;
                     }, self, nullptr);
                   }),
                   nullptr);
  // Returns without waiting for a choice, which is why the links hold copies of the source, path
  // and callback.
  gtk_menu_popup_at_pointer(GTK_MENU(popup), trigger);
}

bool AMenuIsOpen() {
  // GTK shows every menu in a pop-up window of its own.
  GList* windows = gtk_window_list_toplevels();
  bool open = false;
  for (GList* listed = windows; listed != nullptr && !open; listed = listed->next) {
    GtkWindow* window = GTK_WINDOW(listed->data);
    // A closed menu's window can remain in the toplevel list, so it must also be mapped; the child
    // test rules out tooltips and other pop-ups.
    open = gtk_window_get_window_type(window) == GTK_WINDOW_POPUP && gtk_widget_get_mapped(GTK_WIDGET(window)) &&
           GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(window)));
  }
  g_list_free(windows);
  return open;
}

std::string MenuSignature(const TMenu& menu) {
  std::string out;
  AppendSignature(menu.Items(), kEveryLevel, out);
  return out;
}

std::string MnemonicCaption(const std::u16string& caption) {
  std::string out;
  const std::string text = Utf16ToUtf8(caption);
  // Going byte by byte is sound in UTF-8, where '_' and '&' never occur inside a multi-byte
  // character. "Save &As" becomes "Save _As", "A && B" becomes "A & B", and "a_b" becomes "a__b",
  // which GTK shows with one underscore.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      out += "__";
    } else if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        // Steps over the second '&' of the pair, which would otherwise be read as an access mark.
        ++i;
      } else {
        out += '_';
      }
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace qm::platform::gtk
