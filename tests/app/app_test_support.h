// What the program's tests share: settings kept in memory only, every
// message recorded (and answered OK), no program started outside the test
// (an editor or opener started on a screen would report its end to
// whichever test runs then), and a private folder for the files a test
// makes, removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolhub/toolhub.h"
#include "platform/zip/zip_writer.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::app {

class TProgramTestScope {
 public:
  TProgramTestScope() : fAnswers(platform::mrOk) {
    static int made = 0;
    platform::UseSettingsInMemory();
    folder = std::filesystem::temp_directory_path() /
             ("qm-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::create_directories(folder);
  }
  ~TProgramTestScope() { std::filesystem::remove_all(folder); }

  const std::vector<platform::TMessageRequest>& Asked() const { return fAnswers.Requests(); }
  std::string Path(const std::string& name) const { return (folder / name).string(); }

  std::filesystem::path folder;

 private:
  platform::testing::TScriptedAnswers fAnswers;
  platform::testing::TRecordedLaunches fLaunches;
};

// Help opened through the desktop's opener from a web address while this
// lives: $QM_HELP_URL and the help mode are put back afterwards.
class TWebHelpAddress {
 public:
  explicit TWebHelpAddress(const char* address) {
    if (const char* was = std::getenv("QM_HELP_URL")) fWas = was;
    ::setenv("QM_HELP_URL", address, 1);
    platform::SetQMHelpAccessMode(1);
  }
  ~TWebHelpAddress() {
    platform::SetQMHelpAccessMode(0);
    fWas ? ::setenv("QM_HELP_URL", fWas->c_str(), 1) : ::unsetenv("QM_HELP_URL");
  }

 private:
  std::optional<std::string> fWas;
};

// A zip archive at zip holding the files, each under its name without
// folder; false when it could not be written.
inline bool ZipOfFiles(const std::string& zip, const std::vector<std::string>& files) {
  platform::TZipWriter writer;
  if (!writer.OpenArchive(zip)) return false;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!writer.AddFromMemory(std::filesystem::path(file).filename().string(),
                              {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, 0))
      return false;
  }
  return writer.CloseArchive();
}

}  // namespace qm::app
