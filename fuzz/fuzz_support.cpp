// The shared state and scratch files of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"

namespace qm::fuzz {

namespace {

// Keeps the state that fuzz targets and seed writers share for one process. The first call for the
// scratch folder makes it under a unique name, later calls return the same path, and its static
// owner deletes the tree at exit. Scratch files are written beneath that folder, and inputs are
// cut into views that point into the caller's bytes.
std::string MakeScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qm-fuzz-XXXXXX";
  // mkdtemp replaces the six X's in place, so the same string holds the real path afterwards.
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

struct TScratch {
  std::string folder = MakeScratchFolder();
  ~TScratch() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor run at exit
    // must not do.
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

void QuietProgram() {
  static const bool done = [] {
    platform::UseSettingsInMemory();
    platform::Global_run_without_error_messages = true;
    return true;
  }();
  (void)done;
}

const std::string& ScratchFolder() {
  static const TScratch scratch;
  return scratch.folder;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder() + "/" + name;
  // Targets reuse the same names for each input, so truncation keeps the tail of a longer earlier
  // one out.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
  return path;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  return WriteScratchFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<std::string_view> SplitInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = input.find(kPartSeparator, start)) != std::string_view::npos;) {
    parts.push_back(input.substr(start, at - start));
    start = at + kPartSeparator.size();
  }
  // The rest is pushed even when empty, so callers can read parts[0] for an empty input, and an
  // input ending in a separator gets an empty last part.
  parts.push_back(input.substr(start));
  return parts;
}

}  // namespace qm::fuzz
