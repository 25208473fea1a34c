// Naming the text being read on the progress line.
#include "textinput/text_being_read.h"

#include "datamodel/progress.h"
#include "platform/rt/utf.h"

namespace qm::textinput {

void ShowTextBeingRead(const std::string& full_filename) {
  datamodel::GlobalProgress().ProgressLongMessage(platform::Utf8ToUtf16(full_filename));
}

}  // namespace qm::textinput
