// Loading the screen's module.
#include "app/screen_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/rt/tool_programs.h"
#include "platform/window/screen_choice.h"

namespace qm::app {

// Nothing is put between the folder and the file name, so program_folder has to end in a slash. An
// empty folder gives no places, and the constructor then reports a module that cannot be loaded.
std::vector<std::string> ScreenModulePlaces(const std::string& program_folder) {
  if (program_folder.empty()) return {};
  return {program_folder + QM_SCREEN_MODULE_FILE,
          program_folder + QM_SCREEN_MODULE_INSTALLED "/" QM_SCREEN_MODULE_FILE};
}

TScreenModule::TScreenModule() {
  if (!platform::ScreenWanted(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("QM_PLATFORM")))
    return;
  void* module = nullptr;
  std::string failures;
  for (const std::string& place : ScreenModulePlaces(platform::ProgramFolder())) {
    // RTLD_NOW resolves the module's functions at once, so a missing one fails here and the next
    // place is tried, rather than failing in the middle of a run.
    if ((module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    failures += std::string("\n  ") + dlerror();
  }
  const auto open = module ? reinterpret_cast<decltype(&qm_open_screen_display)>(dlsym(module, "qm_open_screen_display"))
                           : nullptr;
  fClose = module ? reinterpret_cast<decltype(&qm_close_screen_display)>(dlsym(module, "qm_close_screen_display"))
                  : nullptr;
  if (open == nullptr || fClose == nullptr) {
    if (module != nullptr) failures += std::string("\n  ") + QM_SCREEN_MODULE_FILE + " has no screen to open";
    std::fprintf(stderr, "The screen's module cannot be loaded: running without windows.%s\n", failures.c_str());
    return;
  }
  fDisplay = open();
}

TScreenModule::~TScreenModule() {
  // fDisplay is set only after both entry points were found, so fClose can be called here without
  // a test of its own.
  if (fDisplay != nullptr) fClose(fDisplay);
}

}  // namespace qm::app
