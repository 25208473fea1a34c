// The dialogs the list and key-word code asks of the grid views, asked
// through the runtime's message responder (platform/rt/messages.h), so that
// a silent run or a test answers them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/types.h"

namespace qm::platform {

// An error naming the file and the tool that cannot use it, with help on
// that tool's files; always true.
bool ShowInvalidFileForTool(const std::u16string& file_name, tool_type tool);

// A warning (OK, Help) that fewer than percentage % of the words were found
// in the reference corpus; true on OK (the silent answer).
bool WarnKeyWordsFoundLessThanNPercent(int32_t percentage);

// Information that key words found in more than percentage % of the texts
// can be ignored. Waits, a bounded number of yields, while another of these
// messages is showing, and marks the message slot busy while it shows.
// True on OK.
bool ShowWordsCanBeIgnoredForConsistency(double percentage);
// Whether one of these messages is showing now.
bool MessageSlotBusy();

// Asks whether to take the data from the named column; true on OK (the
// silent answer).
bool AskDataFromColumn(const std::u16string& column_caption);

}  // namespace qm::platform
