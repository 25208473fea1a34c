// The suite's mutex: found only while a holder (the controller, or any
// second instance that took it) keeps it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "app/suite_mutex.h"
#include "app_test_support.h"

namespace qm::app {
namespace {

class SuiteMutex : public ::testing::Test {
 protected:
  TProgramTestScope fScope;
  // Built from fScope, so it must stay declared after it.
  std::string fPath = fScope.Path("mutex.lock");
};

TEST_F(SuiteMutex, IsFoundOnlyWhileSomeoneHoldsIt) {
  EXPECT_EQ(TSuiteMutex::Open(fPath), nullptr) << "no lock file yet";
  {
    auto holder = TSuiteMutex::Create(fPath);
    ASSERT_NE(holder, nullptr);
    // The temporary handle from Open is gone at the end of this line, and the holder keeps the
    // mutex.
    EXPECT_NE(TSuiteMutex::Open(fPath), nullptr);
    EXPECT_EQ(TSuiteMutex::Create(fPath), nullptr) << "a second instance cannot take it too";
  }
  EXPECT_EQ(TSuiteMutex::Open(fPath), nullptr) << "the file stays, but no one holds it";
}

TEST_F(SuiteMutex, OpeningNeverTakesIt) {
  auto holder = TSuiteMutex::Create(fPath);
  auto opened = TSuiteMutex::Open(fPath);
  // The opened handle is still alive here, so the new Create succeeds only if that handle holds no
  // lock.
  holder.reset();
  EXPECT_NE(TSuiteMutex::Create(fPath), nullptr) << "the opened handle does not hold the mutex";
}

TEST_F(SuiteMutex, AHolderInAnotherProcessIsSeen) {
  // The child writes one byte after it has tried to take the mutex. The parent's read blocks until
  // then, so its Open cannot come too early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto holder = TSuiteMutex::Create(fPath);
    char c = holder != nullptr ? '1' : '0';
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, '1');
  EXPECT_NE(TSuiteMutex::Open(fPath), nullptr);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The child was killed while holding the mutex, so no destructor of its own freed it. Waiting
  // for it first makes sure the process has ended before this look.
  EXPECT_EQ(TSuiteMutex::Open(fPath), nullptr) << "the lock goes with its process";
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace qm::app
