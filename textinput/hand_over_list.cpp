// Writing and reading the hand-over frame, and where hand-over files lie.
// The folder is shared by the user's tools, so it has a fixed name; it is
// trusted only when it is a real folder of this user that nobody else can
// enter.
#include "textinput/hand_over_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/rt/files.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"

namespace qm::textinput {

using platform::TStream;

TBaseInterToolList::TBaseInterToolList(platform::tool_type AcreateTool, platform::tool_type AuseTool,
                                       TInterToolListClass AEntriesClass)
    : fCreateTool(AcreateTool), fUseTool(AuseTool), fEntriesClass(AEntriesClass) {}

bool TBaseInterToolList::SavedToTempfile() const {
  // The order is preliminaries, count, entries, and ReadFromTempfile must take them in the same
  // order. The first failure ends the save with false.
  return platform::SaveFileAtomically(TempFilename(), [this](TStream& out) {
    if (!SavedPreliminaries(out) || !platform::WriteInt32(out, Count())) return false;
    for (int32_t index = 0; index < Count(); ++index)
      if (!SavedAnItem(out, index)) return false;
    return true;
  });
}

bool TBaseInterToolList::ReadFromTempfile() {
  platform::TFileStream in;
  if (!in.Open(TempFilename(), platform::TFileStream::TMode::Read)) return false;
  int32_t n = 0;
  // The count is held against the bytes left before any entry is made: 5000 entries with 10 bytes
  // to go are refused.
  if (!ReadPreliminaries(in) || !platform::ReadInt32(in, n) || n > in.Remaining()) return false;
  // New entries go behind those already held. On failure the list is cut back to this size, which
  // also drops the entry that was half read.
  const std::size_t itemsBefore = fItems.size();
  for (int32_t i = 0; i < n; ++i) {
    if (!ReadNewItem(in)) {
      fItems.resize(itemsBefore);
      return false;
    }
  }
  return true;
}

bool TBaseInterToolList::ReadNewItem(TStream& in) {
  std::unique_ptr<TInterToolListObj> item = fEntriesClass != nullptr ? fEntriesClass(*this) : nullptr;
  if (item == nullptr) return false;
  // The entry is added before it is read because ReadAnItem finds it by index; after a failure the
  // caller must remove it.
  fItems.push_back(std::move(item));
  return ReadAnItem(in, Count() - 1);
}

namespace {

// lstat does not follow a symbolic link, so a link to a folder fails the test. Any right for group
// or others fails it too: 0700 passes, 0750 does not.
bool IsPrivateFolderOfThisUser(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

std::string HandOverFolder() {
  const char* base = std::getenv("TMPDIR");
  const std::string folder = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quillmark-" +
                             std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  // The result of mkdir is not needed: it fails when the folder exists already, and this check
  // decides in either case.
  return IsPrivateFolderOfThisUser(folder) ? folder : std::string();
}

std::string HandOverFileName(platform::tool_type createTool, platform::tool_type useTool) {
  const std::string folder = HandOverFolder();
  if (folder.empty()) return {};
  // The creating tool comes first, so each direction between two tools has its own file.
  return folder + "/" + platform::Utf16ToUtf8(platform::Tool_Name(createTool)) + "_" +
         platform::Utf16ToUtf8(platform::Tool_Name(useTool)) + ".dat";
}

}  // namespace qm::textinput
