// The detailed dialog's place on screen and its list columns, kept in
// section "Coordinates" of the settings file between runs: the expanded
// window's size, position and show state, and the column widths of the
// call-stack, modules and processes pages. Missing or unreadable values
// take the defaults; a stored window that does not fit in the work area is
// centred instead.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

// Show states as stored.
inline constexpr int32_t kShowNormal = 1;
inline constexpr int32_t kShowMaximized = 3;
inline constexpr int32_t kShowMinimized = 6;

struct TDialogCoordinates {
  int32_t Width = 745;
  int32_t Height = 468;  // without the check-box area
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t WindowsState = kShowNormal;
  friend bool operator==(const TDialogCoordinates&, const TDialogCoordinates&) = default;
};

// The window as the detailed dialog last recorded it: its outer size
// including the check-box area, its position, and its show state.
struct TRecordedWindow {
  bool SizeRecorded = false;
  int32_t Width = 0, Height = 0, Left = 0, Top = 0;
  int32_t WindowsState = kShowNormal;
};

// checkBoxArea is the height D of the dialog's check-box area.
TDialogCoordinates LoadDialogCoordinates(std::string_view settingsFile, const TWindowRect& workArea,
                                         int32_t checkBoxArea);
// Nothing before a size was recorded; size and place only for a normal
// window; the show state in every case.
void SaveDialogCoordinates(std::string_view settingsFile, const TRecordedWindow& window,
                           int32_t checkBoxArea);

enum class TListPage : uint8_t { lpCallStack, lpModules, lpProcesses };

// The widths of the page's columns in the order the page shows them.
std::vector<int32_t> LoadColumnWidths(std::string_view settingsFile, TListPage page);
// Widths in the order shown; extra entries are ignored.
void SaveColumnWidths(std::string_view settingsFile, TListPage page,
                      const std::vector<int32_t>& widths);

}  // namespace qm::crashreport
