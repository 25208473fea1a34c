// The file-name edit's button.
#include "platform/window/file_name_edits.h"

#include "platform/rt/utf.h"

namespace qm::platform {

bool TFileNameEdit::RunDialog() {
  if (!fDialog.Execute()) return false;
  std::string text;
  for (const std::string& file : fDialog.Files()) text += (text.empty() ? "" : ";") + file;
  SetText(Utf8ToUtf16(text));
  return true;
}

}  // namespace qm::platform
