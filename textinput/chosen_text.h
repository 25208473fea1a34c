// The one chosen text a reader is given: where it lies, whether it is a
// member of a zip archive, and where the user last jumped to in it. (The full
// chosen-file record of the chosen-texts list carries more; the reader needs
// only these.)
#pragma once

#include <cstdint>
#include <string>

namespace qm::textinput {

struct TChosenTextDetails {
  std::string folder;
  std::string file_name;       // the archive's name when zip_member > 0
  int32_t zip_member = 0;      // 1-based index of the member; 0 = a plain file
  bool enciphered = false;
  int64_t first_jump_to = 0;   // byte position of the first jump-to, 0 = none

  std::string FullFilename() const {
    if (folder.empty() || folder.back() == '/') return folder + file_name;
    return folder + "/" + file_name;
  }
};

}  // namespace qm::textinput
