// Tool program names and the folder they are installed in.
#include "platform/rt/tool_programs.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/rt/globals.h"

namespace qm::platform {

namespace {

// The array has 22 places; those from 5 to 21 are not written out and hold empty views, so they
// answer as number 3 does.
constexpr std::array<std::string_view, kLastToolNumber + 1> kShortNames = {
    "wordlist",    // 0
    "concordance", // 1
    "keywords",    // 2
    "",            // 3
    "controller",  // 4
};

}  // namespace

void SetCurrentTool(tool_type tool) { current_tool_var = tool; }

std::string GetShortToolFilename(tool_type tool) {
  const auto index = static_cast<std::size_t>(tool);
  return index < kShortNames.size() ? std::string(kShortNames[index]) : std::string();
}

// Both parts must be known: a bare folder or a bare program name is never returned.
std::string GetFullToolFilename(tool_type tool) {
  const std::string name = GetShortToolFilename(tool);
  const std::string folder = ProgramFolder();
  return name.empty() || folder.empty() ? std::string() : folder + name;
}

std::string ProgramFolder() {
  std::error_code error;
  // The error_code form reports a failed read of the link without throwing, and the caller then
  // gets an empty folder.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !self.has_parent_path()) return {};
  return self.parent_path().string() + "/";
}

}  // namespace qm::platform
