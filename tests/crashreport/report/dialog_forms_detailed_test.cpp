// The detailed dialog's form as the program builds it, without a screen:
// collapsed, the window is as large as its message and the buttons and
// boxes sit under it; expanded, the window takes the size, place and state
// the settings file keeps, writes back where the user left it, and the
// controls follow any size; Escape cancels the report. The text pages show
// the report as rich text, coloured by column; the list pages' picture has
// the header's rule and colour, the row images, cells cut with "..." and
// the focus frame, and their columns keep their widths; a row with a line
// goes to a listening development environment on a double click or Enter.
#include "crashreport/report/dialog_forms_detailed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/utils_settings.h"
#include "crashreport/report/dialog_forms_rows.h"
#include "crashreport/report/dialog_pictures.h"
#include "crashreport/report/report_cpu.h"
#include "dialog_test_support.h"
#include "ide_listener.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/canvas.h"
#include "platform/window/keys.h"
#include "platform/window/page_control.h"
#include "platform/window/rich_edit.h"

namespace qm::crashreport {
namespace {

using testing::TDialogFixture;

// The window's frame and caption around the form.
constexpr int32_t kFrameWidth = 8, kFrameHeight = 27;

class DetailedForm : public TDialogFixture {
protected:
  void SetUp() override {
    TDialogFixture::SetUp();
    ExceptionDialogState().DialogWorkArea = {0, 0, 1280, 1000};
    // Without sending, nothing but the buttons under the message.
    TExceptionDialogOptions options = fOptions.ExceptionDialogOptions();
    options.Exclude(TExceptionDialogOption::edoShowCopyToClipOption);
    fOptions.SetExceptionDialogOptions(options);
  }
  void Expanded(TLogOptions kept = {}) {
    TExceptionDialogOptions options = fOptions.ExceptionDialogOptions();
    options.Include(TExceptionDialogOption::edoShowInDetailedMode);
    fOptions.SetExceptionDialogOptions(options);
    fOptions.SetLogOptions(kept);
  }
  void Store(const char* key, int32_t value) {
    WriteLibraryIniString(fSettingsFile, "Coordinates", key, std::to_string(value));
  }
  std::string Stored(const char* key) { return ReadLibraryIniString(fSettingsFile, "Coordinates", key, "none"); }
  TDetailedExceptionForm& Form(const std::string& message = "Division by zero") {
    fDialog = std::make_unique<TDetailedDialog>(fOptions, message, fSettingsFile);
    fForm = std::make_unique<TDetailedExceptionForm>(*fDialog);
    return *fForm;
  }
  platform::TControl& Control(const std::string& name) {
    auto* control = dynamic_cast<platform::TControl*>(fForm->FindComponent(name));
    if (control == nullptr) control = dynamic_cast<platform::TControl*>(FindDeep(*fForm, name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  static platform::TComponent* FindDeep(platform::TComponent& owner, const std::string& name) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
      platform::TComponent& child = owner.Components(i);
      if (child.Name == name) return &child;
      if (platform::TComponent* found = FindDeep(child, name)) return found;
    }
    return nullptr;
  }
  // Where the control stands on the form.
  static platform::TRect OnForm(const platform::TControl& control) {
    int32_t left = 0, top = 0;
    for (const platform::TControl* c = &control; c != nullptr && dynamic_cast<const platform::TForm*>(c) == nullptr;
         c = c->Parent()) {
      left += c->Left();
      top += c->Top();
    }
    return {left, top, left + control.Width(), top + control.Height()};
  }
  platform::TBitmap Picture() {
    const std::unique_ptr<platform::TImage> image = fForm->PaintToImage();
    platform::TBitmap picture;
    EXPECT_TRUE(platform::CopyCanvasRectToBitmap(image->Canvas(), 0, 0, image->Width(), image->Height(), picture));
    return picture;
  }

  std::unique_ptr<TDetailedDialog> fDialog;
  std::unique_ptr<TDetailedExceptionForm> fForm;
};

// The visible controls lie inside the form and apart; the buttons' row is
// 32 pixels above the check-box area, which ends the form.
void ExpectButtonsAndBoxesUnderTheRest(platform::TForm& form, int32_t checkBoxArea) {
  const platform::TControl* ok = dynamic_cast<platform::TControl*>(form.FindComponent("OKButton"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Top(), form.Height() - 32 - checkBoxArea);
  for (int i = 0; i < form.ControlCount(); ++i) {
    const platform::TControl& a = form.Controls(i);
    if (!a.Visible) continue;
    EXPECT_GE(a.Left(), 0) << a.Name;
    EXPECT_GE(a.Top(), 0) << a.Name;
    EXPECT_LE(a.Left() + a.Width(), form.Width()) << a.Name;
    EXPECT_LE(a.Top() + a.Height(), form.Height()) << a.Name;
    for (int j = 0; j < i; ++j) {
      const platform::TControl& b = form.Controls(j);
      if (!b.Visible) continue;
      const bool apart = a.Left() >= b.Left() + b.Width() || b.Left() >= a.Left() + a.Width() ||
                         a.Top() >= b.Top() + b.Height() || b.Top() >= a.Top() + a.Height();
      EXPECT_TRUE(apart) << a.Name << " covers " << b.Name;
    }
  }
}

struct TCollapsedCase {
  const char* name;
  std::string message;
  bool webSending;
  int32_t checkBoxArea;
};

TEST_F(DetailedForm, CollapsedWindowIsAsLargeAsItsMessage) {
  const std::vector<TCollapsedCase> cases = {
      {"a short message, nothing to send", "Division by zero", false, 0},
      {"three lines, sending with a screenshot", "Access violation\r\nat address 0045A1B3\r\nin module keywords", true,
       34},
      {"one line longer than the screen allows", std::string(40, 'x') + " " + std::string(200, 'y'), false, 0},
  };
  for (const TCollapsedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    ExceptionDialogState().DialogWorkArea = {0, 0, 1280, 1000};
    SetSendModes(TEmailSendMode::esmNoSend, TWebSendMode::wsmNoSend);
    if (c.webSending) {
      SetSendModes(TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTP);
      fOptions.SetCommonSendOptions(TCommonSendOptions{TCommonSendOption::sndSendScreenshot});
      TExceptionDialogOptions options = fOptions.ExceptionDialogOptions();
      options.Include(TExceptionDialogOption::edoShowAttachScreenshotOption);
      fOptions.SetExceptionDialogOptions(options);
      ExceptionDialogState().SendErrorReport = true;
    }
    TDetailedExceptionForm& form = Form(c.message);
    ASSERT_EQ(fDialog->CheckBoxAreaHeight(), c.checkBoxArea);
    EXPECT_FALSE(Control("Pages").Visible);
    const platform::TControl& message = Control("Message");
    EXPECT_EQ(platform::Utf16ToUtf8(message.Caption), c.message);
    // Every line fits in the message's box, wrapped only when wider than
    // the window may be.
    TCanvasFontMetrics font(form.Font);
    int32_t lines = 0;
    size_t start = 0;
    for (size_t end = 0; end != std::string::npos; start = end + 2) {
      end = c.message.find("\r\n", start);
      const std::string line = c.message.substr(start, end == std::string::npos ? end : end - start);
      const int32_t width = font.Extent(line).width;
      lines += 1;
      if (width + 16 + 66 <= 640) {
        EXPECT_GE(message.Width(), width) << line;
      }
    }
    EXPECT_GE(message.Height(), lines * font.Extent("O").height);
    EXPECT_LE(form.Width() + kFrameWidth, 640);
    EXPECT_GE(form.Width() + kFrameWidth, 340);
    ExpectButtonsAndBoxesUnderTheRest(form, c.checkBoxArea);
    // Centred in the work area.
    EXPECT_NEAR(form.Left() + (form.Width() + kFrameWidth) / 2, 640, 1);
  }
  // The long line is wrapped in a window of the widest size allowed.
  EXPECT_EQ(fForm->Width() + kFrameWidth, 640);
}

struct TStoredPlaceCase {
  const char* name;
  std::vector<std::pair<const char*, int32_t>> stored;
  platform::TRect window;  // left, top, right, bottom of the whole window
  platform::TWindowState state = platform::TWindowState::wsNormal;
};

TEST_F(DetailedForm, ExpandedWindowTakesTheSizePlaceAndStateKeptInTheSettingsFile) {
  const std::vector<TStoredPlaceCase> cases = {
      {"nothing kept: the default size, centred", {}, {267, 266, 267 + 745, 266 + 468}},
      {"a kept size and place",
       {{"Width", 800}, {"Height", 500}, {"Left", 100}, {"Top", 50}},
       {100, 50, 900, 550}},
      {"a place partly off the work area: centred",
       {{"Width", 800}, {"Height", 500}, {"Left", 900}, {"Top", 50}},
       {240, 250, 1040, 750}},
      {"kept maximized", {{"WindowsState", 3}}, {267, 266, 267 + 745, 266 + 468}, platform::TWindowState::wsMaximized},
  };
  for (const TStoredPlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    ExceptionDialogState().DialogWorkArea = {0, 0, 1280, 1000};
    std::filesystem::remove(fSettingsFile);
    for (const auto& [key, value] : c.stored) Store(key, value);
    Expanded();
    TDetailedExceptionForm& form = Form();
    ASSERT_EQ(fDialog->CheckBoxAreaHeight(), 0);
    EXPECT_EQ(form.Left(), c.window.Left);
    EXPECT_EQ(form.Top(), c.window.Top);
    EXPECT_EQ(form.Width() + kFrameWidth, c.window.Width());
    EXPECT_EQ(form.Height() + kFrameHeight, c.window.Height());
    EXPECT_EQ(form.WindowState, c.state);
    // The pages fill the form between the message and the buttons.
    const platform::TControl& pages = Control("Pages");
    EXPECT_TRUE(pages.Visible);
    EXPECT_EQ(OnForm(pages), (platform::TRect{4, 52, form.Width() - 4, form.Height() - 38}));
    ExpectButtonsAndBoxesUnderTheRest(form, 0);
  }
}

TEST_F(DetailedForm, ExpandedWindowFollowsItsSizeAndKeepsWhereTheUserLeftIt) {
  SetSendModes(TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTP);
  ExceptionDialogState().SendErrorReport = true;
  Expanded();
  TDetailedExceptionForm& form = Form();
  // The send and screenshot boxes.
  const int32_t D = fDialog->CheckBoxAreaHeight();
  ASSERT_EQ(D, 34);
  // The user moves and sizes the window.
  form.SetBounds(120, 60, 600, 380);
  EXPECT_EQ(Control("OKButton").Top(), 380 - 32 - D);
  EXPECT_EQ(Control("Pages").Height(), 380 - 90 - D);
  EXPECT_EQ(Control("SendCheckBox").Top(), 380 - 32 - D + 34);
  ExpectButtonsAndBoxesUnderTheRest(form, D);
  // Collapsing keeps it; the height without the check-box area.
  Control("DetailsButton").Click();
  EXPECT_FALSE(Control("Pages").Visible);
  EXPECT_EQ(Stored("Width"), "608");
  EXPECT_EQ(Stored("Height"), std::to_string(380 + kFrameHeight - D));
  EXPECT_EQ(Stored("Left"), "120");
  EXPECT_EQ(Stored("Top"), "60");
  EXPECT_EQ(Stored("WindowsState"), "1");
  // Expanded again, it opens there; maximized when closed, only the state
  // is written.
  Control("DetailsButton").Click();
  EXPECT_EQ(form.Left(), 120);
  EXPECT_EQ(form.Width(), 600);
  form.WindowState = platform::TWindowState::wsMaximized;
  form.SetBounds(0, 0, 1272, 973);
  Control("OKButton").Click();
  ASSERT_TRUE(fDialog->Ended());
  EXPECT_EQ(Stored("Width"), "608");
  EXPECT_EQ(Stored("WindowsState"), "3");
}

TEST_F(DetailedForm, EscapeCancelsTheReport) {
  SetSendModes(TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTP);
  ExceptionDialogState().SendErrorReport = true;
  platform::TForm& form = Form();
  EXPECT_TRUE(form.DispatchKeyDown(platform::VK_ESCAPE, {}));
  ASSERT_TRUE(fDialog->Ended());
  testing::ExpectOutcome(false, false, true, TExceptionDialogType::edtNone);
  EXPECT_FALSE(ExceptionDialogState().CopyReportToClipboard);
}

// A run whose text holds the piece, in the paragraph that holds it.
const platform::TRichRun* RunWith(const platform::TRichEdit& text, const std::u16string& piece) {
  for (const platform::TRichParagraph& paragraph : text.Paragraphs())
    for (const platform::TRichRun& run : paragraph.Runs)
      if (run.Text.find(piece) != std::u16string::npos) return &run;
  return nullptr;
}

TEST_F(DetailedForm, TextPagesShowTheReportAsRichTextColouredByColumn) {
  // The sections as the report makes them for this process's code.
  const int32_t digits = kNativeCpuLayout.Digits;
  const std::string wider(size_t(digits - 8), '0');
  const std::array<uintptr_t, 16> stack{};
  const char memory[] = "ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP"
                        "ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP"
                        "ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP";
  TReportTexts& texts = CurrentReportTexts();
  texts.GeneralText = "CrashLog 6.1.03\r\n\r\nApplication:\r\n------------\r\n  1.1 Start Date  : Mon, 14 Dec 2026\r\n";
  texts.AssemblerText = "; Main.pas 31\r\n" + wider + "0045A1B0  mov     eax, 1 ; x\r\n";
  texts.CPUText = BuildCPUSectionText(fOptions, TRegisterValues{1, 0x12FF88, 2, 0, 3, 0x12FF00, 4, 0x45A1B3},
                                      reinterpret_cast<uintptr_t>(stack.data()), reinterpret_cast<uintptr_t>(memory),
                                      kNativeCpuLayout);
  Expanded(TLogOptions{TLogOption::loSaveAssemblerAndCPUSections});
  Form();
  const auto& general = dynamic_cast<platform::TRichEdit&>(Control("GeneralPageText"));
  EXPECT_EQ(platform::Utf16ToUtf8(Control("GeneralPageHeader").Caption), "General Information");
  EXPECT_FALSE(general.WordWrap);
  ASSERT_EQ(general.LineCount(), 5);
  EXPECT_EQ(general.Lines(4), u"  1.1 Start Date  : Mon, 14 Dec 2026");
  struct TColouredPiece {
    const platform::TRichEdit* page;
    std::u16string piece;
    platform::TColor colour;
    bool bold;
  };
  const auto& assembler = dynamic_cast<platform::TRichEdit&>(Control("AssemblerPageText"));
  const auto& cpu = dynamic_cast<platform::TRichEdit&>(Control("CPUPageText"));
  const std::vector<TColouredPiece> pieces = {
      {&general, u"CrashLog 6.1.03", Rgb(0, 100, 100), true},
      {&general, u"Application:", Rgb(40, 40, 40), true},
      {&general, u"1.1", Rgb(160, 0, 0), false},
      {&general, u"Start Date", Rgb(0, 0, 0), false},
      {&general, u"Mon, 14 Dec 2026", Rgb(0, 0, 160), false},
      {&assembler, platform::Utf8ToUtf16(wider) + u"0045A1B0", Rgb(160, 0, 0), false},
      {&assembler, u"mov", Rgb(0, 0, 160), true},
      {&assembler, u"; x", Rgb(80, 80, 80), false},
      {&cpu, platform::Utf8ToUtf16(wider) + u"0012FF88", Rgb(0, 0, 160), false},
      {&cpu, u"ABCDEFGHIJKLMNOP", Rgb(160, 0, 0), false},
  };
  for (const TColouredPiece& p : pieces) {
    SCOPED_TRACE(platform::Utf16ToUtf8(p.piece));
    const platform::TRichRun* run = RunWith(*p.page, p.piece);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Attributes.Color, p.colour);
    EXPECT_EQ((run->Attributes.Style & platform::fsBold) != 0, p.bold);
    EXPECT_EQ(run->Attributes.Name, u"Monospace");
  }
  // The memory column of the CPU page starts at a tab stop as far in as
  // the stack column's dashes reach; the registers above have none.
  TCanvasFontMetrics fixed(dynamic_cast<platform::TControl&>(Control("CPUPageText")).Font);
  const std::vector<int32_t> stop = {fixed.Extent(std::string(size_t(2 * digits + 5), '-')).width};
  ASSERT_EQ(cpu.LineCount(), 25);
  EXPECT_TRUE(cpu.Paragraphs()[2].TabStops.empty());
  for (int line : {7, 8, 9}) {
    EXPECT_EQ(cpu.Paragraphs()[size_t(line)].TabStops, stop) << line;
    EXPECT_NE(cpu.Lines(line).find(u'\t'), std::u16string::npos) << line;
  }
  // The General page's picture shows the values in dark blue.
  const platform::TBitmap picture = Picture();
  const platform::TRect box = OnForm(general);
  bool blue = false;
  for (int32_t y = box.Top; y < box.Bottom; ++y)
    for (int32_t x = box.Left; x < box.Right; ++x) blue = blue || picture.Pixel(x, y) == Rgb(0, 0, 160);
  EXPECT_TRUE(blue);
}

class DetailedFormRows : public DetailedForm {
protected:
  void AddFrame(uint32_t thread, bool running, bool errorLine, TCrashDebugDetail detail, const char* procedure) {
    auto row = std::make_unique<TCrashDebugInfo>();
    row->ThreadID = thread;
    row->RunningThread = running;
    row->ErrorLine = errorLine;
    row->DebugDetail = detail;
    row->ModuleInfo = fModule;
    row->Addr = 0x401000 + fStack->Count();
    row->UnitName = "Unit1";
    row->ProcedureName = procedure;
    row->Line = 12;
    fStack->Add(std::move(row));
  }
  void TearDown() override {
    fForm.reset();
    CentralHandlerState().ReportCallStack.reset();
    DetailedForm::TearDown();
  }
  std::unique_ptr<TCrashStackList> fStack = std::make_unique<TCrashStackList>();
  TCrashModuleInfo* fModule = nullptr;
};

TEST_F(DetailedFormRows, CallStackPictureHasTheHeaderRowImagesCutCellsAndTheFocusFrame) {
  auto module = std::make_unique<TCrashModuleInfo>();
  module->Name = "/usr/bin/keywords";
  module->ModuleType = TCrashModuleType::mtMainModule;
  fModule = fStack->KeepModuleInfo(std::move(module));
  const std::string longName = "TMainWindow.AVeryLongProcedureNameThatCannotFitIntoItsColumnAtAll";
  AddFrame(1, true, true, TCrashDebugDetail::ddSourceCode, "TMainWindow.Short");
  AddFrame(1, true, false, TCrashDebugDetail::ddSourceCode, longName.c_str());
  CentralHandlerState().ReportCallStack = std::move(fStack);
  Store("Col0", 120);
  Expanded();
  fOptions.SetForegroundTab(TForegroundType::ftCallStack);
  Form();
  auto& grid = dynamic_cast<TListPageGrid&>(Control("CallStackPageList"));
  EXPECT_EQ(grid.ColWidths(0), 120);
  ASSERT_EQ(grid.Items().ListItemCount(), 3);  // the header and two rows
  ASSERT_TRUE(grid.Items().RowOfListItem(0)->IsParent);
  grid.SetRow(3);  // the second row has the focus
  const platform::TBitmap picture = Picture();
  const platform::TRect list = OnForm(grid);
  const auto row = [&](int32_t item) {
    const platform::TRect r = grid.CellRect(0, item + 1);
    return platform::TRect{list.Left + r.Left, list.Top + r.Top, list.Right, list.Top + r.Bottom};
  };
  // The header: its rule, two pixels high, and bold text in the dark red of
  // the exception's running thread.
  const platform::TRect header = row(0);
  EXPECT_EQ(picture.Pixel(header.Left + 5, header.Bottom - 1), Rgb(123, 164, 224));
  EXPECT_EQ(picture.Pixel(header.Left + 5, header.Bottom - 2), Rgb(123, 164, 224));
  bool darkRed = false;
  for (int32_t y = header.Top; y < header.Bottom - 2; ++y)
    for (int32_t x = header.Left + 15; x < header.Left + 200; ++x) {
      const platform::TColor p = picture.Pixel(x, y);
      darkRed = darkRed || (platform::RedOf(p) >= 100 && (p >> 8 & 0xFF) < 40 && (p >> 16 & 0xFF) < 40);
    }
  EXPECT_TRUE(darkRed);
  // A row with a source position: its image (a sheet with blue lines) at
  // the row's start, a line under the row.
  const platform::TRect first = row(1);
  EXPECT_EQ(picture.Pixel(first.Left + 2 + 6, first.Top + 4), Rgb(0, 0, 160));
  EXPECT_EQ(picture.Pixel(first.Left + 2 + 3, first.Top + 5), Rgb(64, 64, 64));
  EXPECT_EQ(picture.Pixel(first.Left + 100, first.Bottom - 1), Rgb(206, 203, 194));
  // The focus frame rounds the focused row, the selected background fills
  // it; the other rows have neither.
  const platform::TRect focused = row(2);
  const platform::TColor frame = Rgb(152, 181, 226);
  EXPECT_EQ(picture.Pixel(focused.Left + 2, focused.Top + 8), frame);
  EXPECT_EQ(picture.Pixel(focused.Left + 300, focused.Top), frame);
  EXPECT_EQ(picture.Pixel(focused.Left + 300, focused.Bottom - 1), frame);
  EXPECT_EQ(picture.Pixel(focused.Left + 19, focused.Top + 1), Rgb(204, 218, 241));
  EXPECT_NE(picture.Pixel(first.Left + 2, first.Top + 8), frame);
  EXPECT_EQ(picture.Pixel(first.Left + 19, first.Top + 1), Rgb(255, 255, 255));
  // The long procedure is cut where "..." still fits in its cell: the cell
  // shows what that text drawn alone shows.
  int32_t cellLeft = focused.Left;
  for (int32_t c = 0; c < 4; ++c) cellLeft += grid.ColWidths(c);
  const platform::TRect cell{cellLeft + 6, focused.Top + 1, cellLeft + grid.ColWidths(4) - 6, focused.Bottom - 1};
  platform::TImage alone(cell.Width(), focused.Height());
  platform::TCanvas& canvas = alone.Canvas();
  canvas.Brush.Color = Rgb(204, 218, 241);
  canvas.FillRect({0, 0, cell.Width(), focused.Height()});
  canvas.Font = grid.Font;
  canvas.Font.Color = platform::clBlack;
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  std::u16string shown = platform::Utf8ToUtf16(longName);
  ASSERT_GT(canvas.TextExtent(shown).cx, cell.Width());
  while (canvas.TextExtent(shown + u"...").cx > cell.Width()) shown.pop_back();
  shown += u"...";
  canvas.TextOut(0, (focused.Height() - canvas.TextExtent(shown).cy) / 2, shown);
  platform::TBitmap expected;
  ASSERT_TRUE(platform::CopyCanvasRectToBitmap(canvas, 0, 1, cell.Width(), cell.Height(), expected));
  int32_t differing = 0;
  for (int32_t y = 0; y < cell.Height(); ++y)
    for (int32_t x = 0; x < cell.Width(); ++x)
      differing += picture.Pixel(cell.Left + x, cell.Top + y) != expected.Pixel(x, y);
  EXPECT_EQ(differing, 0);
  // A click on the header's sign folds the group; one beside it does not.
  const platform::TRect headerCell = grid.CellRect(0, 1);
  grid.MouseDown(platform::TMouseButton::mbLeft, {}, headerCell.Left + 1, headerCell.Top + 7);
  EXPECT_EQ(grid.Items().ListItemCount(), 3);
  grid.MouseDown(platform::TMouseButton::mbLeft, {}, headerCell.Left + 7, headerCell.Top + 7);
  EXPECT_EQ(grid.Items().ListItemCount(), 1);
  // A double click or Enter on the header (the current row) opens and
  // closes its group; on a row with a line they change nothing.
  grid.SetRow(1);
  grid.DblClick();
  EXPECT_EQ(grid.Items().ListItemCount(), 3);
  uint16_t enter = platform::VK_RETURN;
  grid.KeyDown(enter, {});
  EXPECT_EQ(grid.Items().ListItemCount(), 1);
  enter = platform::VK_RETURN;
  grid.KeyDown(enter, {});
  EXPECT_EQ(grid.Items().ListItemCount(), 3);
  grid.SetRow(2);
  grid.DblClick();
  EXPECT_EQ(grid.Items().ListItemCount(), 3);
  // The columns' widths are kept when the page goes.
  grid.SetColWidths(4, 250);
  fForm.reset();
  EXPECT_EQ(Stored("Col0"), "120");
  EXPECT_EQ(Stored("Col4"), "250");
}

// A development environment that started the program listens: a row with
// a line goes to it when double-clicked or when Enter is pressed on it; a
// header only opens or closes its group.
TEST_F(DetailedFormRows, ARowWithALineGoesToTheDevelopmentEnvironmentOnADoubleClickOrEnter) {
  AddFrame(1, true, true, TCrashDebugDetail::ddSourceCode, "Run");
  TCrashDebugInfo& row = *fStack->GetItem(0);
  row.ClassName = "TMainWindow";
  row.Line = 120;
  row.ProcOffsetLine = 3;
  CentralHandlerState().ReportCallStack = std::move(fStack);
  Expanded();
  fOptions.SetForegroundTab(TForegroundType::ftCallStack);
  Form();
  auto& grid = dynamic_cast<TListPageGrid&>(Control("CallStackPageList"));
  ASSERT_EQ(grid.Items().ListItemCount(), 2);  // the header and the row
  const testing::TIDEListener ide;
  grid.SetRow(2);
  grid.DblClick();
  uint16_t enter = platform::VK_RETURN;
  grid.KeyDown(enter, {});
  for (const char* how : {"double click", "Enter"}) {
    const testing::TIDERecordFields fields = testing::ReadIDERecord(ide.Next());
    EXPECT_EQ(fields.unit, "Unit1") << how;
    EXPECT_EQ(fields.className, "TMainWindow") << how;
    EXPECT_EQ(fields.procedure, "Run") << how;
    EXPECT_EQ(fields.line, 120) << how;
    EXPECT_EQ(fields.offset, 3) << how;
    EXPECT_EQ(fields.compilationDate, 0.0) << how << ": a module the register does not know";
  }
  grid.SetRow(1);
  enter = platform::VK_RETURN;
  grid.KeyDown(enter, {});
  EXPECT_EQ(grid.Items().ListItemCount(), 1);
  EXPECT_FALSE(ide.Waiting());
}

}  // namespace
}  // namespace qm::crashreport
