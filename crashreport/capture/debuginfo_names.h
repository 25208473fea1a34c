// The source-file extensions that unit names carry. A module's debug data
// names units with the extension of their source language, and the library
// appends the same extension wherever it builds a unit name itself (from a
// qualified or decorated name, or from a protected name whose language mark
// is "p" for the first language and anything else for the second).
#pragma once

namespace qm::crashreport {

inline constexpr const char* kUnitSourceExtension = ".pas";
inline constexpr const char* kSecondLanguageSourceExtension = ".cpp";

inline const char* SourceExtensionOfLanguageMark(char mark) {
  return mark == 'p' ? kUnitSourceExtension : kSecondLanguageSourceExtension;
}

}  // namespace qm::crashreport
