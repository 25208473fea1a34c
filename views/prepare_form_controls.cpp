// Preparation of a list window's controls.
#include "views/prepare_form_controls.h"

#include <cstdint>
#include <filesystem>

#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/dead_keys.h"
#include "platform/window/file_name_edits.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/label.h"

namespace qm::views {

namespace {

// The setting is asked for again at each call until a load succeeds, so a list customised while
// the program runs is picked up by the next window made.
void LoadCustomisedDeadKeysOnce() {
  static bool loaded = false;
  if (loaded || !platform::GetDeadKeyListCustomised()) return;
  const std::filesystem::path file = std::filesystem::path(platform::GetUserReadWriteFolder()) / kCustomisedDeadKeysFile;
  loaded = platform::GlobalDeadKeys().LoadFromFile(file.string());
}

// The keyboard layout the settings name is switched to once a run; where
// that cannot be done the person is told, once.
void SwitchToChosenKeyboardLayoutOnce() {
  static bool tried = false;
  const std::string layout = platform::GetKeyboardChoice();
  if (tried || layout.empty()) return;
  // Set before the switch is tried, so a refused layout counts as the one attempt and its message
  // does not come back with every window. An empty choice returns earlier and leaves the attempt
  // unused.
  tried = true;
  switch (platform::SwitchKeyboardLayout(layout)) {
    case platform::TLayoutSwitch::Switched: return;
    case platform::TLayoutSwitch::NotConfigured:
      platform::ShowErrorMessage(platform::Utf8ToUtf16("The keyboard layout \"" + layout +
                                                       "\" of the settings is not one of the desktop's "
                                                       "keyboard layouts: the keyboard stays as it is."));
      return;
    case platform::TLayoutSwitch::NotPossible:
      platform::ShowErrorMessage(platform::Utf8ToUtf16("This desktop does not let the program switch to the keyboard "
                                                       "layout \"" + layout + "\" of the settings: the keyboard "
                                                       "stays as it is."));
      return;
  }
}

// Walks the tree depth first: each child is tested for the kinds that need work, then its own
// children are visited whatever its kind, so a label on a panel is reached too. The control first
// passed in is not itself prepared, just what stands on it.
void PrepareControlsOf(platform::TControl& parent, uint8_t folder_view) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    platform::TControl& control = parent.Controls(i);
    if (auto* label = dynamic_cast<platform::TLabel*>(&control)) label->Transparent = true;
    if (auto* edit = dynamic_cast<platform::TFileNameEdit*>(&control)) edit->Dialog().FolderView = folder_view;
    PrepareControlsOf(control, folder_view);
  }
}

}  // namespace

void PrepareFormControls(platform::TControl& window) {
  LoadCustomisedDeadKeysOnce();
  SwitchToChosenKeyboardLayoutOnce();
  // The option is read once here and handed down, so all file-name edits of one window get the
  // same folder view.
  PrepareControlsOf(window, static_cast<uint8_t>(platform::GetOpenAndSaveDialogOption()));
}

}  // namespace qm::views
