// Giving the set UTF-16 copies of its 8-bit and UTF-8 texts. A user's text
// is never rewritten: each is decoded in memory and written, whole, to a
// new file beside it (a temporary file renamed into place), which the set
// then holds in the text's stead; the original stays as it was.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/text/code_pages.h"
#include "platform/text/encoding_detection.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/chosen_files.h"
#include "textinput/raw_text.h"
#include "textinput/text_encoding.h"

namespace qm::textinput {

namespace {

std::optional<std::string> BytesOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The text of an 8-bit or UTF-8 file as the readers decode it
// (text_encoding.h): UTF-8 when it has the signature or its characters
// beyond ASCII are mostly UTF-8, a byte that is not UTF-8 a character of
// its own; else the text settings' code page.
std::optional<std::u16string> DecodedText(const std::string& bytes) {
  constexpr std::size_t kSignatureBytes = 3;
  std::string_view view(bytes);
  const bool signature = platform::IsUTF8Signature(view);
  if (signature) view.remove_prefix(kSignatureBytes);
  TUTF8Evidence evidence;
  evidence.Feed(view);
  evidence.End();
  std::u16string text;
  if (signature || evidence.IsUTF8()) {
    DecodeUTF8(view, text);
    return text;
  }
  const auto code_page = static_cast<uint32_t>(platform::SharedTextSettings().CodePage());
  if (!platform::MultiByteToWideChar(code_page, view, text) && !view.empty()) return std::nullopt;
  return text;
}

// "speech.txt" gives "speech.utf16.txt", or a free name near it.
std::string UnicodeCopyName(const std::string& path) {
  const std::filesystem::path p(path);
  std::filesystem::path copy = p.parent_path() / p.stem();
  copy += ".utf16";
  copy += p.extension();
  return platform::ForcedToBeNewFile(copy.string());
}

}  // namespace

int32_t TSharedChosenFilesClass::ConvertUTF8sToUnicode() {
  Processing_Files = true;
  const int32_t n = FileCount();
  int32_t converted = 0;
  for (int32_t i = 0; i < n && Processing_Files; ++i) {
    const TFileContentsSet kind = FileContentsKind(i);
    if (kind != TFileContentsSet::Ansi && kind != TFileContentsSet::UTF8) continue;
    platform::MyYieldProcess();
    const TChosenFileDetailsFullRec d = GetFullFileDetails(i);
    if (OnFilesPercent) OnFilesPercent(static_cast<int32_t>(std::nearbyint(i * 100.0 / n)));
    const std::string original = FullFilename(i);
    if (d.zip_member > 0 || !platform::DriveAndFileExist(original)) continue;
    const std::optional<std::string> bytes = BytesOfFile(original);
    const std::optional<std::u16string> text = bytes ? DecodedText(*bytes) : std::nullopt;
    if (!text) continue;
    const std::string copy = UnicodeCopyName(original);
    if (!platform::WriteUTF16TextFile(copy, *text)) continue;
    TChosenFile_BaseRec& rec = fFiles[i].data;
    rec.short_name = std::filesystem::path(copy).filename().string();
    rec.size = platform::FileSize(copy);
    rec.contents = TFileContentsSet::UTF16;
    ++converted;
  }
  return converted;
}

}  // namespace qm::textinput
