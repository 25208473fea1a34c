// The customized texts: every caption, button, label, column heading and
// message of the library's dialogs and reports is one of these 158 texts,
// indexed by TMessageType. Each options object holds its own copy; these are
// the built-in English defaults and the enumerator names that key the
// customized-texts file. Entry 153 is reserved: stored, loaded and copied
// like the others, shown nowhere.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::crashreport {

// Gives each customized text a number that serves as its index in TCustomizedTexts, its place in
// the options stream and its key in the version table of the stream code. The enumerator's name in
// turn keys the text in the customized-texts file. Inserting, removing or reordering an entry
// therefore shifts stored data, and renaming one changes the file's keys if MessageTypeName
// follows. Code that walks all texts counts from 0 to kMessageTypeCount - 1 and casts the number
// back to this type.
enum class TMessageType : uint8_t {
  mtInformationMsgCaption,  // 0
  mtQuestionMsgCaption,
  mtErrorMsgCaption,
  mtDialog_Caption,
  mtDialog_ErrorMsgCaption,
  mtDialog_GeneralCaption,
  mtDialog_GeneralHeader,
  mtDialog_CallStackCaption,
  mtDialog_CallStackHeader,
  mtDialog_ModulesCaption,
  mtDialog_ModulesHeader,  // 10
  mtDialog_ProcessesCaption,
  mtDialog_ProcessesHeader,
  mtDialog_AsmCaption,
  mtDialog_AsmHeader,
  mtDialog_CPUCaption,
  mtDialog_CPUHeader,
  // This text and the next are 17 and 18, the pair that StreamHasText treats apart: streams of
  // versions 500 to 5999 lack them, older and newer ones have them.
  mtDialog_OKButtonCaption,
  mtDialog_TerminateButtonCaption,
  mtDialog_RestartButtonCaption,
  mtDialog_DetailsButtonCaption,  // 20
  mtDialog_CustomButtonCaption,
  mtDialog_SendMessage,
  mtDialog_ScreenshotMessage,
  mtDialog_CopyMessage,
  mtDialog_SupportMessage,
  // Texts 26 to 36, this one through mtMSDialog_NoSendButtonCaption, are first held by streams of
  // version 6000.
  mtMSDialog_ErrorMsgCaption,
  mtMSDialog_RestartCaption,
  mtMSDialog_TerminateCaption,
  mtMSDialog_PleaseCaption,
  mtMSDialog_DescriptionCaption,  // 30
  mtMSDialog_SeeDetailsCaption,
  mtMSDialog_SeeClickCaption,
  mtMSDialog_HowToReproduceCaption,
  mtMSDialog_EmailCaption,
  mtMSDialog_SendButtonCaption,
  mtMSDialog_NoSendButtonCaption,
  mtLog_AppHeader,
  mtLog_AppStartDate,
  mtLog_AppName,
  mtLog_AppVersionNumber,  // 40
  mtLog_AppParameters,
  mtLog_AppCompilationDate,
  mtLog_AppUpTime,
  mtLog_ExcHeader,
  mtLog_ExcDate,
  mtLog_ExcAddress,
  mtLog_ExcModuleName,
  mtLog_ExcModuleVersion,
  mtLog_ExcType,
  mtLog_ExcMessage,  // 50
  // Texts 51 to 60, up to mtLog_UserPrivileges, also start with version 6000, although the log
  // texts on both sides of them are older.
  mtLog_ExcID,
  mtLog_ExcCount,
  mtLog_ExcStatus,
  mtLog_ExcNote,
  mtLog_UserHeader,
  mtLog_UserID,
  mtLog_UserName,
  mtLog_UserEmail,
  mtLog_UserCompany,
  mtLog_UserPrivileges,  // 60
  mtLog_ActCtrlsHeader,
  mtLog_ActCtrlsFormClass,
  mtLog_ActCtrlsFormText,
  mtLog_ActCtrlsControlClass,
  mtLog_ActCtrlsControlText,
  mtLog_CmpHeader,
  mtLog_CmpName,
  mtLog_CmpTotalMemory,
  mtLog_CmpFreeMemory,
  mtLog_CmpTotalDisk,  // 70
  mtLog_CmpFreeDisk,
  mtLog_CmpSystemUpTime,
  mtLog_CmpProcessor,
  mtLog_CmpDisplayMode,
  mtLog_CmpDisplayDPI,
  mtLog_CmpVideoCard,
  mtLog_CmpPrinter,
  mtLog_OSHeader,
  mtLog_OSType,
  mtLog_OSBuildN,  // 80
  mtLog_OSUpdate,
  mtLog_OSLanguage,
  mtLog_OSCharset,
  mtLog_NetHeader,
  mtLog_NetIP,
  mtLog_NetSubmask,
  mtLog_NetGateway,
  mtLog_NetDNS1,
  mtLog_NetDNS2,
  mtLog_NetDHCP,  // 90
  mtLog_CustInfoHeader,
  mtCallStack_Address,
  mtCallStack_Name,
  mtCallStack_Unit,
  mtCallStack_Class,
  mtCallStack_Procedure,
  mtCallStack_Line,
  mtCallStack_MainThread,
  mtCallStack_ExceptionThread,
  mtCallStack_RunningThread,  // 100
  mtCallStack_CallingThread,
  mtCallStack_ThreadID,
  mtCallStack_ThreadPriority,
  mtCallStack_ThreadClass,
  mtCallStack_LeakCaption,
  mtCallStack_LeakData,
  mtCallStack_LeakType,
  mtCallStack_LeakSize,
  mtCallStack_LeakCount,
  mtSendDialog_Caption,  // 110
  mtSendDialog_Message,
  mtSendDialog_Resolving,
  mtSendDialog_Login,
  mtSendDialog_Connecting,
  mtSendDialog_Connected,
  mtSendDialog_Sending,
  mtSendDialog_Sent,
  mtSendDialog_SelectProject,
  mtSendDialog_Searching,
  mtSendDialog_Modifying,  // 120
  mtSendDialog_Disconnecting,
  mtSendDialog_Disconnected,
  mtReproduceDialog_Caption,
  mtReproduceDialog_Request,
  mtReproduceDialog_OKButtonCaption,
  mtModules_Handle,
  mtModules_Name,
  mtModules_Description,
  mtModules_Version,
  mtModules_Size,  // 130
  mtModules_LastModified,
  mtModules_Path,
  mtProcesses_ID,
  mtProcesses_Name,
  mtProcesses_Description,
  mtProcesses_Version,
  mtProcesses_Memory,
  mtProcesses_Priority,
  mtProcesses_Threads,
  mtProcesses_Path,  // 140
  mtCPU_Registers,
  mtCPU_Stack,
  mtCPU_MemoryDump,
  mtSend_SuccessMsg,
  mtSend_FailureMsg,
  mtSend_BugClosedMsg,
  mtSend_UnknownErrorMsg,
  mtSend_InvalidLoginMsg,
  mtSend_InvalidSearchMsg,
  mtSend_InvalidSelectionMsg,  // 150
  mtSend_InvalidInsertMsg,
  mtSend_InvalidModifyMsg,
  // Holds number 153 so that the entries after it keep 154 to 157. Removing it would move them
  // down by one in the stream.
  mtReserved,
  mtException_LeakMultiFree,
  mtException_LeakMemoryOverrun,
  mtException_AntiFreeze,
  mtInvalidEmailMsg,
};

// Must stay one above the last enumerator: mtInvalidEmailMsg is 157, so the count is 158. Nothing
// ties the two together at compile time, and this number sizes the array and bounds the loops that
// save and load the texts.
inline constexpr int kMessageTypeCount = 158;

using TCustomizedTexts = std::array<std::string, kMessageTypeCount>;

// The enumerator's own name ("mtDialog_Caption").
std::string_view MessageTypeName(TMessageType type);
std::string_view DefaultCustomizedText(TMessageType type);
const TCustomizedTexts& DefaultCustomizedTexts();

// A scoped enumeration does not convert to a number by itself. mtDialog_Caption, for example,
// gives 3.
inline constexpr int MessageTypeIndex(TMessageType type) { return static_cast<int>(type); }

}  // namespace qm::crashreport
