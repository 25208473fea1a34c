// What follows the sending of a report: the screenshot file is removed, the
// auto-crash rule ends or restarts a program that keeps failing, and an
// end or restart that was asked for is carried out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crashreport/capture/options_enums.h"

namespace qm::crashreport {

// Whether the last AutoCrashNumber reports came within AutoCrashMinutes:
// the times list (days, "." as decimal point) holds exactly AutoCrashNumber
// entries and its last minus its first is at most the minutes. Never for
// tbNone or a time that is not a number.
bool AutoCrashRuleApplies(const std::vector<std::string>& Times, TTerminateBtnOperation Operation,
                          int32_t AutoCrashNumber, int32_t AutoCrashMinutes);

// Deletes the screenshot file and, unless the host is the development
// environment, forces the auto-crash operation when its rule applies to
// the exception's options and report times.
void AfterSendChecks();

// Ends the process when the report's handling asked for it, restarting it
// when the options' terminate operation is tbRestart.
void ApplyTerminateOperation();

}  // namespace qm::crashreport
