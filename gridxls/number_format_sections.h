// The sections of a number format and the choice of the one that shows a
// value: up to four sections split at ";" outside quotes, escapes and
// brackets, each with an optional condition such as "[>100]".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::gridxls {

std::vector<std::u16string> SplitFormatSections(std::u16string_view Format);

struct TResultCondition {
  bool SupressNeg = false;
  bool SupressNegComp = false;
  bool Complement = false;
  bool Assigned = false;
};

TResultCondition SectionCondition(std::u16string_view Section, double x);

struct TChosenSection {
  std::u16string_view Text;
  bool DropMinus = false;
};

// Nothing when the section the value calls for does not exist.
std::optional<TChosenSection> ChooseFormatSection(const std::vector<std::u16string>& Sections, double x);

}  // namespace qm::gridxls
