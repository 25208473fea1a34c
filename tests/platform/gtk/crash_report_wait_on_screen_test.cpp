// The raising thread's wait for its crash report, on a (virtual) screen:
// while it pumps the messages for the progress window, a click on the
// program's main window does nothing; once the wait is over the same
// click works. Each click is followed by one on a window of no form (as a
// desktop dialog is), which the wait lets through: when that one has been
// handled, so has the click before it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "crashreport/report/dialog_progress.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/progress_form_view.h"
#include "platform/gtk/screen_display.h"
#include "platform/window/application.h"
#include "platform/window/button.h"
#include "platform/window/clock.h"
#include "platform/window/display_backend.h"
#include "platform/window/form.h"
#include "tests/platform/gtk/forms_in_process.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/gtk/virtual_screen.h"
#include "tests/platform/gtk/windows_in_process.h"

namespace qm::platform::testing {
namespace {

std::string XIdOf(GtkWidget* window) { return std::to_string(XWindowOf(gtk_widget_get_window(window))); }

std::string ClicksDuringAndAfterTheWait(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TApplication application;
  // A turn of the program's loop, as it goes when nobody waits for a report.
  const auto wait = [&application] {
    application.ProcessMessages();
    DisplayBackend()->Wait(SystemClock().NowMs() + 50);
  };
  TForm& main = application.CreateForm<TForm>();
  main.Caption = u"Main";
  main.SetBounds(0, 0, 400, 300);
  int mainClicks = 0;
  Placed<TButton>(main, 0, 0, 400, 300).OnClick = [&] { ++mainClicks; };
  main.Show();

  // A window of no form beside it, as the desktop's dialogs are.
  GtkWidget* marker = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(marker), "Marker");
  gtk_window_move(GTK_WINDOW(marker), 600, 0);
  gtk_window_set_default_size(GTK_WINDOW(marker), 200, 100);
  GtkWidget* markerButton = gtk_button_new_with_label("Marker");
  gtk_container_add(GTK_CONTAINER(marker), markerButton);
  int markerClicks = 0;
  g_signal_connect(markerButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer count) { ++*static_cast<int*>(count); }),
                   &markerClicks);
  gtk_widget_show_all(marker);

  // The progress window, in the bottom right corner, away from both.
  crashreport::ExceptionDialogState().DialogWorkArea = {0, 0, 1280, 800};
  crashreport::TFormSendProgressView view;
  crashreport::TSendProgressDialog dialog(false, "Sending");
  view.Run(dialog);
  if (!ServeScreenUntil([] { return MappedWindow("Main") && MappedWindow("Marker") && MappedWindow("Sending"); }, wait))
    return "the windows never came up";
  const std::string mainWindow = XIdOf(MappedWindow("Main"));
  const std::string markerWindow = XIdOf(marker);

  // During the wait.
  if (!screen.Click(mainWindow, -1, 150, false) || !screen.Click(markerWindow, -1, 50, false)) return "xdotool failed";
  if (!ServeScreenUntil([&] { return markerClicks == 1; }, [&] { view.PumpWhileWaiting(); }))
    return "the marker's click never came through the wait";
  if (mainClicks != 0) return "the main window's button was clicked during the wait";

  // After it.
  if (!screen.Click(mainWindow, -1, 150, false) || !screen.Click(markerWindow, -1, 50, false)) return "xdotool failed";
  if (!ServeScreenUntil([&] { return markerClicks == 2; }, wait)) return "the marker's second click never came";
  if (mainClicks != 1) return "the main window took " + std::to_string(mainClicks) + " clicks after the wait";
  view.Close();
  gtk_widget_destroy(marker);
  return "";
}

TEST(CrashReportWaitOnScreen, AClickOnTheMainWindowDoesNothingDuringTheWaitAndWorksAfterIt) {
  const TVirtualScreen screen;
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return ClicksDuringAndAfterTheWait(screen); }, kWindowMs * 3), "");
}

}  // namespace
}  // namespace qm::platform::testing
