// Writing a UTF-16 copy of a UTF-8 text in the private temporary folder.
#include "wordlists/text_copy.h"

#include <filesystem>

#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "textinput/raw_text.h"

namespace qm::wordlists {

bool MadeUTF16CopyOfText(const textinput::TChosenFileDetailsFullRec& d, textinput::TChosenFileDetailsFullRec& copy) {
  if (d.zip_member != 0) return false;
  platform::TMemoryStream source;
  if (!source.LoadFromFile(d.folder + "/" + d.short_name)) return false;
  std::string_view bytes(reinterpret_cast<const char*>(source.Bytes().data()), source.Bytes().size());
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // As the readers decode UTF-8: a byte that is not UTF-8 is a character of
  // its own.
  std::u16string text;
  textinput::DecodeUTF8(bytes, text);
  const std::string target = platform::NewTempFileName("utf16_");
  if (target.empty() || !platform::WriteUTF16TextFile(target, text)) return false;
  copy = d;
  const std::filesystem::path path(target);
  copy.folder = path.parent_path().string();
  copy.short_name = path.filename().string();
  copy.size = platform::FileSize(target);
  return true;
}

}  // namespace qm::wordlists
