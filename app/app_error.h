// EAppError: what the program's own windows raise when they cannot go on,
// carrying the message the user is shown.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/rt/utf.h"

namespace qm::app {

class EAppError : public std::runtime_error {
public:
  explicit EAppError(std::u16string message)
      : std::runtime_error(platform::Utf16ToUtf8(message)), Message(std::move(message)) {}

  std::u16string Message;
};

}  // namespace qm::app
