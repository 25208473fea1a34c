// What the tool's settings commands do when no controller program runs to
// show its settings pages: the settings file holding what the page would
// show is opened in the user's editor (editor_launch.h), so that a person
// can still change the setting. The settings are saved first when the file
// does not exist yet, so that the editor shows the values in use. Without
// a screen nothing is started: the transcript names the file that would be
// opened.
#pragma once

#include <cstdint>
#include <string>

namespace qm::platform {

// The full name of the settings file a controller settings-page code
// shows; empty when the code asks for no settings page.
std::string SettingsFileOfRequest(int32_t code);

// Opens (or names) that file; false when the code asks for no settings
// page.
bool EditSettingsOfRequest(int32_t code);

}  // namespace qm::platform
