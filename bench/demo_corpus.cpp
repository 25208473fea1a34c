// The demo data as benchmark input (see demo_corpus.h).
#include "bench/demo_corpus.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"

namespace qm::bench {

namespace fs = std::filesystem;

namespace {

// Removes the scratch folders at exit, so that a 100 MB corpus does not
// outlive the run.
struct TScratchFolders {
  std::vector<fs::path> made;
  ~TScratchFolders() {
    // The error code keeps remove_all from throwing; an exception leaving a destructor would end
    // the process.
    std::error_code ignored;
    for (const fs::path& p : made) fs::remove_all(p, ignored);
  }
};

// Built on the first call and destroyed at normal exit, which triggers the removal; an abort
// leaves the folders behind.
TScratchFolders& Scratch() {
  static TScratchFolders folders;
  return folders;
}

}  // namespace

fs::path DemoDataFolder() {
  // A variable set to an empty string counts as unset.
  if (const char* chosen = std::getenv("QM_DEMO_DATA"); chosen && *chosen) return chosen;
  return fs::path(QM_SOURCE_DIR) / ".cache" / "demo";
}

std::vector<std::string> TextFilesOf(const fs::path& folder) {
  std::vector<std::string> files;
  // With an error code, a folder that can't be opened yields an end iterator, so the loop is
  // skipped.
  std::error_code missing;
  for (const auto& e : fs::directory_iterator(folder, missing))
    if (e.is_regular_file()) files.push_back(e.path().string());
  // Directory order is unspecified; sorting gives each run the same input order.
  std::sort(files.begin(), files.end());
  return files;
}

fs::path ScratchFolder(const std::string& name) {
  const fs::path folder = fs::path(platform::PrivateTempFolder()) / ("bench_" + name);
  // Asking again for the same name empties the folder handed out before.
  fs::remove_all(folder);
  fs::create_directories(folder);
  Scratch().made.push_back(folder);
  return folder;
}

void UseBenchmarkSettings() {
  platform::UseSettingsInMemory();
  platform::Global_run_without_error_messages = true;
  platform::panic_mode = 0;
}

}  // namespace qm::bench
