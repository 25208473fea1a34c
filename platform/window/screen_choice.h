// Whether the program's windows go to a screen, decided from the
// environment alone: a run that needs none never loads the screen's
// libraries (see screen_module.h).
#pragma once

namespace qm::platform {

// On the screen when $DISPLAY or $WAYLAND_DISPLAY names one, unless
// QM_PLATFORM=headless; the arguments are the variables' values (nullptr
// when unset).
bool ScreenWanted(const char* display, const char* wayland_display, const char* platform);

}  // namespace qm::platform
