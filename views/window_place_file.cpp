// Reading and keeping a window's place in a settings file.
#include "views/window_place_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "views/mem_ini_file.h"

namespace qm::views {

std::optional<platform::TRect> ReadWindowPlace(const std::string& file, const std::u16string& section,
                                               const platform::TRect& work_area) {
  if (file.empty()) return std::nullopt;
  const TMyMemIniFile ini(file);
  if (!ini.SectionExists(section)) return std::nullopt;
  const int32_t left = ini.ReadInteger(section, u"Left", 0);
  const int32_t top = ini.ReadInteger(section, u"Top", 0);
  const int32_t width = ini.ReadInteger(section, u"Width", 0);
  const int32_t height = ini.ReadInteger(section, u"Height", 0);
  if (width <= 0 || height <= 0) return std::nullopt;
  // A damaged file may hold any number: the far edges are found in a wider
  // type than the numbers read.
  const int64_t right = int64_t{left} + width, bottom = int64_t{top} + height;
  // A window left on a screen that is no longer there would open unseen.
  const bool seen =
      left < work_area.Right && right > work_area.Left && top < work_area.Bottom && bottom > work_area.Top;
  if (!seen) return std::nullopt;
  // Nor is a window larger than the screen's room for it of any use; its
  // size is what its pictures are made at. left and top lie below the
  // work area's far edges, so these sums stay in range.
  const int32_t kept_width = std::min(width, work_area.Width()), kept_height = std::min(height, work_area.Height());
  return platform::TRect{left, top, left + kept_width, top + kept_height};
}

bool KeepWindowPlace(const std::string& file, const std::u16string& section, const platform::TRect& place) {
  if (file.empty()) return false;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
  TMyMemIniFile ini(file);
  ini.WriteInteger(section, u"Left", place.Left);
  ini.WriteInteger(section, u"Top", place.Top);
  ini.WriteInteger(section, u"Width", place.Width());
  ini.WriteInteger(section, u"Height", place.Height());
  return ini.UpdateFile();
}

}  // namespace qm::views
