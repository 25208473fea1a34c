// TForm: a top-level window. Show and Hide; ShowModal runs a message loop
// of its own until ModalResult is set (a button, a handler, Close) and the
// form agrees to close, and returns that result; Close asks OnCloseQuery,
// then OnClose, then hides the form, and ends the program when the form is
// the application's main form.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rt/messages.h"
#include "platform/ui/image.h"
#include "platform/window/control.h"

namespace qm::platform {

class TMainMenu;

// What OnClose may decide: not to close after all, or to hide the form.
enum class TCloseAction : uint8_t { caNone, caHide };

// Where a form opens on a screen: centred, or at its Left and Top.
enum class TPosition : uint8_t { poScreenCenter, poDesigned };
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
// Who frames the form's window: the desktop, with its frame and caption,
// or nobody, the form drawing its own (its controls then tell where the
// window is moved and sized from: TWindowFramePart, mouse_buttons.h).
enum class TBorderStyle : uint8_t { bsSizeable, bsNone };
// Whether the window stays above the desktop's other windows, those made
// or raised after it too.
enum class TFormStyle : uint8_t { fsNormal, fsStayOnTop };

class TForm : public TControl {
public:
  TForm();
  // OnDestroy runs first, while every part of the form still exists.
  ~TForm() override;

  TModalResult ModalResult = mrNone;
  TPosition Position = TPosition::poScreenCenter;
  // Applied when the form first shows; a screen then keeps it, and Left
  // and Top, up to date as the user moves, maximizes or minimizes the
  // window.
  TWindowState WindowState = TWindowState::wsNormal;
  // Followed by a screen whenever they change.
  TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
  TFormStyle FormStyle = TFormStyle::fsNormal;
  // A form shown modeless that works for the main form (a list of what the
  // main form opens) belongs to it: a screen keeps it over the main form,
  // which would otherwise cover it as soon as the person clicks there.
  bool BelongsToMainForm = false;

  // Makes the form visible (OnShow when it was hidden) and active; a form
  // coming into view first gets places for the controls no code placed
  // and grows to hold them all.
  void Show();
  // How many times the form was asked to show: a screen brings its window
  // to the front each time, though it was shown already.
  uint32_t Showings() const { return fShowings; }
  // Makes the form hidden (OnHide when it was visible).
  void Hide();
  // Raises std::logic_error when the form is already visible or there is no
  // application object. mrCancel when the application ends meanwhile.
  TModalResult ShowModal();
  bool Modal() const { return fModal; }
  // A modal form gets ModalResult mrCancel and closes in its loop.
  void Close();

  // A form shown modeless that a loop of the program's waits on until the
  // person answers it with one of its buttons (a search stopped at a hit,
  // a batch's set-up): a script answers it as it answers a modal form, and
  // a script that ends while it waits has left it unanswered.
  bool AwaitsAnswer() const { return fAnswersAwaited > 0; }
  // Marks the form as awaiting an answer for the guard's life.
  class TAnswerAwaited {
  public:
    explicit TAnswerAwaited(TForm& form) : fForm(form) { ++fForm.fAnswersAwaited; }
    ~TAnswerAwaited() { --fForm.fAnswersAwaited; }
    TAnswerAwaited(const TAnswerAwaited&) = delete;
    TAnswerAwaited& operator=(const TAnswerAwaited&) = delete;

  private:
    TForm& fForm;
  };
  // OnCloseQuery's answer; true when there is no OnCloseQuery.
  bool CloseQuery();

  // The control that has the focus: nullptr when none has, or when it has
  // gone or left the form since.
  TControl* ActiveControl() const;
  // OnExit of the control that had the focus, then OnEnter of the new one.
  void SetActiveControl(TControl* control);

  // The menu whose shortcuts the form's keys reach first.
  TMainMenu* Menu = nullptr;
  // The form's OnKeyDown hears every key before the focused control.
  bool KeyPreview = false;
  // A key pressed on the form: a shortcut (see below) clicks its item;
  // otherwise the form (with KeyPreview) and then the focused control hear
  // it; Enter left over clicks the default button (the focused button
  // itself, when a button has the focus), Escape the cancel button and F1
  // the Help button. True when something took the key.
  bool DispatchKeyDown(uint16_t key, TShiftState shift);
  // A shortcut of an enabled, visible item clicks that one item: of the
  // focused control's pop-up menu first, whose keys mean what they do
  // there, then of the main menu, then of the form's pop-up menu. False
  // when none of them has the key.
  bool DispatchShortCut(uint16_t key, TShiftState shift);
  // A character typed on the form goes to the focused control. True when
  // the form or the control took it whole (a button clicked by a space).
  bool DispatchKeyPress(char16_t key);

  // Where the form's bounds may stand for its whole window (the desktop's
  // frame, and the menu bar of a form with a menu) to be in the work area.
  TRect RoomOnScreen() const;

  int32_t PixelsPerInch() const;
  // A picture of the form and its visible controls, Width x Height, laid
  // out as when it is shown.
  std::unique_ptr<TImage> PaintToImage();

  std::function<void()> OnCreate;
  std::function<void()> OnShow;
  std::function<void()> OnHide;
  std::function<void()> OnActivate;
  std::function<void(bool& CanClose)> OnCloseQuery;
  std::function<void(TCloseAction& Action)> OnClose;
  std::function<void()> OnDestroy;
  // The desktop's frame was measured anew as this form's window was
  // framed: a place worked out for the room before may leave part of the
  // window off the work area.
  std::function<void()> OnWindowFrameChanged;
  // The desktop made the form's window its active one (true: the keys go
  // there) or another (false). Screens only.
  std::function<void(bool Active)> OnWindowActivation;

private:
  // OnCloseQuery, then OnClose; false when either keeps the form open.
  bool AgreesToClose();
  void Activate();

  // Enter and Escape: the button of the form that answers them; Escape
  // closes a form other than the main one that has no Cancel button.
  bool ClickDefaultOrCancelButton(uint16_t key);
  // F1 on a form with a Help button is that button's click.
  bool ClickHelpButton(uint16_t key);

  bool fModal = false;
  uint32_t fShowings = 0;
  int fAnswersAwaited = 0;
  TWindowHandle fActiveControl = 0;
};

}  // namespace qm::platform
