// Where a chosen text lies: its folder, a path delimiter and its file name.
// For a member of a zip archive that is the archive's path followed by the
// member's name, and the archive is found from it.
#pragma once

#include <string>

#include "textinput/chosen_file_records.h"

namespace qm::textinput {

inline std::string ChosenFullFilename(const TChosenFileDetailsFullRec& d) {
  if (d.folder.empty() || d.folder.back() == '/') return d.folder + d.short_name;
  return d.folder + "/" + d.short_name;
}

}  // namespace qm::textinput
