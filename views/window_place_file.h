// Where a window was left, kept in a settings file between runs: a window
// that comes back where the user put it, the next time the program runs.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/graphics.h"

namespace qm::views {

// The place kept under section in file, when there is one that shows at
// least part of the window on the work area; nothing otherwise (no file,
// no such section, a damaged or empty place, or a place off the screen).
// Its size is at most the work area's.
std::optional<platform::TRect> ReadWindowPlace(const std::string& file, const std::u16string& section,
                                               const platform::TRect& work_area);
// Keeps the place (the rest of the file as it was); false when the file
// could not be written.
bool KeepWindowPlace(const std::string& file, const std::u16string& section, const platform::TRect& place);

}  // namespace qm::views
