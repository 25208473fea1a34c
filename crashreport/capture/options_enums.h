// The option enumerations and sets of a module's options. Ordinals are those
// stored in the options stream; a set's stored width is part of its type.
#pragma once

#include <cstdint>

#include "crashreport/capture/options_sets.h"

namespace qm::crashreport {

// One value per report item.
enum class TShowOption : uint8_t {
  // The ordinal serves twice: as the stored bit position and as the index into kShowOptionItems.
  // Inserting or reordering a value shifts both, so the table has to change with it.
  soAppStartDate, soAppName, soAppVersionNumber, soAppParameters, soAppCompilationDate,
  soAppUpTime, soExcDate, soExcAddress, soExcModuleName, soExcModuleVersion, soExcType,
  soExcMessage, soExcID, soExcCount, soExcStatus, soExcNote, soUserID, soUserName, soUserEmail,
  soUserPrivileges, soUserCompany, soActCtlsFormClass, soActCtlsFormText, soActCtlsControlClass,
  soActCtlsControlText, soCmpName, soCmpTotalMemory, soCmpFreeMemory, soCmpTotalDisk,
  soCmpFreeDisk, soCmpSysUpTime, soCmpProcessor, soCmpDisplayMode, soCmpDisplayDPI,
  soCmpVideoCard, soCmpPrinter, soOSType, soOSBuildN, soOSUpdate, soOSLanguage, soOSCharset,
  soNetIP, soNetSubmask, soNetGateway, soNetDNS1, soNetDNS2, soNetDHCP, soCustomData,
};
// Must equal the number of values above: soCustomData, the last, has ordinal 47. The 48 options
// fill the 6 bytes of TShowOptions exactly, so one more value needs a wider set.
inline constexpr int kShowOptionCount = 48;
using TShowOptions = TOptionSet<TShowOption, 6>;

// Six values leave two bits of the one-byte set free. TLeaksOption uses the same "lo" prefix,
// which cannot clash because both enums are scoped.
enum class TLogOption : uint8_t {
  loNoDuplicateErrors, loAppendReproduceText, loDeleteLogAtVersionChange,
  loAddComputerNameInLogFileName, loSaveModulesAndProcessesSections,
  loSaveAssemblerAndCPUSections,
};
using TLogOptions = TOptionSet<TLogOption, 1>;

// Ten values need the second byte: sndAddDateInFileName is ordinal 8, the first that does not fit
// in one.
enum class TCommonSendOption : uint8_t {
  sndShowSendDialog, sndShowSuccessFailureMsg, sndSendEntireLog, sndSendXMLLogCopy,
  sndSendScreenshot, sndUseOnlyActiveWindow, sndSendLastHTMLPage, sndSendInSeparatedThread,
  sndAddDateInFileName, sndAddComputerNameInFileName,
};
using TCommonSendOptions = TOptionSet<TCommonSendOption, 2>;

// The default is edtMSClassic, ordinal 2, not the zero value.
enum class TExceptionDialogType : uint8_t { edtNone, edtMessageBox, edtMSClassic, edtCrashLog };

enum class TExceptionDialogOption : uint8_t {
  edoSendErrorReportChecked, edoAttachScreenshotChecked, edoShowCopyToClipOption,
  edoShowDetailsButton, edoShowInDetailedMode, edoShowInTopMostMode, edoUseCrashLogLookAndFeel,
  edoShowSendErrorReportOption, edoShowAttachScreenshotOption, edoShowCustomButton,
};
using TExceptionDialogOptions = TOptionSet<TExceptionDialogOption, 2>;

// The defaults switch on the first four and leave csoDoNotStoreProcNames off.
enum class TCallStackOption : uint8_t {
  csoShowDLLs, csoShowPackages, csoShowRuntimeThreads, csoShowWindowsThreads, csoDoNotStoreProcNames,
};
using TCallStackOptions = TOptionSet<TCallStackOption, 1>;

// Nine values; boCatchHandledExceptions, ordinal 8, is the one that makes the set two bytes wide.
enum class TBehaviourOption : uint8_t {
  boPauseRuntimeThreads, boDoNotPauseMainThread, boPauseWindowsThreads, boUseMainModuleOptions,
  boCopyLogInCaseOfError, boSaveCompressedCopyInCaseOfError, boHandleSafeCallExceptions,
  boCallRTLExceptionEvent, boCatchHandledExceptions,
};
using TBehaviourOptions = TOptionSet<TBehaviourOption, 2>;

// The defaults hold every value except loCatchLeaks. TCrashModuleOptions offers a getter for this
// set but no single setter.
enum class TLeaksOption : uint8_t {
  loCatchLeaks, loGroupsSonLeaks, loHideRuntimeLeaks, loFreeAllLeaks, loCatchLeaksExceptions,
};
using TLeaksOptions = TOptionSet<TLeaksOption, 1>;

// Bit 1 is reserved.
enum class TCompiledFileOption : uint8_t { cfoReduceFileSize = 0, cfoUseCL7 = 2 };
using TCompiledFileOptions = TOptionSet<TCompiledFileOption, 1>;

enum class TEmailSendMode : uint8_t { esmNoSend, esmEmailClient, esmSMTPClient, esmSMTPServer };

enum class TWebSendMode : uint8_t {
  wsmNoSend, wsmHTTP, wsmHTTPS, wsmFTP, wsmBugTracker1, wsmBugTracker2, wsmBugTracker3,
};

// As a forced operation, tbNone means that nothing is forced, so SetTerminateBtnOperation then
// changes only the plain value.
enum class TTerminateBtnOperation : uint8_t { tbNone, tbTerminate, tbRestart };

enum class TForegroundType : uint8_t {
  ftGeneral, ftCallStack, ftModules, ftProcesses, ftAssembler, ftCPU,
};

}  // namespace qm::crashreport
