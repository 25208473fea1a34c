// Windows and texts the grids open rather than change their list: the
// small dialogs the grid events use (each made on first use and kept with
// the window), the word cloud, the language change, the search and replace
// over file names, the lemma-forms window, opening a source file, and the
// not-available message of column autosizing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/quillmark_holder.h"
#include "app/text_print_preview.h"
#include "app/word_cloud_options_form.h"
#include "app/word_cloud_window.h"
#include "keywords/word_cloud_form.h"
#include "platform/rt/messages.h"
#include "platform/toolhub/records.h"
#include "views/clipboard_format_chooser.h"
#include "views/colour_categories_form.h"
#include "views/delete_if_form.h"
#include "views/extra_details.h"
#include "views/filename_replace_form.h"
#include "views/lang_change_form.h"
#include "views/lemma_shower_form.h"
#include "views/list_grid.h"
#include "views/search_replace_dialog.h"
#include "views/searched_cells.h"
#include "views/set_column_edit.h"
#include "views/summary_stats_form.h"

namespace qm::app {

// The dialogs of the grid events, made when first asked for.
struct TGridDialogs {
  std::unique_ptr<views::TFormDeleteIf> delete_if;
  std::unique_ptr<views::TFormSetColumnEdit> set_column_edit;
  std::unique_ptr<views::TFormLangChange> lang_change;
  std::unique_ptr<views::TFormSearchAndReplaceFilename> filename_replace;
  std::unique_ptr<views::TFormLemmaShower> lemma_forms;
  std::unique_ptr<views::TSearchReplaceDlg> search_replace;
  std::unique_ptr<views::TSearchedCells> searched_cells;
  std::unique_ptr<keywords::TFormWordCloud> word_cloud;
  std::unique_ptr<TWordCloudWindow> word_cloud_window;
  std::unique_ptr<TFormWordCloudOptions> word_cloud_options;
  std::unique_ptr<views::TFormSummaryStats> summary_stats;
  std::unique_ptr<views::TFormColourCategories> colour_categories;
  std::unique_ptr<views::TFormChooseClipboardFormat> clipboard_chooser;
  std::unique_ptr<views::TFormExtraDetails> extra_details;
  // Where the texts the dialogs print go (the lemma-forms window's lines).
  TTextPrintTarget text_print_target;
};

// The frequencies of words in each of files read with text_settings, in
// the extra-details window.
void ShowWordsInFiles(TGridDialogs& dialogs, const std::vector<std::u16string>& words,
                      const std::vector<std::string>& files, const platform::textsett_rec32& text_settings);

// The summary-statistics window over the grid's list, for its current
// column.
void ShowSummaryStats(views::TQMGvStringGrid& grid, TGridDialogs& dialogs);
// The colour-categories window over the grid's list; the grid is redrawn
// when the list's colours change.
void ShowColourCategories(views::TQMGvStringGrid& grid, TGridDialogs& dialogs);

// A question the grids' commands ask, by resource id (so that a scripted
// answer can pick it).
platform::TModalResult AskQuestion(const char* resource_id, std::u16string text, platform::TMessageButtons buttons,
                                   platform::TModalResult default_answer);

// The word cloud of the grid's list, drawn, shown in the word-cloud window
// and saved as a picture in folder; the picture's file, empty when there
// was no list. A list whose cloud another column may weigh (a plot's)
// first asks for that column; the window left without OK draws nothing.
std::string ShowWordCloud(views::TQMGvStringGrid& grid, TGridDialogs& dialogs, const std::u16string& caption,
                          const std::string& folder);

// The language dialog, offered the favourite languages; true when the
// user chose one and the controller was asked to change to it. The shared
// text settings name the new language only once the controller has changed
// them, so acknowledged (which the controller's answer sets) is cleared
// and waited for, at most kLanguageAnswerSeconds, when a controller runs.
inline constexpr int32_t kLanguageAnswerSeconds = 5;
// The most of a language's name that the language dialog shows.
inline constexpr std::size_t kLanguageNameChars = 51;
bool ChangeGridLanguage(views::TQMGvStringGrid& grid, TGridDialogs& dialogs, bool& acknowledged);

// The file names of the list replaced as the user asks; when any changed
// and the user agrees, the holder is saved again under file_name. The
// number of names changed.
int32_t SearchAndReplaceFilenames(views::TQMGvStringGrid& grid, TGridDialogs& dialogs,
                                  datamodel::TQuillmarkholder& holder, const std::string& file_name);

// Two columns for the lemma-forms window: captions and widths.
views::TArray_of_stringAndIntegerRec MakeTwoColumnHeaders(const std::u16string& first, const std::u16string& second,
                                                          int32_t first_width, int32_t second_width);
// The lemma-forms window, with its caption, columns and lines, shown; its
// columns sort with sort_handler, or with the window's own sort when none
// is given.
void ShowLemmaForms(TGridDialogs& dialogs, const std::u16string& caption,
                    const views::TArray_of_stringAndIntegerRec& headers, const std::vector<std::u16string>& lines,
                    const views::TSortStringsOnColumn& sort_handler = {});
// The results holder's sort of a small list box's lines, as the list box's
// sort handler: column 0 by the name before the tab, any other by the
// number after it; the sorted lines replace the items at once.
void SortLemmaListShowing(views::TStyledColumnListbox& Sender, int32_t column, bool ascending);

// An .html, .htm or .xml file may open in the browser (the user is asked);
// any other in the text editor.
void OpenSourceFile(const std::u16string& file_name);

// Column autosizing is not offered: the user is told so.
void AutosizeNotAvailable();

// The grid's search and replace over its current column; with replace the
// accepted replacements are stored in the list.
void OpenSearchReplaceOverGrid(views::TQMGvStringGrid& grid, TGridDialogs& dialogs, bool replace);

}  // namespace qm::app
