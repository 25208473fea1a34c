// TScreenModule: the screen's half of the window layer, loaded only by a
// run that wants a screen. The GTK backend, and with it GTK, GDK, ATK and
// the rest of the desktop's libraries, is a module of its own
// (keywords-screen.so): a run without a screen (a script, a text named on
// the command line, --help) loads none of them and starts without their
// relocations. The module holds the backend alone; it finds the rest of
// the window layer in the program, which exports its symbols for it.
#pragma once

#include <string>
#include <vector>

// The module's entry points (app/screen/screen_module_entry.cpp): the
// first opens the screen (the screen's windows, dialogs, clipboard and
// printing in the layer's place) and returns what undoes it, or nullptr
// when the screen cannot be opened (said on standard error); the second
// undoes it.
extern "C" {
void* qm_open_screen_display();
void qm_close_screen_display(void* display);
}

namespace qm::app {

// Where the module is looked for, in order: beside the program (a build
// tree), then in the library folder of an installation.
std::vector<std::string> ScreenModulePlaces(const std::string& program_folder);

class TScreenModule {
public:
  // Loads the module and opens the screen when the environment asks for
  // one (platform::ScreenWanted); otherwise, or when the module cannot be
  // loaded (said on standard error), the run goes on without windows.
  TScreenModule();
  // Closes the screen; the module stays loaded, as the desktop's libraries
  // expect to until the process ends.
  ~TScreenModule();
  TScreenModule(const TScreenModule&) = delete;
  TScreenModule& operator=(const TScreenModule&) = delete;

  bool OnScreen() const { return fDisplay != nullptr; }

private:
  void* fDisplay = nullptr;
  decltype(&qm_close_screen_display) fClose = nullptr;
};

}  // namespace qm::app
