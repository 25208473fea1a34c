// Marks, joins, deletions and restorations made from the grid.
#include "app/list_grid_editing.h"

#include <charconv>
#include <memory>
#include <string_view>
#include <variant>

#include "app/menu_tables.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/text_lines.h"
#include "platform/rt/utf.h"
#include "views/input_query.h"

namespace qm::app {

namespace {

using datamodel::TQMBaseDataClass;

constexpr int32_t kRowsBetweenProgressNotes = 256;
constexpr int32_t kJoinRowsCommand = 19;

// One flag for the whole program, shared by all lists and cleared by BeforeHeadingSort.
bool first_sort_of_run = true;

std::u16string Decimal(int32_t n) { return platform::Utf8ToUtf16(std::to_string(n)); }

std::u16string Entries(int32_t n) { return Decimal(n) + (n == 1 ? u" entry" : u" entries"); }

// The number of entries to keep that typed (blanks around it aside) asks
// for out of count: a whole number from 1 to count - 1; else why nothing
// can be reduced by it.
std::variant<int32_t, std::u16string> EntriesToKeep(const std::u16string& typed, int32_t count) {
  constexpr std::u16string_view kNothing = u"Nothing was reduced: ";
  // Tested before the typed text is looked at: with fewer than two entries the range from 1 to
  // count - 1 is empty, and no number could be right.
  if (count < 2)
    return std::u16string(kNothing) + u"the list has " + Entries(count) + u", too few to keep only some of them.";
  const std::string text(platform::Trimmed(platform::Utf16ToUtf8(typed)));
  int32_t wanted = 0;
  // Reading stops at the first character that is no part of a number, so "12a" leaves end at the
  // "a" and counts as not whole. A minus sign is read, so "-5" is whole and is refused by the
  // range test instead.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wanted);
  // Digits too many for 32 bits, such as 99999999999, are still a whole number: they are let
  // through here so that the answer speaks of the range and not of a mistyped number.
  const bool whole = !text.empty() && end == text.data() + text.size() &&
                     (error == std::errc{} || error == std::errc::result_out_of_range);
  if (text.empty()) return std::u16string(kNothing) + u"no number was typed.";
  if (!whole)
    return std::u16string(kNothing) + u"\"" + platform::Utf8ToUtf16(text) +
           u"\" is not a whole number. Type how many entries to keep, from 1 to " + Decimal(count - 1) + u".";
  // With a count of 10 the numbers 1 to 9 pass and 10 is refused, since keeping everything reduces
  // nothing.
  if (error != std::errc{} || wanted < 1 || wanted >= count)
    return std::u16string(kNothing) + u"the list has " + Entries(count) + u"; the number to keep must be from 1 to " +
           Decimal(count - 1) + u", not " + platform::Utf8ToUtf16(text) + u".";
  return wanted;
}

// The grid's list when its rows may be joined as lemmas, else nullptr.
TQMBaseDataClass* LemmatisableList(const views::TQMGvStringGrid& grid) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr || !LemmatisableListTypes(static_cast<int32_t>(list->ListType()))) return nullptr;
  return list;
}

// The entries of the rows the user selected (never the marked ones).
platform::TQMLongintList SelectedEntries(const views::TQMGvStringGrid& grid) {
  // The separately picked rows and the selection rectangle are both handed over, and the list
  // turns them into entries. The result is a list of its own, so callers may change the data while
  // walking through it.
  platform::TQMLongintList picked;
  for (int32_t row : grid.DisjunctRows()) picked.AddOne(row);
  const platform::TGridRect s = grid.Selection();
  return *grid.CurrentQMList->CopyOfTheSelectedRows(picked, datamodel::TGridRect{s.Left, s.Top, s.Right, s.Bottom},
                                                    grid.KindOfDisplay());
}

int32_t EntryOfGridRow(const views::TQMGvStringGrid& grid, int32_t row) {
  // Grid rows are one ahead of list rows because of the heading: grid row 5 is list row 4, which
  // is then converted to the entry shown there.
  return grid.CurrentQMList->ConvertedForFrequency(row - 1, grid.KindOfDisplay());
}

void MoveDownOneRow(views::TQMGvStringGrid& grid) {
  if (grid.Row() < grid.RowCount() - 1) grid.SetRow(grid.Row() + 1);
}

// Gives every list row from first_row to the end the deleted state that
// state_for (its present state) says, each undoable, yielding after each
// row and telling progress after every 256th.
void SetDeletedFromRow(views::TQMGvStringGrid& grid, int32_t first_row, const std::function<bool(bool)>& state_for,
                       const TRowProgress& progress) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return;
  // Fixed before the loop, while the bounds check below reads the count anew for each row. If
  // first_row lies past the end, the loop does not run and the percentage is never divided by
  // zero.
  const int32_t last_row = list->Count() - 1;
  for (int32_t row = first_row; row <= last_row; ++row) {
    const int32_t entry = list->ConvertedForFrequency(row, grid.KindOfDisplay());
    if (entry >= 0 && entry < list->Count()) list->SetEntryDeletedWithUndo(entry, state_for(list->IsDeleted(entry)));
    platform::MyYieldProcess();
    // Rows are counted from the list's start, not from first_row, so notes come at rows 255, 511
    // and so on. From row 200 to row 711, the note at row 255 tells 100 * 56 / 512, which is 10
    // per cent.
    if (progress && row % kRowsBetweenProgressNotes == kRowsBetweenProgressNotes - 1)
      progress(row, 100 * (row - first_row + 1) / (last_row - first_row + 1));
  }
  grid.InvalidateGrid();
}

}  // namespace

// Unmarking ignores the selection and clears the marks of the whole list. Marking gives 1 to the
// first entry of a group and 2 to those that follow.
void MarkOrUnmark(views::TQMGvStringGrid& grid, bool marking) {
  TQMBaseDataClass* list = LemmatisableList(grid);
  if (list == nullptr) return;
  if (!marking) {
    list->ClearMarcacao();
  } else {
    // The count is read again for every row: after a clearing, the next
    // row starts a new group.
    const platform::TQMLongintList selected = SelectedEntries(grid);
    for (int32_t entry : selected.Values()) {
      if (list->MarcacoesExistentes == 0) {
        list->SetMarcacao(entry, 1);
        continue;
      }
      // A second marking undoes the first: mark 1 clears the whole group, mark 2 only its own
      // entry. Marking entries 4 and 7 in an unmarked list gives 1 and 2; doing it again clears
      // both at entry 4, and entry 7 then starts a new group with 1.
      switch (list->GetMarcacao(entry)) {
        case 1: list->ClearMarcacao(); break;
        case 2: list->SetMarcacao(entry, 0); break;
        default: list->SetMarcacao(entry, 2); break;
      }
    }
  }
  grid.InvalidateGrid();
}

// The row parameter matters only when joining with fewer than two rows selected; the other ways go
// by the selection or the whole list. The answer tells whether anything changed, but the closing
// operation and the redraw happen either way.
bool JoinOrUnjoin(views::TQMGvStringGrid& grid, int32_t row, bool joining, bool unjoin_all) {
  TQMBaseDataClass* list = LemmatisableList(grid);
  if (list == nullptr) return false;
  const platform::TQMLongintList selected = SelectedEntries(grid);
  bool changed = false;
  if (joining) {
    const std::unique_ptr<platform::TQMLongintList> rows = grid.GetSelectedRowsAsList();
    // Below two rows there is no range to join, so the entry at row is joined with the first
    // selected entry, or -1 is passed when none is selected.
    if (rows->Count() < 2)
      changed = list->Join(EntryOfGridRow(grid, row), selected.Count() > 0 ? selected.Values()[0] : -1, true);
    else
      changed = list->JoinARange(*rows, true);
  } else if (unjoin_all) {
    // Looked for before UnJoinAll, since afterwards there would be no joined entries left to tell
    // that something changed. The search stops at the first one found.
    for (int32_t entry = 0; entry < list->Count() && !changed; ++entry) changed = list->HasJoinedEntries(entry);
    list->UnJoinAll();
  } else {
    for (int32_t entry : selected.Values()) {
      if (!list->HasJoinedEntries(entry)) continue;
      // Told while the entry still has its joined entries, which the next line takes apart.
      list->TellLemmasNoLongerJoined(entry);
      // UnJoin stands first so that it is called for each entry; with changed in front, the first
      // success would skip the rest.
      changed = list->UnJoin(entry) || changed;
    }
  }
  list->DoPostJoinOrUnjoiningOperation();
  grid.InvalidateGrid();
  return changed;
}

// Accepts only a drag that began in this same grid and ends over a data row of the lemma column.
bool CanDropOnLemmaColumn(const views::TQMGvStringGrid& grid, const platform::TControl* source, int32_t X, int32_t Y) {
  const TQMBaseDataClass* list = LemmatisableList(grid);
  if (list == nullptr || source != &grid) return false;
  const platform::TGridCoord cell = grid.MouseToCell(X, Y);
  const int32_t lemma_column = list->LemmaWordColumn();
  // The column under the mouse is traced back to its original number, so the test holds when
  // columns are displayed in another order. The bounds tests come first, so that a position
  // outside the cells is never looked up.
  return cell.X >= 0 && cell.Y >= grid.FixedRows() && lemma_column >= 0 &&
         list->Original_Column(grid.ColumnAtPosition(cell.X)) == lemma_column;
}

void ShowLemmaButtons(const views::TTaggedButtons& buttons, int32_t list_type) {
  // Buttons of other commands are left as they are; this one is shown again as well as hidden when
  // the list type changes.
  for (const auto& [command, button] : buttons)
    if (command == kJoinRowsCommand && button != nullptr) button->Visible = LemmatisableListTypes(list_type);
}

void DeleteOrRestoreRow(views::TQMGvStringGrid& grid, bool deleting) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return;
  const platform::TQMLongintList selected = SelectedEntries(grid);
  // A single row moves the selection on, so that repeating the command works down the list.
  // Several rows go to the list in one call and the selection stays put; with none selected, only
  // the redraw happens.
  if (selected.Count() == 1) {
    list->SetEntryDeletedWithUndo(selected.Values()[0], deleting);
    MoveDownOneRow(grid);
  } else if (selected.Count() > 1) {
    list->DeleteARange(selected, true, deleting);
  }
  grid.InvalidateGrid();
}

void DeleteOrRestoreToEnd(views::TQMGvStringGrid& grid, int32_t first_row, bool deleting,
                          const TRowProgress& progress) {
  // The present state is ignored, so rows already in the wanted state are simply given it again.
  SetDeletedFromRow(grid, first_row, [deleting](bool) { return deleting; }, progress);
}

bool ReverseDelete(views::TQMGvStringGrid& grid, const TRowProgress& progress) {
  if (grid.CurrentQMList == nullptr) return false;
  platform::TMessageRequest question;
  question.text = platform::ResourceText("_QMReverseDeletion");
  question.kind = platform::TMessageKind::Confirmation;
  question.buttons = platform::TMessageButtons::YesNo;
  question.default_answer = platform::mrNo;
  question.resource_id = "_QMReverseDeletion";
  // Any answer but Yes leaves the list untouched. A Yes returns true whatever the number of rows.
  if (platform::AskUser(question) != platform::mrYes) return false;
  SetDeletedFromRow(grid, 0, [](bool was_deleted) { return !was_deleted; }, progress);
  return true;
}

int32_t DeleteIfMatching(views::TQMGvStringGrid& grid, std::unique_ptr<views::TFormDeleteIf>& form) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return 0;
  // The form is made at the first use and stays in the caller's pointer for the next one, which is
  // why its headers are set anew on each call.
  if (!form) form = std::make_unique<views::TFormDeleteIf>();
  form->SetTheHeaders(list->Original_Column(grid.Col()), *list);
  if (form->ShowModal() != platform::mrOk) return 0;
  // All matches are gathered before the first deletion. They are used directly as entry numbers,
  // without the conversion that grid rows need.
  const std::vector<int32_t> rows = form->RowsToDelete();
  for (int32_t entry : rows) list->SetEntryDeletedWithUndo(entry, true);
  grid.InvalidateGrid();
  return static_cast<int32_t>(rows.size());
}

bool CanEditCell(views::TQMGvStringGrid& grid, int32_t column, int32_t row) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  return list != nullptr && row < list->Count() && list->CanEdit(column);
}

bool StoreTypedValue(views::TQMGvStringGrid& grid, const std::u16string& value) {
  TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr || list->ColumnBeingEdited() <= 0) return false;
  const int32_t row = grid.RowToQMBaseListRow();
  if (row < 0 || row >= list->Count()) return false;
  // Reached only when both column and row are accepted, so a refused value does not leave the list
  // marked as modified.
  list->SetModified(true);
  list->SetAWordAsString(row, list->ColumnBeingEdited(), value);
  grid.InvalidateGrid();
  return true;
}

std::optional<int32_t> AskRandomReduction(int32_t count) {
  // The box opens with the full count, which EntriesToKeep refuses, so a smaller number has to be
  // typed before anything can be reduced.
  std::u16string answer = Decimal(count);
  if (!views::InputQuery(platform::ResourceText("_QMREduceData"), platform::ResourceText("_QMHowManyEntries"), answer))
    return std::nullopt;
  const std::variant<int32_t, std::u16string> read = EntriesToKeep(answer, count);
  // A refusal ends the asking: the person is told why and must start the command again. The caller
  // gets the same empty answer as for a cancelled box or question.
  if (const auto* why = std::get_if<std::u16string>(&read)) {
    platform::TMessageRequest refusal;
    refusal.text = *why;
    refusal.kind = platform::TMessageKind::Information;
    refusal.resource_id = "ReduceDataRefused";
    platform::AskUser(refusal);
    return std::nullopt;
  }
  const int32_t wanted = std::get<int32_t>(read);
  platform::TMessageRequest question;
  question.text = u"Reduce the data to " + Decimal(wanted) + u" of its " + Decimal(count) + u" entries?";
  question.kind = platform::TMessageKind::Confirmation;
  question.buttons = platform::TMessageButtons::OkCancel;
  question.default_answer = platform::mrCancel;
  question.resource_id = "ReduceDataOK";
  // The reduction itself is left to the caller, who receives a number from 1 to count - 1 only
  // after this explicit OK.
  if (platform::AskUser(question) != platform::mrOk) return std::nullopt;
  return wanted;
}

void BeforeHeadingSort(datamodel::TQMBaseDataClass& list) {
  // Whichever list is sorted first in the run gets the setting below; later sorts, of that list or
  // another, keep their direction as it is.
  if (!first_sort_of_run) return;
  list.SetASortAscends(0, false);
  first_sort_of_run = false;
}

}  // namespace qm::app
