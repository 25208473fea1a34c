// The desktop's print dialog and print operation (see gtk_printing.h).
#include "platform/gtk/gtk_printing.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/gtk_modal.h"
#include "platform/gtk/lost_display.h"
#include "platform/rt/utf.h"

namespace qm::platform::gtk {

namespace {

// One job from the dialog's answer to the last page played.
struct TPrintJob {
  explicit TPrintJob(GtkPrintOperation* made) : operation(made) {}
  // A job the program dropped (its pages never came) is cancelled.
  ~TPrintJob() {
    g_signal_handlers_disconnect_by_data(operation, this);
    if (!done) gtk_print_operation_cancel(operation);
    if (page_setup != nullptr) g_object_unref(page_setup);
    g_object_unref(operation);
  }
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  GtkPrintOperation* operation;
  bool answered = false;
  bool accepted = false;
  bool done = false;
  GtkPrintOperationResult result = GTK_PRINT_OPERATION_RESULT_CANCEL;
  GtkPageSetup* page_setup = nullptr;
  // Set once the program has drawn them.
  const std::vector<cairo_surface_t*>* pages = nullptr;
  double width = 0;
  double height = 0;
};

// The print operation goes on in GTK's own idle work, which the program's
// repainting must not hold back: the waits run GLib's loop alone, until
// the display goes.
void IterateUntil(const bool& reached) {
  while (!reached && !DisplayLost()) g_main_context_iteration(nullptr, TRUE);
}

void OnBeginPrint(GtkPrintOperation*, GtkPrintContext* context, gpointer data) {
  auto* job = static_cast<TPrintJob*>(data);
  job->answered = job->accepted = true;
  job->page_setup = gtk_page_setup_copy(gtk_print_context_get_page_setup(context));
}

// Pagination lasts until the program's pages are there.
gboolean OnPaginate(GtkPrintOperation* operation, GtkPrintContext*, gpointer data) {
  const auto* job = static_cast<TPrintJob*>(data);
  if (job->pages == nullptr) return FALSE;
  gtk_print_operation_set_n_pages(operation, std::max<gint>(1, static_cast<gint>(job->pages->size())));
  return TRUE;
}

// Each page played at its size, shrunk (never grown) to the paper.
void OnDrawPage(GtkPrintOperation*, GtkPrintContext* context, gint number, gpointer data) {
  const auto* job = static_cast<TPrintJob*>(data);
  if (job->pages == nullptr || number < 0 || static_cast<size_t>(number) >= job->pages->size()) return;
  cairo_t* cairo = gtk_print_context_get_cairo_context(context);
  const double scale = std::min({1.0, gtk_print_context_get_width(context) / job->width,
                                 gtk_print_context_get_height(context) / job->height});
  cairo_save(cairo);
  cairo_scale(cairo, scale, scale);
  cairo_set_source_surface(cairo, (*job->pages)[static_cast<size_t>(number)], 0, 0);
  cairo_paint(cairo);
  cairo_restore(cairo);
}

void OnDone(GtkPrintOperation*, GtkPrintOperationResult result, gpointer data) {
  auto* job = static_cast<TPrintJob*>(data);
  job->answered = job->done = true;
  job->result = result;
}

// The program cuts all its pages (or the selection's) and the operation
// keeps those of the range asked: the current page and page ranges are
// the operation's to pick.
TPrintRange RangeOf(GtkPrintSettings* settings) {
  return gtk_print_settings_get_print_pages(settings) == GTK_PRINT_PAGES_SELECTION ? TPrintRange::Selection
                                                                                    : TPrintRange::AllPages;
}

bool Printed(TPrintJob& job, std::string& error) {
  if (job.result == GTK_PRINT_OPERATION_RESULT_APPLY) return true;
  GError* failure = nullptr;
  if (job.result == GTK_PRINT_OPERATION_RESULT_ERROR) gtk_print_operation_get_error(job.operation, &failure);
  error = failure != nullptr ? std::string("the pages could not be printed: ") + failure->message
                             : std::string("the pages were not printed");
  if (failure != nullptr) g_error_free(failure);
  return false;
}

}  // namespace

TGtkPrinting::~TGtkPrinting() {
  if (fSettings != nullptr) g_object_unref(fSettings);
  if (fPageSetup != nullptr) g_object_unref(fPageSetup);
}

bool TGtkPrinting::AskAndPrepare(TPrintDialogRequest& request, TPrinter& printer) {
  auto job = std::make_shared<TPrintJob>(gtk_print_operation_new());
  GtkPrintOperation* operation = job->operation;
  if (fSettings != nullptr) gtk_print_operation_set_print_settings(operation, fSettings);
  // The paper as the last job had it, turned the way the printer is set.
  GtkPageSetup* page_setup = fPageSetup != nullptr ? gtk_page_setup_copy(fPageSetup) : gtk_page_setup_new();
  gtk_page_setup_set_orientation(page_setup, PrinterOrientation() == TPaperOrientation::Landscape
                                                 ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                 : GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_print_operation_set_default_page_setup(operation, page_setup);
  g_object_unref(page_setup);
  gtk_print_operation_set_job_name(operation, Utf16ToUtf8(request.title).c_str());
  gtk_print_operation_set_n_pages(operation, std::max(1, request.max_page - request.min_page + 1));
  gtk_print_operation_set_current_page(operation, std::max(0, request.from_page - request.min_page));
  gtk_print_operation_set_support_selection(operation, TRUE);
  gtk_print_operation_set_has_selection(operation, TRUE);
  gtk_print_operation_set_use_full_page(operation, TRUE);
  gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
  gtk_print_operation_set_allow_async(operation, TRUE);
  g_signal_connect(operation, "begin-print", G_CALLBACK(OnBeginPrint), job.get());
  g_signal_connect(operation, "paginate", G_CALLBACK(OnPaginate), job.get());
  g_signal_connect(operation, "draw-page", G_CALLBACK(OnDrawPage), job.get());
  g_signal_connect(operation, "done", G_CALLBACK(OnDone), job.get());
  gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, TopWindow(), nullptr);
  IterateUntil(job->answered);
  if (!job->accepted) return false;

  if (fSettings != nullptr) g_object_unref(fSettings);
  fSettings = gtk_print_settings_copy(gtk_print_operation_get_print_settings(operation));
  if (fPageSetup != nullptr) g_object_unref(fPageSetup);
  fPageSetup = GTK_PAGE_SETUP(g_object_ref(job->page_setup));
  request.range = RangeOf(fSettings);
  printer.SetPagesDestination([job](const std::vector<cairo_surface_t*>& pages, double width, double height,
                                    std::string& error) {
    job->pages = &pages;
    job->width = width;
    job->height = height;
    IterateUntil(job->done);
    job->pages = nullptr;
    return Printed(*job, error);
  });
  return true;
}

}  // namespace qm::platform::gtk
