// The thread hooks in this process: threads the program starts (through
// std::thread, or pthread_create itself) are in the library's register
// while they run and leave it however they end; threads the library starts
// for itself stay out; the hooks go with the library's last step.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <thread>

#include "crashreport/capture/hook_lists.h"
#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/startup_library.h"

namespace qm::crashreport {
namespace {

bool CallingThreadIsKnown() { return KnownThreads && KnownThreads->FindByThreadID(uint32_t(gettid())) >= 0; }

struct TExitingThread {
  bool Known = false;
  uint32_t ID = 0;
};

void* RunThenExit(void* data) {
  auto& seen = *static_cast<TExitingThread*>(data);
  seen.ID = uint32_t(gettid());
  seen.Known = CallingThreadIsKnown();
  pthread_exit(nullptr);
}

TEST(ThreadHooks, ProgramThreadsAreKnownWhileTheyRunAndTheLibrarysAreNot) {
  ASSERT_FALSE(LibraryActive);
  StartCrashLogLibrary();
  ASSERT_TRUE(KnownThreads);

  uint32_t id = 0;
  bool known = false;
  std::thread program([&] {
    id = uint32_t(gettid());
    known = CallingThreadIsKnown();
  });
  program.join();
  EXPECT_TRUE(known);
  EXPECT_LT(KnownThreads->FindByThreadID(id), 0) << "the ended thread stayed";

  TExitingThread exiting;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, RunThenExit, &exiting), 0);
  pthread_join(thread, nullptr);
  EXPECT_TRUE(exiting.Known);
  EXPECT_LT(KnownThreads->FindByThreadID(exiting.ID), 0) << "the thread that exited stayed";

  bool libraryThreadKnown = true;
  {
    const TLibraryThreadStart own;
    std::thread library([&] { libraryThreadKnown = CallingThreadIsKnown(); });
    library.join();
  }
  EXPECT_FALSE(libraryThreadKnown);

  EXPECT_FALSE(HookedImports().HookedImports().empty());
  StopCrashLogLibrary();
  EXPECT_TRUE(HookedImports().HookedImports().empty());
  // Without the library a thread starts as it always did.
  bool ran = false;
  std::thread after([&] { ran = true; });
  after.join();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qm::crashreport
