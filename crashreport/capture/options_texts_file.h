// The customized-texts file: the 158 customized texts of an options object
// as a settings file with one section, "Exception Log". For each text, keyed
// by its enumerator name E: "Count E" holds its number of lines, and E0,
// E1, ... each line, escaped and in double quotes.
//
// Escaping: "%" is doubled; control characters, characters from 127 up and
// "&", "-", "<", ">" become "%U" and four upper-case hexadecimal digits of
// their UTF-16 code. Reading also accepts "%" and two hexadecimal digits
// for a character of code up to 255.
#pragma once

#include <string>
#include <string_view>

namespace qm::crashreport {

inline constexpr const char* kCustomizedTextsSection = "Exception Log";

std::string EscapeCustomizedTextLine(std::string_view line);
// False (text untouched) when the text holds "<" or ">", or a "%" that does
// not start an escape while two or more characters follow it.
bool UnescapeCustomizedText(std::string_view escaped, std::string& text);

}  // namespace qm::crashreport
