// The exception of the compound-file layer: a code and its fixed text.
#pragma once

#include <cstdint>
#include <string_view>

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

enum class TCFileErrorCode : int32_t {
  ECFILE_CREATE_DOCFILE = 0,
  ECFILE_CREATE_STREAM = 1,
  ECFILE_CREATE_STORAGE = 2,
  ECFILE_OPEN_DOCFILE = 3,
  ECFILE_OPEN_STREAM = 4,
  ECFILE_OPEN_STORAGE = 5,
  ECFILE_STREAM_SETPOSITION = 6,
  ECFILE_COMMIT_STORAGE = 7,
};

std::string_view CFileErrorText(TCFileErrorCode ACode);

class ECFileError : public Exception {
 public:
  explicit ECFileError(TCFileErrorCode ACode);

  TCFileErrorCode ErrorCode() const { return FErrorCode; }

 private:
  TCFileErrorCode FErrorCode;
};

}  // namespace qm::xlswriter
