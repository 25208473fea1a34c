// Top-level windows that another client destroys: the desktop's forced
// close (`xdotool windowclose`) destroys the X window itself. GTK keeps
// sending requests about the window (its cursor, its input, its painting)
// until it hears of the destruction, and the X server answers each with an
// error: the window is not there, nor a picture GTK made for it meanwhile.
// GDK takes an error it did not trap for the program's own fault and ends
// the process. Such errors (of a window, pixmap, drawable, graphics context
// or picture that is not there) are dropped before GDK sees them when they
// name a watched window or answer a request sent between a watched
// window's destruction and the moment GTK heard of it; every other error
// reaches GDK as before. Pixmaps and graphics contexts made for a watched
// window are made on a drawable of its screen and depth that stays: cairo
// keeps a graphics context to paint later windows with, and one made while
// the window was gone would fail at each use, an error that names no
// watched window. The window is taken down as soon as GDK reads of its
// destruction, before GDK disposes of its frame clock, on which GTK's
// widgets would otherwise stop their pending work with criticals.
#pragma once

#include <gtk/gtk.h>

namespace qm::platform::gtk {

// Watches the top-level window from when it is made on the display: errors
// naming it are dropped from then on. Once the program destroys the window
// itself, errors about it reach GDK again; a window destroyed by another
// client stays watched, as answers to requests sent before GTK heard of
// that may still be on their way.
void WatchForDestructionElsewhere(GtkWidget* window);

}  // namespace qm::platform::gtk
