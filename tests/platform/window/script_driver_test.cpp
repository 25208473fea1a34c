// The script driver on a small program of its own: a script sets an edit,
// clicks buttons, has a message and a modal form answered from the answers
// file, takes a snapshot (telling where its list stands) and quits, and the
// transcript tells all of it. A failing script (a snapshot that cannot be
// made among its ways to fail) ends the run with status 3 and names its
// line.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/services/transcript.h"
#include "platform/window/application.h"
#include "platform/window/button.h"
#include "platform/window/display_backend.h"
#include "platform/window/edit.h"
#include "platform/window/label.h"
#include "platform/window/list_box.h"
#include "platform/window/script_driver.h"
#include "platform/window/script_status_steps.h"
#include "platform/window/status_bar.h"

namespace qm::platform {
namespace {

namespace fs = std::filesystem;

// Runs a real application with small forms under a script and checks the result from outside, by
// the transcript and by the caption of LabelResult. The fixture writes the script and the answers
// into a folder of its own, builds the application and its driver, and returns the transcript once
// the run ends. Scripts reach controls by form class and control name, so the names set in the
// constructors are part of the tests. Runs meant to fail end the process, and are therefore made
// in a child process that is judged by its exit status and error output.
class TAskForm final : public TForm {
public:
  TAskForm() : ButtonOK(Create<TButton>()) {
    ButtonOK.Name = "ButtonOK";
    ButtonOK.ModalResult = mrOk;
    ButtonOK.SetParent(this);
    SetBounds(0, 0, 200, 100);
  }
  TButton& ButtonOK;
};

// A window of the program that is not shown while the script runs.
class TNotesForm final : public TForm {
public:
  TNotesForm() : EditNote(Create<TEdit>()) {
    EditNote.Name = "EditNote";
    EditNote.SetParent(this);
    EditNote.SetBounds(10, 10, 150, 24);
    SetBounds(0, 0, 200, 60);
  }
  TEdit& EditNote;
};

// The form the scripts work on. Its handlers leave their outcome in LabelResult or the status bar,
// where a test can read it. The members are references bound in the initialiser list, so a new
// control needs an entry there, a member in the same order and a place in the parenting loop.
class TDemoForm final : public TForm {
public:
  TDemoForm()
      : EditName(Create<TEdit>()), ButtonGreet(Create<TButton>()), ButtonAsk(Create<TButton>()),
        LabelResult(Create<TLabel>()), StatusBar(Create<TStatusBar>()), ButtonCount(Create<TButton>()),
        ListNames(Create<TListBox>()), ButtonWiden(Create<TButton>()), ButtonHide(Create<TButton>()) {
    EditName.Name = "EditName";
    ButtonGreet.Name = "ButtonGreet";
    // This button has a caption but no Name, and scripts reach it as TDemoForm.Ask, the caption
    // without its ampersand. The status bar has neither, and is reached as TStatusBar#1.
    ButtonAsk.Caption = u"&Ask";
    ButtonCount.Name = "ButtonCount";
    LabelResult.Name = "LabelResult";
    ListNames.Name = "ListNames";
    ButtonWiden.Name = "ButtonWiden";
    ButtonHide.Name = "ButtonHide";
    for (TControl* control : {static_cast<TControl*>(&EditName), static_cast<TControl*>(&ButtonGreet),
                              static_cast<TControl*>(&ButtonAsk), static_cast<TControl*>(&LabelResult),
                              static_cast<TControl*>(&StatusBar), static_cast<TControl*>(&ButtonCount),
                              static_cast<TControl*>(&ListNames), static_cast<TControl*>(&ButtonWiden),
                              static_cast<TControl*>(&ButtonHide)})
      control->SetParent(this);
    EditName.SetBounds(10, 10, 150, 24);
    ButtonGreet.SetBounds(170, 10, 80, 24);
    LabelResult.SetBounds(10, 50, 240, 24);
    ListNames.SetBounds(10, 80, 150, 60);
    ButtonWiden.SetBounds(170, 80, 80, 24);
    ButtonHide.SetBounds(170, 110, 80, 24);
    ListNames.Items.Add(u"Ada");
    ListNames.Items.Add(u"Bob");
    // Two panels, numbered 0 and 1: a script that clicks panel 1 succeeds, and one that asks for
    // panel 2 must fail.
    StatusBar.AddPanel();
    StatusBar.AddPanel();
    StatusBar.OnPanelClick = [this](TStatusPanel&, int32_t index) {
      LabelResult.Caption = u"panel " + Utf8ToUtf16(std::to_string(index));
    };
    StatusBar.SetBounds(0, 176, 320, 24);
    SetBounds(0, 0, 320, 200);
    ButtonGreet.OnClick = [this] { Greet(); };
    // A long job's count, a step at a time, then what it came to.
    ButtonCount.OnClick = [this] {
      // A thousand texts that differ only in their first number, so they count as steps of one
      // status. The transcript should keep just "word 1" and "word 1000" of them.
      for (int word = 1; word <= 1000; ++word)
        StatusBar.SetPanelText(0, u"word " + Utf8ToUtf16(std::to_string(word)) + u" of 1,000");
      StatusBar.SetPanelText(0, u"1,000 words counted");
      // Eleven texts, from 0% to 100%. Percentages are not masked as other numbers are, so these
      // stay distinct and each is expected in the transcript.
      for (int percent = 0; percent <= 100; percent += 10)
        StatusBar.SetPanelText(0, Utf8ToUtf16(std::to_string(percent)) + u"% saved");
    };
    // Wider than any picture can be.
    ButtonWiden.OnClick = [this] { SetBounds(0, 0, 40000, 200); };
    ButtonHide.OnClick = [this] { EditName.Visible = false; };
    // ShowModal returns only when the form has been answered or cancelled, so the caption is set
    // after that. Any result other than mrOk reads as cancelled, which is also what a script that
    // ends with the form open must give.
    ButtonAsk.OnClick = [this] {
      TAskForm form;
      LabelResult.Caption = form.ShowModal() == mrOk ? u"asked: ok" : u"asked: cancelled";
    };
  }

  TEdit& EditName;
  TButton& ButtonGreet;
  TButton& ButtonAsk;
  TLabel& LabelResult;
  TStatusBar& StatusBar;
  TButton& ButtonCount;
  TListBox& ListNames;
  TButton& ButtonWiden;
  TButton& ButtonHide;

private:
  // Asks before it greets. The resource_id is the key that the answers file uses for this dialog,
  // and mrNo is the answer when the file has none. Both the label and the panel are written only
  // after a yes, so an unchanged label shows that the answer was no.
  void Greet() {
    TMessageRequest request;
    request.caption = u"Confirm";
    request.text = u"Greet " + EditName.Text() + u"?";
    request.kind = TMessageKind::Confirmation;
    request.buttons = TMessageButtons::YesNo;
    request.default_answer = mrNo;
    request.resource_id = "_QMGreet";
    if (AskUser(request) != mrYes) return;
    LabelResult.Caption = u"Hello " + EditName.Text();
    StatusBar.SetPanelText(0, u"greeted " + EditName.Text());
  }
};

class ScriptDriverTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the string must be writable, and
    // afterwards it holds the name of the folder really made. A fresh folder for each test keeps
    // scripts, answers and snapshots of different tests apart.
    std::string pattern = (fs::temp_directory_path() / "script-driver-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
    ::setenv("QM_PLATFORM", "headless", 1);
    fEnvironment.out_folder = (fFolder / "out").string();
    fEnvironment.script_path = (fFolder / "demo.qms").string();
    fEnvironment.answers_path = (fFolder / "answers.txt").string();
  }
  void TearDown() override {
    ::unsetenv("QM_PLATFORM");
    fs::remove_all(fFolder);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before anything goes on to read the file.
  void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  // Runs the program on the script; the transcript it wrote.
  std::string Run(const std::string& script, const std::string& answers = "") {
    // Both files are written before the application exists, the answers even when empty, so the
    // driver finds a file at each path it is given.
    Write(fEnvironment.script_path, script);
    Write(fEnvironment.answers_path, answers);
    TApplication application;
    fForm = &application.CreateForm<TDemoForm>();
    application.CreateForm<TNotesForm>();
    TScriptDriver& driver = application.Create<TScriptDriver>(application, fEnvironment);
    application.Run();
    // The caption and the transcript are copied out while the application still exists. It is a
    // local of this method, so tests must look at fLabel after Run and not go through fForm.
    fLabel = fForm->LabelResult.Caption;
    return driver.Transcript().Text();
  }

  fs::path fFolder;
  TScriptEnvironment fEnvironment;
  TDemoForm* fForm = nullptr;
  std::u16string fLabel;
};

// A count's first and last steps are told, not each step, while every
// percentage is: a long run's transcript stays readable and small.
TEST_F(ScriptDriverTest, TellsWhereAStatusCountBeganAndEnded) {
  const std::string transcript = Run(
      "click TDemoForm.ButtonCount\n"
      "expect \"100% saved\"\n"
      "quit\n");
  // Only the status lines are kept, in their order. Comparing them as one string catches a step
  // told too often as well as one left out.
  std::string status_lines;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("status ")) status_lines += line + "\n";
  EXPECT_EQ(status_lines,
            "status TDemoForm panel 0: \"word 1 of 1,000\"\n"
            "status TDemoForm panel 0: \"word 1000 of 1,000\"\n"
            "status TDemoForm panel 0: \"1,000 words counted\"\n"
            "status TDemoForm panel 0: \"0% saved\"\n"
            "status TDemoForm panel 0: \"10% saved\"\n"
            "status TDemoForm panel 0: \"20% saved\"\n"
            "status TDemoForm panel 0: \"30% saved\"\n"
            "status TDemoForm panel 0: \"40% saved\"\n"
            "status TDemoForm panel 0: \"50% saved\"\n"
            "status TDemoForm panel 0: \"60% saved\"\n"
            "status TDemoForm panel 0: \"70% saved\"\n"
            "status TDemoForm panel 0: \"80% saved\"\n"
            "status TDemoForm panel 0: \"90% saved\"\n"
            "status TDemoForm panel 0: \"100% saved\"\n");
}

TEST(StatusSteps, NumbersAreMaskedWholeWithTheirSeparators) {
  // A comma between digits belongs to the number, so "12,345" becomes one mark, while the comma in
  // "3, 4" and the full stop after 5 stay. A number followed by a percent sign is left as it is,
  // decimals included. Digits inside a word are masked too.
  const std::pair<const char*, const char*> cases[] = {
      {"word 12,345 of 1,000,000", "word # of #"}, {"50.5% done of 3", "50.5% done of #"},
      {"text 3, 4 and 5.", "text #, # and #."},    {"no numbers", "no numbers"},
      {"a1b22c", "a#b#c"}};
  for (const auto& [line, masked] : cases) EXPECT_EQ(NumbersMasked(line), masked) << line;
}

TEST_F(ScriptDriverTest, FollowsTheScriptAndTellsItAllInTheTranscript) {
  const std::string transcript = Run(
      "set TDemoForm.EditName Ada\n"
      "click TDemoForm.ButtonGreet\n"
      "expect dialog _QMGreet \"Confirm\" \"Greet Ada\\?\" \\[yes no\\] -> yes \\(answered\\)\n"
      "click TDemoForm.Ask\n"
      "snapshot demo.png\n"
      "quit\n",
      "# the answers\n_QMGreet yes\nTAskForm ButtonOK\n");
  // The ask comes after the greeting and overwrites "Hello Ada", so the label proves only the
  // second answer. The greeting is proved by the status line looked for below.
  EXPECT_EQ(fLabel, u"asked: ok");
  for (const char* line : {"script line 1: set TDemoForm.EditName Ada\n", "status TDemoForm panel 0: \"greeted Ada\"\n",
                           "form TAskForm -> click ButtonOK (answered)\n", "quit: the main form closes\n",
                           "list ListNames at 10,80 150x60: 2 items\n"})
    EXPECT_NE(transcript.find(line), std::string::npos) << line << " not in\n" << transcript;
  const fs::path png = fs::path(fEnvironment.out_folder) / "demo.png";
  EXPECT_NE(transcript.find("snapshot of TDemoForm -> " + png.string()), std::string::npos) << transcript;
  // A PNG file begins with one byte that is not text, followed by the letters PNG, so the
  // comparison starts at the second byte. This shows that a picture was written and not merely an
  // empty file.
  std::ifstream in(png, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  // The transcript on disk must match the one in memory byte for byte, so nothing may be left
  // unwritten when the run ends.
  std::ifstream copy(fs::path(fEnvironment.out_folder) / "transcript.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), transcript);
}

// A screen whose windows settle after a few frames of their own (a list
// sliding to its row): asked, it is still moving that many times, each
// told in the transcript; each wait ends with its next frame.
class TSettlingScreen final : public TDisplayBackend {
public:
  static constexpr int kFrames = 3;
  void Pump() override {}
  void Wait(std::optional<int64_t>) override {}
  void Wake() override {}
  // Each call that finds the screen moving counts one frame, so the first three calls return false
  // and write "frame 1" to "frame 3", and later ones return true. Wait returns at once, so the
  // program's loop comes straight back to ask again.
  bool AtRest() override {
    if (frames == kFrames) return true;
    WriteTranscriptLine("frame " + std::to_string(++frames));
    return false;
  }

  int frames = 0;
};

// What follows wait-idle sees the screen settled: the next action runs
// after the screen's last frame, not at the first idle moment.
TEST_F(ScriptDriverTest, WaitIdleGoesOnOnceTheScreenHasSettled) {
  TSettlingScreen screen;
  TDisplayBackend* const previous = SetDisplayBackend(&screen);
  const std::string transcript = Run("wait-idle\nset TDemoForm.EditName Ada\nquit\n");
  // The former backend is put back before the first assertion. A failed ASSERT leaves the test at
  // once, and would otherwise leave the program pointing at a screen that no longer exists.
  SetDisplayBackend(previous);
  const std::size_t last_frame = transcript.find("frame " + std::to_string(TSettlingScreen::kFrames));
  ASSERT_NE(last_frame, std::string::npos) << transcript;
  EXPECT_LT(transcript.find("script line 1: wait-idle"), transcript.find("frame 1")) << transcript;
  // The search starts at the last frame, so the second script line is found only if it was told
  // after the screen had settled.
  EXPECT_NE(transcript.find("script line 2: set TDemoForm.EditName Ada", last_frame), std::string::npos) << transcript;
}

TEST_F(ScriptDriverTest, WithoutAnAnswerADialogGetsItsDefaultAndTheProgramClosesWhenDone) {
  // A control without a Name is found by its class and number.
  const std::string transcript = Run("set TDemoForm.TEdit#1 Bob\nclick TDemoForm.ButtonGreet\n");
  // The default answer is no, so Greet returns before it touches the label. The script has no quit
  // of its own, and the program must still close when the lines run out.
  EXPECT_EQ(fLabel, u"");
  EXPECT_NE(transcript.find("\"Greet Bob?\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("-> no (default)"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("script done; the program closes"), std::string::npos) << transcript;
}

TEST_F(ScriptDriverTest, AModalFormLeftOpenWhenTheScriptEndsIsCancelled) {
  // No answers are given, so nothing closes the form while the script runs. Run returning at all
  // shows that the open form does not keep the program alive.
  Run("click TDemoForm.Ask\n");
  EXPECT_EQ(fLabel, u"asked: cancelled");
}

// No driver is created here: the program's idle handler finds the script and the answers through
// the environment. QM_EXIT_WHEN_IDLE is set as well, and the greeting in the label shows that the
// script is followed nevertheless.
TEST_F(ScriptDriverTest, TheProgramFollowsTheScriptTheEnvironmentNamesAfterItsFirstIdleMoment) {
  Write(fEnvironment.script_path, "set TDemoForm.EditName Eve\nclick TDemoForm.ButtonGreet\n");
  Write(fEnvironment.answers_path, "_QMGreet yes\n");
  ::setenv("QM_SCRIPT", fEnvironment.script_path.c_str(), 1);
  ::setenv("QM_ANSWERS", fEnvironment.answers_path.c_str(), 1);
  ::setenv("QM_EXIT_WHEN_IDLE", "1", 1);
  TApplication application;
  TDemoForm& form = application.CreateForm<TDemoForm>();
  application.OnIdle = [&application] {
    application.OnIdle = nullptr;
    FollowScriptOrTerminate(application, false);
  };
  application.Run();
  ::unsetenv("QM_SCRIPT");
  ::unsetenv("QM_ANSWERS");
  ::unsetenv("QM_EXIT_WHEN_IDLE");
  EXPECT_EQ(form.LabelResult.Caption, u"Hello Eve");
}

TEST_F(ScriptDriverTest, WithoutAScriptTheProgramEndsAtItsFirstIdleMoment) {
  TApplication application;
  TDemoForm& form = application.CreateForm<TDemoForm>();
  // With no script named in the environment, the same call ends the program. No control is
  // touched, so the label stays empty.
  application.OnIdle = [&application] { FollowScriptOrTerminate(application, false); };
  application.Run();
  EXPECT_TRUE(application.Terminated());
  EXPECT_EQ(form.LabelResult.Caption, u"");
}

// One script that must fail. The message is a regular expression searched for in the error output
// of the child process, so brackets meant literally need a backslash, and ".*" covers the folder
// name, which differs from run to run.
struct TFailingScript {
  const char* name;
  const char* script;
  const char* message;
};

// The fixture gives the folder and Run, the parameter interface gives GetParam, so each script
// gets an application and files of its own.
class FailingScript : public ScriptDriverTest, public ::testing::WithParamInterface<TFailingScript> {};

TEST_P(FailingScript, EndsTheRunWithStatus3AndNamesTheLine) {
  // The same two bad answers serve all the scripts, and matter only to those that open the dialog
  // or the modal form. Run happens in the child process, so what it sets in the fixture is not
  // seen here.
  EXPECT_EXIT(Run(GetParam().script, "_QMGreet perhaps\nTAskForm NoSuchButton\n"),
              ::testing::ExitedWithCode(kScriptFailedExitStatus), GetParam().message);
}

TEST_F(ScriptDriverTest, APanelOfAStatusBarIsClicked) {
  Run("panel TDemoForm.TStatusBar#1 1\nquit\n");
  EXPECT_EQ(fLabel, u"panel 1");
}

TEST_F(ScriptDriverTest, ABadLineOfTheAnswersFailsTheRunBeforeAnythingIsDone) {
  // The script is a plain quit that would succeed by itself. The failure therefore comes from
  // reading the answers, where the second line has a key but no answer.
  EXPECT_EXIT(Run("quit\n", "_QMGreet yes\nJustAKey\n"), ::testing::ExitedWithCode(kScriptFailedExitStatus),
              "answers.txt line 2: expected \"KEY ANSWER\": JustAKey");
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FailingScript,
    ::testing::Values(
        TFailingScript{"ExpectNotMet", "wait-idle\nexpect never said\n",
                       "script failed: .*demo.qms line 2: expect never said: the transcript so far has nothing"},
        TFailingScript{"BadLine", "quit\nclick nowhere\n", "demo.qms line 2: \"nowhere\" is not FORM.CONTROL"},
        TFailingScript{"UnknownControl", "click TDemoForm.Nothing\n", "line 1: .*has no control or menu item Nothing"},
        TFailingScript{"UnknownForm", "click TNoForm.Nothing\n", "line 1: .*there is no form TNoForm"},
        TFailingScript{"PanelPastTheLast", "panel TDemoForm.TStatusBar#1 2\n",
                       "line 1: .*TStatusBar#1 has 2 panel\\(s\\), numbered from 0"},
        TFailingScript{"PanelOfNoStatusBar", "panel TDemoForm.EditName 0\n", "line 1: .*EditName is not a status bar"},
        TFailingScript{"NoSuchCommand", "command 5\n", "the main form's menu has no command 5"},
        TFailingScript{"AnswerNotAButton", "click TDemoForm.ButtonGreet\n",
                       "answers.txt line 1: dialog _QMGreet .*the answer \"perhaps\" is not one of its buttons"},
        TFailingScript{"SnapshotTooLarge", "click TDemoForm.ButtonWiden\nsnapshot demo.png\nquit\n",
                       "line 2: snapshot demo.png: TDemoForm at 40000x[0-9]+: cannot make a picture of that size"},
        TFailingScript{"FormAnswerNamesNoButton", "click TDemoForm.Ask\n",
                       "answers.txt line 2: form TAskForm: the answer \"NoSuchButton\" is no control of it"},
        TFailingScript{"TypingNothingTakes", "type TDemoForm.LabelResult Ada\n",
                       "line 1: type TDemoForm.LabelResult Ada: LabelResult took none of the keys typed"},
        TFailingScript{"TypingOnAHiddenControl", "click TDemoForm.ButtonHide\ntype TDemoForm.EditName Ada\n",
                       "line 2: .*: EditName is hidden"},
        TFailingScript{"TypingOnAHiddenWindow", "type TNotesForm.EditNote Ada\n",
                       "line 1: .*: EditNote is on the window TNotesForm, which is hidden"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::platform
