// Texts of the settings records made readable for the settings description
// that goes with saved results.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qm::platform {

// The characters of a fixed field of ten UTF-16 units, up to the first NUL.
std::u16string TenWideCharTostring(std::span<const char16_t, 10> field);

// A marker text with its line breaks and tabs shown as the escapes \r, \n
// and \t, and a backslash shown doubled, so that every character is visible
// and the text can be read back unambiguously.
std::u16string EncodedCRLFTABToReadableStr(std::u16string_view text);

}  // namespace qm::platform
