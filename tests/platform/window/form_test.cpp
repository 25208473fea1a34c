// Forms and the application object: showing and activation, closing with
// its questions, modal forms ended by messages, nested modal forms, idle
// handlers and the yield routine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rt/globals.h"
#include "platform/window/application.h"
#include "platform/services/message_numbers.h"
#include "platform/window/screen.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;

// Numbers above WM_USER itself, which several tests below give handlers of their own on the same
// forms; sharing a number would replace one handler with the other.
constexpr uint32_t kEndWithOk = WM_USER + 10;
constexpr uint32_t kShowDialog = WM_USER + 11;

// A form that notes its events in a log shared with the test.
class TNotingForm final : public TForm {
public:
  TNotingForm(std::string name, std::vector<std::string>& log) : fLog(log) {
    Name = std::move(name);
    OnShow = [this] { Note("show"); };
    OnHide = [this] { Note("hide"); };
    OnActivate = [this] { Note("activate"); };
    // The action is left as it comes in, so closing takes its default course and hides the form.
    // Tests that need another outcome assign their own OnClose, and then no "close" is logged.
    OnClose = [this](TCloseAction&) { Note("close"); };
    // Setting ModalResult is what ends a running ShowModal(); posting this message lets a test
    // arrange the ending before the blocking call starts.
    SetMessageHandler(kEndWithOk, [this](TMessage&) { ModalResult = mrOk; });
  }
  void Note(const std::string& what) { fLog.push_back(Name + " " + what); }

private:
  std::vector<std::string>& fLog;
};

// Members are initialised in the order written: the application needs the clock, and the forms
// need both the application that makes them and the log they write to. main_form comes before
// dialog because the first form created becomes the main form.
class FormTest : public ::testing::Test {
protected:
  TFakeClock clock;
  TApplication application{clock};
  std::vector<std::string> log;
  TNotingForm& main_form = application.CreateForm<TNotingForm>("main", log);
  TNotingForm& dialog = application.CreateForm<TNotingForm>("dialog", log);
};

TEST_F(FormTest, TheFirstFormMadeIsTheMainFormAndHearsOnCreateOnceComplete) {
  EXPECT_EQ(application.MainForm(), &main_form);
  EXPECT_EQ(application.ComponentCount(), 2);
  EXPECT_THAT(Screen().Forms(), ElementsAre(&main_form, &dialog));

  struct TCreatedForm final : TForm {
    // The handler is assigned in the derived constructor's body, so it could not run if OnCreate
    // were fired from TForm's constructor. The caption shows that CreateForm fires it after the
    // whole object is built.
    TCreatedForm() { OnCreate = [this] { Caption = u"made"; }; }
  };
  EXPECT_EQ(application.CreateForm<TCreatedForm>().Caption, u"made");
}

TEST_F(FormTest, HidingTheActiveFormActivatesTheOneBeneath) {
  main_form.Show();
  dialog.Show();
  EXPECT_EQ(Screen().ActiveForm(), &dialog);
  main_form.Show();  // already visible: activated, no second OnShow
  // The dialog is no longer the active form here, so hiding it logs no further activation. Hiding
  // the main form then leaves no visible form to activate, and ActiveForm() becomes null.
  dialog.Hide();
  main_form.Hide();
  EXPECT_EQ(Screen().ActiveForm(), nullptr);
  EXPECT_THAT(log, ElementsAre("main show", "main activate", "dialog show", "dialog activate", "main activate",
                               "dialog hide", "main hide"));
}

TEST_F(FormTest, OnCloseQueryCanRefuseToClose) {
  bool may_close = false;
  dialog.OnCloseQuery = [&](bool& can_close) { can_close = may_close; };
  dialog.Show();
  dialog.Close();
  EXPECT_TRUE(dialog.Visible);
  may_close = true;
  dialog.Close();
  EXPECT_FALSE(dialog.Visible);
  EXPECT_FALSE(application.Terminated());
  // Only one "dialog close" for two calls of Close(): a refused query stops the closing before
  // OnClose is fired.
  EXPECT_THAT(log, ElementsAre("dialog show", "dialog activate", "dialog close", "dialog hide"));
}

TEST_F(FormTest, OnCloseCanKeepTheFormOpen) {
  // The query is not answered here, so closing gets as far as OnClose, and caNone then cancels the
  // hiding.
  dialog.OnClose = [](TCloseAction& action) { action = TCloseAction::caNone; };
  dialog.Show();
  dialog.Close();
  EXPECT_TRUE(dialog.Visible);
}

TEST_F(FormTest, ClosingTheMainFormEndsTheProgram) {
  main_form.SetMessageHandler(WM_USER, [&](TMessage&) { main_form.Close(); });
  // Posted before Run(), the message waits in the queue until the loop picks it up, so the form is
  // closed from inside the loop. Without it Run() would have no reason to return.
  ASSERT_TRUE(PostMessageW(main_form.Handle(), WM_USER, 0, 0));
  application.Run();
  EXPECT_TRUE(application.Terminated());
  EXPECT_FALSE(main_form.Visible);
}

TEST_F(FormTest, AModalFormEndsWithTheResultAPostedMessageSets) {
  main_form.Show();
  // ShowModal() blocks until a result is set, so the message that sets it must already be queued.
  PostMessageW(dialog.Handle(), kEndWithOk, 0, 0);
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(dialog.Visible);
  EXPECT_FALSE(dialog.Modal());
  // Ending by ModalResult still goes through OnClose and OnHide, and the main form is active again
  // by the time ShowModal() returns.
  EXPECT_THAT(log, ElementsAre("main show", "main activate", "dialog show", "dialog activate", "dialog close",
                               "dialog hide", "main activate"));
}

TEST_F(FormTest, AModalFormThatRefusesToCloseRunsOn) {
  int questions = 0;
  // The first question makes the count 1, and 1 > 1 refuses; the second makes it 2 and allows the
  // close.
  dialog.OnCloseQuery = [&](bool& can_close) { can_close = ++questions > 1; };
  // Close asks for mrCancel; the first question refuses, so the loop goes on
  // until the second message ends it with OK.
  dialog.SetMessageHandler(WM_USER, [&](TMessage&) { dialog.Close(); });
  PostMessageW(dialog.Handle(), WM_USER, 0, 0);
  PostMessageW(dialog.Handle(), kEndWithOk, 0, 0);
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(questions, 2);
}

TEST_F(FormTest, ModalFormsNest) {
  auto& inner = application.CreateForm<TNotingForm>("inner", log);
  dialog.SetMessageHandler(kShowDialog, [&](TMessage&) {
    // Queued for the inner form before its loop starts. That loop runs inside the dialog's message
    // handler, so the lines after ShowModal() wait until the inner form has closed.
    PostMessageW(inner.Handle(), kEndWithOk, 0, 0);
    dialog.Note(inner.ShowModal() == mrOk ? "inner ok" : "inner other");
    PostMessageW(dialog.Handle(), kEndWithOk, 0, 0);
  });
  PostMessageW(dialog.Handle(), kShowDialog, 0, 0);
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  // "dialog activate" comes before "dialog inner ok": the outer form is active again before the
  // inner ShowModal() returns to its caller.
  EXPECT_THAT(log, ElementsAre("dialog show", "dialog activate", "inner show", "inner activate", "inner close",
                               "inner hide", "dialog activate", "dialog inner ok", "dialog close", "dialog hide"));
}

TEST_F(FormTest, AModalFormEndsWithCancelWhenTheProgramEnds) {
  // No ModalResult is set here; the end of the program alone breaks the modal loop, which then
  // reports mrCancel and hides the form.
  dialog.SetMessageHandler(WM_USER, [&](TMessage&) { application.Terminate(); });
  PostMessageW(dialog.Handle(), WM_USER, 0, 0);
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_FALSE(dialog.Visible);
}

TEST_F(FormTest, OnlyAHiddenFormCanBeMadeModal) {
  dialog.Show();
  EXPECT_THROW(dialog.ShowModal(), std::logic_error);
}

TEST_F(FormTest, AnIdleHandlerMayReplaceItself) {
  // As at start-up: the first idle call installs the handler for later ones.
  application.OnIdle = [&] {
    log.push_back("first idle");
    // This replaces the handler that is still running, and the line after the inner lambda still
    // uses its captures. The application therefore has to keep the running handler alive until it
    // returns.
    application.OnIdle = [&] {
      log.push_back("later idle");
      application.Terminate();
    };
    // Gives the loop a message to handle, so that it falls idle a second time and calls the new
    // handler.
    PostMessageW(main_form.Handle(), WM_USER, 0, 0);
  };
  application.Run();
  // The test never calls Show(): Run() itself shows the main form, before the first idle call.
  EXPECT_THAT(log, ElementsAre("main show", "main activate", "first idle", "later idle"));
}

TEST_F(FormTest, TheYieldRoutineHandlesQueuedMessagesWhileTheApplicationExists) {
  int handled = 0;
  main_form.SetMessageHandler(WM_USER, [&](TMessage&) { ++handled; });
  PostMessageW(main_form.Handle(), WM_USER, 0, 0);
  // Run() is not active, so the queued message can only be handled by the yield routine itself.
  MyYieldProcess();
  EXPECT_EQ(handled, 1);
}

TEST(ApplicationTest, ItsFormsHearOnDestroyLastMadeFirstWhileItStillExists) {
  std::vector<std::string> gone;
  {
    TApplication application;
    for (const char* name : {"main", "dialog"}) {
      auto& form = application.CreateForm<TForm>();
      form.Name = name;
      // Application() is asked at the moment the form is destroyed, so " with" shows that the
      // application is still registered while it takes its forms down.
      form.OnDestroy = [&gone, &form] { gone.push_back(form.Name + (Application() ? " with" : " without")); };
    }
  }
  EXPECT_THAT(gone, ElementsAre("dialog with", "main with"));
  EXPECT_TRUE(Screen().Forms().empty());
}

TEST(ApplicationTest, WithoutAnApplicationNothingIsPostedAndTheYieldRoutineIsFree) {
  TForm form;
  EXPECT_FALSE(PostMessageW(form.Handle(), WM_USER, 0, 0));
  EXPECT_THROW(form.ShowModal(), std::logic_error);
  {
    TApplication application;
    EXPECT_THROW(TApplication second, std::logic_error);
    // The form was made before the application, yet it can be posted to as soon as one exists; the
    // refused second application has not disturbed the first.
    EXPECT_TRUE(PostMessageW(form.Handle(), WM_USER, 0, 0));
  }
  EXPECT_EQ(Application(), nullptr);
  int yields = 0;
  SetYieldHook([&] { ++yields; });
  MyYieldProcess();
  EXPECT_EQ(yields, 1);
  // The hook outlives this test unless removed, and it refers to the local counter.
  SetYieldHook(nullptr);
}

}  // namespace
}  // namespace qm::platform
