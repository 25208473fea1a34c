// The list grid's keys: letters, digits, Enter and Space go where the
// key-press mode sends them (the owner's type-in box for a search, a
// category of the current set column, or an edit of the current cell);
// Escape asks running work to stop; Insert and Delete restore and delete
// rows; the numeric keypad sizes the current row and shifts concordance
// lines; moving keys clear a disjunct selection and move as usual.
#include <algorithm>
#include <string>

#include "platform/rt/globals.h"
#include "platform/rt/message_dialog.h"
#include "platform/text/case_mapping.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/window/key_times.h"
#include "views/list_grid.h"

namespace qm::views {

bool Global_FirstKeyPressed = false;

namespace {

using platform::TShiftState;

constexpr uint16_t VK_NUMPAD2 = 0x62;
constexpr uint16_t VK_NUMPAD4 = 0x64;
constexpr uint16_t VK_NUMPAD6 = 0x66;
constexpr uint16_t VK_NUMPAD8 = 0x68;

constexpr uint8_t kCaseUpper = 0;
constexpr uint8_t kCaseLower = 2;

bool IsTypedKey(uint16_t key) {
  return key == platform::VK_RETURN || key == platform::VK_SPACE || (key >= '0' && key <= '9') ||
         (key >= 'A' && key <= 'Z');
}

// The clock of the program's message loop, which tests may run on a clock
// of their own.
const platform::TClock& LoopClock() {
  platform::TApplication* application = platform::Application();
  return application != nullptr ? application->Messages().Clock() : platform::SystemClock();
}

bool IsMovingKey(uint16_t key) {
  return key == platform::VK_PRIOR || key == platform::VK_NEXT || key == platform::VK_END ||
         key == platform::VK_HOME || key == platform::VK_UP || key == platform::VK_DOWN;
}

// The 1-based numbers of the editable columns, comma-separated.
std::u16string EditableColumns(const datamodel::TGrid_header_array& headings) {
  std::u16string list;
  for (std::size_t c = 0; c < headings.size(); ++c) {
    if (!headings[c].editable) continue;
    if (!list.empty()) list += u',';
    const std::string number = std::to_string(c + 1);
    list.append(number.begin(), number.end());
  }
  return list;
}

}  // namespace

void TQMGvStringGrid::SetKeyPressMode(TKeyPressMode value) {
  if (value == fKeyPressMode) return;
  fKeyPressMode = value;
  if (On_KeyPressModeChanged) On_KeyPressModeChanged(*this, value);
}

void TQMGvStringGrid::DoKeyDown(uint16_t& key, TShiftState shift) {
  if (HandleGridKey(key, shift))
    key = 0;
  else
    TDrawGrid::DoKeyDown(key, shift);
}

// True when the grid took the key.
bool TQMGvStringGrid::HandleGridKey(uint16_t key, TShiftState shift) {
  const bool ctrl = (shift & platform::ssCtrl) != 0;
  const bool shifted = (shift & platform::ssShift) != 0;
  if (IsTypedKey(key)) {
    if (!ctrl && !(shift & platform::ssAlt)) HandleTypedKey(key);
    return true;
  }
  if (IsMovingKey(key)) {
    ClearSelection();
    return false;
  }
  const int32_t row = Row();
  switch (key) {
    case platform::VK_ESCAPE:
      if (On_EscapePressed)
        On_EscapePressed(*this);
      else
        if (platform::panic_mode < kMostUserStopLevel) ++platform::panic_mode;
      return true;
    case platform::VK_INSERT:
      if (shifted) {
        if (On_CopyDataLine) On_CopyDataLine(*this);
        return false;
      }
      if (ctrl) {
        if (OutputActions.SaveToClipboard) OutputActions.SaveToClipboard(*this);
        return true;
      }
      if (!On_DeleteOrRestoreRow) return false;
      DeleteOrRestoreRow(false);
      return true;
    case platform::VK_DELETE:
      if (!On_DeleteOrRestoreRow) return false;
      DeleteOrRestoreRow(true);
      return true;
    case VK_NUMPAD8:
    case VK_NUMPAD2:
      if (row > 0) {
        const int32_t height = RowHeights(row);
        SetRowHeights(row, key == VK_NUMPAD8 ? height * 2 : std::max(RowHeights(0) + GridLineWidth, height / 2));
        Refresh();
      }
      return true;
    case VK_NUMPAD4:
    case VK_NUMPAD6:
      MoveHorizontalConcDisplacement(key == VK_NUMPAD4 ? -1 : 1);
      Refresh();
      return true;
    default:
      return false;
  }
}

void TQMGvStringGrid::HandleTypedKey(uint16_t Key) {
  if (On_TypedKeyPreFiltered && On_TypedKeyPreFiltered(*this, Key)) return Refresh();
  if (!Global_FirstKeyPressed && On_ShowOrHideToolbar && On_IsToolbarShowing && !On_IsToolbarShowing(*this))
    On_ShowOrHideToolbar(*this, true);
  Global_FirstKeyPressed = true;
  const int32_t row = RowToQMBaseListRow();
  switch (fKeyPressMode) {
    case TKeyPressMode::typing_in:
      if (TypeInBox != nullptr && On_ShowOrHideToolbar && On_IsToolbarShowing) {
        if (!On_IsToolbarShowing(*this)) {
          On_ShowOrHideToolbar(*this, true);
          TypeInBox->SetText({});
        }
        On_ShowOrHideToolbar(*this, Key != platform::VK_RETURN);
        if (!On_IsToolbarShowing(*this)) return;
        StartNewSearchWhenDue();
        TypeIntoBox(Key);
      }
      break;
    case TKeyPressMode::set_categories:
      if (On_CategoryChanged && CurrentQMList != nullptr)
        On_CategoryChanged(*this, row, CurrentQMList->Original_Column(Col()), Key);
      break;
    case TKeyPressMode::edit_data:
      if (!StartEditingCell(Key)) return;
      break;
  }
  if (On_TypedInKey) On_TypedInKey(*this, Col(), row, Key);
  Refresh();
}

// A person who stops typing, or clicks a row, and types again looks for
// another word: the box then starts empty, not with the last word in front.
// The pause is the person's, between the keys' own times: a key handled
// late, after a slow search, still lengthens the word.
void TQMGvStringGrid::StartNewSearchWhenDue() {
  const platform::TKeyTimes key = platform::KeyBeingHandled(LoopClock());
  if (!fLastTypedToFind || platform::PauseBetweenKeys(*fLastTypedToFind, key) >= kNewTypedSearchPauseMs)
    TypeInBox->SetText({});
  fLastTypedToFind = key;
}

// The box's own change event follows the change, and runs the search.
void TQMGvStringGrid::TypeIntoBox(uint16_t Key) {
  const std::u16string typed(1, static_cast<char16_t>(Key));
  if (TypeInBox->SelLength() > 0)
    TypeInBox->SetSelText(typed);
  else
    TypeInBox->SetText(TypeInBox->Text() + typed);
}

bool TQMGvStringGrid::StartEditingCell(uint16_t Key) {
  const int32_t c = Col();
  if (TypeInBox == nullptr || !On_ShowOrHideToolbar) return false;
  if (c < 1 || c >= static_cast<int32_t>(grid_headers.size())) return false;
  if (On_TryStartingNewEdit && !On_TryStartingNewEdit(*this, c, RowToQMBaseListRow())) {
    TellColumnCannotBeEdited(c);
    return false;
  }
  SelectACell(c, Row());
  const int32_t column = ColumnAtPosition(c);
  const int32_t list_row = GridRowToDataRow(Row());
  fthis_cell_data = GetADrawgridDataRec(column, list_row, true);
  DecimalFormatIt(fthis_cell_data, column, list_row);
  const uint8_t case_style = grid_headers[static_cast<std::size_t>(column)].case_style;
  const uint32_t lcid = static_cast<uint32_t>(Language().LCID());
  std::u16string text = fthis_cell_data.text;
  if (case_style == kCaseUpper) text = platform::UpperCased(text, lcid);
  if (case_style == kCaseLower) text = platform::LowerCased(text, lcid);
  TypeInBox->SetText(text);
  if (TypeInBox->Items.IndexOf(text) < 0) TypeInBox->Items.Insert(0, text);
  On_ShowOrHideToolbar(*this, Key != platform::VK_RETURN);
  if (On_IsToolbarShowing && On_IsToolbarShowing(*this) && TypeInBox->Visible) TypeInBox->SetFocus();
  return true;
}

void TQMGvStringGrid::TellColumnCannotBeEdited(int32_t c) {
  const std::string column = std::to_string(c + 1);
  std::u16string text = u"Column ";
  text.append(column.begin(), column.end());
  text += u" cannot be edited here. Columns which can be edited: " + EditableColumns(grid_headers);
  platform::TMessageDlgOptions dialog_options;
  dialog_options.kind = platform::TMessageKind::Information;
  dialog_options.buttons = platform::TMessageButtons::Ok;
  platform::FormCentredMessageDlg("_QMCantEditThisColumnOfData", std::move(text), dialog_options);
}

}  // namespace qm::views
