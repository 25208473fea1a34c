// Reading user list files into entries.
#include "textinput/simple_user_file_reader.h"

#include "platform/rt/user_files.h"
#include "textinput/text_input_error.h"
#include "textinput/user_entry_splitter.h"

namespace qm::textinput {

bool TSimpleUserTextFileReader::LoadedFromFile(const std::string& filename) {
  std::string bytes;
  std::string why;
  // A missing file is an ordinary false, while a refused one throws with the reason given by the
  // read.
  switch (platform::ReadUserFile(filename, bytes, why)) {
    case platform::TUserFileRead::Missing: return false;
    case platform::TUserFileRead::Refused: throw TTextInputError(why);
    case platform::TUserFileRead::Read: break;
  }
  platform::TMemoryStream file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return LoadedFromStream(file);
}

bool TSimpleUserTextFileReader::LoadedFromStream(platform::TStream& stream) {
  const int64_t size = stream.Size();
  if (size <= 1) return false;
  try {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Reading starts at byte 0 wherever the stream stood. The error thrown here is caught below
    // and leaves under the general message.
    if (!stream.Seek(0) || !stream.Read(bytes.data(), bytes.size()))
      throw TTextInputError("short read");
    bool from_utf16_file = false;
    const std::u16string text = UserFileText(bytes, kSystemCodePage, from_utf16_file);
    // If AddIfFormatOK throws on the third entry, the first two have already been handed over and
    // are not taken back.
    SplitUserEntries(text, from_utf16_file, [this](const std::u16string& entry) { AddIfFormatOK(entry); });
  } catch (const std::exception&) {
    // The cause's own text is dropped here.
    throw TTextInputError("TSimpleUserTextFileReader.LoadedFromStream");
  }
  return true;
}

}  // namespace qm::textinput
