// TQuillmarkStringlist: the notes of a results holder, one line per string,
// with the stream form every data file of the suite carries:
//   int32 -Count, then each line as a counted UTF-16 string.
// A non-negative count is the older form: that many 8-bit short strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::datamodel {

class TQuillmarkStringlist {
public:
  int32_t Count() const { return static_cast<int32_t>(fLines.size()); }
  const std::u16string& operator[](int32_t index) const { return fLines.at(static_cast<std::size_t>(index)); }
  const std::vector<std::u16string>& Lines() const { return fLines; }

  void Add(std::u16string line) { fLines.push_back(std::move(line)); }
  void Clear() { fLines.clear(); }
  // The lines joined by line ends, as a notes window shows them.
  std::u16string Text() const;
  // Replaces every line with the lines of text (split at line ends).
  void SetText(std::u16string_view text);

  bool SaveToStream(platform::TStream& Stream) const;
  // Clears first. A failed read keeps the lines read so far and gives false.
  bool ReadFromStream(platform::TStream& Stream);

private:
  std::vector<std::u16string> fLines;
};

}  // namespace qm::datamodel
