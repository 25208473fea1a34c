// The folder walker on POSIX directories, with zip archives read through the
// platform's zip reader.
#include "textinput/chosen_folder_walk.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <vector>

#include "platform/zip/zip_reader.h"
#include "textinput/chosen_file_names.h"

namespace qm::textinput {

using namespace qm::platform;
namespace fs = std::filesystem;

namespace {

// Lists a folder through lstat into entries sorted by name, then either reports the regular files
// that match the mask or descends through the sub-folders. The two walks are separate: the one for
// files stays in the folder it is given, and the one for folders reports no files. An archive,
// when zips are looked into, is replaced by its matching members. Both walks test keep_going
// before each entry, so a handler that clears it stops the rest.
struct TEntry {
  std::string path;
  std::string name;
  struct stat info {};
};

// The entries of folder in name order; lstat, so links are seen as links.
std::vector<TEntry> SortedEntries(const std::string& folder) {
  std::vector<TEntry> entries;
  std::error_code ec;
  // The error_code forms do not throw on file system errors: a folder that cannot be opened gives
  // no entries, and a failed step ends the list with those gathered so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    TEntry e;
    e.path = it->path().string();
    e.name = it->path().filename().string();
    if (lstat(e.path.c_str(), &e.info) == 0) entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.name < b.name; });
  return entries;
}

// For a link to a file, target receives the data of the file it points to, so the size and time
// reported are not the link's own.
bool IsRegularFile(const TEntry& e, struct stat& target) {
  if (S_ISREG(e.info.st_mode)) {
    target = e.info;
    return true;
  }
  return S_ISLNK(e.info.st_mode) && stat(e.path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
}

}  // namespace

TPeruseDir::TPeruseDir(std::string mask, bool within_zips) : fMask(std::move(mask)), fWithinZips(within_zips) {}

bool TPeruseDir::Matches(const std::string& name) const {
  std::size_t start = 0;
  while (start <= fMask.size()) {
    std::size_t end = fMask.find(';', start);
    if (end == std::string::npos) end = fMask.size();
    const std::string one = fMask.substr(start, end - start);
    // "*.*" is taken before fnmatch, which would demand a dot and miss a name such as README. An
    // empty piece, as in "*.txt;", matches nothing.
    if (one == "*.*" || one == "*" || (!one.empty() && fnmatch(one.c_str(), name.c_str(), FNM_CASEFOLD) == 0))
      return true;
    start = end + 1;
  }
  return false;
}

void TPeruseDir::HandleAllFilesIn(const std::string& folder) {
  for (const TEntry& e : SortedEntries(folder)) {
    if (!keep_going) return;
    struct stat info {};
    if (!IsRegularFile(e, info)) continue;
    const TDateTime stamp = DateTimeFromUnixTime(info.st_mtime);
    // Tested ahead of the mask, so "*.txt" still reaches the text members of an archive whose own
    // name does not match.
    if (fWithinZips && AsciiLowerCase(ExtensionOf(e.name)) == ".zip") {
      HandleZipMembers(e.path, stamp);
      continue;
    }
    if (!Matches(e.name) || !OnFoundFile) continue;
    TPeruseFound found;
    found.time_stamp = stamp;
    found.size = static_cast<int64_t>(info.st_size);
    found.name = e.name;
    OnFoundFile(found, false);
  }
}

void TPeruseDir::HandleZipMembers(const std::string& archive, TDateTime time_stamp) {
  TZipReader zip;
  if (!zip.Open(archive)) return;
  const int32_t count = zip.EntryCount();
  for (int32_t i = 0; i < count && keep_going; ++i) {
    if (OnZipRead) OnZipRead(i + 1, count);
    const TZipMember& member = zip.Members()[static_cast<std::size_t>(i)];
    if (member.is_folder || !IsSafeMemberName(member.name) || !Matches(NamePart(member.name))) continue;
    if (!OnFoundFile) continue;
    TPeruseFound found;
    found.time_stamp = time_stamp;
    // Capped before the cast, so that a huge size stated by the archive cannot turn negative.
    found.size = static_cast<int64_t>(std::min<uint64_t>(member.uncompressed_size, INT64_MAX));
    found.zip_member = i + 1;
    found.name = archive + "/" + member.name;
    OnFoundFile(found, true);
  }
}

void TPeruseDir::ProcessAllSubDirectories(const std::string& folder) {
  for (const TEntry& e : SortedEntries(folder)) {
    if (!keep_going) return;
    if (!S_ISDIR(e.info.st_mode)) continue;
    // A folder is reported before those below it.
    if (OnFolder) OnFolder(e.path);
    ProcessAllSubDirectories(e.path);
  }
}

}  // namespace qm::textinput
