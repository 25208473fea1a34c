// Waiting, with the program's messages handled, for another program to
// answer: a flag that a handled message sets, or the limit reached.
#pragma once

#include <cstdint>

namespace qm::platform {

// Handles the application's messages until done is true or limit_seconds
// have passed on the loop's clock; true when done was seen. The wait
// blocks between messages, so an unanswered request costs no processor.
// Without an application only done's present value is told.
bool WaitTillDone(const bool& done, int32_t limit_seconds);

}  // namespace qm::platform
