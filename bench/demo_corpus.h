// The demo data as benchmark input: where `make demo` fetched it, its text
// files, and a private folder for what a benchmark writes. The benchmarks
// skip themselves (with a message) when the data has not been fetched.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm::bench {

// .cache/demo of the source tree, or $QM_DEMO_DATA when set.
std::filesystem::path DemoDataFolder();

// The regular files of a folder, sorted by name; empty when it is missing.
std::vector<std::string> TextFilesOf(const std::filesystem::path& folder);

// A fresh folder under the temporary folder, removed when the process ends.
std::filesystem::path ScratchFolder(const std::string& name);

// The settings of a run that never touches the user's own, with no message
// boxes: what every benchmark starts from.
void UseBenchmarkSettings();

}  // namespace qm::bench
