// The innermost gate, kept for the window thread.
#include "platform/window/input_gate.h"

#include <algorithm>
#include <utility>

namespace qm::platform {

namespace {

const TInputOnlyTo* gInnermost = nullptr;

}  // namespace

TInputOnlyTo::TInputOnlyTo(std::vector<TWindowHandle> windows) : fWindows(std::move(windows)), fOuter(gInnermost) {
  gInnermost = this;
}

TInputOnlyTo::~TInputOnlyTo() { gInnermost = fOuter; }

bool InputReaches(TWindowHandle window) {
  return gInnermost == nullptr || std::ranges::find(gInnermost->fWindows, window) != gInnermost->fWindows.end();
}

}  // namespace qm::platform
