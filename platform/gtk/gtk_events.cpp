// The shared facts of the screen's pieces; they all run on the loop's thread.
#include "platform/gtk/gtk_events.h"

namespace qm::platform::gtk {

namespace {
bool gWriting = false;
bool gUserActed = false;
}  // namespace

bool WritingWidgets() { return gWriting; }

TWidgetWriting::TWidgetWriting() : fWas(gWriting) { gWriting = true; }
TWidgetWriting::~TWidgetWriting() { gWriting = fWas; }

void NoteUserAction() { gUserActed = true; }

bool TakeUserActionNote() {
  const bool acted = gUserActed;
  gUserActed = false;
  return acted;
}

}  // namespace qm::platform::gtk
