// The reader of small user-edited list files (such as the HTML entity file):
// the file is cut into entries (see user_entry_splitter.h) and each entry is
// handed to AddIfFormatOK, which a descendant overrides to check and keep it.
#pragma once

#include <string>

#include "platform/rt/stream.h"

namespace qm::textinput {

// 8-bit user files are read in the system code page.
inline constexpr int kSystemCodePage = 1252;

class TSimpleUserTextFileReader {
public:
  virtual ~TSimpleUserTextFileReader() = default;

  // False when the file does not exist; otherwise LoadedFromStream of it.
  // A name that leads to no regular file of a sane size (a named pipe, a
  // device, a file of gigabytes) is not read: TTextInputError says why.
  bool LoadedFromFile(const std::string& filename);
  // False for a stream of 0 or 1 bytes. Entries go to AddIfFormatOK in file
  // order; nothing is cleared first. Any failure, including one raised by
  // AddIfFormatOK, throws TTextInputError
  // "TSimpleUserTextFileReader.LoadedFromStream".
  bool LoadedFromStream(platform::TStream& stream);

protected:
  // One trimmed, non-empty entry that is not a comment.
  virtual void AddIfFormatOK(const std::u16string& s) = 0;
};

}  // namespace qm::textinput
