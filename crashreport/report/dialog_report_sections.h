// Adding a section to a built report, right after its header sections: the
// central handler adds the custom information and the user's description of
// how to reproduce the error this way. The section goes into the whole
// report, its saved-and-sent copy and the exception record's log text, and
// the header sections grow by it, so that a later section follows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::crashreport {

// The section is numbered AFirstHeader + 1; nothing for an empty value.
void InsertReportTextSection(int32_t AFirstHeader, const std::string& Header,
                             const std::string& Value);
// One item per "name=value" entry (an entry without "=" is a value without
// a name); nothing for an empty list.
void InsertReportListSection(int32_t AFirstHeader, const std::string& Header,
                             const std::vector<std::string>& List);

}  // namespace qm::crashreport
