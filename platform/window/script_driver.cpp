// Following a script through the window layer.
#include "platform/window/script_driver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/rt/utf.h"
#include "platform/services/message_numbers.h"
#include "platform/services/transcript.h"
#include "platform/ui/drawing_error.h"
#include "platform/window/check_box.h"
#include "platform/window/clipboard.h"
#include "platform/window/combo_box.h"
#include "platform/window/display_backend.h"
#include "platform/window/draw_grid.h"
#include "platform/window/list_box.h"
#include "platform/window/memo.h"
#include "platform/window/menus.h"
#include "platform/window/auto_layout.h"
#include "platform/window/page_control.h"
#include "platform/window/radio_group.h"
#include "platform/window/screen.h"
#include "platform/window/script_lookup.h"
#include "platform/window/script_responders.h"

namespace qm::platform {

namespace {

constexpr const char* kTranscriptFile = "transcript.txt";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The file's text; a file that cannot be read fails the run.
std::string ReadScriptFile(TScriptTranscript& transcript, const std::string& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) transcript.Fail("cannot read the " + std::string(what) + " " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string CopyPath(const std::string& out_folder) {
  if (out_folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(out_folder, ec);
  return (std::filesystem::path(out_folder) / kTranscriptFile).string();
}

// The form the script acts on when it names none: the active one, else
// the main form.
TForm* ActiveOrMainForm(TApplication& application) {
  TForm* active = Screen().ActiveForm();
  return active != nullptr ? active : application.MainForm();
}

bool IsShownModal(const TForm* form) { return form != nullptr && form->Visible && form->Modal(); }

bool IsShownAwaitingAnswer(const TForm* form) { return form != nullptr && form->Visible && form->AwaitsAnswer(); }

// The form a person is asked to answer: the active one when it is modal or
// awaits an answer, else a shown form that awaits one behind it.
TForm* FormAwaitingAnswer() {
  TForm* active = Screen().ActiveForm();
  if (IsShownModal(active) || IsShownAwaitingAnswer(active)) return active;
  for (TForm* form : Screen().Forms())
    if (IsShownAwaitingAnswer(form)) return form;
  return nullptr;
}

}  // namespace

constexpr const char* kScriptVariable = "QM_SCRIPT";
constexpr const char* kAnswersVariable = "QM_ANSWERS";
constexpr const char* kOutVariable = "QM_OUT";
constexpr const char* kExitWhenIdleVariable = "QM_EXIT_WHEN_IDLE";

TScriptEnvironment TScriptEnvironment::FromEnvironment() {
  TScriptEnvironment environment;
  environment.script_path = Environment(kScriptVariable);
  environment.answers_path = Environment(kAnswersVariable);
  environment.out_folder = Environment(kOutVariable);
  environment.exit_when_idle = Environment(kExitWhenIdleVariable) == "1";
  return environment;
}

std::vector<std::string> TScriptEnvironment::VariableNames() {
  return {kScriptVariable, kAnswersVariable, kOutVariable, kExitWhenIdleVariable};
}

TScriptDriver::TScriptDriver(TApplication& application, const TScriptEnvironment& environment, bool held)
    : fApplication(application),
      fEnvironment(environment),
      fTranscript(CopyPath(environment.out_folder)),
      fHeld(held) {
  std::vector<std::string> errors;
  if (!fEnvironment.answers_path.empty())
    fAnswers = TScriptAnswers::Parse(ReadScriptFile(fTranscript, fEnvironment.answers_path, "answers file"),
                                     fEnvironment.answers_path, errors);
  if (!fEnvironment.script_path.empty()) {
    TScriptParse parse = ParseScript(ReadScriptFile(fTranscript, fEnvironment.script_path, "script"),
                                     fEnvironment.script_path);
    fActions = std::move(parse.actions);
    errors.insert(errors.end(), parse.errors.begin(), parse.errors.end());
  }
  if (!errors.empty()) {
    for (const std::string& error : errors) fTranscript.Write(error);
    fTranscript.Fail(std::to_string(errors.size()) + " bad line(s); nothing was done");
  }

  SetMessageResponder(
      std::make_unique<TScriptMessageResponder>(fAnswers, fTranscript, fDialogsOnScreen, SetMessageResponder(nullptr)));
  SetFileChooserResponder(std::make_unique<TScriptFileChooser>(fAnswers, fTranscript, fDialogsOnScreen,
                                                               fEnvironment.out_folder,
                                                               SetFileChooserResponder(nullptr)));
  SetTranscriptSink([this](const std::string& line) { fTranscript.Write(line); });
  fPreviousPanelObserver = SetPanelTextObserver([this](const TStatusBar& bar, int32_t panel, std::u16string_view text) {
    const TForm* form = bar.ParentForm();
    const std::string panel_name =
        (form != nullptr ? FormClassName(*form) : std::string("-")) + " panel " + std::to_string(panel);
    for (const std::string& line : fStatusSteps.LinesFor(panel_name, "status " + panel_name + ": \"" +
                                                                           Utf16ToUtf8(text) + "\""))
      fTranscript.Write(line);
  });
  fPreviousIdle = std::exchange(fApplication.OnIdle, [this] { Idle(); });
  fTranscript.Write("script " + fEnvironment.script_path + ": " + std::to_string(fActions.size()) + " action(s)");
  // Made at an idle moment, the driver waits for the next one.
  if (!fHeld) WakeForTheNextIdleMoment();
}

void TScriptDriver::BeginActions() {
  fHeld = false;
  WakeForTheNextIdleMoment();
}

TScriptDriver::~TScriptDriver() {
  WriteHeldStatusSteps();
  fApplication.OnIdle = std::move(fPreviousIdle);
  SetPanelTextObserver(std::move(fPreviousPanelObserver));
  SetTranscriptSink(nullptr);
  if (auto mine = SetFileChooserResponder(nullptr))
    SetFileChooserResponder(static_cast<TScriptFileChooser&>(*mine).TakePrevious());
  if (auto mine = SetMessageResponder(nullptr))
    SetMessageResponder(static_cast<TScriptMessageResponder&>(*mine).TakePrevious());
}

void TScriptDriver::WriteHeldStatusSteps() {
  for (const std::string& line : fStatusSteps.TakeHeld()) fTranscript.Write(line);
}

void TScriptDriver::Idle() {
  // Idle: the work that counted is done, and the next action may look at
  // where its count ended.
  WriteHeldStatusSteps();
  if (fApplication.Terminated() || fHeld) return;
  // Nor is the program idle while the person answers one of its dialogs:
  // the next action waits for the answer and for what it leads to. The
  // dialog's end brings the next idle moment.
  if (fDialogsOnScreen.Any()) return;
  DumpClipboardWhenChanged();
  if (AnswerWaitingForm()) {
    WakeForTheNextIdleMoment();
    return;
  }
  // After wait-idle the script goes on with the screen settled: what it
  // pictures or reads next is what a person sees once nothing moves. The
  // screen's own timers and events bring the next idle moment meanwhile.
  if (fAwaitingRest) {
    if (TDisplayBackend* screen = DisplayBackend(); screen != nullptr && !screen->AtRest()) return;
    fAwaitingRest = false;
  }
  if (fNext < fActions.size()) {
    // Taken before it runs: an action may open a modal form, whose idle
    // moments run the actions after it.
    const TScriptAction& action = fActions[fNext++];
    fSeenBeforeAction = fTranscript.Text().size();
    fTranscript.Write("script line " + std::to_string(action.line) + ": " + action.source);
    Perform(action);
    WakeForTheNextIdleMoment();
    return;
  }
  Finish();
}

void TScriptDriver::WakeForTheNextIdleMoment() {
  // The loop waits for a message after each idle moment; a message nobody
  // answers brings the next one when the action itself queued nothing.
  if (TForm* main = fApplication.MainForm(); main != nullptr && !fApplication.Terminated())
    PostMessageW(main->Handle(), WM_NULL, 0, 0);
}

bool TScriptDriver::AnswerWaitingForm() {
  TForm* form = FormAwaitingAnswer();
  if (form == nullptr) return false;
  const std::string name = FormClassName(*form);
  std::optional<TScriptAnswer> answer = fAnswers.Take(name);
  if (!answer && !form->Name.empty()) answer = fAnswers.Take(form->Name);
  if (!answer) return false;
  if (const TModalResult result = ModalResultOfAnswer(answer->text); result != mrNone) {
    fTranscript.Write("form " + name + " -> " + answer->text + " (answered)");
    if (form->Modal()) {
      form->ModalResult = result;
    } else if (result == mrCancel) {
      // A modeless form is cancelled as a person closes its window.
      form->Close();
    } else {
      fTranscript.Fail(answer->where + ": form " + name + " is answered by one of its buttons; \"" + answer->text +
                       "\" names none");
    }
    return true;
  }
  auto* button = dynamic_cast<TControl*>(FindFormPart(*form, answer->text));
  if (button == nullptr)
    fTranscript.Fail(answer->where + ": form " + name + ": the answer \"" + answer->text + "\" is no control of it");
  fTranscript.Write("form " + name + " -> click " + answer->text + " (answered)");
  button->Click();
  return true;
}

void TScriptDriver::Finish() {
  TForm* waiting = FormAwaitingAnswer();
  if (!fEnvironment.exit_when_idle && ScreenAvailable()) {
    // The person at the screen answers what the script left waiting.
    if (!fFinished)
      fTranscript.Write(waiting == nullptr ? std::string("script done")
                                           : "script done; form " + FormClassName(*waiting) + " waits for your answer");
    fFinished = true;
    return;
  }
  fFinished = true;
  if (IsShownModal(waiting)) {
    fTranscript.Write("script done; form " + FormClassName(*waiting) + " was left open and is cancelled");
    waiting->ModalResult = mrCancel;
    WakeForTheNextIdleMoment();
    return;
  }
  // What a form waits for is the work the script set out to do: closing
  // the program over it would end the run as if that work were done.
  if (waiting != nullptr)
    fTranscript.Fail("the script ended with form " + FormClassName(*waiting) +
                     " waiting for a person's answer; answer it with a script line that clicks one of its buttons, "
                     "or in the answers file (\"" + FormClassName(*waiting) + " BUTTON\")");
  CloseTheProgram("script done; the program closes");
}

void TScriptDriver::CloseTheProgram(const std::string& why) {
  // Closing may ask a question no answer covers; on a screen the person
  // answers it, and the idle moments of its loop must not close again.
  if (fClosing) return;
  fClosing = true;
  fTranscript.Write(why);
  if (TForm* main = fApplication.MainForm()) main->Close();
  fClosing = false;
  if (!fApplication.Terminated()) {
    fTranscript.Write("the main form did not close; the program ends");
    fApplication.Terminate();
  }
}

void TScriptDriver::Fail(const TScriptAction& action, const std::string& why) {
  fTranscript.Fail(fEnvironment.script_path + " line " + std::to_string(action.line) + ": " + action.source + ": " + why);
}

TForm& TScriptDriver::MainForm(const TScriptAction& action) {
  TForm* main = fApplication.MainForm();
  if (main == nullptr) Fail(action, "there is no main form");
  return *main;
}

TForm& TScriptDriver::NamedForm(const TScriptAction& action, const std::string& name) {
  TForm* form = FindForm(name);
  if (form == nullptr) Fail(action, "there is no form " + name);
  return *form;
}

TComponent& TScriptDriver::NamedPart(const TScriptAction& action) {
  TComponent* part = FindFormPart(NamedForm(action, action.form), action.control);
  if (part == nullptr) Fail(action, "form " + action.form + " has no control or menu item " + action.control);
  if (const auto* control = dynamic_cast<const TControl*>(part); control != nullptr && !control->Enabled)
    Fail(action, action.control + " is disabled");
  return *part;
}

template <class T>
T& TScriptDriver::PartAs(const TScriptAction& action, const char* kind) {
  auto* part = dynamic_cast<T*>(&NamedPart(action));
  if (part == nullptr) Fail(action, action.control + " is not " + kind);
  return *part;
}

void TScriptDriver::Perform(const TScriptAction& action) {
  switch (action.verb) {
    case TScriptVerb::Command: return Command(action);
    case TScriptVerb::Post:
      if (!PostMessageW(MainForm(action).Handle(), static_cast<uint32_t>(action.numbers[0]),
                        static_cast<uintptr_t>(action.numbers[1]), static_cast<intptr_t>(action.numbers[2])))
        Fail(action, "the main form took no message");
      return;
    case TScriptVerb::Set: return SetText(action);
    case TScriptVerb::TypeIn: return TypeText(action);
    case TScriptVerb::Check: return Check(action);
    case TScriptVerb::Click: return Click(action);
    case TScriptVerb::Panel: return ClickPanel(action);
    case TScriptVerb::Key:
      ActiveOrMainForm(fApplication)->DispatchKeyDown(static_cast<uint16_t>(action.numbers[0]), action.shift);
      return;
    case TScriptVerb::Select: return Select(action);
    case TScriptVerb::Grid: return SelectCells(action);
    case TScriptVerb::Page: return TurnPage(action);
    case TScriptVerb::Choose: return Choose(action);
    case TScriptVerb::Drop:
      if (!fApplication.Messages().PostDropFiles(MainForm(action).Handle(), {InFolder({}, action.text)}))
        Fail(action, "the main form took no dropped file");
      return;
    case TScriptVerb::Snapshot: return Snapshot(action);
    case TScriptVerb::WaitIdle:
      fAwaitingRest = true;
      return;
    case TScriptVerb::Expect: return Expect(action);
    case TScriptVerb::Quit:
      MainForm(action);
      return CloseTheProgram("quit: the main form closes");
  }
}

void TScriptDriver::Command(const TScriptAction& action) {
  TForm& main = MainForm(action);
  TMenuItem* item = main.Menu == nullptr ? nullptr : main.Menu->Items().FindByTag(static_cast<int32_t>(action.numbers[0]));
  if (item == nullptr) Fail(action, "the main form's menu has no command " + std::to_string(action.numbers[0]));
  if (!item->Enabled) Fail(action, "menu command " + std::to_string(action.numbers[0]) + " is disabled");
  if (!item->OnClick) Fail(action, "menu command " + std::to_string(action.numbers[0]) + " does nothing: it has no handler");
  item->Click();
}

void TScriptDriver::SetText(const TScriptAction& action) {
  PartAs<TControl>(action, "a control").SetText(Utf8ToUtf16(action.text));
}

// Each character as a person types it on the screen, the control having
// the focus: its key goes down through the form (the form's shortcuts and
// its look at every key, then the focused control, which may pass the
// focus on), and a character whose key nothing took goes to the focused
// control. A grid acts on the keys, an edit on the characters. Typing
// that nothing took, no key and no character, did not do what the line
// says.
void TScriptDriver::TypeText(const TScriptAction& action) {
  TControl& control = PartAs<TControl>(action, "a control");
  // Nobody types on what is not shown: said as such, not as typing taken
  // by nothing.
  for (const TControl* part = &control; part != nullptr; part = part->Parent()) {
    if (part->Visible) continue;
    if (const auto* window = dynamic_cast<const TForm*>(part))
      Fail(action, action.control + " is on the window " + FormClassName(*window) + ", which is hidden");
    Fail(action, action.control +
                     (part == &control ? std::string(" is hidden") : " is inside " + part->Name + ", which is hidden"));
  }
  if (!control.SetFocus()) Fail(action, action.control + " cannot have the focus: it is on no form");
  TForm& form = *control.ParentForm();
  bool taken = false;
  for (char16_t c : Utf8ToUtf16(action.text)) {
    if (const TTypedKey typed = KeyOfCharacter(c); typed.key != 0 && form.DispatchKeyDown(typed.key, typed.shift)) {
      taken = true;
      continue;
    }
    const TControl* focused = form.ActiveControl();
    const std::u16string before = focused != nullptr ? focused->Text() : std::u16string();
    taken = form.DispatchKeyPress(c) || (focused != nullptr && focused->Text() != before) || taken;
  }
  if (!taken) Fail(action, action.control + " took none of the keys typed: nothing changed");
}

void TScriptDriver::Check(const TScriptAction& action) {
  TComponent& part = NamedPart(action);
  const bool wanted = action.numbers[0] == 1;
  if (auto* box = dynamic_cast<TCheckBox*>(&part)) {
    if (box->Checked() != wanted) box->Click();
  } else if (auto* radio = dynamic_cast<TRadioButton*>(&part); radio != nullptr && wanted) {
    radio->Click();
  } else {
    Fail(action, action.control + (radio != nullptr ? " is a radio button, cleared only by checking another"
                                                    : " is not a check box"));
  }
}

void TScriptDriver::Click(const TScriptAction& action) {
  TComponent& part = NamedPart(action);
  if (auto* item = dynamic_cast<TMenuItem*>(&part)) {
    if (!item->Enabled) Fail(action, action.control + " is disabled");
    if (!item->OnClick) Fail(action, action.control + " does nothing: it has no handler");
    item->Click();
  } else if (auto* control = dynamic_cast<TControl*>(&part)) {
    control->Click();
  } else {
    Fail(action, action.control + " cannot be clicked");
  }
}

// At the panel's middle, as a person clicks it.
void TScriptDriver::ClickPanel(const TScriptAction& action) {
  auto& bar = PartAs<TStatusBar>(action, "a status bar");
  const auto index = static_cast<int32_t>(action.numbers[0]);
  if (index >= bar.PanelCount())
    Fail(action, action.control + " has " + std::to_string(bar.PanelCount()) + " panel(s), numbered from 0");
  int32_t x = bar.Panels(index).Width / 2;
  for (int32_t i = 0; i < index; ++i) x += bar.Panels(i).Width;
  bar.ClickAt(x);
}

void TScriptDriver::Select(const TScriptAction& action) {
  TComponent& part = NamedPart(action);
  const auto index = static_cast<int32_t>(action.numbers[0]);
  auto check_range = [&](int32_t count) {
    if (index >= count) Fail(action, action.control + " has " + std::to_string(count) + " item(s), numbered from 0");
  };
  if (auto* list = dynamic_cast<TListBox*>(&part)) {
    check_range(list->Items.Count());
    list->ClickItem(index);
  } else if (auto* combo = dynamic_cast<TComboBox*>(&part)) {
    check_range(combo->Items.Count());
    combo->ChooseItem(index);
  } else if (auto* group = dynamic_cast<TRadioGroup*>(&part)) {
    check_range(group->Items.Count());
    if (group->ItemIndex() != index && group->SetItemIndex(index)) group->Click();
  } else if (auto* pages = dynamic_cast<TPageControl*>(&part)) {
    check_range(pages->PageCount());
    if (!pages->ClickTab(index)) Fail(action, "the page control kept its page");
  } else {
    Fail(action, action.control + " is not a list, combo box, radio group or page control");
  }
}

void TScriptDriver::SelectCells(const TScriptAction& action) {
  TForm& form = *ActiveOrMainForm(fApplication);
  TTabSheet* sheet = FindTabSheet(form, Utf8ToUtf16(action.control));
  if (sheet == nullptr) Fail(action, "form " + FormClassName(form) + " has no page " + action.control);
  if (sheet->PageControl() != nullptr && sheet->PageControl()->ActivePage() != sheet)
    Fail(action, "page " + action.control + " is not shown; turn to it with \"page " + action.control + "\" first");
  TDrawGrid* grid = FindVisible<TDrawGrid>(*sheet);
  if (grid == nullptr) Fail(action, "page " + action.control + " shows no grid");
  const auto& n = action.numbers;
  if (!grid->FocusCell(static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]), false))
    Fail(action, "the grid refused cell " + std::to_string(n[0]) + ", " + std::to_string(n[1]));
  if (n.size() == 4 && !grid->FocusCell(static_cast<int32_t>(n[2]), static_cast<int32_t>(n[3]), true))
    Fail(action, "the grid refused cell " + std::to_string(n[2]) + ", " + std::to_string(n[3]));
}

void TScriptDriver::TurnPage(const TScriptAction& action) {
  const std::u16string caption = Utf8ToUtf16(action.control);
  TTabSheet* sheet = FindTabSheet(*ActiveOrMainForm(fApplication), caption);
  if (sheet == nullptr && fApplication.MainForm() != nullptr) sheet = FindTabSheet(*fApplication.MainForm(), caption);
  if (sheet == nullptr || sheet->PageControl() == nullptr) Fail(action, "no shown form has a page " + action.control);
  if (sheet->PageControl()->ActivePage() == sheet) return;
  if (!sheet->PageControl()->ClickTab(sheet->PageIndex())) Fail(action, "the page control kept its page");
}

void TScriptDriver::Choose(const TScriptAction& action) {
  TForm& form = *ActiveOrMainForm(fApplication);
  TListBox* list = FindVisible<TListBox>(form);
  if (list == nullptr) Fail(action, "form " + FormClassName(form) + " shows no list to choose from");
  const auto index = static_cast<int32_t>(action.numbers[0]);
  if (index < 0 || index >= list->Items.Count())
    Fail(action, "the list has " + std::to_string(list->Items.Count()) + " item(s), numbered from 0");
  list->ClickItem(index);
  list->DblClick();
}

void TScriptDriver::Snapshot(const TScriptAction& action) {
  TForm& form = action.form.empty() ? *ActiveOrMainForm(fApplication) : NamedForm(action, action.form);
  const std::string path = InFolder(fEnvironment.out_folder, action.text);
  std::unique_ptr<TImage> picture;
  try {
    picture = form.PaintToImage();
  } catch (const EDrawingError& error) {
    // A picture the script counts on and does not get is the script's
    // failure, not a line it may step over.
    Fail(action, FormClassName(form) + " at " + std::to_string(form.Width()) + "x" + std::to_string(form.Height()) +
                     ": " + error.what());
  }
  if (!picture->SaveToPng(path)) Fail(action, "cannot write " + path);
  // The picture's size and how far the form's controls reach: a reader
  // sees at once whether the picture holds them all.
  const TTextSize controls = ShownChildrenExtent(form);
  fTranscript.Write("snapshot of " + FormClassName(form) + " -> " + path + " (" + std::to_string(picture->Width()) +
                    "x" + std::to_string(picture->Height()) + "; its controls reach " + std::to_string(controls.cx) +
                    "x" + std::to_string(controls.cy) + ")");
  WriteShownGridsAndLists(form, 0, 0);
}

// Where each shown grid's cells stand in the picture, so that a reader can
// find a cell in it: the grid's place, then each column and each row in
// view as its index, its start and its size ("2:190+60"). And where each
// shown list and memo stands, with how many items or lines it holds.
void TScriptDriver::WriteShownGridsAndLists(const TControl& control, int32_t x, int32_t y) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    const TControl& child = control.Controls(i);
    if (!child.Visible) continue;
    const int32_t left = x + child.Left(), top = y + child.Top();
    if (const auto* list = dynamic_cast<const TListBox*>(&child)) {
      fTranscript.Write("list " + list->Name + " at " + std::to_string(left) + "," + std::to_string(top) + " " +
                        std::to_string(list->Width()) + "x" + std::to_string(list->Height()) + ": " +
                        std::to_string(list->Items.Count()) + " items");
    }
    if (const auto* memo = dynamic_cast<const TMemo*>(&child)) {
      fTranscript.Write("memo " + memo->Name + " at " + std::to_string(left) + "," + std::to_string(top) + " " +
                        std::to_string(memo->Width()) + "x" + std::to_string(memo->Height()) + ": " +
                        std::to_string(memo->Lines.Count()) + " lines");
    }
    if (const auto* grid = dynamic_cast<const TDrawGrid*>(&child)) {
      std::string line = "grid " + grid->Name + " at " + std::to_string(left) + "," + std::to_string(top) + ": columns";
      for (int32_t c = 0; c < grid->ColCount(); ++c)
        if (const TRect cell = grid->CellRect(c, 0); !cell.IsEmpty())
          line += " " + std::to_string(c) + ":" + std::to_string(cell.Left) + "+" + std::to_string(cell.Width());
      line += "; rows";
      for (int32_t r = 0; r < grid->RowCount(); ++r)
        if (const TRect cell = grid->CellRect(0, r); !cell.IsEmpty())
          line += " " + std::to_string(r) + ":" + std::to_string(cell.Top) + "+" + std::to_string(cell.Height());
      fTranscript.Write(line);
    }
    WriteShownGridsAndLists(child, left, top);
  }
}

void TScriptDriver::Expect(const TScriptAction& action) {
  // What came before the action's own line: an expectation never matches
  // itself.
  const std::string seen = fTranscript.Text().substr(0, fSeenBeforeAction);
  switch (action.pattern->Search(seen)) {
    case TScriptPattern::TSearch::Found: return;
    case TScriptPattern::TSearch::NotFound:
      Fail(action, "the transcript so far has nothing that matches " + action.text);
      return;
    case TScriptPattern::TSearch::TooCostly:
      Fail(action, "matching " + action.text + " against the transcript takes too long; write a simpler pattern");
      return;
  }
}

void TScriptDriver::DumpClipboardWhenChanged() {
  const TClipboard& clipboard = Clipboard();
  if (!clipboard.HasText() || clipboard.AsText() == fLastClipboardText) return;
  fLastClipboardText = clipboard.AsText();
  const std::string name = "clipboard-" + std::to_string(++fClipboardDumps) + ".txt";
  if (fEnvironment.out_folder.empty()) {
    fTranscript.Write("clipboard: " + std::to_string(fLastClipboardText.size()) + " character(s) copied");
    return;
  }
  const std::string path = InFolder(fEnvironment.out_folder, name);
  std::ofstream(path, std::ios::binary) << Utf16ToUtf8(fLastClipboardText);
  fTranscript.Write("clipboard -> " + path);
}

TScriptDriver* StartScriptTranscript(TApplication& application) {
  const TScriptEnvironment environment = TScriptEnvironment::FromEnvironment();
  if (environment.script_path.empty()) return nullptr;
  return &application.Create<TScriptDriver>(application, environment, true);
}

bool FollowScriptOrTerminate(TApplication& application, bool on_screen, TScriptDriver* started) {
  if (started != nullptr) {
    started->BeginActions();
    return true;
  }
  const TScriptEnvironment environment = TScriptEnvironment::FromEnvironment();
  if (environment.script_path.empty()) {
    if (!on_screen) application.Terminate();
    return on_screen;
  }
  application.Create<TScriptDriver>(application, environment);
  return true;
}

}  // namespace qm::platform
