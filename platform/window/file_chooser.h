// The open and save dialogs' road to the user: a dialog describes itself in
// a request and a file-chooser responder answers it, the way messages go
// through the message responder. With no screen the installed responder is
// a headless one that cancels every dialog; tests install one that scripts
// the choice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/file_dialog_options.h"

namespace qm::platform {

// Open chooses files that exist, Save names a file, Folder chooses a
// folder.
enum class TFileDialogKind : uint8_t { Open, Save, Folder };

struct TFileDialogRequest {
  TFileDialogKind kind = TFileDialogKind::Open;
  std::u16string title;
  std::string initial_folder;
  // Pairs of "description|patterns" joined by "|".
  std::u16string filter;
  // 1-based entry of the filter shown first.
  int32_t filter_index = 1;
  // Without its dot; added to a chosen name that has no extension.
  std::string default_extension;
  std::string file_name;
  TOpenOptions options = TOpenOptions::None;
  // How the folder's files are shown (list, details, ...); 0 the default.
  uint8_t folder_view = 0;
};

struct TFileDialogAnswer {
  bool accepted = false;
  // Full names of the chosen files; one unless several may be chosen.
  std::vector<std::string> files;
  // The filter entry in use when the dialog closed.
  int32_t filter_index = 1;
};

class TFileChooserResponder {
public:
  virtual ~TFileChooserResponder() = default;
  virtual TFileDialogAnswer Answer(const TFileDialogRequest& request) = 0;
};

// Installs the responder (nullptr restores the headless one, which cancels)
// and returns the previous one.
std::unique_ptr<TFileChooserResponder> SetFileChooserResponder(std::unique_ptr<TFileChooserResponder> responder);

// Asks the installed responder.
TFileDialogAnswer ChooseFiles(const TFileDialogRequest& request);

}  // namespace qm::platform
