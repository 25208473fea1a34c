// The filters of a desktop file chooser, made from a dialog's filter text
// ("name|pattern;pattern|name|pattern..."), and the one it shows first.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm::platform::gtk {

// One filter for each name and its patterns, which match either case.
std::vector<GtkFileFilter*> FiltersOf(const std::u16string& filter);

// The filter to show first: the one asked for (counted from 1), unless it
// hides the proposed file, which then stands under the first filter that
// shows it. The chooser would otherwise drop its filter to show that file,
// leaving the filter's box blank. nullptr when none asked for fits.
GtkFileFilter* FilterShowingFile(const std::vector<GtkFileFilter*>& filters, int32_t asked,
                                 const std::string& proposed_file);

}  // namespace qm::platform::gtk
