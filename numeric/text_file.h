// Whole-file reading and safe writing for the file formats, and a reader of
// blank-separated numbers for the text format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::numeric {

// Reads the whole file into Bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& FileName, std::string& Bytes);

// Writes Bytes to a temporary file beside FileName and renames it over the
// target once complete, so that a failed save leaves the old file intact.
bool WriteFileAtomically(const std::string& FileName, std::string_view Bytes);

// Numbers separated by blanks, tabs and line ends, read in file order.
class TNumberReader {
public:
  explicit TNumberReader(std::string_view Text) : fText(Text) {}

  // Each call consumes one token; false when the token is not a number of
  // that kind (it is skipped) or when the text is exhausted.
  bool NextInteger(int32_t& Value);
  bool NextReal(double& Value);

private:
  std::string_view NextToken();
  std::string_view fText;
  std::size_t fPos = 0;
};

}  // namespace qm::numeric
