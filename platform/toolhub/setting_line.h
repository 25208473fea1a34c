// One setting changed in the text of a settings file a person may have
// edited: only the line that names it is rewritten, so that the person's
// own lines, comments and order stay as they were.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// text with the last line that sets name ("name = value" or "name=value",
// blanks allowed around the name; comment lines never count) replaced by
// line, keeping that line's ending; when no line sets name, absent is added
// at the end.
std::string WithSettingLine(std::string_view text, std::string_view name, std::string_view line,
                            std::string_view absent);

}  // namespace qm::platform
