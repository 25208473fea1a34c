// TParseFormulaHandler: the computed-column formulas of one list, each kept
// as typed by the user (after its column references were resolved) and as
// translated for evaluation. Entry k of both lists is formula k.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::datamodel {

class TParseFormulaHandler {
public:
  bool faulty = false;
  int32_t current_string_num = 0;
  bool NewStringAdded = false;
  std::vector<std::u16string> Original_Strings;
  std::vector<std::u16string> Translated_Strings;
};

}  // namespace qm::datamodel
