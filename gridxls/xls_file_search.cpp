// File search for opening workbooks by name.
#include "gridxls/xls_file_search.h"

#include <filesystem>
#include <system_error>

#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view CantFindFile = u"Can't find the file \"%s\"";

bool FileExists(const std::u16string& name) {
  std::error_code error;
  return std::filesystem::is_regular_file(platform::Utf16ToUtf8(name), error);
}

bool IsBlankText(const std::u16string& s) { return s.find_first_not_of(u" \t") == std::u16string::npos; }

std::u16string WithDelimiter(std::u16string folder) {
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  return folder;
}

std::u16string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::u16string() : platform::Utf8ToUtf16(program.parent_path().string());
}

}  // namespace

bool IsAbsolutePath(const std::u16string& FileName) { return !FileName.empty() && FileName[0] == u'/'; }

std::u16string SearchFile(const std::u16string& BasePath, const std::u16string& FileName) {
  if (IsAbsolutePath(FileName)) {
    if (!FileExists(FileName)) RaiseXls(CantFindFile, {FileName});
    return FileName;
  }
  if (!IsBlankText(BasePath)) {
    const std::u16string joined = WithDelimiter(BasePath) + FileName;
    if (!FileExists(joined)) RaiseXls(CantFindFile, {joined});
    return joined;
  }
  // The engine is linked into the program, so the program's folder is
  // also the folder of the module that holds it.
  const std::u16string folder = ProgramFolder();
  if (!folder.empty() && FileExists(WithDelimiter(folder) + FileName)) return WithDelimiter(folder) + FileName;
  RaiseXls(CantFindFile, {FileName});
}

void TGxXLSFile::OpenFileAndSearch(const std::u16string& FileName) {
  // A template store holds the files by name: nothing is looked for on disk.
  const bool search = FAdapter != nullptr && FAdapter->TemplateStore == nullptr;
  OpenFile(search ? SearchFile(FAdapter->BasePathToOpen, FileName) : FileName);
}

}  // namespace qm::gridxls
