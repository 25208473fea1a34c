// The windows and texts the grids open.
#include "app/grid_views.h"

#include <algorithm>
#include <cwctype>

#include "app/clipboard_copy.h"
#include "app/favourite_langs.h"
#include "app/list_window_files.h"
#include "app/text_print_preview.h"
#include "datamodel/quillmark_holder.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/services/editor_launch.h"
#include "platform/toolhub/toolhub.h"
#include "platform/ui/drawing_error.h"
#include "platform/ui/print_dialog.h"
#include "platform/ui/printer.h"
#include "platform/window/wait_till_done.h"
#include "views/list_grid_cells.h"
#include "views/recent_colour_categories.h"
#include "views/summary_stats.h"

namespace qm::app {

namespace {

constexpr int32_t kLowestCloudWeight = 2;

// Folds ASCII letters only; code units from 0x80 up pass unchanged. That is enough for comparing
// with ASCII extensions: ".HTML" gives ".html".
std::u16string Lowered(std::u16string text) {
  for (char16_t& c : text)
    if (c < 0x80) c = static_cast<char16_t>(std::towlower(c));
  return text;
}

// With no controller to change the shared text settings, the language
// chosen among the favourites is put into them here; a name the
// favourites do not define leaves them as they are.
void TakeFavouriteLanguage(const std::u16string& name) {
  const TFavouriteLangs& langs = FavouriteLangs();
  const int32_t found = langs.IndexOf(name);
  if (found < 0) return;
  platform::textsett_rec32 settings;
  // The whole record is read first, so that writing it back changes the language block and leaves
  // the other shared settings as they were.
  platform::GetTextSettings(settings);
  settings.SetLanguageBlock(langs.GetRecord(found));
  platform::SetTextSettings(settings);
}

// Prints the cloud through the desktop's print dialog on a screen, else
// into a PDF file in the output folder, and says where it went.
void PrintWordCloud(keywords::TFormWordCloud& cloud, const std::string& folder) {
  platform::TPrinter printer;
  const std::string file = folder + "/word_cloud.pdf";
  // Set before the branch, so that the printer already has its target when there is no screen
  // dialog to set one up.
  printer.SetFileName(file);
  const platform::TScreenPrintDialog& screen = platform::ScreenPrintDialog();
  if (screen) {
    platform::TPrintDialogRequest request;
    request.title = cloud.Caption;
    if (!screen(request, printer)) return;
  }
  try {
    cloud.GvGlowButtonPrintClick(printer);
  } catch (const platform::EDrawingError&) {
    // Only a drawing error is answered here; an exception of another type goes on to the caller.
    platform::FailedToSave(platform::Utf8ToUtf16(file));
    return;
  }
  if (!screen) platform::ShowMessageBox(cloud.Caption, u"Printed to " + platform::Utf8ToUtf16(file));
}

}  // namespace

platform::TModalResult AskQuestion(const char* resource_id, std::u16string text, platform::TMessageButtons buttons,
                           platform::TModalResult default_answer) {
  platform::TMessageRequest question;
  question.text = std::move(text);
  question.kind = platform::TMessageKind::Confirmation;
  question.buttons = buttons;
  question.default_answer = default_answer;
  question.resource_id = resource_id;
  return platform::AskUser(question);
}

// The returned path also tells success: it is empty without a list, when the options dialog is
// left without OK, and when the PNG cannot be written. In the last case the cloud window is
// already showing.
std::string ShowWordCloud(views::TQMGvStringGrid& grid, TGridDialogs& dialogs, const std::u16string& caption,
                          const std::string& folder) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return {};
  if (!dialogs.word_cloud) dialogs.word_cloud = std::make_unique<keywords::TFormWordCloud>();
  keywords::TFormWordCloud& cloud = *dialogs.word_cloud;
  // Reset on every call, before GetNextCloudDatum is handed over to read the list, because the
  // list outlives this call and would carry the value over from one cloud to the next.
  list->nextWordCloudNum = 0;
  // A list whose cloud another column may weigh asks which one first.
  if (CloudColumnIsChosen(list->ListType())) {
    if (!dialogs.word_cloud_options) dialogs.word_cloud_options = std::make_unique<TFormWordCloudOptions>();
    TFormWordCloudOptions& options = *dialogs.word_cloud_options;
    // The options form is kept between calls, so the list and its type are given again each time;
    // otherwise it could still refer to the list of an earlier grid.
    options.list = list;
    options.listtype = list->ListType();
    if (options.ShowModal() != platform::mrOk) return {};
  }
  cloud.ResortAfterLoading = true;
  const std::u16string type = platform::list_type_as_string(list->ListType());
  const std::u16string title =
      platform::FormatResource("_QMListTypeCloudFromFile", {caption.empty() ? type : type + u" " + caption});
  // Every word of weight 2 or more: the weights run up to the list's
  // highest frequency, and the whole list is read.
  cloud.ComputeTheCloud(list, title, [list] { return list->GetNextCloudDatum(); }, kLowestCloudWeight,
                        list->highest_frequency, list->Count());
  if (!dialogs.word_cloud_window) {
    // The handlers are installed once, with the window. They refer to the cloud form and the
    // window themselves, both owned by dialogs, so neither may be replaced alone. TGridDialogs
    // declares word_cloud before word_cloud_window, so the window with its handlers is destroyed
    // first.
    dialogs.word_cloud_window = std::make_unique<TWordCloudWindow>();
    TWordCloudWindow& window = *dialogs.word_cloud_window;
    window.OnCopy = [&cloud] { cloud.GvGlowButtonCopyClick(); };
    cloud.OnCopyToClipboard = [](const platform::TMetafile& picture) { PutPictureOnClipboard(picture); };
    // The folder is captured by copy because the handler outlives this call and its reference
    // parameter.
    window.OnPrint = [&cloud, folder] { PrintWordCloud(cloud, folder); };
    window.OnRefresh = [&cloud, &window] {
      cloud.GvGlowButtonRefreshClick();
      window.RedrawCloud(cloud.Image());
    };
    window.Picture.OnPointerAt = [&cloud, &window](int32_t x, int32_t y) {
      // The cloud form handles the move first; the detail lines and the picture are read from it
      // afterwards, so they belong to the new pointer position.
      cloud.GvScrollBox1MouseMove(x, y);
      window.RowDetails.Lines = cloud.DetailLines;
      window.RedrawCloud(cloud.Image());
    };
  }
  dialogs.word_cloud_window->ShowCloud(cloud.Image(), title);
  const std::string file = folder + "/word_cloud.png";
  if (!cloud.Image().SaveToPng(file)) {
    platform::FailedToSave(platform::Utf8ToUtf16(file));
    return {};
  }
  return file;
}

bool ChangeGridLanguage(views::TQMGvStringGrid& grid, TGridDialogs& dialogs, bool& acknowledged) {
  if (!dialogs.lang_change) dialogs.lang_change = std::make_unique<views::TFormLangChange>();
  views::TFormLangChange& form = *dialogs.lang_change;
  form.SetAlternatives(FavouriteLanguageNames());
  // A name longer than 51 characters is cut to its first 51; a shorter or empty one passes whole.
  form.SetCurrentLangTo(grid.Language().LanguageName().substr(0, kLanguageNameChars));
  // Cleared before the dialog opens: a true left from an earlier change would end the wait at
  // once, and clearing later could wipe out an answer that has already come.
  acknowledged = false;
  if (form.ShowModal() != platform::mrOk) return false;
  // With a controller the shared settings are left for it to change, and this only waits. Without
  // one, the picked name is looked up among the favourites here; an item index of -1 means nothing
  // is picked and nothing changes.
  if (platform::ControllerCanBeAsked())
    platform::WaitTillDone(acknowledged, kLanguageAnswerSeconds);
  else if (form.ComboBoxLanguages.ItemIndex() >= 0)
    TakeFavouriteLanguage(form.ComboBoxLanguages.Items[form.ComboBoxLanguages.ItemIndex()]);
  // True says only that the dialog was accepted. The wait may have run out, and without a
  // controller nothing here sets acknowledged, so the caller has to look at that flag separately.
  return true;
}

int32_t SearchAndReplaceFilenames(views::TQMGvStringGrid& grid, TGridDialogs& dialogs,
                                  datamodel::TQuillmarkholder& holder, const std::string& file_name) {
  datamodel::TQMBaseDataClass* names = holder.QMBaseFilenames();
  if (names == nullptr) return 0;
  if (!dialogs.filename_replace) dialogs.filename_replace = std::make_unique<views::TFormSearchAndReplaceFilename>();
  views::TFormSearchAndReplaceFilename& form = *dialogs.filename_replace;
  if (form.ShowModal() != platform::mrOk) return 0;
  const int32_t changed = form.ReplaceInFileNames(*names);
  grid.InvalidateGrid();
  // The count is tested first, so no question appears when no name changed. The names are already
  // replaced in memory by now: answering No, the default, skips the saving but does not undo them.
  if (changed > 0 &&
      AskQuestion("OKtoSaveAgainAs", u"Save the results again as " + platform::Utf8ToUtf16(file_name) + u"?",
          platform::TMessageButtons::YesNo, platform::mrNo) == platform::mrYes) {
    if (holder.SaveToFile(file_name, 0, 0))
      platform::ShowMessageBox({}, u"Saved OK: " + platform::Utf8ToUtf16(file_name));
    else
      platform::FailedToSave(platform::Utf8ToUtf16(file_name));
  }
  // The count is the same whether the save was declined, failed or succeeded.
  return changed;
}

views::TArray_of_stringAndIntegerRec MakeTwoColumnHeaders(const std::u16string& first, const std::u16string& second,
                                                          int32_t first_width, int32_t second_width) {
  return {{first, first_width}, {second, second_width}};
}

void ShowLemmaForms(TGridDialogs& dialogs, const std::u16string& caption,
                    const views::TArray_of_stringAndIntegerRec& headers, const std::vector<std::u16string>& lines,
                    const views::TSortStringsOnColumn& sort_handler) {
  if (!dialogs.lemma_forms) {
    dialogs.lemma_forms = std::make_unique<views::TFormLemmaShower>();
    // The form is owned by dialogs, so the handler refers back to it and reads text_print_target
    // when printing, not when the form is made. The TGridDialogs object must therefore stay at its
    // address while the form lives.
    dialogs.lemma_forms->OnPrintText = [&dialogs](const std::u16string& title, const std::u16string& text) {
      PrintPreviewText(title, text, true, false, dialogs.text_print_target);
    };
  }
  views::TFormLemmaShower& form = *dialogs.lemma_forms;
  // One form serves every caller, so headers, lines, scroll position, sort handler and caption are
  // all set again on each call; one left out would still show the previous caller's.
  form.SetTheHeaders(headers);
  form.StyledColumnListbox1.Items = lines;
  form.StyledColumnListbox1.ScrollToRow(0);
  // An empty handler is passed on too, so that it takes the place of one an earlier caller gave.
  form.SetSortHandler(sort_handler);
  form.Caption = caption;
  form.Show();
}

void SortLemmaListShowing(views::TStyledColumnListbox& Sender, int32_t column, bool ascending) {
  std::vector<std::u16string> lines = Sender.Items;
  // The class name is needed: unqualified, the call would not reach the holder's sort of the same
  // name. It works on a copy, which then replaces the items.
  datamodel::TQuillmarkholder::SortLemmaListShowing(lines, column, ascending);
  Sender.Items = std::move(lines);
}

void OpenSourceFile(const std::u16string& file_name) {
  const std::string file = platform::Utf16ToUtf8(file_name);
  // This position counts UTF-16 units of file_name, while slash below counts UTF-8 bytes of file.
  // The two differ once a name has non-ASCII characters, so each may cut only its own string.
  const size_t dot = file_name.rfind(u'.');
  const std::u16string extension = dot == std::u16string::npos ? std::u16string{} : Lowered(file_name.substr(dot));
  const bool web_page = extension == u".html" || extension == u".htm" || extension == u".xml";
  const size_t slash = file.rfind('/');
  // "/texts/a.txt" gives "/texts"; a bare "a.txt" gives an empty folder.
  const std::string folder = slash == std::string::npos ? std::string{} : file.substr(0, slash);
  // The question is asked for web pages only. The answer No, which is also the default, falls
  // through to the text editor below.
  if (web_page &&
      AskQuestion("OpenFileInBrowserOrNotepad",
          u"Open " + platform::Utf8ToUtf16(slash == std::string::npos ? file : file.substr(slash + 1)) +
              u" in your browser? (No: in a text editor)",
          platform::TMessageButtons::YesNo, platform::mrNo) == platform::mrYes) {
    // A failure to open is reported and ends here; the text editor is not tried instead.
    if (!platform::OpenWithDesktop(file, platform::NothingOpenedMessage(file))) platform::FailedToFind(file_name);
    return;
  }
  platform::OpenInNotepad(file, folder);
}

void AutosizeNotAvailable() {
  platform::ShowMessageBox({}, u"Sizing every column to its contents is not available in this version.");
}

void OpenSearchReplaceOverGrid(views::TQMGvStringGrid& grid, TGridDialogs& dialogs, bool replace) {
  // A busy dialog is left alone, since going on would destroy the searched_cells it was set up
  // with.
  if (dialogs.search_replace && dialogs.search_replace->Busy()) return;
  if (!dialogs.search_replace) dialogs.search_replace = std::make_unique<views::TSearchReplaceDlg>();
  // This destroys the cells of the previous search, so the Setup below has to hand over the new
  // ones before the dialog is used again.
  dialogs.searched_cells = std::make_unique<views::TListGridCells>(grid);
  views::TOnReplacementWanted on_replace;
  if (replace) {
    on_replace = [&grid](views::TSearchedCells& cells, const std::u16string& replacement) {
      // The list is looked up at each replacement rather than captured, so a grid that has lost or
      // changed its list since the dialog opened is handled.
      datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
      if (list == nullptr) return;
      // Data rows count from 1 and list entries from 0: data row 1 is entry 0, and a data row of 0
      // becomes -1, which the next test rejects along with entries past the end.
      const int32_t entry = grid.GridRowToDataRow(cells.CurrentRow()) - 1;
      if (entry < 0 || entry >= list->Count()) return;
      // The list is addressed by its own column number, so the grid's column is translated first.
      list->SetAWordAsString(entry, list->Original_Column(cells.CurrentColumn()), replacement);
      list->SetModified(true);
    };
  }
  dialogs.search_replace->Setup(std::move(on_replace), *dialogs.searched_cells,
                                static_cast<uint32_t>(grid.Language().LCID()),
                                views::IgnoreTagsOf(u"<", u">"));
  dialogs.search_replace->Show();
}

void ShowSummaryStats(views::TQMGvStringGrid& grid, TGridDialogs& dialogs) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return;
  if (!dialogs.summary_stats) dialogs.summary_stats = std::make_unique<views::TFormSummaryStats>();
  // The column is taken from the grid at this moment and set again on each call, as the form is
  // kept between calls.
  dialogs.summary_stats->SetTheHeaders(views::ComputeSearchStatistics, list->Original_Column(grid.Col()), *list);
  dialogs.summary_stats->Show();
}

void ShowColourCategories(views::TQMGvStringGrid& grid, TGridDialogs& dialogs) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return;
  if (!dialogs.colour_categories)
    dialogs.colour_categories = std::make_unique<views::TFormColourCategories>(views::RecentColourCategoriesFileName());
  dialogs.colour_categories->SetTheHeaders(*list, list->Original_Column(grid.Col()));
  // Set on every call, because the kept form may have served another grid before. The grid must
  // outlive the form or its last use of this handler.
  dialogs.colour_categories->OnListColoured = [&grid] { grid.InvalidateGrid(); };
  dialogs.colour_categories->Show();
}

void ShowWordsInFiles(TGridDialogs& dialogs, const std::vector<std::u16string>& words,
                      const std::vector<std::string>& files, const platform::textsett_rec32& text_settings) {
  // Without words or without files there is nothing to count, so the window is neither made nor
  // changed.
  if (words.empty() || files.empty()) return;
  if (!dialogs.extra_details)
    dialogs.extra_details = std::make_unique<views::TFormExtraDetails>(
        views::CountWordsInSourceText,
        views::TRichTextCommands{SaveRichEditAsTextOrRtf,
                                 [&dialogs](const std::u16string& title, const platform::TRichEdit& edit) {
                                   PrintPreviewRichEdit(title, edit, dialogs.text_print_target);
                                 },
                                 [](const std::u16string& text) {
                                   return CopyToClipboard(u"text", [&](platform::TClipboard& clipboard) {
                                     clipboard.SetAsText(text);
                                   });
                                 }});
  views::TFormExtraDetails& form = *dialogs.extra_details;
  // The form is reused, so the last search is cleared before the new settings, words and files go
  // in.
  form.ClearForNewSearch(true, true);
  form.SetTextSettings(text_settings);
  form.AddHighlightWords(words, static_cast<int32_t>(words.size()));
  form.fListOfFilenames = files;
  form.Show();
  // Counting comes last, once the files and text settings are in the form, and after Show, so that
  // the window is already up when it starts.
  form.ComputeWordFrequencies(words);
}

}  // namespace qm::app
