// The exception type of the text-reading layer. Operations that "raise an
// exception with the text ..." throw it carrying exactly that text.
#pragma once

#include <stdexcept>
#include <string>

namespace qm::textinput {

class TTextInputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace qm::textinput
