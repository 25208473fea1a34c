// The exception dialogs of a program with windows, asked through the
// program's message responder: each dialog becomes one question with its
// caption, heading and message, and the send choice as the buttons (the
// default answer being what the options preselect). On a screen the
// responder shows it; without one the headless responder gives the default
// answer at once, so a report is sent exactly as the options say.
#pragma once

#include "crashreport/report/dialog_view.h"
#include "platform/rt/messages.h"

namespace qm::crashreport {

class TResponderExceptionDialogView final : public TExceptionDialogView {
public:
  // WithDefaults: every question gets its default answer at once, without
  // reaching the responder (for a thread that must not wait for a person).
  explicit TResponderExceptionDialogView(bool WithDefaults = false) : fWithDefaults(WithDefaults) {}

  bool CanShowDialogs() override { return true; }
  void Beep() override {}
  void MessageBox(const std::string& text, const std::string& caption, bool topMost) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  void RunMSStyleDialog(TMSStyleDialog& dialog) override;
  void RunDetailedDialog(TDetailedDialog& dialog) override;
  // The responder takes no text: the earlier answer is submitted unchanged.
  void RunRequestDialog(TReproduceRequestDialog& dialog) override;

private:
  platform::TModalResult Ask(const std::string& caption, const std::string& text, bool sendChoice,
                             bool sendByDefault, const char* resourceID, bool stayOnTop = false) const;

  bool fWithDefaults;
};

}  // namespace qm::crashreport
