// Line handling shared by the report writer, the log file and its XML form.
// Report texts are 8-bit text whose lines end with CR LF; these helpers put
// every text into that form and join lines back (SplitLines of the library's
// text routines cuts them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::crashreport {

inline constexpr std::string_view kCRLF = "\r\n";

// Every lone CR and every lone LF becomes CR LF; other text is unchanged.
std::string NormalizeLineBreaks(std::string_view text);

// The lines joined, each followed by CR LF (the last one too).
std::string JoinLinesTerminated(const std::vector<std::string>& lines);
// The lines joined with CR LF between them (none after the last).
std::string JoinLinesSeparated(const std::vector<std::string>& lines);

// True when the text holds nothing but blanks and control characters.
bool IsBlankText(std::string_view text);

}  // namespace qm::crashreport
