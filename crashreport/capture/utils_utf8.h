// UTF-8 for the interfaces that need it (mail, web forms, XML). Library texts
// are already UTF-8 bytes on this system, so StringToUTF8Ansi re-encodes them
// through UTF-16: well-formed input comes back as it was, ill-formed bytes
// become U+FFFD. A surrogate pair is written as one four-byte sequence, never
// as two three-byte halves, so the output is always valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm::crashreport {

// Encodes sourceLength UTF-16 units into destination (destinationSize bytes).
// Stops before a character whose bytes would not fit, always writes a
// terminating zero (at the last byte when the buffer is full) and returns
// the bytes written plus one. With no destination it returns the bytes
// needed plus one. A lone surrogate is written as U+FFFD.
size_t WideToUTF8Buffer(char* destination, size_t destinationSize, const char16_t* source,
                        size_t sourceLength);

std::string StringToUTF8Ansi(std::string_view text);

}  // namespace qm::crashreport
