// A dialog that chooses a folder. It goes the file dialogs' road to the
// user (the file-chooser responder): the request is a folder request that
// starts in the folder, and the answer's first entry is the folder chosen
// (a file named instead, as a script may, stands for the folder it lies
// in).
#pragma once

#include <string>

#include "platform/window/component.h"

namespace qm::app {

class TFolderDialog : public platform::TComponent {
public:
  std::u16string Title;
  // Where the dialog starts; after a choice, the folder chosen.
  std::string Folder;

  // True when a folder was chosen; a silent run asks nothing and gives false.
  bool Execute();
};

}  // namespace qm::app
