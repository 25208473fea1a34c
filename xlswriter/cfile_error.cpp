// Texts of the compound-file errors.
#include "xlswriter/cfile_error.h"

#include <array>
#include <string>

namespace qm::xlswriter {

namespace {

// Holds the message for each error code by position, so the order of the texts must follow the
// numbering of TCFileErrorCode, 0 to 7.
constexpr std::array<std::string_view, 8> kTexts = {
    "Can not create a file",
    "Can not create a stream",
    "Can not create a storage",
    "Can not open a file (probably it is already opened or does not exist)",
    "Can not open a stream",
    "Can not open a storage",
    "Can not set stream position",
    "Can not commit a storage",
};

}  // namespace

std::string_view CFileErrorText(TCFileErrorCode ACode) {
  const auto index = static_cast<std::size_t>(ACode);
  // A code outside the table gives an empty text; a negative one becomes a huge unsigned index and
  // fails the same test.
  return index < kTexts.size() ? kTexts[index] : std::string_view();
}

ECFileError::ECFileError(TCFileErrorCode ACode) : Exception(std::string(CFileErrorText(ACode))), FErrorCode(ACode) {}

}  // namespace qm::xlswriter
