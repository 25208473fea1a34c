// Reading and writing section "Coordinates" of the settings file.
#include "crashreport/report/dialog_coordinates.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "crashreport/capture/utils_settings.h"
#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {

namespace {

// Keeps the window's place and the column widths as whole numbers, one key each, in a single
// section. Loading goes through ReadInteger, so one bad value falls back to its own default and
// leaves the others alone. Loading and saving widths walk the same ColumnsOf list, which ties each
// position on the page to one key. Heights are stored without the check-box area, which saving
// takes off.
constexpr std::string_view kSection = "Coordinates";

// A column's key and default width, in the order the page shows it.
struct TColumnKey {
  const char* key;
  int32_t defaultWidth;
};

// The modules page shows Modified sixth and Path last, but keeps them
// under the keys of the older column order.
constexpr TColumnKey kCallStackColumns[] = {{"Col0", 89},  {"Col1", 92},  {"Col2", 126},
                                            {"Col3", 126}, {"Col4", 200}, {"Col5", 61}};
// ColMod6 stands before ColMod5 because position is display order. Sorting the keys would swap the
// last two widths in settings files already written.
constexpr TColumnKey kModulesColumns[] = {{"ColMod0", 80}, {"ColMod1", 96}, {"ColMod2", 175},
                                          {"ColMod3", 50}, {"ColMod4", 54}, {"ColMod6", 80},
                                          {"ColMod5", 712}};
constexpr TColumnKey kProcessesColumns[] = {{"ColPro0", 48}, {"ColPro1", 134}, {"ColPro2", 232},
                                            {"ColPro3", 56}, {"ColPro4", 57},  {"ColPro5", 47},
                                            {"ColPro6", 52}, {"ColPro7", 330}};

std::vector<TColumnKey> ColumnsOf(TListPage page) {
  switch (page) {
    case TListPage::lpCallStack:
      return {std::begin(kCallStackColumns), std::end(kCallStackColumns)};
    case TListPage::lpModules: return {std::begin(kModulesColumns), std::end(kModulesColumns)};
    case TListPage::lpProcesses:
      return {std::begin(kProcessesColumns), std::end(kProcessesColumns)};
  }
  // Reached only by a value outside the enumeration; such a page has no columns to load or save.
  return {};
}

// A value that is not a whole number, or is below minimum, is unreadable.
int32_t ReadInteger(std::string_view settingsFile, std::string_view key, int32_t defaultValue,
                    int32_t minimum = INT32_MIN) {
  // Trimmed because from_chars does not skip leading blanks, and trailing ones would fail the end
  // check below.
  const std::string text = Trim(ReadLibraryIniString(settingsFile, kSection, key, ""));
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses text such as "745px", of which from_chars would accept the first three
  // digits. A number too large for 32 bits comes back as an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value < minimum ? defaultValue : value;
}

void WriteInteger(std::string_view settingsFile, std::string_view key, int32_t value) {
  WriteLibraryIniString(settingsFile, kSection, key, std::to_string(value));
}

}  // namespace

TDialogCoordinates LoadDialogCoordinates(std::string_view settingsFile, const TWindowRect& workArea,
                                         int32_t checkBoxArea) {
  TDialogCoordinates c;
  c.Width = ReadInteger(settingsFile, "Width", c.Width, 1);
  c.Height = ReadInteger(settingsFile, "Height", c.Height, 1);
  // The default depends on the width just read, so Width and Height must be loaded first. In a
  // work area from 0 to 1920 a width of 745 gives 587.
  c.Left = ReadInteger(settingsFile, "Left", workArea.left + (workArea.Width() - c.Width) / 2);
  c.Top = ReadInteger(settingsFile, "Top",
                      workArea.top + (workArea.Height() - (c.Height + checkBoxArea)) / 2);
  c.WindowsState = ReadInteger(settingsFile, "WindowsState", kShowNormal);
  // Only the three known show states get through; another stored number counts as normal.
  if (c.WindowsState != kShowMaximized && c.WindowsState != kShowMinimized) {
    c.WindowsState = kShowNormal;
  }
  // The window must lie wholly inside: Left 1500 with width 745 ends at 2245, beyond a right edge
  // of 1920, so the window is centred.
  const bool fits = c.Top >= workArea.top && c.Top + c.Height <= workArea.bottom &&
                    c.Left >= workArea.left && c.Left + c.Width <= workArea.right;
  if (!fits) {
    c.Left = workArea.left + (workArea.Width() - c.Width) / 2;
    c.Top = workArea.top + (workArea.Height() - c.Height) / 2;
  }
  return c;
}

void SaveDialogCoordinates(std::string_view settingsFile, const TRecordedWindow& window,
                           int32_t checkBoxArea) {
  if (!window.SizeRecorded) return;
  // For a maximized or minimized window the four keys of size and place keep their earlier values,
  // and only the show state changes.
  if (window.WindowsState == kShowNormal) {
    WriteInteger(settingsFile, "Width", window.Width);
    // A recorded height of 502 with an area of 34 is stored as 468, the measure that loading
    // expects.
    WriteInteger(settingsFile, "Height", window.Height - checkBoxArea);
    WriteInteger(settingsFile, "Left", window.Left);
    WriteInteger(settingsFile, "Top", window.Top);
  }
  WriteInteger(settingsFile, "WindowsState", window.WindowsState);
}

std::vector<int32_t> LoadColumnWidths(std::string_view settingsFile, TListPage page) {
  std::vector<int32_t> widths;
  for (const TColumnKey& column : ColumnsOf(page)) {
    // A width of 0 is accepted as stored; a negative one takes the default.
    widths.push_back(ReadInteger(settingsFile, column.key, column.defaultWidth, 0));
  }
  return widths;
}

void SaveColumnWidths(std::string_view settingsFile, TListPage page,
                      const std::vector<int32_t>& widths) {
  const std::vector<TColumnKey> columns = ColumnsOf(page);
  // Stops at the shorter list, so columns without a given width keep what the file holds.
  for (size_t i = 0; i < columns.size() && i < widths.size(); ++i) {
    WriteInteger(settingsFile, columns[i].key, widths[i]);
  }
}

}  // namespace qm::crashreport
