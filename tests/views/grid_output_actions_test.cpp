// A list grid with the standard output actions installed: its save
// commands write the file the save-as dialog chose, only in the format the
// command asked for and never after Cancel; its copy command fills the
// clipboard.
#include "views/grid_output_actions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "grid_export_fixture.h"
#include "platform/rt/utf.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/window/message_loop.h"
#include "platform/services/message_numbers.h"
#include "platform/window/screen.h"
#include "tests/platform/services/recording_responder.h"
#include "views/print_preview_form.h"
#include "views/save_as_dialog.h"

namespace qm::views {
namespace {

using platform::testing::TScriptedAnswers;

// Sends commands to a grid as window messages and checks the files, clipboard text and preview
// form that result. SetUp binds the grid, gives it a file name in the test's folder and installs
// the actions that Command then reaches through the grid's window. A save command does not return
// until its dialog has ended, so AnswerWith must be called first to leave an answer waiting for
// the dialog. The printing tests install the actions again with a print record and a printer.
class GridOutputActionsTest : public testing::GridExportTest {
protected:
  void SetUp() override {
    GridExportTest::SetUp();
    Bind();
    // The saved files take their base name from here: kws.kdb leads to kws.txt for command 2 and
    // kws.xml for command 24.
    grid.Filename = platform::Utf8ToUtf16((folder / "kws.kdb").string());
    TOutputActionDetails details;
    details.clipboard = &clipboard;
    InstallStandardOutputActions(grid, std::move(details));
  }

  // The dialog, once shown, runs the change and ends with the result.
  void AnswerWith(platform::TModalResult result, std::function<void()> change = {}) {
    // Result and change are captured by value because the handler runs after AnswerWith has
    // returned. The change comes after the OK click so that it has the last word on the settings,
    // and setting ModalResult ends the dialog.
    dialog.SetMessageHandler(testing::kAnswerMessage, [this, result, change](platform::TMessage&) {
      if (result == platform::mrOk) dialog.BtnOKClick();
      if (change) change();
      dialog.ModalResult = result;
    });
    // Posted and not sent: a sent message would run the handler at once, before the dialog is
    // shown.
    platform::PostMessageW(dialog.Handle(), testing::kAnswerMessage, 0, 0);
  }

  void Command(int32_t n) {
    platform::TMessageLoop::Send(grid.Handle(), platform::QM_GRID_COMMAND,
                                 static_cast<uintptr_t>(n) + platform::kGridCommandOffset);
  }

  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // The application is built with the clock, so the clock must be declared first. The dialog
  // follows both and is destroyed before them.
  platform::TFakeClock clock;
  platform::TApplication application{clock};
  TSaveAsTxtDlgFeb2012 dialog;
  platform::TClipboard clipboard;
};

TEST_F(GridOutputActionsTest, SaveCommandsWriteTheChosenFileInTheirFormat) {
  struct Case {
    int32_t command;
    std::string file;
    std::string word;  // "alpha" as the file encodes it
  };
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes, where a plain literal would end after the first a. The text
  // file holds two bytes a letter, low byte first; the XML file holds one.
  for (const Case& c : {Case{2, "kws.txt", "a\0l\0p\0h\0a\0"s}, Case{24, "kws.xml", "alpha"}}) {
    SCOPED_TRACE(c.command);
    AnswerWith(platform::mrOk);
    const TScriptedAnswers answers(platform::mrNo);
    Command(c.command);
    const std::string path = PathOf(c.file);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(FileText(path).find(c.word), std::string::npos);
  }
}

TEST_F(GridOutputActionsTest, NothingIsWrittenAfterCancelOrWhenTheDialogEndsInAnotherFormat) {
  {
    // The scope ends the first scripted answers before the second set is made.
    AnswerWith(platform::mrCancel);
    const TScriptedAnswers answers(platform::mrNo);
    Command(2);
  }
  // The dialog ends with OK but with RTF chosen, while command 24 asks for XML, so nothing may be
  // written. The folder check at the end covers this and the cancelled save.
  AnswerWith(platform::mrOk, [this] { dialog.ExportSettings.save_format = save_as_format_type::RTF; });
  const TScriptedAnswers answers(platform::mrNo);
  Command(24);
  EXPECT_TRUE(FilesInFolder().empty());
}

TEST_F(GridOutputActionsTest, CopyCommandPutsTheSelectionOnTheClipboard) {
  grid.FocusCell(1, 1, false);
  grid.FocusCell(1, 2, true);
  Command(22);
  // Searched for and not compared whole, so headings or row numbers in the copied text do not
  // matter.
  EXPECT_NE(clipboard.AsText().find(u"alpha"), std::u16string::npos);
  EXPECT_NE(clipboard.AsText().find(u"beta"), std::u16string::npos);
}

TEST_F(GridOutputActionsTest, PrintCommandPrintsTheGridAfterItsPreview) {
  // The actions get the addresses of the record and the printer, so both must live as long as
  // commands are sent.
  TQMPrinter_rec rec = DefaultPrinterRec();
  platform::TPrinter printer;
  printer.SetFileName(PathOf("grid.pdf"));
  int32_t dialogs = 0;
  TOutputActionDetails details;
  details.print_info = &rec;
  details.printer = &printer;
  // Takes the place of the print dialog and accepts at once. The count must end at 1 although two
  // commands run, so the preview and the printing together ask only once.
  details.print_dialog = [&dialogs](TPrintDialogRequest& request, platform::TPrinter&) {
    ++dialogs;
    request.range = TPrintRange::AllPages;
    return true;
  };
  InstallStandardOutputActions(grid, std::move(details));
  Command(5);
  Command(4);
  EXPECT_EQ(dialogs, 1);
  // file_size throws when the file is missing, so this fails for an absent file as well as an
  // empty one.
  EXPECT_GT(std::filesystem::file_size(PathOf("grid.pdf")), 0u);
}

TEST_F(GridOutputActionsTest, ThePreviewShowsThePageTheGridPaintsAgainAfterAChange) {
  TQMPrinter_rec rec = DefaultPrinterRec();
  platform::TPrinter printer;
  TOutputActionDetails details;
  details.print_info = &rec;
  details.printer = &printer;
  InstallStandardOutputActions(grid, std::move(details));
  Command(5);
  TQMFormPrintPreview* preview = nullptr;
  // The command returns no form, so the preview is looked up by type among the screen's forms.
  for (platform::TForm* form : platform::Screen().Forms())
    if (auto* shown = dynamic_cast<TQMFormPrintPreview*>(form)) preview = shown;
  ASSERT_NE(preview, nullptr);
  const auto portrait = preview->ShowTheMetafile();
  ASSERT_NE(portrait, nullptr);
  EXPECT_LT(portrait->Width(), portrait->Height());
  EXPECT_NE(preview->Caption.find(u"Portrait"), std::u16string::npos);
  preview->ToolButtonPortraitOrLandscapeClick(true);
  // Fetched again after the click, because the first pointer still refers to the portrait page.
  const auto landscape = preview->ShowTheMetafile();
  ASSERT_NE(landscape, nullptr);
  EXPECT_GT(landscape->Width(), landscape->Height()) << "the preview kept the page painted before";
  EXPECT_NE(preview->Caption.find(u"Landscape"), std::u16string::npos);
}

TEST_F(GridOutputActionsTest, PrintingWithoutAPrinterLeavesTheCommandsEmpty) {
  // SetUp passed only a clipboard, so the two print actions stay empty and test as false, while
  // those that need no printer are set.
  EXPECT_FALSE(grid.OutputActions.OfferToPrint);
  EXPECT_FALSE(grid.OutputActions.PrintPreview);
  EXPECT_TRUE(grid.OutputActions.SaveAsXLS);
  EXPECT_TRUE(grid.OutputActions.ShowColumnsDialog);
}

}  // namespace
}  // namespace qm::views
