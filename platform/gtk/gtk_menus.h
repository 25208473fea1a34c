// The layer's menus as GTK menus: the main menu as a menu bar, pop-up
// menus shown at the pointer. Items keep their captions (with their access
// letters), check marks, enabled states and shortcuts (shown beside the
// caption; the form dispatches the keys itself); hidden items and the lines
// around them are left out. Choosing an item clicks the layer's item, found
// again by its place in the menu at that moment, so that a menu changed
// meanwhile never reaches an item that has gone.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/window/menus.h"

namespace qm::platform::gtk {

// The menu the items belong to, at the moment one is chosen; nullptr when
// it has gone.
using TMenuSource = std::function<TMenu*()>;

// chosen runs after the layer's item was clicked.
GtkWidget* BuildMenuBar(const TMenu& menu, const TMenuSource& source, const std::function<void()>& chosen);
// Brings a bar BuildMenuBar made in step with the menu when its titles
// show as they did: they stay, and the menus under them are built anew.
// False, the bar left as it was, when the titles changed.
bool RefillMenuBar(GtkWidget* bar, const TMenu& menu, const TMenuSource& source, const std::function<void()>& chosen);
// Shows the menu at the pointer (not at all when no item is visible); it
// destroys itself once closed.
void PopupAtPointer(const TMenu& menu, const TMenuSource& source, const std::function<void()>& chosen,
                    const GdkEvent* trigger);

// Whether one of the program's menus stands open on the screen: a menu of
// a bar, a pop-up menu, a list that drops down as a menu.
bool AMenuIsOpen();

// Everything of the menu a GTK menu shows; equal signatures need no rebuild.
std::string MenuSignature(const TMenu& menu);

// A caption with the layer's '&' access marks as GTK's '_' mnemonics.
std::string MnemonicCaption(const std::u16string& caption);

}  // namespace qm::platform::gtk
