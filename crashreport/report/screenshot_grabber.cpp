// The installed screen grabber, headless until another is installed.
#include "crashreport/report/screenshot_grabber.h"

#include <mutex>

namespace qm::crashreport {
namespace {

// Keeps one shared grabber behind a mutex; callers get their own shared_ptr, so a grabber replaced
// during a capture lives until that capture lets go of it.
std::mutex gGrabberLock;

// Call this only with gGrabberLock held.
std::shared_ptr<TScreenGrabber>& InstalledGrabber() {
  static std::shared_ptr<TScreenGrabber> grabber = std::make_shared<THeadlessScreenGrabber>();
  return grabber;
}

}  // namespace

std::shared_ptr<TScreenGrabber> CurrentScreenGrabber() {
  std::lock_guard lock(gGrabberLock);
  return InstalledGrabber();
}

void InstallScreenGrabber(std::shared_ptr<TScreenGrabber> grabber) {
  std::lock_guard lock(gGrabberLock);
  InstalledGrabber() = grabber ? std::move(grabber) : std::make_shared<THeadlessScreenGrabber>();
}

}  // namespace qm::crashreport
