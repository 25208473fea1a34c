// Holding back the steps of a counting status panel.
#include "platform/window/script_status_steps.h"

namespace qm::platform {

namespace {

bool IsStatusDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NumbersMasked(const std::string& line) {
  std::string shape;
  for (std::size_t i = 0; i < line.size();) {
    if (!IsStatusDigit(line[i])) {
      shape += line[i++];
      continue;
    }
    // 1,234.5 is one number: a separator between two digits belongs to it.
    const std::size_t start = i;
    while (i < line.size() &&
           (IsStatusDigit(line[i]) || ((line[i] == ',' || line[i] == '.') && i + 1 < line.size() && IsStatusDigit(line[i + 1]))))
      ++i;
    // A percentage moves a hundred times at most: each is worth a line.
    const bool percentage = i < line.size() && line[i] == '%';
    shape += percentage ? line.substr(start, i - start) : std::string("#");
  }
  return shape;
}

std::vector<std::string> TStatusSteps::LinesFor(const std::string& panel, const std::string& line) {
  TPanelLines& lines = fPanels[panel];
  std::string shape = NumbersMasked(line);
  if (!lines.shape.empty() && shape == lines.shape) {
    lines.held = line;
    return {};
  }
  std::vector<std::string> written;
  if (!lines.held.empty()) written.push_back(std::move(lines.held));
  lines.held.clear();
  written.push_back(line);
  lines.shape = std::move(shape);
  return written;
}

std::vector<std::string> TStatusSteps::TakeHeld() {
  std::vector<std::string> held;
  for (auto& [panel, lines] : fPanels) {
    if (lines.held.empty()) continue;
    held.push_back(std::move(lines.held));
    lines.held.clear();
  }
  return held;
}

}  // namespace qm::platform
