// The detailed dialog's form: collapsed, the message over the buttons and
// boxes; expanded, the pages between them.
#include "crashreport/report/dialog_forms_detailed.h"

#include <optional>

#include "crashreport/capture/central_state.h"
#include "crashreport/report/dialog_forms.h"
#include "crashreport/report/dialog_forms_rows.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/memo.h"
#include "platform/window/page_control.h"

namespace qm::crashreport {

namespace {

constexpr int32_t kDetailedFormCollapsedWidth = 466;
constexpr int32_t kDetailedFormExpandedWidth = 640;
constexpr int32_t kDetailedFormMessageHeight = 72;
constexpr int32_t kDetailedFormPagesHeight = 300;
constexpr int32_t kDetailedFormButtonWidth = 100;
constexpr int32_t kDetailedFormButtonHeight = 25;
constexpr int32_t kDetailedFormBoxHeight = 20;

const char* PageComponentName(TForegroundType page) {
  switch (page) {
    case TForegroundType::ftGeneral: return "GeneralPage";
    case TForegroundType::ftCallStack: return "CallStackPage";
    case TForegroundType::ftModules: return "ModulesPage";
    case TForegroundType::ftProcesses: return "ProcessesPage";
    case TForegroundType::ftAssembler: return "AssemblerPage";
    default: return "CPUPage";
  }
}

// The pages that list rows; the others show the report's text.
std::optional<TListPage> ListPageOf(TForegroundType page) {
  switch (page) {
    case TForegroundType::ftCallStack: return TListPage::lpCallStack;
    case TForegroundType::ftModules: return TListPage::lpModules;
    case TForegroundType::ftProcesses: return TListPage::lpProcesses;
    default: return std::nullopt;
  }
}

}  // namespace

TDetailedExceptionForm::TDetailedExceptionForm(TDetailedDialog& dialog)
    : TModelForm([&dialog] { return dialog.Ended(); }, AutoCloseTicker(dialog),
                 [&dialog] { dialog.Close(); }),
      fDialog(dialog) {
  Name = "CrashReportDetails";
  fDialog.Init();
  const TDetailedDialogControls& c = fDialog.Controls();
  Caption = platform::Utf8ToUtf16(c.Caption);
  auto& message = NamedControl<platform::TMemo>(*this, "Message", "", 8, 8, kDetailedFormCollapsedWidth - 16, kDetailedFormMessageHeight);
  message.SetText(platform::Utf8ToUtf16(c.MessageLabel));
  message.ReadOnly = true;
  const int32_t buttons = 8 + kDetailedFormMessageHeight + 8;
  int32_t x = 8;
  const auto button = [&](const char* name, const std::string& caption, void (TDetailedDialog::*press)()) {
    auto& made = NamedControl<platform::TButton>(*this, name, caption, x, buttons, kDetailedFormButtonWidth, kDetailedFormButtonHeight);
    made.OnClick = [this, press] { Press(press); };
    x += kDetailedFormButtonWidth + 8;
    return &made;
  };
  if (c.CustomButtonVisible) button("CustomButton", c.CustomButtonCaption, &TDetailedDialog::PressCustomButton);
  if (fDialog.TerminateVisible()) button("TerminateButton", c.TerminateCaption, &TDetailedDialog::PressTerminate);
  platform::TButton* ok = button("OKButton", c.OKCaption, &TDetailedDialog::PressOK);
  ok->Default = true;
  ok->Cancel = true;
  if (c.DetailsVisible) button("DetailsButton", c.DetailsCaption, &TDetailedDialog::PressDetails);
  const int32_t boxes = buttons + kDetailedFormButtonHeight + 8;
  x = 8;
  const auto box = [&](const char* name, const std::string& caption, bool checked) -> platform::TCheckBox& {
    auto& made = NamedControl<platform::TCheckBox>(*this, name, caption, x, boxes, 145, kDetailedFormBoxHeight);
    made.SetChecked(checked);
    x += 150;
    return made;
  };
  if (c.SendVisible) {
    box("SendCheckBox", c.SendCaption, c.SendChecked).OnClick = [this] {
      WriteBack();
      fDialog.SendToggled();
      if (auto* screenshot = dynamic_cast<platform::TControl*>(FindComponent("ScreenshotCheckBox")))
        screenshot->Enabled = fDialog.Controls().ScreenshotEnabled;
    };
  }
  if (c.ScreenshotVisible) box("ScreenshotCheckBox", c.ScreenshotCaption, c.ScreenshotChecked).Enabled = c.ScreenshotEnabled;
  if (c.CopyVisible) box("CopyCheckBox", c.CopyCaption, c.CopyChecked);
  SetBounds(0, 0, kDetailedFormCollapsedWidth, boxes + kDetailedFormBoxHeight + 8);
  SetActiveControl(ok);
  OnShow = [this] {
    fDialog.Paint();
    if (fDialog.Expanded()) ShowPages();
  };
}

void TDetailedExceptionForm::WriteBack() {
  TDetailedDialogControls& c = fDialog.Controls();
  const auto checked = [this](const char* name, bool& value) {
    if (auto* check = dynamic_cast<platform::TCheckBox*>(FindComponent(name))) value = check->Checked();
  };
  checked("SendCheckBox", c.SendChecked);
  checked("ScreenshotCheckBox", c.ScreenshotChecked);
  checked("CopyCheckBox", c.CopyChecked);
}

void TDetailedExceptionForm::Press(void (TDetailedDialog::*press)()) {
  fDialog.UserActivity();
  WriteBack();
  (fDialog.*press)();
  if (fDialog.Expanded() && fPages == nullptr) ShowPages();
  CloseWhenEnded();
}

void TDetailedExceptionForm::ShowPages() {
  if (fPages != nullptr) return;
  const TDetailedDialogControls& c = fDialog.Controls();
  const int32_t pagesTop = 8 + kDetailedFormMessageHeight + 8;
  fPages = &NamedControl<platform::TPageControl>(*this, "Pages", "", 8, pagesTop, kDetailedFormExpandedWidth - 16, kDetailedFormPagesHeight);
  const std::string& report = CentralHandlerState().ReportText;
  for (size_t i = 0; i < c.TabPages.size(); ++i) {
    auto& sheet = NamedControl<platform::TTabSheet>(*fPages, PageComponentName(c.TabPages[i]),
                                                    i < c.TabCaptions.size() ? c.TabCaptions[i] : std::string(), 0,
                                                    0, kDetailedFormExpandedWidth - 24, kDetailedFormPagesHeight - 30);
    sheet.SetPageControl(fPages);
    const std::string name = std::string(PageComponentName(c.TabPages[i])) + "List";
    if (const std::optional<TListPage> list = ListPageOf(c.TabPages[i])) {
      auto& grid = sheet.CreateNamed<TListPageGrid>(name, *list, CurrentOptions());
      grid.SetParent(&sheet);
      grid.SetBounds(0, 0, kDetailedFormExpandedWidth - 24, kDetailedFormPagesHeight - 30);
    } else {
      auto& text = NamedControl<platform::TMemo>(sheet, name, "", 0, 0, kDetailedFormExpandedWidth - 24,
                                                 kDetailedFormPagesHeight - 30);
      text.SetText(platform::Utf8ToUtf16(ReportPageText(report, c.TabPages[i], CurrentOptions())));
      text.ReadOnly = true;
      // The report's tables line up in columns.
      text.WordWrap = false;
      text.Font.Name = u"Monospace";
      text.Font.Size = 8;
    }
    if (c.TabPages[i] == fDialog.CurrentPage()) fPages->SetActivePage(&sheet);
  }
  // The buttons and boxes move under the pages.
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* control = dynamic_cast<platform::TControl*>(&Components(i));
    if (control == nullptr || control == fPages) continue;
    if (control->Name == "Message") {
      control->SetBounds(control->Left(), control->Top(), kDetailedFormExpandedWidth - 16, control->Height());
      continue;
    }
    if (control->Parent() == this) control->SetBounds(control->Left(), control->Top() + kDetailedFormPagesHeight + 8, control->Width(), control->Height());
  }
  SetBounds(Left(), Top(), kDetailedFormExpandedWidth, Height() + kDetailedFormPagesHeight + 8);
}

}  // namespace qm::crashreport
