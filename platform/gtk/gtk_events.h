// Two facts the screen's pieces share while they run. While the backend
// writes the layer's state into the widgets, the signals those writes raise
// are not the user's and must not reach the layer again. And when the user
// did something that reached the layer, the windows are brought in step
// with it before the next wait.
#pragma once

namespace qm::platform::gtk {

bool WritingWidgets();

// Marks the widgets as being written for as long as it lives.
class TWidgetWriting {
public:
  TWidgetWriting();
  ~TWidgetWriting();
  TWidgetWriting(const TWidgetWriting&) = delete;
  TWidgetWriting& operator=(const TWidgetWriting&) = delete;

private:
  bool fWas;
};

void NoteUserAction();
// Whether a user action was noted since the last call.
bool TakeUserActionNote();

}  // namespace qm::platform::gtk
