// The state of a form's controls kept in a settings file between runs.
// Each named control the form owns has a section of its own, named after
// the control, holding what the user set in it:
//   check box, radio button: "checked"; spin edit: "value";
//   radio group: "i", the chosen item (a stored index outside the items
//   is ignored); combo box: its items as lines and "i" (sorting is
//   switched off first, and an auto-history box adds its text to its
//   history before it is saved); memo: its first 50 lines;
//   file-name and folder-name edits: "text" in the "app_drive$" path form
//   (an edit that takes several files keeps them as lines as well);
//   other edits: "text".
// List boxes are not kept, nor are password edits: their sections are
// removed when the form is saved, so no secret stays from an older file.
// A component without a name is passed over; one of no kind above has
// the components it owns walked in turn.
#pragma once

#include <string>

#include "platform/window/component.h"
#include "platform/window/form.h"
#include "views/my_ini_file.h"

namespace qm::views {

enum class TFormStateDirection : bool { Write, Read };

void ReadOrWriteFormState(platform::TComponent& owner, TMyIniFile& file, TFormStateDirection direction);

// Restores the form's controls from the file, when the file exists.
void LoadFormFromIniFile(platform::TForm& form, const std::string& file_name);
// Saves every control's state (keeping what else the file holds),
// making the file's folder first; false when the file could not be
// written, the old one then left as it was.
bool SaveFormToIniFile(platform::TForm& form, const std::string& file_name);

}  // namespace qm::views
