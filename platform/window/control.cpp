// Handles, the parent-child links, bounds, message handlers and painting.
#include "platform/window/control.h"

#include <algorithm>
#include <stdexcept>

#include "platform/window/form.h"

namespace qm::platform {

// Ties controls into a tree and passes input, messages and painting through it. A handle is
// registered for the control's whole life, while SetParent and the destructor keep fParent and
// fChildren in agreement. SetBounds and SetLayoutBounds share one path and differ in the flag that
// tells whose place it is. Keys go to the program's handler first, then to the control's own.
TControl::TControl() : fHandle(RegisterWindow(*this)) {}

TControl::~TControl() {
  UnregisterWindow(fHandle);
  // Children are only unlinked, not destroyed; a pointer left here would dangle, and their
  // destructors would follow it.
  for (TControl* child : fChildren) child->fParent = nullptr;
  if (fParent != nullptr) fParent->RemoveChild(*this);
}

void TControl::SetParent(TControl* parent) {
  // Hanging a control under itself or a descendant would close a ring, and walks up fParent would
  // never end.
  for (const TControl* above = parent; above != nullptr; above = above->fParent)
    if (above == this) throw std::invalid_argument("a control cannot be placed inside itself");
  // Leaving the old list first avoids a double entry; naming the same parent again moves the
  // control to the end of the index order.
  if (fParent != nullptr) fParent->RemoveChild(*this);
  fParent = parent;
  if (fParent != nullptr) fParent->fChildren.push_back(this);
}

void TControl::RemoveChild(TControl& child) { std::erase(fChildren, &child); }

TControl& TControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw std::out_of_range("control index " + std::to_string(index) + " out of range");
  return *fChildren[static_cast<size_t>(index)];
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Compared before fBounds changes, with negatives as 0: -5 over a width of 0 is no resize.
  const bool resized = std::max(0, width) != Width() || std::max(0, height) != Height();
  fBounds = {left, top, left + std::max(0, width), top + std::max(0, height)};
  fPlacedByLayout = false;
  if (resized) Resize();
}

void TControl::SetLayoutBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  SetBounds(left, top, width, height);
  // Must follow SetBounds, which clears the flag.
  fPlacedByLayout = true;
}

void TControl::Resize() {
  if (OnResize) OnResize();
}

void TControl::Click() {
  if (Enabled && OnClick) OnClick();
}

void TControl::DblClick() {
  if (Enabled && OnDblClick) OnDblClick();
}

void TControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(key, shift);
  if (key != 0) DoKeyDown(key, shift);
}

void TControl::KeyPress(char16_t& key) {
  if (OnKeyPress) OnKeyPress(key);
  if (key != 0) DoKeyPress(key);
}

void TControl::DoKeyDown(uint16_t&, TShiftState) {}
void TControl::DoKeyPress(char16_t&) {}

TForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->fParent != nullptr) top = top->fParent;
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

bool TControl::SetFocus() {
  TForm* form = ParentForm();
  if (form == nullptr || !Visible || !Enabled) return false;
  form->SetActiveControl(this);
  return true;
}

bool TControl::Focused() const {
  const TForm* form = ParentForm();
  return form != nullptr && form->ActiveControl() == this;
}

void TControl::SetMessageHandler(uint32_t msg, std::function<void(TMessage&)> handler) {
  if (handler)
    fHandlers[msg] = std::move(handler);
  else
    fHandlers.erase(msg);
}

void TControl::WindowProc(TMessage& message) {
  const auto found = fHandlers.find(message.Msg);
  if (found == fHandlers.end()) return;
  // A copy: the handler may replace itself while it runs.
  const std::function<void(TMessage&)> handler = found->second;
  handler(message);
}

void TControl::PaintTo(TCanvas& canvas, int32_t x, int32_t y) {
  PaintAlone(canvas, x, y);
  // Offsets add up: a parent drawn at (10, 20) puts a child at (5, 5) on (15, 25).
  for (TControl* child : fChildren)
    if (child->Visible) child->PaintTo(canvas, x + child->Left(), y + child->Top());
}

void TControl::Paint(TCanvas& canvas, const TRect& area) {
  canvas.Brush.Color = ColorToRGB(Color);
  canvas.FillRect(area);
}

}  // namespace qm::platform
