// The detailed dialog's form: collapsed, the message over the buttons and
// boxes; expanded, the pages between them.
#include "crashreport/report/dialog_forms_detailed.h"

#include <optional>

#include "crashreport/capture/central_state.h"
#include "crashreport/report/dialog_caption.h"
#include "crashreport/report/dialog_detailed_layout.h"
#include "crashreport/report/dialog_forms_rows.h"
#include "crashreport/report/dialog_pictures.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/net_charset.h"
#include "crashreport/report/report_cpu.h"
#include "crashreport/report/reportfiles_rtf.h"
#include "platform/services/editor_launch.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/keys.h"
#include "platform/window/label.h"
#include "platform/window/page_control.h"
#include "platform/window/rich_edit.h"

namespace qm::crashreport {

namespace {

// Builds the form from the model's controls and keeps the two in step. The constructor creates the
// controls without a size, then LayoutWindow sizes the window for the collapsed or expanded state
// and LayoutControls places everything by component name. A click runs through Press, which writes
// the form's state back to the model, calls the model's method, and lays the window out again if
// the expanded state changed. The report pages are built by ShowPages at the first expansion and
// then kept.
constexpr int32_t kErrorSignSize = 32;
// The face of the dialog with the library's own look.
constexpr platform::TColor kOwnLookFace = Rgb(212, 208, 200);
// 1440 twips to the inch at 96 pixels to the inch.
constexpr int32_t kTwipsPerPixel = 15;

// ShowPages also uses the name as the prefix for the page's header and content, so it must differ
// from page to page.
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

TMessageType PageHeader(TForegroundType page) {
  switch (page) {
    case TForegroundType::ftGeneral: return TMessageType::mtDialog_GeneralHeader;
    case TForegroundType::ftCallStack: return TMessageType::mtDialog_CallStackHeader;
    case TForegroundType::ftModules: return TMessageType::mtDialog_ModulesHeader;
    case TForegroundType::ftProcesses: return TMessageType::mtDialog_ProcessesHeader;
    case TForegroundType::ftAssembler: return TMessageType::mtDialog_AsmHeader;
    default: return TMessageType::mtDialog_CPUHeader;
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

// A show state other than maximized or minimized counts as normal. SizeKindOf goes the other way,
// from the form to the model.
platform::TWindowState WindowStateOf(int32_t showState) {
  if (showState == kShowMaximized) return platform::TWindowState::wsMaximized;
  if (showState == kShowMinimized) return platform::TWindowState::wsMinimized;
  return platform::TWindowState::wsNormal;
}

TSizeKind SizeKindOf(platform::TWindowState state) {
  if (state == platform::TWindowState::wsMaximized) return TSizeKind::skMaximized;
  if (state == platform::TWindowState::wsMinimized) return TSizeKind::skMinimized;
  return TSizeKind::skRestored;
}

}  // namespace

// The list pages have no rich text and give an empty string; ShowPages builds a grid for them
// instead.
std::string RichPageText(TForegroundType page, const platform::TFont& fixed) {
  const TReportTexts& texts = CurrentReportTexts();
  const TRtfFont font{DefaultAnsiCharset(), platform::Utf16ToUtf8(fixed.Name), fixed.Size};
  switch (page) {
    case TForegroundType::ftGeneral: return GeneralTextToRtf(texts.GeneralText, font);
    // The report's assembler and CPU sections have the addresses of this
    // process's code.
    case TForegroundType::ftAssembler: return AssemblerTextToRtf(texts.AssemblerText, font, kNativeCpuLayout.Digits);
    case TForegroundType::ftCPU: {
      const int32_t digits = kNativeCpuLayout.Digits;
      TCanvasFontMetrics metrics(fixed);
      // The tab stop is as wide as a stack column of hyphens in the page's own font, converted to
      // twips: a column 160 pixels wide would give 2400.
      const int32_t tabStop = metrics.Extent(std::string(size_t(StackColumnWidth(digits)), '-')).width * kTwipsPerPixel;
      return CPUTextToRtf(texts.CPUText, font, tabStop, digits);
    }
    default: return {};
  }
}

TDetailedExceptionForm::TDetailedExceptionForm(TDetailedDialog& dialog)
    : TModelForm([&dialog] { return dialog.Ended(); }, AutoCloseTicker(dialog), [&dialog] { dialog.Close(); }),
      fDialog(dialog),
      fFonts(Font) {
  Name = "CrashReportDetails";
  Position = platform::TPosition::poDesigned;
  // Runs before Controls() is first read, since the caption, the buttons and the boxes below are
  // built from it.
  fDialog.Init();
  const TDetailedDialogControls& c = fDialog.Controls();
  Caption = platform::Utf8ToUtf16(c.Caption);
  // The library's look has a face of its own, which the texts it draws
  // stand on too.
  platform::TColor face = platform::clBtnFace;
  const bool ownLook = PaintsOwnCaption(fDialog.Options());
  if (ownLook) {
    face = kOwnLookFace;
    DrawOwnFrame(face);
  }
  KeepOnTop(ExceptionDialogState().TopMostMode);
  // The message, buttons, boxes, link and pages start with this empty rectangle; LayoutControls
  // gives them their places.
  const TWindowRect none;
  Placed<TErrorSign>(Client(), "ErrorSign", "", RectAt(8, 8, kErrorSignSize, kErrorSignSize), fFonts.Message).Color =
      face;
  Placed<TDialogText>(Client(), "Message", c.MessageLabel, none, fFonts.Message).Color = face;
  // The name given here is the key by which LayoutWindow and LayoutControls find the button again,
  // so both sides must change together.
  const auto button = [&](const char* name, const std::string& caption, void (TDetailedDialog::*press)()) {
    auto& made = Placed<platform::TButton>(Client(), name, caption, none, fFonts.Message);
    // The library's look has flat buttons, the desktop's raised ones. (The
    // screen's check boxes are flat either way.)
    made.Flat = ownLook;
    made.OnClick = [this, press] { Press(press); };
    return &made;
  };
  // A button the model hides is not created at all, so a later lookup by its name has no control
  // to work on.
  if (fDialog.TerminateVisible()) button("TerminateButton", c.TerminateCaption, &TDetailedDialog::PressTerminate);
  if (c.CustomButtonVisible) button("CustomButton", c.CustomButtonCaption, &TDetailedDialog::PressCustomButton);
  platform::TButton* ok = button("OKButton", c.OKCaption, &TDetailedDialog::PressOK);
  ok->Default = true;
  if (c.DetailsVisible) button("DetailsButton", c.DetailsCaption, &TDetailedDialog::PressDetails);
  const auto box = [&](const char* name, const std::string& caption, bool checked) -> platform::TCheckBox& {
    auto& made = Placed<platform::TCheckBox>(Client(), name, caption, none, fFonts.Message);
    made.SetChecked(checked);
    return made;
  };
  if (c.SendVisible) {
    box("SendCheckBox", c.SendCaption, c.SendChecked).OnClick = [this] {
      // The new tick must be in the model before SendToggled runs; only then is the screenshot
      // box's enabled state read back from the model.
      WriteBack();
      fDialog.SendToggled();
      if (auto* screenshot = dynamic_cast<platform::TControl*>(Client().FindComponent("ScreenshotCheckBox")))
        screenshot->Enabled = fDialog.Controls().ScreenshotEnabled;
    };
  }
  if (c.ScreenshotVisible) box("ScreenshotCheckBox", c.ScreenshotCaption, c.ScreenshotChecked).Enabled = c.ScreenshotEnabled;
  if (c.CopyVisible) box("CopyCheckBox", c.CopyCaption, c.CopyChecked);
  if (c.SupportLinkVisible) {
    auto& link = Placed<TDialogLink>(Client(), "SupportLink", c.SupportCaption, none, fFonts.MessageBoldUnderlined);
    link.LinkColour = 0x800000;  // navy
    link.Color = face;
    link.OnClick = [this] {
      fDialog.UserActivity();
      const std::string address = fDialog.ClickSupportLink();
      // The browser comes in front of a dialog that stayed on top.
      KeepOnTop(ExceptionDialogState().TopMostMode);
      // An empty address means there is nothing to open.
      if (!address.empty()) platform::OpenWithDesktop(address, platform::NothingOpenedMessage(address));
    };
  }
  fPages = &Placed<platform::TPageControl>(Client(), "Pages", "", none, fFonts.Message);
  fPages->Visible = false;
  // The page index is passed on as it is, which works because ShowPages adds the sheets in the
  // order of the model's TabPages.
  fPages->OnChange = [this] { fDialog.SelectTab(fPages->ActivePageIndex()); };
  OnResize = [this] {
    if (fLaidOut) LayoutControls();
  };
  // Comes after the controls are made, because the layout looks them up by name and ShowPages
  // needs fPages.
  LayoutWindow();
  SetActiveControl(ok);
  // Escape cancels the report rather than answering the dialog.
  KeyPreview = true;
  OnKeyDown = [this](uint16_t& key, platform::TShiftState) {
    // Every key pressed counts as user activity, not only Escape.
    fDialog.UserActivity();
    if (key != platform::VK_ESCAPE) return;
    key = 0;
    Press(&TDetailedDialog::PressEscape);
  };
  OnShow = [this] { fDialog.Paint(); };
}

// Used by the constructor and again by Press after the model expands or collapses, so the message
// and the details caption are refreshed from the model each time.
void TDetailedExceptionForm::LayoutWindow() {
  const TDetailedDialogControls& c = fDialog.Controls();
  if (auto* message = dynamic_cast<platform::TControl*>(Client().FindComponent("Message")))
    message->Caption = platform::Utf8ToUtf16(c.MessageLabel);
  if (auto* details = dynamic_cast<platform::TControl*>(Client().FindComponent("DetailsButton")))
    details->Caption = platform::Utf8ToUtf16(WithoutAccelerators(c.DetailsCaption));
  // Expanded, the window has a sizing border; collapsed, a fixed frame
  // under a caption whose text stands one pixel higher.
  SetOwnFrameStyle(fDialog.Expanded(), !fDialog.Expanded());
  TWindowRect window;
  if (fDialog.Expanded()) {
    ShowPages();
    const TDialogCoordinates& kept = fDialog.ExpandedCoordinates();
    // The kept height leaves out the check-box area, so it is added here.
    window = RectAt(kept.Left, kept.Top, kept.Width, kept.Height + fDialog.CheckBoxAreaHeight());
    WindowState = WindowStateOf(kept.WindowsState);
  } else {
    TCanvasFontMetrics message(fFonts.Message);
    const TCollapsedDetailedLayout collapsed = LayoutCollapsedDetailedDialog(
        fDialog, fDialog.Options(), c.MessageLabel, message, FrameMetrics(), ExceptionDialogState().DialogWorkArea);
    window = collapsed.Window;
    // Kept in a field because LayoutControls runs on every resize and cannot derive this rectangle
    // from the client size.
    fCollapsedMessage = collapsed.Message;
    // A window that was maximized while expanded must not stay so when it is sized to the message.
    WindowState = platform::TWindowState::wsNormal;
  }
  // While this is false OnResize does nothing, so setting the window's rectangle does not place
  // the controls halfway; the call to LayoutControls below does it once the size is final.
  fLaidOut = false;
  SetWindowRect(window);
  fLaidOut = true;
  LayoutControls();
}

void TDetailedExceptionForm::LayoutControls() {
  TCanvasFontMetrics message(fFonts.Message), bold(fFonts.MessageBold), underlined(fFonts.MessageUnderlined),
      boldUnderlined(fFonts.MessageBoldUnderlined), fixed(fFonts.Fixed);
  // The client size is read from the form, so the same code serves a fresh layout and a resize by
  // the user.
  const TDetailedClientLayout layout = LayoutDetailedClient(fDialog, fDialog.Options(), ClientWidth(), ClientHeight(),
                                                            {message, bold, underlined, boldUnderlined, fixed});
  const auto control = [this](const char* name) {
    return dynamic_cast<platform::TControl*>(Client().FindComponent(name));
  };
  // Only the message has two sources: the client layout when expanded, the stored rectangle when
  // collapsed.
  Place(control("Message"), fDialog.Expanded() ? layout.MessageLabel : fCollapsedMessage);
  Place(control("TerminateButton"), layout.Terminate);
  Place(control("CustomButton"), layout.Custom);
  Place(control("OKButton"), layout.OK);
  Place(control("DetailsButton"), layout.Details);
  Place(control("SendCheckBox"), layout.Send);
  Place(control("CopyCheckBox"), layout.Copy);
  Place(control("ScreenshotCheckBox"), layout.Screenshot);
  Place(control("SupportLink"), layout.SupportLink);
  // Collapsed, the pages get an empty rectangle but are not destroyed, so expanding again brings
  // them back.
  Place(fPages, fDialog.Expanded() ? layout.Tabs : TWindowRect{});
}

void TDetailedExceptionForm::WriteBack() {
  TDetailedDialogControls& c = fDialog.Controls();
  const auto checked = [this](const char* name, bool& value) {
    // A box that was not created leaves the model's value as it was.
    if (auto* check = dynamic_cast<platform::TCheckBox*>(Client().FindComponent(name))) value = check->Checked();
  };
  checked("SendCheckBox", c.SendChecked);
  checked("ScreenshotCheckBox", c.ScreenshotChecked);
  checked("CopyCheckBox", c.CopyChecked);
  // The collapsed window's size and place are not reported, since they would replace the
  // coordinates the expanded window is restored from.
  if (!fDialog.Expanded()) return;
  fDialog.Resized(SizeKindOf(WindowState), WindowWidth(), WindowHeight());
  fDialog.Moved(Left(), Top());
}

// The common path of the buttons and Escape; the press argument names the model's method to call.
void TDetailedExceptionForm::Press(void (TDetailedDialog::*press)()) {
  fDialog.UserActivity();
  // Comes before the model's method, so that it decides with the boxes as they are ticked now and
  // the window where it stands.
  WriteBack();
  // Read before the call, because the press itself may change it.
  const bool expanded = fDialog.Expanded();
  (fDialog.*press)();
  // A dialog that has ended is not laid out again, as CloseWhenEnded follows.
  if (!fDialog.Ended() && fDialog.Expanded() != expanded) LayoutWindow();
  CloseWhenEnded();
}

void TDetailedExceptionForm::ShowPages() {
  // The pages are filled once; later expansions reuse the existing sheets and their contents.
  if (fPages->PageCount() > 0) return;
  const TDetailedDialogControls& c = fDialog.Controls();
  for (size_t i = 0; i < c.TabPages.size(); ++i) {
    const TForegroundType page = c.TabPages[i];
    const std::string name = PageComponentName(page);
    // A page without a matching entry in TabCaptions gets an empty caption instead of a read past
    // the end.
    auto& sheet = NamedControl<platform::TTabSheet>(*fPages, name, i < c.TabCaptions.size() ? c.TabCaptions[i] : "",
                                                    0, 0, 0, 0);
    sheet.SetPageControl(fPages);
    auto& header = Placed<platform::TLabel>(sheet, name + "Header",
                                            fDialog.Options().GetExpandedCustomizedText(PageHeader(page)), {},
                                            fFonts.Message);
    platform::TControl* content = nullptr;
    // A list page gets a grid that draws rows; the others get a rich edit with the text from
    // RichPageText. Both end up in content, so the resize handler below treats them alike.
    if (const std::optional<TListPage> list = ListPageOf(page)) {
      auto& grid = sheet.CreateNamed<TListPageGrid>(name + "List", *list, fDialog.Options(), fDialog.SettingsFile());
      grid.SetParent(&sheet);
      content = &grid;
    } else {
      auto& text = Placed<platform::TRichEdit>(sheet, name + "Text", "", {}, fFonts.Fixed);
      // The report's tables line up in columns.
      text.WordWrap = false;
      text.Color = platform::clWhite;
      text.LoadRichText(RichPageText(page, fFonts.Fixed));
      content = &text;
    }
    // The header over the content, which fills the rest of the page.
    sheet.OnResize = [&sheet, &header, content] {
      header.SetBounds(3, 3, sheet.Width() - 8, 16);
      // In a sheet of 450 by 200 the content is 442 by 176, starting just under the header's
      // bottom edge at 19 and ending 4 pixels above the sheet's.
      content->SetBounds(3, 20, sheet.Width() - 8, sheet.Height() - 24);
    };
    // Called once by hand, so header and content have bounds even if the sheet is not resized
    // afterwards.
    sheet.OnResize();
    // Opens the page the model holds as current, which need not be the first.
    if (page == fDialog.CurrentPage()) fPages->SetActivePage(&sheet);
  }
}

}  // namespace qm::crashreport
