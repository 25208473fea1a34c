// Items inside one stored report: finding an item line by its ID ("2.7"),
// reading its value back from the written form, comparing it with a value,
// and replacing or adding it. A report is addressed as the text of one log
// entry; item lines look like "\r\n  2.7 Caption   : value".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qm::crashreport {

// Where an item's line and value lie in a report text.
struct TItemPlace {
  std::size_t Head = 0;        // the CR LF before the item line
  std::size_t Colon = 0;       // its first ": "
  std::size_t ValueStart = 0;  // just after that ": "
  std::size_t ValueEnd = 0;    // the line break that ends its last line
};

// The first item line of that ID. An item on the report's first line is
// never found, nor one whose line holds no ": ".
std::optional<TItemPlace> FindItemPlace(std::string_view report, std::string_view ID);

// The item's value with the stored encoding undone and trimmed; empty when
// the item is missing.
std::string ReadItemValue(std::string_view report, std::string_view ID);

// The form in which a value is compared with a stored one whose ": " stands
// at 1-based position column of its line: ": " written ":_", blank lines
// after the first written ".", later lines indented to the value column,
// and every line followed by CR LF.
std::string FormatItemValue(std::string_view value, std::size_t column);

// Whether the item is there and its stored value begins with the value's
// written form, up to a line end.
bool ItemValueMatches(std::string_view report, std::string_view ID, std::string_view value);

// Replaces the stored value of the item by Value as given; when the item is
// missing, adds "  ID Caption: Value" as the last line of its section,
// aligned with the section's highest-numbered item of 1 to 19. False when
// nothing could be changed.
bool WriteItemValue(std::string& report, std::string_view ID, std::string_view Value,
                    std::string_view Caption);

}  // namespace qm::crashreport
