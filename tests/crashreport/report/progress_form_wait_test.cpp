// The raising thread's wait for its report, as the progress form pumps it:
// what was posted meanwhile is handled, while keys and clicks reach only
// the progress form, not the program's main window, until the pump ends.
#include <gtest/gtest.h>

#include <optional>

#include "crashreport/report/dialog_progress.h"
#include "crashreport/report/progress_form_view.h"
#include "platform/window/application.h"
#include "platform/window/form.h"
#include "platform/window/input_gate.h"
#include "platform/services/message_numbers.h"
#include "platform/window/screen.h"

namespace qm::crashreport {
namespace {

// A window of the program that notes, when a message reaches it, whom the
// person's input would reach at that moment.
class TInputProbe final : public platform::TMessageTarget {
public:
  TInputProbe(platform::TWindowHandle mainWindow, platform::TWindowHandle progressWindow)
      : fHandle(platform::RegisterWindow(*this)), fMain(mainWindow), fProgress(progressWindow) {}
  ~TInputProbe() override { platform::UnregisterWindow(fHandle); }
  void WindowProc(platform::TMessage&) override {
    mainReached = platform::InputReaches(fMain);
    progressReached = platform::InputReaches(fProgress);
  }

  const platform::TWindowHandle fHandle;
  std::optional<bool> mainReached, progressReached;

private:
  platform::TWindowHandle fMain, fProgress;
};

platform::TWindowHandle ShownForm(const char* name) {
  for (platform::TForm* form : platform::Screen().Forms())
    if (form->Name == name) return form->Handle();
  return 0;
}

TEST(ProgressFormWait, PostsAreHandledWhileOnlyTheProgressFormTakesInput) {
  platform::TApplication application;
  const platform::TWindowHandle mainWindow = application.CreateForm<platform::TForm>().Handle();
  TFormSendProgressView view;
  TSendProgressDialog dialog(false, "Sending the report");
  view.Run(dialog);
  application.ProcessMessages();  // the form is made on the window thread
  const platform::TWindowHandle progressWindow = ShownForm("CrashReportSending");
  ASSERT_NE(progressWindow, 0);

  TInputProbe probe(mainWindow, progressWindow);
  ASSERT_TRUE(platform::PostMessageW(probe.fHandle, platform::WM_USER, 0, 0));
  view.PumpWhileWaiting();
  ASSERT_TRUE(probe.mainReached.has_value()) << "the posted message waited for the end of the wait";
  EXPECT_FALSE(*probe.mainReached);
  EXPECT_TRUE(*probe.progressReached);
  // After the pump the main window takes the person's input again.
  EXPECT_TRUE(platform::InputReaches(mainWindow));
  view.Close();
  application.ProcessMessages();
}

}  // namespace
}  // namespace qm::crashreport
