// The program opening the file named on its command line, as `keywords
// FILE` does without a screen: a key-word list or database opened into its
// pages, a batch zip offered, a plain text made into key words. The input's
// parts are the file's bytes, then (when given) its name, then a reference
// corpus word list that the settings name; a file named by its header or
// its extension is taken as what it claims to be.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "app/keywords_program.h"
#include "fuzz/fuzz_support.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"

namespace {

// A file name of one folder level that the input may give.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.size() < 100 && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Nothing of the suite is reached: no controller is looked for or started.
qm::app::TStartUpSystem Alone(const std::string& folder) {
  qm::app::TStartUpSystem system;
  system.mutex_path = folder + "/no-suite-mutex";
  system.starter.ToolFile = [](qm::platform::tool_type) { return std::string(); };
  system.starter.Launch = [](const std::string&, const std::string&) { return false; };
  system.starter.ControllerWindow = [] { return std::intptr_t{0}; };
  system.starter.ControllerReady = [] { return false; };
  return system;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm::platform;
  qm::fuzz::QuietProgram();
  static const bool headless = [] {
    setenv("QM_PLATFORM", "headless", 1);
    return true;
  }();
  (void)headless;
  const std::string& folder = qm::fuzz::ScratchFolder();
  // Word lists made of a text go here, not to the user's folders.
  SetDefaultFolder(static_cast<int32_t>(tool_type::WordListTool), folder + "/wordlists");
  const auto parts = qm::fuzz::SplitInput(data, size);
  const std::string name = parts.size() > 1 && IsPlainName(parts[1]) ? std::string(parts[1]) : "input.txt";
  const std::string file = qm::fuzz::WriteScratchFile(name, parts[0]);
  const std::string reference = parts.size() > 2 ? qm::fuzz::WriteScratchFile("reference.lst", parts[2]) : "";
  SetKeywordsSettingsReferenceCorpus(Utf8ToUtf16(reference));
  {
    qm::app::TKeywordsProgram program(Alone(folder));
    std::ostringstream out;
    program.Run({file}, out, false);
  }
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  std::filesystem::remove_all(folder + "/wordlists", ignored);
  return 0;
}
