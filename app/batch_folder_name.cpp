// The suggested batch folder name; see batch_folder_name.h.
#include "app/batch_folder_name.h"

#include <array>
#include <cstdio>

#include "platform/rt/utf.h"

namespace qm::app {

// Takes the month from a fixed table rather than the locale. The month must be 1 to 12: month 3
// reads entry 2, "Mar", and at() throws std::out_of_range beyond the table. Zero padding keeps
// day, hour and minute two digits wide.
std::u16string SuggestedBatchFolderName(platform::TDateTime when) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const platform::TDateParts parts = platform::DecodeDateTime(when);
  char name[32];
  std::snprintf(name, sizeof name, "%04d_%s_%02d_at_%02d_%02d", parts.year,
                kMonths.at(static_cast<std::size_t>(parts.month - 1)), parts.day, parts.hour, parts.minute);
  return platform::Utf8ToUtf16(name);
}

}  // namespace qm::app
