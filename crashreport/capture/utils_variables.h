// Variables in texts: "%NAME%" is replaced by the value of NAME. Values come
// first from the library's own variables (the "_MainModuleName" family that
// the handler publishes before each report; kept here rather than in the
// process environment, because changing the environment while other threads
// read it is unsafe), then from the process environment, and for the names
// "date", "time" and "cd" (any case) not defined in either, from the clock
// and the current folder.
#pragma once

#include <string>
#include <string_view>

namespace qm::crashreport {

// The process's working folder; empty when it cannot be told.
std::string CurrentFolder();

// Sets, or with an empty value removes, one of the library's own variables.
// Names compare case-insensitively. Thread-safe.
void SetLibraryVariable(std::string_view name, std::string_view value);

std::string GetEnvironmentValue(std::string_view name);

// A "%" starts a name of digits, ASCII letters and "_"; when a "%" ends it,
// the whole variable is replaced by its value, which is never expanded again.
// "%%" is an empty name and expands to nothing; an undefined name expands to
// nothing; anything else ("100%", "a%b c%") stays as it is.
std::string ExpandVariables(std::string_view text);

}  // namespace qm::crashreport
