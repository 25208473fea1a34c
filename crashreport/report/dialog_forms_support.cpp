// The modal run of an exception dialog's form.
#include "crashreport/report/dialog_forms_support.h"

#include <algorithm>
#include <vector>

#include "crashreport/report/dialog_state.h"
#include "platform/window/label.h"

namespace qm::crashreport {

namespace {

// Runs a dialog's form against its model and supplies text helpers for the forms. The timer, the
// close query and Run each write the entries back before handing control to the model, so it sees
// what the user last typed. The model decides when the dialog is over.
constexpr int32_t kTextLineHeight = 18;
// What an average character of the dialogs' font takes.
constexpr int32_t kAverageCharacterWidth = 7;

std::vector<std::string> WrappedLines(const std::string& text, size_t maxCharacters) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (paragraph.size() > maxCharacters) {
      // Breaks at the last space that fits: "hello world" at 7 characters gives "hello" and
      // "world". Without a space, or with just a leading one, it cuts at the limit, so the loop
      // always moves on.
      size_t cut = paragraph.rfind(' ', maxCharacters);
      if (cut == std::string::npos || cut == 0) cut = maxCharacters;
      lines.push_back(paragraph.substr(0, cut));
      paragraph.erase(0, cut + (paragraph[cut] == ' ' ? 1 : 0));
    }
    lines.push_back(paragraph);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// "&Send" becomes "Send", "A && B" becomes "A & B", and a lone "&" at the end is dropped.
std::string WithoutAccelerators(const std::string& caption) {
  std::string plain;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == '&') continue;
    plain += caption[i];
  }
  return plain;
}

int32_t AddTextLines(platform::TControl& parent, const std::string& Name, const std::string& text, int32_t left,
                     int32_t top, int32_t Width) {
  // A width of 474 allows 67 characters; narrow widths still get 10.
  const std::vector<std::string> lines = WrappedLines(text, size_t(std::max(Width / kAverageCharacterWidth, 10)));
  for (size_t i = 0; i < lines.size(); ++i)
    NamedControl<platform::TLabel>(parent, i == 0 ? Name : Name + std::to_string(i + 1), lines[i], left,
                                   top + int32_t(i) * kTextLineHeight, Width, kTextLineHeight);
  return int32_t(lines.size()) * kTextLineHeight;
}

TModelForm::TModelForm(std::function<bool()> Ended, std::function<void()> Tick, std::function<void()> Closing)
    : fEnded(std::move(Ended)), fClosing(std::move(Closing)), fTicker(Create<platform::TTimer>()) {
  fTicker.SetInterval(kAutoCloseTickMs);
  fTicker.OnTimer = [this, Tick = std::move(Tick)] {
    WriteBack();
    Tick();
    CloseWhenEnded();
  };
  OnCloseQuery = [this](bool& CanClose) {
    if (!fEnded()) {
      WriteBack();
      fClosing();
    }
    // The window stays open if the model did not end in fClosing.
    CanClose = fEnded();
  };
}

void TModelForm::Run() {
  // The auto-close count runs just while the form is shown.
  fTicker.SetEnabled(true);
  ShowModal();
  fTicker.SetEnabled(false);
  // The program ended meanwhile: the window went without being closed.
  if (!fEnded()) {
    WriteBack();
    fClosing();
  }
}

void TModelForm::CloseWhenEnded() {
  if (fEnded()) ModalResult = platform::mrOk;
}

}  // namespace qm::crashreport
