// Pages of a PDF file the program printed, as the outside tool pdfinfo
// counts them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace qm::views::testing {

// -1 when pdfinfo cannot tell.
inline int32_t PdfPages(const std::string& path) {
  const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return -1;
  char line[512];
  while (fgets(line, sizeof line, pipe.get()) != nullptr) {
    int pages = 0;
    if (std::sscanf(line, "Pages: %d", &pages) == 1) return pages;
  }
  return -1;
}

}  // namespace qm::views::testing
