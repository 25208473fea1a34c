// Captions, text groups and variable descriptions for an options editor.
#include "crashreport/capture/options_editor_texts.h"

#include <array>

namespace qm::crashreport {
namespace {

using M = TMessageType;

// The report item of each show option, in the options' order (which puts
// Privileges before Company, as the report does not).
constexpr std::array<M, kShowOptionCount> kShowOptionItems = {
    M::mtLog_AppStartDate,      M::mtLog_AppName,          M::mtLog_AppVersionNumber,
    M::mtLog_AppParameters,     M::mtLog_AppCompilationDate, M::mtLog_AppUpTime,
    M::mtLog_ExcDate,           M::mtLog_ExcAddress,       M::mtLog_ExcModuleName,
    M::mtLog_ExcModuleVersion,  M::mtLog_ExcType,          M::mtLog_ExcMessage,
    M::mtLog_ExcID,             M::mtLog_ExcCount,         M::mtLog_ExcStatus,
    M::mtLog_ExcNote,           M::mtLog_UserID,           M::mtLog_UserName,
    M::mtLog_UserEmail,         M::mtLog_UserPrivileges,   M::mtLog_UserCompany,
    M::mtLog_ActCtrlsFormClass, M::mtLog_ActCtrlsFormText, M::mtLog_ActCtrlsControlClass,
    M::mtLog_ActCtrlsControlText, M::mtLog_CmpName,        M::mtLog_CmpTotalMemory,
    M::mtLog_CmpFreeMemory,     M::mtLog_CmpTotalDisk,     M::mtLog_CmpFreeDisk,
    M::mtLog_CmpSystemUpTime,   M::mtLog_CmpProcessor,     M::mtLog_CmpDisplayMode,
    M::mtLog_CmpDisplayDPI,     M::mtLog_CmpVideoCard,     M::mtLog_CmpPrinter,
    M::mtLog_OSType,            M::mtLog_OSBuildN,         M::mtLog_OSUpdate,
    M::mtLog_OSLanguage,        M::mtLog_OSCharset,        M::mtLog_NetIP,
    M::mtLog_NetSubmask,        M::mtLog_NetGateway,       M::mtLog_NetDNS1,
    M::mtLog_NetDNS2,           M::mtLog_NetDHCP,          M::mtLog_CustInfoHeader,
};

// The heading of the report section an item stands in: the last heading
// text before the item's own.
M SectionHeading(M item) {
  // Must stay in ascending message order, because the loop below lets a later match replace an
  // earlier one.
  constexpr M kHeadings[] = {M::mtLog_AppHeader,       M::mtLog_ExcHeader, M::mtLog_UserHeader,
                             M::mtLog_ActCtrlsHeader, M::mtLog_CmpHeader, M::mtLog_OSHeader,
                             M::mtLog_NetHeader};
  M heading = kHeadings[0];
  // Each heading with a lower index than the item overwrites the previous choice, so the nearest
  // one before the item remains. An item that precedes them all would keep the first heading.
  for (M candidate : kHeadings)
    if (MessageTypeIndex(candidate) < MessageTypeIndex(item)) heading = candidate;
  return heading;
}

// First and Last are both included, and the group holds every message whose index lies between
// them. A new TMessageType value placed inside such a range therefore joins that group without a
// change to the table.
struct TTextGroup {
  std::string_view Heading;
  M First;
  M Last;
};

// The editor's order: the dialogs first, then the report's texts.
constexpr TTextGroup kTextGroups[kTextGroupCount] = {
    {"Message captions", M::mtInformationMsgCaption, M::mtErrorMsgCaption},
    {"Exception Dialog (CrashLog type)", M::mtDialog_Caption, M::mtDialog_SupportMessage},
    {"Exception Dialog (MS Classic type)", M::mtMSDialog_ErrorMsgCaption, M::mtMSDialog_NoSendButtonCaption},
    {"Send Dialog", M::mtSendDialog_Caption, M::mtSendDialog_Disconnected},
    {"Reproduce Dialog", M::mtReproduceDialog_Caption, M::mtReproduceDialog_OKButtonCaption},
    {"General Data", M::mtLog_AppHeader, M::mtLog_CustInfoHeader},
    {"Call Stack", M::mtCallStack_Address, M::mtCallStack_Line},
    {"Threads Data", M::mtCallStack_MainThread, M::mtCallStack_ThreadClass},
    {"Leaks Data", M::mtCallStack_LeakCaption, M::mtCallStack_LeakCount},
    {"Modules List", M::mtModules_Handle, M::mtModules_Path},
    {"Processes List", M::mtProcesses_ID, M::mtProcesses_Path},
    {"CPU", M::mtCPU_Registers, M::mtCPU_MemoryDump},
    {"Send messages", M::mtSend_SuccessMsg, M::mtSend_InvalidModifyMsg},
    {"Other messages", M::mtReserved, M::mtInvalidEmailMsg},
};

// "mtDialog_OKButtonCaption" -> "OKButtonCaption"; "mtErrorMsgCaption" ->
// "ErrorMsgCaption".
std::string ShortLabel(M text) {
  // A view is trimmed in place here, and a string is made only for the final label.
  std::string_view name = MessageTypeName(text);
  // Drops the leading "mt"; the name must have at least two characters, since remove_prefix does
  // not check the length.
  name.remove_prefix(2);
  // Cuts at the first underscore only, so any later one would stay in the label. A name without an
  // underscore, such as mtReserved, just loses its "mt" and becomes "Reserved".
  if (const size_t underscore = name.find('_'); underscore != std::string_view::npos)
    name.remove_prefix(underscore + 1);
  return std::string(name);
}

// Names and descriptions are views of string literals, so the rows own no memory and callers may
// keep the views.
constexpr TVariableDescription kDescribedVariables[] = {
    {"_BugReport", "Full CrashLog bug report"},
    {"_ExceptModuleDesc", "Description of the module that has raised the last exception"},
    {"_ExceptModuleName", "Name of the module that has raised the last exception"},
    {"_ExceptModuleVer", "Version of the module that has raised the last exception"},
    {"_ExceptMsg", "Last exception message"},
    {"_LineBreak", "Line break"},
    {"_MainModuleDesc", "Description of the current running module"},
    {"_MainModuleName", "Name of the current running module"},
    {"_MainModuleVer", "Version of the current running module"},
    {"CD", "Current directory with its full path"},
    {"Date", "Current date in the format determined by OS"},
    {"Time", "Current time in the format determined by OS"},
};

}  // namespace

std::string ShowOptionCaption(TShowOption option) {
  // Handled first because its table entry, mtLog_CustInfoHeader, is itself a heading and
  // SectionHeading has no section for it.
  if (option == TShowOption::soCustomData) return "Custom Data|All";
  // The option's ordinal is the index, so kShowOptionItems must follow the order of TShowOption
  // exactly. A missing entry would still compile: the array's tail would be zero-filled and give
  // wrong captions.
  const M item = kShowOptionItems[static_cast<size_t>(option)];
  const std::string section(DefaultCustomizedText(SectionHeading(item)));
  // Only the section part comes from the default texts here; the item's own text is not used.
  if (option == TShowOption::soAppName) return section + "|Name";
  return section + "|" + std::string(DefaultCustomizedText(item));
}

std::vector<TTextGroupRow> CustomizedTextGroups() {
  std::vector<TTextGroupRow> rows;
  // Room for one row per heading plus one per message, 14 + 158 = 172, so the vector does not
  // reallocate while the groups do not overlap.
  rows.reserve(kTextGroupCount + kMessageTypeCount);
  for (const TTextGroup& group : kTextGroups) {
    // An empty Text marks the row as a heading; the message rows that follow belong to it until
    // the next such row.
    rows.push_back({std::string(group.Heading), std::nullopt});
    // Walks the indexes with the last one included, so a group whose First and Last were equal
    // would still give one row.
    for (int i = MessageTypeIndex(group.First); i <= MessageTypeIndex(group.Last); ++i) {
      const M text = static_cast<M>(i);
      rows.push_back({ShortLabel(text), text});
    }
  }
  return rows;
}

// The span refers to a static array, so it stays valid for the whole run and needs no release.
std::span<const TVariableDescription> DescribedVariables() { return kDescribedVariables; }

}  // namespace qm::crashreport
