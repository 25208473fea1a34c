// Naming the text a reader is about to read on the progress line, so that
// a person sees which of the chosen texts the work has reached.
#pragma once

#include <string>

namespace qm::textinput {

// The text's full file name becomes the progress object's long message. On
// a thread that reads beside the main thread it shows nothing: the main
// thread names the text when it takes what was read.
void ShowTextBeingRead(const std::string& full_filename);

}  // namespace qm::textinput
