// Conversion between UTF-8 (file names, the log, the environment) and the
// UTF-16 text the program works in. Ill-formed input becomes U+FFFD rather
// than being dropped, so lengths stay visible to the user.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// A file name is any bytes but "/" and NUL, not always UTF-8 (a Latin-1
// "caf\xE9.txt" copied from an older system). These keep it whole through
// UTF-16: each byte of an ill-formed sequence becomes the lone surrogate
// U+DC00 + byte, which FileNameToUtf8 turns back into that byte.
std::u16string FileNameToUtf16(std::string_view name);
std::string FileNameToUtf8(std::u16string_view name);

}  // namespace qm::platform
