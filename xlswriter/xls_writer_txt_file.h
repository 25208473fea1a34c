// The files of the sheet's text writers (HTML page, separated text): bytes
// put on a stream, and a file replaced whole or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/rt/stream.h"

namespace qm::xlswriter {

// The text and HTML writers end their lines the Windows way.
inline constexpr std::string_view kLineEnd = "\r\n";

// Throws Exception("Stream write error") when the stream takes fewer
// bytes.
void WriteTextBytes(platform::TStream& AStream, std::string_view ABytes);

// AWrite fills a temporary file beside AFileName, which then replaces the
// target. When AWrite throws, its exception passes on; when the file
// cannot be written, Exception("Cannot create file \"<name>\"") is thrown.
// Either way the temporary file is removed and an existing target is left
// as it was.
void SaveTextFile(const std::string& AFileName, const std::function<void(platform::TStream&)>& AWrite);

}  // namespace qm::xlswriter
