// TWriterFirstLock: a lock that many threads may hold to read at once and
// one to write, where a writer waiting goes before readers that come after
// it. With the standard shared mutex, readers coming one after another
// kept a writer waiting as long as any of them held it: the writer, on
// which other threads waited, waited a third of the time.
#pragma once

#include <pthread.h>

namespace qm::platform {

class TWriterFirstLock {
public:
  TWriterFirstLock() {
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&fLock, &attributes);
    pthread_rwlockattr_destroy(&attributes);
  }
  ~TWriterFirstLock() { pthread_rwlock_destroy(&fLock); }
  TWriterFirstLock(const TWriterFirstLock&) = delete;
  TWriterFirstLock& operator=(const TWriterFirstLock&) = delete;

  // The names std::unique_lock and std::shared_lock call.
  void lock() { pthread_rwlock_wrlock(&fLock); }
  void unlock() { pthread_rwlock_unlock(&fLock); }
  void lock_shared() { pthread_rwlock_rdlock(&fLock); }
  void unlock_shared() { pthread_rwlock_unlock(&fLock); }

private:
  pthread_rwlock_t fLock;
};

}  // namespace qm::platform
