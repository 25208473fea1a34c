// What the exception dialogs ask of a window layer: a beep, a message box
// (kept above the desktop's other windows when asked), and running each
// dialog model modally. A view calls the model's Init,
// shows its controls, forwards the user's input, its painting and its timers
// (the visibility check kVisibilityCheckMs after Init, the auto-close tick
// each second while it runs), and returns once the model has ended.
//
// The headless view, the default, has no display: message boxes go to the
// program's message responder, and a dialog is never painted, so its
// visibility check ends it as not shown and nothing is sent.
#pragma once

#include <memory>
#include <string>

namespace qm::crashreport {

class TMSStyleDialog;
class TDetailedDialog;
class TReproduceRequestDialog;

class TExceptionDialogView {
public:
  virtual ~TExceptionDialogView() = default;
  // False without a display or in a program without windows.
  virtual bool CanShowDialogs() = 0;
  virtual void Beep() = 0;
  // A box that only informs. topMost: it stays above the desktop's other
  // windows, those raised after it too.
  virtual void MessageBox(const std::string& text, const std::string& caption, bool topMost) = 0;
  // A Yes/No question; true only for Yes. Unless a view shows it itself,
  // the message responder asks it, with No as its default answer.
  virtual bool AskYesNo(const std::string& text, const std::string& caption);
  virtual void RunMSStyleDialog(TMSStyleDialog& dialog) = 0;
  virtual void RunDetailedDialog(TDetailedDialog& dialog) = 0;
  virtual void RunRequestDialog(TReproduceRequestDialog& dialog) = 0;
};

class THeadlessExceptionDialogView final : public TExceptionDialogView {
public:
  bool CanShowDialogs() override { return false; }
  void Beep() override {}
  void MessageBox(const std::string& text, const std::string& caption, bool topMost) override;
  void RunMSStyleDialog(TMSStyleDialog& dialog) override;
  void RunDetailedDialog(TDetailedDialog& dialog) override;
  void RunRequestDialog(TReproduceRequestDialog& dialog) override;
};

// The view the dialogs use: the headless one until a window layer installs
// its own; nullptr puts the headless one back. The library's own error
// boxes and questions (safety_hooks.h) go to the view installed when they
// are shown.
std::shared_ptr<TExceptionDialogView> CurrentExceptionDialogView();
void InstallExceptionDialogView(std::shared_ptr<TExceptionDialogView> view);

}  // namespace qm::crashreport
