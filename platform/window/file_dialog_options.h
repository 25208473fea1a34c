// The options of the open and save dialogs, as a set of flags.
#pragma once

#include <cstdint>

namespace qm::platform {

enum class TOpenOptions : uint32_t {
  None = 0,
  // A save dialog asks before it replaces an existing file.
  OverwritePrompt = 1u << 0,
  // An open dialog lets several files be chosen.
  AllowMultiSelect = 1u << 1,
  // An open dialog accepts only files that exist.
  FileMustExist = 1u << 2,
  // The chosen file's folder must exist.
  PathMustExist = 1u << 3,
};

constexpr TOpenOptions operator|(TOpenOptions a, TOpenOptions b) {
  return static_cast<TOpenOptions>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr TOpenOptions operator&(TOpenOptions a, TOpenOptions b) {
  return static_cast<TOpenOptions>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasOption(TOpenOptions set, TOpenOptions option) { return (set & option) == option; }

}  // namespace qm::platform
