// Help by topic: each help context number names a page of the help pages,
// found under the help address.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qm::app {

struct THelpTopic {
  int32_t context;
  const char* page;
};

// Every context the tool's windows, dialogs and messages name, with its page.
std::span<const THelpTopic> HelpTopics();

// The page of a help context; "getting_started" for a context without a
// page of its own.
std::string HelpTopicName(int32_t context);

// Where the help pages are: $QM_HELP_URL when set, else the folder that is
// installed beside the program, "../share/quillmark-keywords/help/" from
// the program's own folder (the build puts the pages at the same place
// relative to the program it makes). Ends with a "/".
std::string QuillmarkHelpURL();

// "<help address><page>.htm".
std::string HelpPageURL(int32_t context);

}  // namespace qm::app
