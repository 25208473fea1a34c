// Reading and keeping a window's place in a settings file.
#include "views/window_place_file.h"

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
  const platform::TRect place{left, top, left + width, top + height};
  // A window left on a screen that is no longer there would open unseen.
  const bool seen = place.Left < work_area.Right && place.Right > work_area.Left && place.Top < work_area.Bottom &&
                    place.Bottom > work_area.Top;
  if (!seen) return std::nullopt;
  return place;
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
