// The build's version and the moment this file was compiled, which in a
// build of the program is the moment the program was built. The compiler
// gives that moment as local time, or as UTC in a reproducible build
// (SOURCE_DATE_EPOCH, which the build then notes); reports want UTC.
#include "app/main/program_build.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "crashreport/capture/sysinfo_modules.h"

namespace qm::app {
namespace {

// Days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochDays = 25569.0;

// "Mmm dd yyyy" and "hh:mm:ss" as days since 30 December 1899, UTC; 0
// when they cannot be read.
double CompiledAt(const char* date, const char* time) {
  static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::tm parts{};
  char month[4] = {};
  if (std::sscanf(date, "%3s %d %d", month, &parts.tm_mday, &parts.tm_year) != 3 ||
      std::sscanf(time, "%d:%d:%d", &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 3)
    return 0;
  const char* found = std::strstr(kMonths, month);
  if (found == nullptr || std::strlen(month) != 3) return 0;
  parts.tm_mon = static_cast<int>((found - kMonths) / 3);
  parts.tm_year -= 1900;
  parts.tm_isdst = -1;
#ifdef QM_BUILD_CLOCK_UTC
  const std::time_t moment = timegm(&parts);
#else
  const std::time_t moment = std::mktime(&parts);
#endif
  return moment == -1 ? 0 : kUnixEpochDays + static_cast<double>(moment) / 86400.0;
}

}  // namespace

void NoteProgramBuild() {
  crashreport::SetProgramBuild({QM_PROGRAM_VERSION, CompiledAt(__DATE__, __TIME__)});
}

}  // namespace qm::app
