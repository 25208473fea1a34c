// TControl: a component that is a window. It has a handle from the moment
// it is made, a place inside its parent (bounds are in the parent's
// coordinates), children in index order, the common looks (caption, font,
// colour, hint) and the handlers of the messages it answers.
//
// A parent does not own its children (their owner does): a child that goes
// leaves its parent, and a parent that goes leaves its children without one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/window/component.h"
#include "platform/window/keys.h"
#include "platform/window/system_colours.h"
#include "platform/window/window_handles.h"

namespace qm::platform {

class TForm;
class TPopupMenu;

class TControl : public TComponent, public TMessageTarget {
public:
  TControl();
  ~TControl() override;

  TWindowHandle Handle() const { return fHandle; }

  TControl* Parent() const { return fParent; }
  // Appends the control to parent's children (nullptr: no parent). Raises
  // std::invalid_argument when parent is the control or one of its children.
  void SetParent(TControl* parent);
  int ControlCount() const { return static_cast<int>(fChildren.size()); }
  // Raises std::out_of_range outside 0 .. ControlCount() - 1.
  TControl& Controls(int index) const;

  int32_t Left() const { return fBounds.Left; }
  int32_t Top() const { return fBounds.Top; }
  int32_t Width() const { return fBounds.Width(); }
  int32_t Height() const { return fBounds.Height(); }
  TRect BoundsRect() const { return fBounds; }
  // Negative sizes count as 0. OnResize follows when the size changed.
  // The place is then the code's, no longer the automatic layout's.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  // The automatic layout's place for a control no code placed: the layout
  // may move it again as the controls around it show and hide.
  void SetLayoutBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  bool PlacedByLayout() const { return fPlacedByLayout; }

  bool Visible = true;
  bool Enabled = true;
  std::u16string Caption;
  TFont Font;
  TColor Color = clBtnFace;
  // The menu a right click (and its shortcuts) opens; not owned. A control
  // without one whose menu offers something opens its parent's.
  TPopupMenu* PopupMenu = nullptr;
  // The help topic of the control; 0: that of the control it stands on.
  int32_t HelpContext = 0;
  std::u16string Hint;
  bool ShowHint = false;

  // The caption, unless the control keeps a text of its own (edits, lists).
  virtual std::u16string Text() const { return Caption; }
  virtual void SetText(std::u16string text) { Caption = std::move(text); }

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnResize;
  // Key may be set to 0 to say the key was dealt with.
  std::function<void(uint16_t& Key, TShiftState Shift)> OnKeyDown;
  // Key may be set to 0 to swallow the character.
  std::function<void(char16_t& Key)> OnKeyPress;
  std::function<void()> OnEnter;
  std::function<void()> OnExit;

  // What a click does: OnClick, when the control is enabled.
  virtual void Click();
  // What a double click does after the click: OnDblClick, when enabled.
  virtual void DblClick();
  // A key pressed while the control has the focus: OnKeyDown, then what
  // the control itself does with the key when it is still there.
  void KeyDown(uint16_t& key, TShiftState shift);
  // A character typed while the control has the focus: OnKeyPress, then
  // the control's own use of it.
  void KeyPress(char16_t& key);

  // The form the control stands on (itself for a form), nullptr when none.
  TForm* ParentForm() const;
  // Makes the control its form's active control; false when it is hidden
  // or disabled or stands on no form.
  bool SetFocus();
  bool Focused() const;

  // handler answers msg from now on (an empty one stops answering it).
  void SetMessageHandler(uint32_t msg, std::function<void(TMessage&)> handler);
  // Runs the handler of the message's number; without one, Result stays 0.
  void WindowProc(TMessage& message) override;

  // Draws the control with its top-left corner at (x, y), then its visible
  // children over it in index order.
  void PaintTo(TCanvas& canvas, int32_t x, int32_t y);
  // Draws the control alone, its top-left corner at (x, y): on the screen
  // each child is a widget of its own, drawn over it.
  void PaintAlone(TCanvas& canvas, int32_t x, int32_t y) { Paint(canvas, {x, y, x + Width(), y + Height()}); }

protected:
  // The size changed: OnResize here; controls that lay out children
  // follow the new size first.
  virtual void Resize();
  // What the control itself does with a key and a character; nothing here.
  virtual void DoKeyDown(uint16_t& key, TShiftState shift);
  virtual void DoKeyPress(char16_t& key);

  // Draws the control alone into area (its place on the canvas); the
  // plain control fills it with its colour.
  virtual void Paint(TCanvas& canvas, const TRect& area);

private:
  void RemoveChild(TControl& child);

  TWindowHandle fHandle;
  TControl* fParent = nullptr;
  std::vector<TControl*> fChildren;
  TRect fBounds;
  bool fPlacedByLayout = false;
  std::unordered_map<uint32_t, std::function<void(TMessage&)>> fHandlers;
};

}  // namespace qm::platform
