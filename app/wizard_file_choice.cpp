// Picked files and wildcard patterns of the wizard's edits; see
// wizard_file_choice.h.
#include "app/wizard_file_choice.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/rt/file_checks.h"
#include "platform/rt/utf.h"
#include "platform/zip/zip_reader.h"

namespace qm::app {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& text) {
  // Only spaces and tabs count as blanks. A text made of nothing else comes back empty, which lets
  // PickedFiles drop it.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<std::string> PickedFiles(const std::string& edit_text) {
  std::vector<std::string> files;
  std::size_t start = 0;
  while (start <= edit_text.size()) {
    // The last name has no ";" after it, so find answers npos and the minimum brings that down to
    // the text's size. Without it, end + 1 would wrap round to 0 and the loop would start again.
    // For "a.txt; b.txt", 12 characters long, end is 5 and then 12, and start 13 ends the loop.
    const std::size_t end = std::min(edit_text.find(';', start), edit_text.size());
    std::string file = Trimmed(edit_text.substr(start, end - start));
    if (!file.empty()) files.push_back(std::move(file));
    start = end + 1;
  }
  return files;
}

bool HoldsWildcard(const std::string& edit_text) { return edit_text.find_first_of("*?") != std::string::npos; }

std::vector<std::string> ExpandFilePattern(const std::string& pattern) {
  const fs::path whole(Trimmed(pattern));
  // A pattern with no folder part searches the current folder. Only the last part of the path
  // serves as the mask, so a wildcard in the folder part is taken literally.
  const fs::path folder = whole.has_parent_path() ? whole.parent_path() : fs::path(".");
  const std::string mask = whole.filename().string();
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // An entry whose kind cannot be told is skipped; an error of its own keeps it from ending the
    // loop, which stops on error.
    std::error_code kind_error;
    if (!it->is_regular_file(kind_error)) continue;
    if (fnmatch(mask.c_str(), it->path().filename().c_str(), 0) == 0) found.push_back(it->path().string());
  }
  // Directory iteration promises no order, so sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

bool NamesExistingFile(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::is_regular_file(name, error);
}

std::vector<std::u16string> WordListsRead(const std::vector<std::string>& files) {
  std::vector<std::u16string> lists;
  for (const std::string& file : files) {
    const std::u16string name = platform::FileNameToUtf16(fs::path(file).filename().string());
    platform::TZipReader zip;
    // A file that is no zip, or a zip that fails to open, counts as one list under its own name.
    if (!platform::IsAZipFile(file) || !zip.Open(file)) {
      lists.push_back(name);
      continue;
    }
    // The run passes over folders and empty members.
    for (const platform::TZipMember& member : zip.Members())
      if (!member.is_folder && member.uncompressed_size > 0)
        lists.push_back(platform::FileNameToUtf16(fs::path(member.name).filename().string()) + u" in " + name);
  }
  return lists;
}

}  // namespace qm::app
