// The line-based text files of this system that a person writes (scripts,
// answers to dialogs, settings): each line trimmed of blanks, blank lines and
// "#" comments skipped, the rest numbered from 1 as an editor shows them.
#pragma once

#include <functional>
#include <string_view>

namespace qm::platform {

// The text without leading and trailing blanks, tabs and carriage returns.
std::string_view Trimmed(std::string_view text);

// Calls visit with each meaningful line of text, trimmed, and its number.
void ForEachMeaningfulLine(std::string_view text,
                           const std::function<void(int number, std::string_view line)>& visit);

}  // namespace qm::platform
