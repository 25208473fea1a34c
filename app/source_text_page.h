// The main window's source-text page: the text of a source file with the
// chosen key words highlighted. The text and its highlights are kept as a
// model (views/source_text_view.h) and drawn into the page's rich edit;
// the page's pop-up menu saves and prints the text, copies the selection,
// steps from key word to key word, greys the markup and hides or shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/toolhub/records.h"
#include "platform/ui/printer.h"
#include "platform/window/file_dialogs.h"
#include "platform/window/menus.h"
#include "views/source_text_render.h"
#include "views/source_text_view.h"

namespace qm::app {

class REzuzOdeZadaz;

// How the page sets its text, from the key-word settings: their typeface,
// at 8 points at least, and rows aligned right for a language read right
// to left.
using views::TSourceTextSetting;
TSourceTextSetting SourceTextSettingOf(const platform::QM_keywords_settings_type32& settings);

class TSourceTextPage {
public:
  // The window outlives the page; the menu is made on the window and
  // given to the page's edit.
  explicit TSourceTextPage(REzuzOdeZadaz& window);

  // The page shows text searched for key words, its highlights drawn and
  // the first of them stepped to; on the page, the status bar says where.
  void Show(views::TSourceTextRichEdit text, TSourceTextSetting setting);
  // The page shows a message in place of a text.
  void ShowMessage(std::u16string message, TSourceTextSetting setting);
  // On the status bar: the number of the key word stepped to (panel 0),
  // how many were found (panel 1), and "<" and ">", which step back and
  // on, while there are key words to step to.
  void ShowPosition();
  const views::TSourceTextRichEdit& Text() const { return fText; }

  // The pop-up menu's items, in its order. Each is false (and does
  // nothing) while the page shows no text.
  bool Save();
  // The text's lines, cleaned (runs of spaces made one, empty lines left
  // out) and numbered, as text or RTF as the file name says.
  bool SaveNumberedLines();
  // The text in the print preview, from which it is printed.
  bool Print();
  // The selected key word, or the whole text when none is selected.
  bool Copy();
  // The next (previous) highlighted key word is selected, brought into
  // view and its number, from 1, shown on panel 0; false when there is
  // none that way.
  bool GotoNextKW(bool backwards);
  // Long texts ask first; the position reached shows on panel 2.
  bool GreyMarkup();
  // Hides the markup when shown, shows it when hidden; the item says
  // which it will do next.
  bool ToggleMarkup();

  platform::TPopupMenu& PopupMenuSourceText;
  platform::TMenuItem& ClearMarkupItem;

  // While a text loads for the page (read, then its key words found) and
  // while the page is filled with it, the work reports through the
  // progress given here: the percentage on the status bar, the window
  // yielding to the user. The progress object shows meanwhile, so that the
  // reading names its text.
  views::TSourceTextRichEdit::TProgress StartLoading(views::TSourceTextRichEdit& text);
  void EndLoading();
  // A double click on the status bar while a text loads or the page fills
  // and no stop is under way: "Stop at N%?"; Yes stops the work where it
  // has got to (a page stopped while filling shows the text filled so
  // far). False when nothing was asked.
  bool OfferToStopLoading();
  // The load under way was stopped: what is left of it is not done.
  bool LoadingStopped() const { return fLoadingStopped; }

private:
  bool HasText() const;
  void Render();

  REzuzOdeZadaz& fWindow;
  platform::TSaveDialog& fSaveDialog;
  views::TSourceTextRichEdit fText;
  TSourceTextSetting fSetting{};
  bool fShown = false;
  // The text shown was searched for key words (not a message).
  bool fSearched = false;
  // Work under way (a load, a fill, or both), nested as the window
  // answers between steps.
  void BeginWork();
  void EndWork();
  void ReportWork(int64_t done, int64_t total);
  // The page's edit on the screen shows its text a step at a time: its
  // per cent, when no load or fill of the page's own is under way.
  void ReportShowing(int64_t done, int64_t total);

  views::TSourceTextRichEdit* fLoading = nullptr;
  int32_t fWorking = 0;
  // Counts the fills begun: a fill begun while another yields takes the
  // page over, and the other ends without drawing.
  uint64_t fFills = 0;
  int64_t fLoadedPercent = 0;
  bool fLoadingStopped = false;
  bool fEditShowing = false;
  bool fProgressWasHidden = false;
};

}  // namespace qm::app
