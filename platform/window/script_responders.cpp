// Answering messages and file dialogs from the answers file.
#include "platform/window/script_responders.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/services/transcript.h"

namespace qm::platform {

namespace {

// Read in both directions: from an answer's text to its result and from a result to its name in
// the transcript. Texts are compared exactly, so "OK" is not "ok".
constexpr std::array<std::pair<TModalResult, const char*>, 7> kAnswerNames{{
    {mrOk, "ok"}, {mrCancel, "cancel"}, {mrYes, "yes"}, {mrNo, "no"},
    {mrAbort, "abort"}, {mrRetry, "retry"}, {mrIgnore, "ignore"},
}};

// The order here is the order in which the transcript lists the buttons. The same list decides
// whether a scripted answer is allowed, so a new button set needs its case here.
std::vector<TModalResult> ButtonsOf(TMessageButtons buttons) {
  switch (buttons) {
    case TMessageButtons::Ok: return {mrOk};
    case TMessageButtons::OkCancel: return {mrOk, mrCancel};
    case TMessageButtons::YesNo: return {mrYes, mrNo};
    case TMessageButtons::YesNoCancel: return {mrYes, mrNo, mrCancel};
    case TMessageButtons::Cancel: return {mrCancel};
  }
  return {};
}

std::string Quoted(const std::u16string& text) {
  std::string out = "\"";
  for (char c : Utf16ToUtf8(text)) {
    // Line breaks turn into blanks so that a dialog stays on one transcript line; "\r\n" gives two
    // blanks.
    if (c == '\n' || c == '\r') out += ' ';
    else out += c;
  }
  return out + "\"";
}

std::string JoinedFiles(const std::vector<std::string>& files) {
  std::string joined;
  for (const std::string& file : files) joined += (joined.empty() ? "" : ";") + file;
  return joined;
}

// Splits an answer at its semicolons and makes each name absolute. "a.txt;;b.txt" gives two files,
// since empty pieces are skipped, and an empty answer gives none.
std::vector<std::string> SplitFiles(const std::string& answer, const std::string& folder) {
  std::vector<std::string> files;
  std::size_t start = 0;
  while (start <= answer.size()) {
    // Without a further semicolon find returns npos, which min turns into the end of the text. The
    // last piece is then taken, and start moves one past the size, which ends the loop.
    const std::size_t end = std::min(answer.find(';', start), answer.size());
    if (end > start) files.push_back(InFolder(folder, answer.substr(start, end - start)));
    start = end + 1;
  }
  return files;
}

}  // namespace

TModalResult ModalResultOfAnswer(const std::string& answer) {
  for (const auto& [result, name] : kAnswerNames) {
    if (answer == name) return result;
  }
  return mrNone;
}

// A result outside the table reads "none", which ModalResultOfAnswer turns back into mrNone.
std::string AnswerOfModalResult(TModalResult result) {
  for (const auto& [known, name] : kAnswerNames) {
    if (known == result) return name;
  }
  return "none";
}

std::string InFolder(const std::string& folder, const std::string& file) {
  const std::filesystem::path path(file);
  const std::filesystem::path full = path.is_absolute() || folder.empty() ? path : std::filesystem::path(folder) / path;
  // The path is normalized by its text alone, so the file need not exist yet: "a/../b.png" in
  // "/out" becomes "/out/b.png". A relative folder is itself taken from the working folder.
  return std::filesystem::absolute(full).lexically_normal().string();
}

// The answers, the transcript and the dialog counter are held by reference and must outlive the
// responder. The previous responder is owned and may be null.
TScriptMessageResponder::TScriptMessageResponder(TScriptAnswers& answers, TScriptTranscript& transcript,
                                                 TDialogsOnScreen& on_screen,
                                                 std::unique_ptr<TMessageResponder> previous)
    : fAnswers(answers), fTranscript(transcript), fOnScreen(on_screen), fPrevious(std::move(previous)) {}

TModalResult TScriptMessageResponder::Answer(const TMessageRequest& request) {
  // The dash only fills the place of a missing id in the transcript; the answers are still asked
  // with the empty id.
  const std::string id = request.resource_id.empty() ? "-" : request.resource_id;
  std::string buttons;
  for (TModalResult button : ButtonsOf(request.buttons)) buttons += (buttons.empty() ? "" : " ") + AnswerOfModalResult(button);
  const std::string asked = "dialog " + id + " " + Quoted(request.caption) + " " + Quoted(request.text) + " [" + buttons + "]";
  TModalResult answer = request.default_answer;
  std::string how = "default";
  // A scripted answer comes before the person, even when there is a screen. With neither, the
  // request's default answer set above stands.
  if (const std::optional<TScriptAnswer> given = fAnswers.Take(request.resource_id)) {
    answer = ModalResultOfAnswer(given->text);
    const std::vector<TModalResult> allowed = ButtonsOf(request.buttons);
    // Text that names no button becomes mrNone, which is in no button list, so a misspelt answer
    // fails here just as "yes" does for an OK/Cancel message. Fail ends the process, so nothing
    // below runs with a wrong answer.
    if (std::find(allowed.begin(), allowed.end(), answer) == allowed.end())
      fTranscript.Fail(given->where + ": " + asked + ": the answer \"" + given->text + "\" is not one of its buttons");
    how = "answered";
  } else if (ScreenAvailable() && fPrevious) {
    // The guard lives exactly as long as the call, so the script waits while the person decides
    // and the count drops again even if the call throws.
    const TDialogsOnScreen::TShown shown(fOnScreen);
    answer = fPrevious->Answer(request);
    how = "by the user";
  }
  fTranscript.Write(asked + " -> " + AnswerOfModalResult(answer) + " (" + how + ")");
  return answer;
}

TScriptFileChooser::TScriptFileChooser(TScriptAnswers& answers, TScriptTranscript& transcript,
                                       TDialogsOnScreen& on_screen, std::string out_folder,
                                       std::unique_ptr<TFileChooserResponder> previous)
    : fAnswers(answers),
      fTranscript(transcript),
      fOnScreen(on_screen),
      fOutFolder(std::move(out_folder)),
      fPrevious(std::move(previous)) {}

TFileDialogAnswer TScriptFileChooser::Answer(const TFileDialogRequest& request) {
  const bool saving = request.kind == TFileDialogKind::Save;
  const std::string kind = saving ? "save" : request.kind == TFileDialogKind::Folder ? "folder" : "open";
  const std::string title = Utf16ToUtf8(request.title);
  const std::string asked = kind + " dialog \"" + title + "\" (proposed \"" + request.file_name + "\" in \"" +
                            request.initial_folder + "\")";
  // The dialog's own title is tried first and its kind ("save", "folder" or "open") second, so an
  // answer for one particular dialog wins over a general one.
  std::optional<TScriptAnswer> given = fAnswers.Take(title);
  if (!given) given = fAnswers.Take(kind);
  TFileDialogAnswer answer;
  std::string how = "answered";
  // Only the word "cancel" is special here. Other button names, such as "ok", are taken as file
  // names.
  if (given && ModalResultOfAnswer(given->text) == mrCancel) {
    answer.accepted = false;
  } else if (given) {
    answer.accepted = true;
    answer.filter_index = request.filter_index;
    // Relative names of a save answer go to the output folder; for the other kinds the empty
    // folder means the working folder.
    answer.files = SplitFiles(given->text, saving ? fOutFolder : std::string());
    // A save dialog takes one file whatever its options say; the others take several only with
    // AllowMultiSelect.
    if (answer.files.size() > 1 && (saving || !HasOption(request.options, TOpenOptions::AllowMultiSelect)))
      fTranscript.Fail(given->where + ": " + asked + ": the dialog takes one file, the answer names " +
                       std::to_string(answer.files.size()));
  } else if (ScreenAvailable() && fPrevious) {
    const TDialogsOnScreen::TShown shown(fOnScreen);
    answer = fPrevious->Answer(request);
    how = "by the user";
  } else {
    answer = DefaultAnswer(request);
    how = "default";
  }
  fTranscript.Write(asked + " -> " + (answer.accepted ? JoinedFiles(answer.files) : std::string("cancel")) + " (" +
                    how + ")");
  return answer;
}

// Used when neither the answers nor a person decide. Only a save dialog with a proposed name and
// an output folder is accepted.
TFileDialogAnswer TScriptFileChooser::DefaultAnswer(const TFileDialogRequest& request) {
  TFileDialogAnswer answer;
  if (request.kind != TFileDialogKind::Save || fOutFolder.empty() || request.file_name.empty()) return answer;
  // The proposed folder is dropped so that the file lands in the output folder: "/docs/report"
  // with default extension "txt" becomes "report.txt" there. A name that already has an extension
  // keeps it.
  std::filesystem::path name = std::filesystem::path(request.file_name).filename();
  if (!name.has_extension() && !request.default_extension.empty()) name += "." + request.default_extension;
  answer.accepted = true;
  answer.filter_index = request.filter_index;
  answer.files = {InFolder(fOutFolder, name.string())};
  return answer;
}

}  // namespace qm::platform
