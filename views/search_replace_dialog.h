// TSearchReplaceDlg: finds a search word (the suite's search-word syntax)
// in the cells of one column, moves the grid to each hit and waits for the
// user's answer; in replace mode it shows the cell with the hit replaced
// and hands every accepted change to its caller. Several accepted hits in
// one cell build on each other, so the caller always gets the cell's text
// with all of them.
//
// The dialog is modeless: while it waits for an answer it runs the message
// loop (blocking between messages, idle moments included), so the grid and
// the rest of the window stay usable and the buttons can answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/combo_box.h"
#include "platform/window/edit.h"
#include "platform/window/label.h"
#include "platform/window/memo.h"
#include "platform/window/panel.h"
#include "textinput/search_engine.h"
#include "textinput/search_word_items.h"
#include "views/searched_cells.h"
#include "views/stylable_form.h"

namespace qm::views {

// The column searched last; -1 until a search is set up. The main window
// writes a replacement into this column.
extern int32_t SearchColumn;
// Whether each replacement waits for the user; "yes All" clears it for
// later searches too.
extern bool autosearch_confirm;

// The caller writes replacement into the current row's cell of SearchColumn.
using TOnReplacementWanted = std::function<void(TSearchedCells& cells, const std::u16string& replacement)>;

class TSearchReplaceDlg : public TGvStylableForm {
public:
  TSearchReplaceDlg();
  ~TSearchReplaceDlg() override;

  // Above: what is searched for where, and the buttons that start and end
  // the search.
  platform::TLabel& LabelColumn;
  platform::TComboBox& ComboBoxColumn;
  platform::TLabel& LabelSearch;
  platform::TComboBox& ComboBoxSearch;
  platform::TButton& ButtonOK;
  platform::TButton& ButtonHelp;
  platform::TButton& ButtonCancel;
  // Below: the hit in its cell, the replacement, and the answers.
  platform::TPanel& PanelLower;
  platform::TLabel& LabelContext;
  platform::TMemo& MemoContext;
  platform::TLabel& LabelReplace;
  platform::TComboBox& ComboBoxReplace;
  platform::TEdit& EditPreview;
  platform::TButton& ButtonYes;
  platform::TButton& ButtonSkip;
  platform::TButton& ButtonAll;
  platform::TButton& ButtonSkipAll;
  platform::TCheckBox& CheckBoxConfirm;

  // Replace mode exactly when OnReplace is given. cells must outlive the
  // searches (or the next Setup).
  void Setup(TOnReplacementWanted OnReplace, TSearchedCells& cells, uint32_t lcid,
             const textinput::ignore_tag_type& ignore_tags);

  bool Busy() const { return fBusy; }
  bool ReplaceToo() const { return replace_too; }
  int32_t HitsThisSearch() const { return hits_this_search; }
  // A hit is shown and the dialog waits for Yes, Skip and the others.
  bool WaitingForAnswer() const { return AwaitsAnswer(); }

private:
  void LayOutControls();
  void FormShow();
  // The context box as the mode wants it: one line just above the
  // preview when replacing, the whole text area when only searching.
  void LayOutContext();
  void FillColumnList();
  void TakeCurrentSearchWord();
  void ButtonOKClick();
  void Answer(bool yes_answer);
  void ButtonCancelClick();
  void StopEngine();
  void SearchAllRows();
  bool SearchAndReplaceHit(textinput::TSearchFound_Rec& hit);
  bool WaitForAnswer();
  void ButtonHelpClick();

  TSearchedCells* fCells = nullptr;
  TOnReplacementWanted fOnReplacementWanted;
  int32_t hits_this_search = 0;
  std::u16string fsearch_text;
  std::u16string freplace_text;
  // The cell as it was when its search began (the engine's buffer), and
  // as it stands with the replacements accepted since; fShift is how far
  // the later text has moved by them.
  std::u16string fOriginalWide;
  std::u16string fReplacedWide;
  int32_t fShift = 0;
  int32_t fSearchRow = 0;
  bool fBusy = false;
  bool yes = false;
  bool ButtonPressed = false;
  bool replace_too = false;
  std::unique_ptr<textinput::TSearchAndDoEngine> searchengine;
  std::unique_ptr<textinput::TSearchWordItems> searchworditems;
  textinput::new_search_word_format_rec fcurrent_sw{};
};

// The markup to ignore as the search words take it: the six opening
// characters, then the six closing ones (missing ones stay 0).
textinput::ignore_tag_type IgnoreTagsOf(const std::u16string& starts, const std::u16string& ends);

}  // namespace qm::views
