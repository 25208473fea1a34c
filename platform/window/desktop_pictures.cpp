// The installed desktop pictures.
#include "platform/window/desktop_pictures.h"

#include <mutex>

namespace qm::platform {

namespace {

// Read by the thread that makes a crash report, set by the window thread.
std::mutex gLock;
std::shared_ptr<TDesktopPictures> gPictures;

}  // namespace

std::shared_ptr<TDesktopPictures> SetDesktopPictures(std::shared_ptr<TDesktopPictures> pictures) {
  std::lock_guard lock(gLock);
  std::swap(gPictures, pictures);
  return pictures;
}

std::shared_ptr<TDesktopPictures> DesktopPictures() {
  std::lock_guard lock(gLock);
  return gPictures;
}

}  // namespace qm::platform
