// Keeping the colour-categories dialog's choices in its settings file.
#include "views/recent_colour_categories.h"

#include <algorithm>
#include <filesystem>

#include "platform/toolhub/toolhub.h"
#include "views/colour_category_texts.h"

namespace qm::views {

namespace {

constexpr char16_t kLinkSection[] = u"GvOfficeRadioGroup1";
constexpr char16_t kColourSection[] = u"WebColourListBox1";

std::u16string ConditionSection(std::size_t n) { return n == 0 ? u"Condition1" : u"Condition2"; }

}  // namespace

std::string RecentColourCategoriesFileName() {
  return (std::filesystem::path(platform::GetUserReadWriteFolder()) / "recent_colour_categories.ini").string();
}

void WriteCategoryChoices(TMyIniFile& file, const TCategoryChoices& choices) {
  for (std::size_t n = 0; n < choices.conditions.size(); ++n) {
    const TConditionChoice& c = choices.conditions[n];
    const std::u16string section = ConditionSection(n);
    file.WriteInteger(section, u"how", c.how);
    file.WriteString(section, u"text", c.typed);
    file.WriteString(section, u"upto", c.upper);
    file.WriteInteger(section, u"span", c.span);
    file.WriteString(section, u"word", c.second_word);
  }
  file.WriteInteger(kLinkSection, u"itemindex", choices.link_index);
  file.WriteColor(kColourSection, u"colour", choices.colour);
}

void ReadCategoryChoices(const TMyIniFile& file, TCategoryChoices& choices) {
  for (std::size_t n = 0; n < choices.conditions.size(); ++n) {
    TConditionChoice& c = choices.conditions[n];
    const std::u16string section = ConditionSection(n);
    const int32_t how = file.ReadInteger(section, u"how", c.how);
    c.how = how >= 0 && how < kColourConditionCount ? how : 0;
    c.typed = file.ReadString(section, u"text", c.typed);
    c.upper = file.ReadString(section, u"upto", c.upper);
    c.span = std::clamp(file.ReadInteger(section, u"span", c.span), kLeastWordSpan, kMostWordSpan);
    c.second_word = file.ReadString(section, u"word", c.second_word);
  }
  choices.link_index = std::clamp(file.ReadInteger(kLinkSection, u"itemindex", choices.link_index), 0, 2);
  choices.colour = file.ReadColor(kColourSection, u"colour", choices.colour);
}

}  // namespace qm::views
