// The print preview of a text: the task lays the text out, the preview
// window shows its pages and asks it to print.
#include "app/text_print_preview.h"

#include <algorithm>
#include <memory>

#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/rtf_reader.h"
#include "views/text_print_task.h"

namespace qm::app {

namespace {

constexpr int32_t kLeastPointSize = 8;

// The preview window and the task it shows, from one preview to the next.
struct TTextPreview {
  // Members are destroyed in reverse order, so the task goes first, then the window, then the
  // record both were built from.
  views::TQMPrinter_rec rec;
  std::unique_ptr<views::TQMFormPrintPreview> form;
  std::unique_ptr<views::TTextPrintTask> task;
};

// The static is built at the first call and lasts until the program ends, so the reference to it
// held by a task's print callback stays valid.
TTextPreview& Preview() {
  static TTextPreview preview;
  return preview;
}

views::TQMPrinter_rec SharedPrinterRec() {
  views::TQMPrinter_rec rec;
  platform::GetPrinterInfo(rec);
  // A record that was not fetched, or that has no resolution or paper width, is replaced as a
  // whole by the default one.
  if (rec.Fetched() == 0 || rec.PreviewPixelsPerInch() <= 0 || rec.PaperRectMm().Width() <= 0)
    rec = views::DefaultPrinterRec();
  return rec;
}

platform::TTextAttributes TextSettingsLooks() {
  platform::textsett_rec32 settings;
  platform::GetTextSettings(settings);
  platform::TTextAttributes looks;
  looks.Name = settings.Typeface().FaceName();
  looks.Size = std::max<int32_t>(kLeastPointSize, settings.Typeface().PointSize());
  looks.Color = platform::clBlack;
  return looks;
}

}  // namespace

views::TQMFormPrintPreview* TextPrintPreviewForm() { return Preview().form.get(); }

void PrintPreviewText(const std::u16string& title, const std::u16string& text, bool plain, bool rich,
                      const TTextPrintTarget& target) {
  if (text.empty()) return;
  TTextPreview& preview = Preview();
  // plain wins when both flags are set. RTF arrives in a UTF-16 string and goes to the reader as
  // UTF-8; only plain text takes the looks of the text settings.
  std::vector<platform::TRichParagraph> paragraphs =
      rich && !plain ? platform::ParagraphsOfRtf(platform::Utf16ToUtf8(text))
                     : views::PlainParagraphs(text, TextSettingsLooks());
  preview.rec = SharedPrinterRec();
  // The window is made once, after preview.rec is filled. Its callback stores changed printer
  // settings in the place SharedPrinterRec reads at the next preview.
  if (!preview.form)
    preview.form = std::make_unique<views::TQMFormPrintPreview>(
        preview.rec, [](const views::TQMPrinter_rec& rec) { platform::SetPrinterInfo(rec); });
  // The task of the last preview goes only now: the window may still show its page.
  preview.task = std::make_unique<views::TTextPrintTask>(preview.rec, std::move(paragraphs), [&preview, target] {
    platform::TPrinter printer;
    // This runs when the person prints, after PrintPreviewText has returned, hence the captured
    // copy of target. next_file must be set, since calling an empty std::function throws; printed
    // may be empty.
    const std::string file = target.next_file();
    printer.SetFileName(file);
    const bool ok = preview.task->PrintAll(printer);
    if (target.printed) target.printed(file, ok);
  });
  views::TTextPrintTask* task = preview.task.get();
  views::TQMFormPrintPreview& form = *preview.form;
  form.CellHandler = task;
  // Set before PrintPreview is called, so that the pages it paints reach the window. The task
  // holds this callback itself, so its raw pointer is good whenever the callback runs.
  task->OnPagePainted = [task, &form, title] {
    const platform::TMetafile* page = task->Page();
    // The window gets a picture of its own, because the task keeps its page.
    auto shown = std::make_unique<platform::TMetafile>(page->Width(), page->Height());
    shown->Canvas().PlayMetafile(*page, platform::TRect{0, 0, page->Width(), page->Height()});
    form.KeepPage(std::move(shown));
    form.Caption = title;
  };
  task->PrintPreview();
  form.Show();
  form.Caption = title;
}

void PrintPreviewRichEdit(const std::u16string& title, const platform::TRichEdit& edit,
                          const TTextPrintTarget& target) {
  // Tested on the plain text: RTF holds markup even when there is no text, so the test in
  // PrintPreviewText would let it through.
  if (edit.Text().empty()) return;
  PrintPreviewText(title, platform::Utf8ToUtf16(edit.RichText()), false, true, target);
}

}  // namespace qm::app
