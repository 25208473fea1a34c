// Conversion between UTF-8 (file names, the log, the environment) and the
// UTF-16 text the program works in. Ill-formed input becomes U+FFFD rather
// than being dropped, so lengths stay visible to the user.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace qm::platform
