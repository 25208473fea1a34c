// The search-and-replace dialog: setting up, the search over the rows, each
// hit and the wait for its answer.
#include "views/search_replace_dialog.h"

#include <algorithm>

#include "platform/rt/resources.h"
#include "platform/window/application.h"
#include "platform/window/screen.h"
#include "views/help_request.h"
#include "views/message_routines.h"
#include "views/placed_control.h"

namespace qm::views {

int32_t SearchColumn = -1;
// ButtonAll clears this in the middle of a search, while the check box is read back only when OK
// starts one.
bool autosearch_confirm = true;

namespace {

constexpr int32_t kReplaceHelp = 1420;
// The dialog stands this far from the screen's right and bottom edges
// (below it, a caption's height more), clear of the grid's middle.
constexpr int32_t kScreenMargin = 10;
constexpr int32_t kCaptionHeight = 23;

// The form's rows: a label column, the boxes beside it, and the column of
// buttons at the right; below them the panel of the hit and its answers.
constexpr int32_t kEdge = 8, kBoxHeight = 24, kRowStep = 30, kLabelWidth = 96;
// The positions build on each other: the boxes start at 8 + 96 + 8 = 112, the buttons at 112 + 240
// + 12 = 364, and the form is 364 + 90 + 8 = 462 wide.
constexpr int32_t kBoxLeft = kEdge + kLabelWidth + 8, kBoxWidth = 240;
constexpr int32_t kButtonWidth = 90, kButtonHeight = 26;
constexpr int32_t kButtonsLeft = kBoxLeft + kBoxWidth + 12;
constexpr int32_t kFormWidth = kButtonsLeft + kButtonWidth + kEdge;
constexpr int32_t kLowerTop = kEdge + 3 * kRowStep + 4;
// In the lower panel: the replacement row, the context line, the preview
// line, then the answers and the check box.
constexpr int32_t kPreviewTop = kEdge + 2 * kRowStep;
constexpr int32_t kContextGap = 2;
constexpr int32_t kAnswersTop = kPreviewTop + kRowStep + 4;
constexpr int32_t kAnswerWidth = 80;
// Adds up to 102 + 26 + 6 + 24 + 8 = 166. A new row in the lower panel has to be added here too,
// or the form will cut it off.
constexpr int32_t kLowerHeight = kAnswersTop + kButtonHeight + 6 + kBoxHeight + kEdge;

// The label starts 3 lower than its box and is 3 shorter, so both end on the same bottom edge.
void PlaceLabelled(platform::TLabel& label, platform::TControl& box, int32_t top, int32_t width) {
  label.SetBounds(kEdge, top + 3, kLabelWidth, kBoxHeight - 3);
  box.SetBounds(kBoxLeft, top, width, kBoxHeight);
}

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

}  // namespace

// Starts "<[" and ends ">]" fill places 0 and 1 with the opening characters and 6 and 7 with the
// closing ones. Characters after the sixth of either text are dropped.
textinput::ignore_tag_type IgnoreTagsOf(const std::u16string& starts, const std::u16string& ends) {
  textinput::ignore_tag_type tags{};
  for (std::size_t i = 0; i < 6 && i < starts.size(); ++i) tags[i] = starts[i];
  for (std::size_t i = 0; i < 6 && i < ends.size(); ++i) tags[6 + i] = ends[i];
  return tags;
}

// The control members are references, bound in the order the class declares them, whatever the
// order of this list. PanelLower must therefore stay declared before the controls that are created
// in it.
TSearchReplaceDlg::TSearchReplaceDlg()
    : LabelColumn(Named<platform::TLabel>(*this, "LabelColumn", u"Search column")),
      ComboBoxColumn(Named<platform::TComboBox>(*this, "ComboBoxColumn")),
      LabelSearch(Named<platform::TLabel>(*this, "LabelSearch", u"Search for")),
      ComboBoxSearch(Named<platform::TComboBox>(*this, "ComboBoxSearch")),
      ButtonOK(Named<platform::TButton>(*this, "ButtonOK", u"OK")),
      ButtonHelp(Named<platform::TButton>(*this, "ButtonHelp", u"Help")),
      ButtonCancel(Named<platform::TButton>(*this, "ButtonCancel", u"Cancel")),
      PanelLower(Named<platform::TPanel>(*this, "PanelLower")),
      LabelContext(Named<platform::TLabel>(PanelLower, "LabelContext", u"context")),
      MemoContext(Named<platform::TMemo>(PanelLower, "MemoContext")),
      LabelReplace(Named<platform::TLabel>(PanelLower, "LabelReplace", u"Replace with")),
      ComboBoxReplace(Named<platform::TComboBox>(PanelLower, "ComboBoxReplace")),
      EditPreview(Named<platform::TEdit>(PanelLower, "EditPreview")),
      ButtonYes(Named<platform::TButton>(PanelLower, "ButtonYes", u"Yes")),
      ButtonSkip(Named<platform::TButton>(PanelLower, "ButtonSkip", u"Skip")),
      ButtonAll(Named<platform::TButton>(PanelLower, "ButtonAll", u"yes All")),
      ButtonSkipAll(Named<platform::TButton>(PanelLower, "ButtonSkipAll", u"skip All")),
      CheckBoxConfirm(Named<platform::TCheckBox>(PanelLower, "CheckBoxConfirm", u"Confirm each")) {
  // replace_too is still false here, so the first layout is the search-only one. FormShow lays the
  // context out again once Setup has fixed the mode.
  LayOutControls();
  Caption = u"Search & Replace";
  // At the screen's corner, clear of the grid (see Setup), not centred.
  Position = platform::TPosition::poDesigned;
  ComboBoxColumn.Style = platform::TComboBoxStyle::csDropDownList;
  ButtonOK.Default = true;
  ButtonCancel.Cancel = true;
  MemoContext.ReadOnly = true;
  // An accepted change is read back from this box. Typing in it would alter the cell's text
  // without fShift knowing, and later hits would be marked in the wrong place.
  EditPreview.ReadOnly = true;
  OnShow = [this] { FormShow(); };
  ButtonOK.OnClick = [this] { ButtonOKClick(); };
  ComboBoxSearch.OnSelect = [this] { TakeCurrentSearchWord(); };
  ComboBoxSearch.OnKeyDown = [this](uint16_t& key, platform::TShiftState) {
    if (key == 13) TakeCurrentSearchWord();
  };
  ButtonYes.OnClick = [this] { Answer(true); };
  ButtonSkip.OnClick = [this] { Answer(false); };
  // The flag goes first, so that the hits after this one pass WaitForAnswer without waiting; the
  // answer then accepts the hit being shown.
  ButtonAll.OnClick = [this] {
    autosearch_confirm = false;
    CheckBoxConfirm.SetChecked(false);
    Answer(true);
  };
  // Refuses the hit being shown and ends the whole search, not just the current cell.
  ButtonSkipAll.OnClick = [this] {
    Answer(false);
    StopEngine();
  };
  ButtonCancel.OnClick = [this] { ButtonCancelClick(); };
  ButtonHelp.OnClick = [this] { ButtonHelpClick(); };
  // A close during a wait must also end the message loop in WaitForAnswer. The answer stays No,
  // and the close itself is not held up.
  OnCloseQuery = [this](bool&) {
    ButtonPressed = true;
    StopEngine();
  };
}

TSearchReplaceDlg::~TSearchReplaceDlg() = default;

// The three buttons at the right use the same row step as the labelled boxes, giving tops of 8, 38
// and 68. The four answers stand 86 apart, from 8 to 266.
void TSearchReplaceDlg::LayOutControls() {
  PlaceLabelled(LabelColumn, ComboBoxColumn, kEdge, kBoxWidth);
  PlaceLabelled(LabelSearch, ComboBoxSearch, kEdge + kRowStep, kBoxWidth);
  int32_t top = kEdge;
  for (platform::TButton* button : {&ButtonOK, &ButtonHelp, &ButtonCancel}) {
    button->SetBounds(kButtonsLeft, top, kButtonWidth, kButtonHeight);
    top += kRowStep;
  }
  PanelLower.SetBounds(0, kLowerTop, kFormWidth, kLowerHeight);
  const int32_t wide = kFormWidth - kBoxLeft - kEdge;
  PlaceLabelled(LabelReplace, ComboBoxReplace, kEdge, wide);
  EditPreview.SetBounds(kBoxLeft, kPreviewTop, wide, kBoxHeight);
  int32_t left = kEdge;
  for (platform::TButton* button : {&ButtonYes, &ButtonSkip, &ButtonAll, &ButtonSkipAll}) {
    button->SetBounds(left, kAnswersTop, kAnswerWidth, kButtonHeight);
    left += kAnswerWidth + 6;
  }
  CheckBoxConfirm.SetBounds(kEdge, kAnswersTop + kButtonHeight + 6, 160, kBoxHeight);
  SetBounds(Left(), Top(), kFormWidth, kLowerTop + kLowerHeight);
  LayOutContext();
}

// Must run again whenever replace_too changes. When replacing, the context line is at 68 - 24 - 2
// = 42, between the replacement row and the preview; when only searching, it takes the 88 units
// above the answers and wraps.
void TSearchReplaceDlg::LayOutContext() {
  EditPreview.Visible = replace_too;
  ComboBoxReplace.Visible = replace_too;
  LabelReplace.Visible = replace_too;
  MemoContext.WordWrap = !replace_too;
  const int32_t wide = kFormWidth - kBoxLeft - kEdge;
  if (replace_too) {
    // One line of the preview's size, just above it.
    MemoContext.SetBounds(EditPreview.Left(), EditPreview.Top() - EditPreview.Height() - kContextGap,
                          EditPreview.Width(), EditPreview.Height());
  } else {
    MemoContext.SetBounds(kBoxLeft, kEdge, wide, kAnswersTop - kEdge - 6);
  }
  LabelContext.SetBounds(kEdge, MemoContext.Top() + 3, kLabelWidth, kBoxHeight - 3);
}

// Throws away the engine and the word list of the earlier search and makes new ones, so it belongs
// between searches, while Busy() is false. The word list comes first because the engine takes its
// language from it.
void TSearchReplaceDlg::Setup(TOnReplacementWanted OnReplace, TSearchedCells& cells, uint32_t lcid,
                              const textinput::ignore_tag_type& ignore_tags) {
  MemoContext.SetText({});
  EditPreview.SetText({});
  fOnReplacementWanted = std::move(OnReplace);
  replace_too = static_cast<bool>(fOnReplacementWanted);
  fCells = &cells;
  SearchColumn = cells.CurrentColumn();
  searchworditems = std::make_unique<textinput::TSearchWordItems>(ignore_tags, lcid, false);
  searchengine = std::make_unique<textinput::TSearchAndDoEngine>(true, true, searchworditems->LCID());
  // At the bottom right of the screen.
  const platform::TRect work = platform::Screen().WorkAreaRect();
  // With a work area ending at 1920 by 1040 and a form of 462 by 268, the corner lands at 1448,
  // 739.
  SetBounds(work.Right - Width() - kScreenMargin, work.Bottom - Height() - kScreenMargin - kCaptionHeight, Width(),
            Height());
}

// Fills the controls from the kept state, so the last search and replacement texts come back at
// each showing, in whichever mode Setup chose.
void TSearchReplaceDlg::FormShow() {
  ButtonOK.Visible = true;
  ButtonOK.Enabled = true;
  LayOutContext();
  FillColumnList();
  ComboBoxSearch.SetText(fsearch_text);
  ComboBoxReplace.SetText(freplace_text);
  CheckBoxConfirm.SetChecked(autosearch_confirm);
  Caption = platform::ResourceText(replace_too ? "_QMSearchAndReplace" : "_QMSearch");
  ComboBoxSearch.SetFocus();
}

void TSearchReplaceDlg::FillColumnList() {
  ComboBoxColumn.Items.Clear();
  if (fCells == nullptr) return;
  // Set by SearchableColumns to the list position of SearchColumn. If it stays -1 nothing is
  // selected, and OK then leaves SearchColumn alone.
  int32_t position = -1;
  for (const auto& column : fCells->SearchableColumns(SearchColumn, position))
    ComboBoxColumn.Items.Add(column.caption, reinterpret_cast<void*>(static_cast<intptr_t>(column.column)));
  ComboBoxColumn.SetItemIndex(position);
}

// Makes the typed text the word at index 0, which is the record the search uses. After "cat" and
// then "dog", taking "cat" again finds it away from the top and inserts it there.
void TSearchReplaceDlg::TakeCurrentSearchWord() {
  fsearch_text = ComboBoxSearch.Text();
  if (searchworditems == nullptr) return;
  // The same text again stays one search word.
  if (searchworditems->Count() == 0) {
    searchworditems->AddASearchWord(fsearch_text);
  } else if (searchworditems->TypeInIndexOf(fsearch_text) != 0) {
    searchworditems->InsertASearchWordAtTop(fsearch_text, false);
  }
  if (ComboBoxSearch.Items.IndexOf(fsearch_text) < 0) ComboBoxSearch.Items.Insert(0, fsearch_text);
  fcurrent_sw = searchworditems->GetSearchWordRec(0);
}

// Starts a search or, when only searching, moves a running one on. Such a second click arrives
// through the message loop in WaitForAnswer, while the first call is still inside SearchAllRows.
void TSearchReplaceDlg::ButtonOKClick() {
  // When replacing, OK stays off until the search ends, as only the answer buttons may settle a
  // hit. When only searching it must stay on to serve as "next".
  ButtonOK.Enabled = !replace_too;
  ButtonPressed = false;
  const int32_t chosen = ComboBoxColumn.ItemIndex();
  // The column number travels in the item's object pointer, where FillColumnList put it, because
  // list positions need not match grid columns.
  if (chosen >= 0)
    SearchColumn = static_cast<int32_t>(reinterpret_cast<intptr_t>(ComboBoxColumn.Items.Objects(chosen)));
  // An empty search text counts as Cancel: the dialog hides and nothing is searched.
  if (ComboBoxSearch.Text().empty()) {
    ButtonCancelClick();
    ButtonOK.Enabled = true;
    return;
  }
  TakeCurrentSearchWord();
  if (fBusy && !replace_too) {
    Answer(false);  // a second OK while searching goes on to the next hit
    return;
  }
  if (fBusy || fCells == nullptr || searchengine == nullptr) return;
  freplace_text = ComboBoxReplace.Text();
  autosearch_confirm = CheckBoxConfirm.Checked();
  // Set before the search, since clicks are handled while it runs; SearchAllRows clears it at the
  // end.
  fBusy = true;
  SearchAllRows();
  ButtonOK.Enabled = true;
}

// Only records the answer. The loop in WaitForAnswer notices ButtonPressed, ends, and then reads
// yes.
void TSearchReplaceDlg::Answer(bool yes_answer) {
  yes = yes_answer;
  ButtonPressed = true;
}

void TSearchReplaceDlg::StopEngine() {
  // There is no engine before the first Setup, yet the buttons and the close query can already
  // lead here.
  if (searchengine) searchengine->Cancel();
}

// Hiding matters beyond the looks: WaitForAnswer refuses a hit once the dialog is not visible,
// even with confirmation switched off.
void TSearchReplaceDlg::ButtonCancelClick() {
  fBusy = false;
  StopEngine();
  ButtonPressed = true;
  Hide();
}

void TSearchReplaceDlg::ButtonHelpClick() { PostHelpRequest(replace_too ? kReplaceHelp : kSearchHelp); }

// Runs the engine over one cell at a time and returns only when the rows are done or the search is
// cancelled. The answers to the hits come in while it is running.
void TSearchReplaceDlg::SearchAllRows() {
  searchworditems->ClearHits();
  hits_this_search = 0;
  // A cancelled search leaves this flag set, and without the reset the next one would end before
  // its first row.
  searchengine->fCancelled = false;
  for (int32_t row = 0; row < fCells->RowCount() && !searchengine->fCancelled; ++row) {
    if (!fCells->CellText(SearchColumn, row, fOriginalWide) || fOriginalWide.empty()) continue;
    // Each cell starts afresh: no replacement made yet, so no shift.
    fReplacedWide = fOriginalWide;
    fShift = 0;
    fSearchRow = row;
    searchengine->current_search_row = row;
    // The engine reads fOriginalWide through a view, so that string must not change until
    // SearchAndDo returns. Accepted replacements go into fReplacedWide instead.
    searchengine->PrepareFirst(std::u16string_view(fOriginalWide), -1, 0,
                               [this](textinput::TSearchAndDoEngine&, textinput::TSearchFound_Rec& hit) {
                                 return SearchAndReplaceHit(hit);
                               });
    searchengine->SearchAndDo(&fcurrent_sw);
  }
  fBusy = false;
  // A search the user stopped ends without a message; only one that reached the last row reports
  // its result.
  if (!searchengine->fCancelled) {
    if (hits_this_search > 0)
      ShowNoMoreFound(Quoted(fsearch_text));
    else
      ShowSearchFailedWithTip(Quoted(fsearch_text));
  }
  fCells->Repaint();
}

// Called by the engine for each hit, with positions that refer to the original cell text. Take
// "cat cat" with "tiger" as the replacement: accepting the first hit gives "tiger cat" and a shift
// of 5 - 3 = 2, so the second hit, at 4, is marked at 6.
bool TSearchReplaceDlg::SearchAndReplaceHit(textinput::TSearchFound_Rec& hit) {
  ++hits_this_search;
  fCells->ShowHit(SearchColumn, fSearchRow);
  const int32_t length = hit.hit_characters;
  // Where the hit now stands in the cell with the earlier accepted
  // replacements made.
  const int32_t start = hit.hit_pos_in_characters + fShift;
  MemoContext.SetText(fReplacedWide);
  MemoContext.SetSelStart(start);
  MemoContext.SetSelLength(length);
  if (replace_too) {
    EditPreview.SetText(fReplacedWide);
    EditPreview.SetSelStart(start);
    EditPreview.SetSelLength(length);
    // Swaps the selected hit for the replacement in the preview only. A refused hit leaves
    // fReplacedWide and the grid untouched.
    EditPreview.SetSelText(freplace_text);
  }
  const bool accepted = WaitForAnswer();
  // Skip All and closing the dialog set the cancelled flag, and an empty callback means
  // search-only mode; in these cases nothing is written.
  if (accepted && !searchengine->fCancelled && fOnReplacementWanted) {
    fReplacedWide = EditPreview.Text();
    fShift += static_cast<int32_t>(freplace_text.size()) - length;
    // Hands over the whole cell text at each accepted hit, so a search stopped halfway keeps the
    // changes already accepted.
    fOnReplacementWanted(*fCells, fReplacedWide);
  }
  // The result does not depend on the answer, so a skipped hit does not stop the search; stopping
  // goes through the engine's cancelled flag.
  return true;
}

bool TSearchReplaceDlg::WaitForAnswer() {
  // Clears the previous hit's answer, which would otherwise settle this one at once.
  yes = false;
  ButtonPressed = false;
  platform::TApplication* application = platform::Application();
  // Replacing without confirmation needs no wait, but search-only mode waits at every hit,
  // whatever the check box says. If no loop can run, yes stays false.
  if (Visible && !searchengine->fCancelled && (!replace_too || autosearch_confirm) && application != nullptr) {
    // A loop with idle moments, as a modal form's: a script driving the
    // program answers the hit there, as it answers any dialog.
    const TAnswerAwaited awaited(*this);
    // An answer, a hidden dialog or a cancelled engine each ends the wait.
    const bool answered = application->Messages().RunModal(
        [this] { return ButtonPressed || !Visible || searchengine->fCancelled; });
    // The program is ending: nobody is left to answer the later hits.
    if (!answered) StopEngine();
  }
  // With confirmation off a visible dialog accepts every hit; with it on, only a Yes does.
  return (!autosearch_confirm || yes) && Visible;
}

}  // namespace qm::views
