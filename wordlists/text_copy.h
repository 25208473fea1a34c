// A converted copy of a user's text: when a text must be read in UTF-16,
// the copy is written to the private temporary folder and read instead, so
// the user's own file is never rewritten.
#pragma once

#include "textinput/chosen_file_records.h"

namespace qm::wordlists {

// Writes a UTF-16 copy of the UTF-8 text d names and describes it in copy.
// False, with nothing written, when d is a zip member, cannot be read or is
// not UTF-8.
bool MadeUTF16CopyOfText(const textinput::TChosenFileDetailsFullRec& d, textinput::TChosenFileDetailsFullRec& copy);

}  // namespace qm::wordlists
