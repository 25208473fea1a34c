// Keys under which list words are found whatever their case: full Unicode
// case folding, with the dotted and dotless i kept apart for the languages
// that tell them apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::platform {

class TCaseKeyMaker {
 public:
  // lcid: the language of the texts the list serves (0 when unknown).
  explicit TCaseKeyMaker(uint32_t lcid);
  std::u16string KeyOf(std::u16string_view word) const;

 private:
  uint32_t fFoldOptions;
};

}  // namespace qm::platform
