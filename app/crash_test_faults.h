// A test hook, not a feature: the end-to-end tests of crash reports make
// the running program fail on purpose by setting the environment variable
// QM_INTERNAL_CRASH_TEST_FAULT (an internal name no user sets by chance)
// to one of
//   null-read         read through a null pointer
//   throw-in-command  a command throws and nothing of the program catches it
//   throw-in-library  a command makes the C++ runtime library throw, and
//                     nothing of the program catches it
//   throw-in-thread   a worker thread throws while the window thread waits
//                     for it, handling its messages
//   hang              the main loop stops answering (the freeze watchdog is
//                     switched on with a one-second timeout)
//   out-of-memory     the program's data limit is lowered and memory is
//                     used up until an allocation fails
//   throw-while-opening  opening the file named on the command line throws
//   throw-in-screen-module  the screen's module throws from its own code
//                     (app/screen/screen_test_fault.h)
// The others happen while the main loop handles its first message. Any
// other value, or none, does nothing.
#pragma once

namespace qm::app {

inline constexpr const char* kCrashTestFaultVariable = "QM_INTERNAL_CRASH_TEST_FAULT";

// Queues the asked fault for the main loop; needs the application object.
void InjectCrashTestFaultWhenAsked();

// Throws when the test variable asks for throw-while-opening.
void ThrowWhileOpeningWhenAsked();

}  // namespace qm::app
