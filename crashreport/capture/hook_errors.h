// The exceptions of code hooking, each carrying the name of what could not
// be hooked in its fixed message.
#pragma once

#include <stdexcept>
#include <string>

namespace qm::crashreport {

class EHookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A procedure to hook that is nil.
class EProcNull : public EHookError {
 public:
  explicit EProcNull(const std::string& Name)
      : EHookError("Cannot hook a null procedure (\"" + Name + "\").") {}
};

// A hook that could not be put in place.
class EHookingError : public EHookError {
 public:
  explicit EHookingError(const std::string& Name)
      : EHookError("Cannot hook the procedure \"" + Name + "\".") {}
};

}  // namespace qm::crashreport
