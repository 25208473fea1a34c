// Help by topic: each help context number names a page of the help pages,
// found under the suite's help address.
#pragma once

#include <cstdint>
#include <string>

namespace qm::app {

// The page of a help context; "getting_started" for a context without a
// page of its own.
std::string HelpTopicName(int32_t context);

// Where the help pages are: $QM_HELP_URL when set, else the folder the
// suite installs them in. Ends with a "/".
std::string QuillmarkHelpURL();

// "<help address><page>.htm".
std::string HelpPageURL(int32_t context);

}  // namespace qm::app
