// Deciding what a chosen text holds (8-bit text, UTF-8, UTF-16 in either
// byte order, a document or an archive) from its first bytes, or from all of
// them when the check is to be thorough.
#pragma once

#include <string>
#include <string_view>

#include "textinput/chosen_file_records.h"

namespace qm::textinput {

// Bytes looked at when the check is not thorough.
inline constexpr std::size_t kQuickContentsCheckBytes = 64 * 1024;

// The kind of bytes; None for no bytes. When the check is not thorough only
// the first kQuickContentsCheckBytes are judged, and a character that this
// cut splits does not count against UTF-8.
TFileContentsSet FileBufferType(std::string_view bytes, bool thorough);
// The kind of the file's contents; None when it cannot be read.
TFileContentsSet FileContentsType(const std::string& path, bool thorough);

// -1, 0 or 1: the order kinds sort in (by their bits).
int FileContentsComparison(TFileContentsSet a, TFileContentsSet b);

}  // namespace qm::textinput
