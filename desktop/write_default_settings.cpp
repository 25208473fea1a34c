// write_default_settings: writes every settings file with its default
// values and the comments that say what each setting does (as the program
// writes them when the Settings menu opens a file not yet there), so that
// the help pages can show them as they will be.
//
//   write_default_settings <folder>
#include <cstdio>

#include "platform/toolhub/toolhub_state.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_default_settings <folder>\n");
    return 2;
  }
  qm::platform::TToolhubState settings(argv[1]);
  if (settings.Save()) return 0;
  for (const std::string& message : settings.Messages()) std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}
