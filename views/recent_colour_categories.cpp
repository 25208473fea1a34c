// The colour-categories dialog's settings file, and the choices kept in
// the form earlier versions wrote.
#include "views/recent_colour_categories.h"

#include <algorithm>
#include <filesystem>

#include "platform/toolhub/toolhub.h"

namespace qm::views {

namespace {

constexpr char16_t kLinkSection[] = u"GvOfficeRadioGroup1";
constexpr char16_t kColourSection[] = u"WebColourListBox1";
// The walker always writes the spin edits' sections; the earlier form never did.
constexpr char16_t kWalkerSection[] = u"GvSpinEdit1";

std::u16string ConditionSection(std::size_t n) { return n == 0 ? u"Condition1" : u"Condition2"; }

}  // namespace

std::string RecentColourCategoriesFileName() {
  return (std::filesystem::path(platform::GetUserReadWriteFolder()) / "recent_colour_categories.ini").string();
}

bool ReadEarlierCategoryChoices(const TMyIniFile& file, TCategoryChoices& choices) {
  if (!file.SectionExists(ConditionSection(0)) || file.SectionExists(kWalkerSection)) return false;
  for (std::size_t n = 0; n < choices.conditions.size(); ++n) {
    TConditionChoice& c = choices.conditions[n];
    const std::u16string section = ConditionSection(n);
    c.typed = file.ReadString(section, u"text", c.typed);
    c.upper = file.ReadString(section, u"upto", c.upper);
    c.span = std::clamp(file.ReadInteger(section, u"span", c.span), kLeastWordSpan, kMostWordSpan);
    c.second_word = file.ReadString(section, u"word", c.second_word);
  }
  choices.link_index = std::clamp(file.ReadInteger(kLinkSection, u"itemindex", choices.link_index), 0, 2);
  choices.colour = file.ReadColor(kColourSection, u"colour", choices.colour);
  return true;
}

}  // namespace qm::views
