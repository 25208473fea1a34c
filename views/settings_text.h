// The text of a settings file as bytes on disk and back. Settings files are
// written as UTF-16LE with a byte-order mark and CR LF line ends; reading
// accepts whatever a user or an older tool may have left instead (UTF-16
// either way round, UTF-8, 8-bit text in code page 1252, a cut-off last
// character) and never fails: what cannot be decoded becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::views {

std::u16string DecodedSettingsText(const std::vector<uint8_t>& bytes);

// The text split at line ends (CR LF, LF or a lone CR); a last line ending
// in a line end adds no empty line after it.
std::vector<std::u16string> SplitSettingsLines(const std::u16string& text);

// The lines joined with CR LF after each.
std::u16string JoinedSettingsLines(const std::vector<std::u16string>& lines);

}  // namespace qm::views
