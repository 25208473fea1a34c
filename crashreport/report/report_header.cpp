// The seven header sections of a report (see report_header.h).
#include "crashreport/report/report_header.h"

#include "crashreport/capture/utils_text.h"
#include "crashreport/capture/utils_time.h"
#include "crashreport/report/logfile_item.h"
#include "crashreport/report/report_values.h"

namespace qm::crashreport {
namespace {

// Writes items through TLogItem with their captions and show options.
class THeaderWriter {
public:
  // Keeps a reference to the options, so they must outlive the writer.
  THeaderWriter(const TCrashModuleOptions& options) : fOptions(options), fItems(0) {}

  void Header(TMessageType caption) { fItems.AddHeader(fOptions.GetExpandedCustomizedText(caption)); }
  // A hidden item is still handed to the item list, marked as not shown, so leaving out the call
  // is not the same as hiding it: the numbers of later items would move. The allowed flag can hide
  // an item whose option is set, but cannot show one whose option is clear.
  void Item(TMessageType caption, TShowOption shown, std::string_view value, bool allowed = true) {
    fItems.AddItem(fOptions.GetExpandedCustomizedText(caption), value,
                   allowed && fOptions.ShowOptions().Contains(shown));
  }
  // Gives the text gathered so far, so it is read after the last section has been written.
  std::string Value() const { return fItems.Value(); }

private:
  const TCrashModuleOptions& fOptions;
  TLogItem fItems;
};

void SetStep(const TReportHeaderInput& input, int32_t step) {
  // Calling an empty std::function throws, and the callback is optional.
  if (input.SetHandlerStep) input.SetHandlerStep(step);
}

// The order of the calls is the order of the items in the section. The values are formatted before
// the show option is looked at, so the helpers run for hidden items too.
void WriteApplication(THeaderWriter& w, const TReportHeaderInput& in) {
  using M = TMessageType;
  using S = TShowOption;
  w.Header(M::mtLog_AppHeader);
  w.Item(M::mtLog_AppStartDate, S::soAppStartDate, DateTimeToRFC822(in.StartTime));
  w.Item(M::mtLog_AppName, S::soAppName, ApplicationNameText(in.Application));
  w.Item(M::mtLog_AppVersionNumber, S::soAppVersionNumber, VersionTextOrEmpty(in.Application.Version));
  w.Item(M::mtLog_AppParameters, S::soAppParameters, ApplicationParametersText(in.Application.Arguments));
  w.Item(M::mtLog_AppCompilationDate, S::soAppCompilationDate, CompilationDateText(in.Application.CompilationDate));
  // Both times are day counts, so a start at 100.25 and an exception at 100.75 give 0.5, which is
  // twelve hours.
  w.Item(M::mtLog_AppUpTime, S::soAppUpTime, DurationToText(in.ExceptionTime - in.StartTime));
}

void WriteException(THeaderWriter& w, const TReportHeaderInput& in) {
  using M = TMessageType;
  using S = TShowOption;
  const TApplicationFacts& app = in.Application;
  w.Header(M::mtLog_ExcHeader);
  w.Item(M::mtLog_ExcDate, S::soExcDate, DateTimeToRFC822(in.ExceptionTime));
  // Address 0 means none was recorded; AddressText would print it as "00000000", which looks like
  // a real address.
  w.Item(M::mtLog_ExcAddress, S::soExcAddress, in.ExceptionAddress != 0 ? AddressText(in.ExceptionAddress) : "");
  w.Item(M::mtLog_ExcModuleName, S::soExcModuleName,
         ExceptionModuleNameText(app.ExceptionModuleFile, app.ExceptionModuleDescription));
  w.Item(M::mtLog_ExcModuleVersion, S::soExcModuleVersion, VersionTextOrEmpty(app.ExceptionModuleVersion));
  w.Item(M::mtLog_ExcType, S::soExcType, ExceptionClassNameText(in.Exception));
  w.Item(M::mtLog_ExcMessage, S::soExcMessage, ExceptionMessageText(in.Exception));
  w.Item(M::mtLog_ExcID, S::soExcID, in.ExceptionID);
  // The count, status and note begin with the fixed values of a first occurrence. The empty note
  // is written as an item as well, so that it takes up its place in the numbering.
  w.Item(M::mtLog_ExcCount, S::soExcCount, "1");
  w.Item(M::mtLog_ExcStatus, S::soExcStatus, "New");
  w.Item(M::mtLog_ExcNote, S::soExcNote, "");
}

// The e-mail address comes from the handler's input, while the other items come from the gathered
// system facts.
void WriteUser(THeaderWriter& w, const TReportHeaderInput& in, const TSystemFacts& facts) {
  using M = TMessageType;
  using S = TShowOption;
  w.Header(M::mtLog_UserHeader);
  w.Item(M::mtLog_UserID, S::soUserID, facts.UserID);
  w.Item(M::mtLog_UserName, S::soUserName, facts.OwnerName);
  w.Item(M::mtLog_UserEmail, S::soUserEmail, in.UserEmail);
  w.Item(M::mtLog_UserCompany, S::soUserCompany, facts.CompanyName);
  w.Item(M::mtLog_UserPrivileges, S::soUserPrivileges, UserPrivilegesText(facts.Privileges));
}

// Outside a windowed program the four items are passed on as not allowed, whatever their options
// say. The header and the item places stay, so the sections that follow keep their numbers.
void WriteActiveControls(THeaderWriter& w, const TReportHeaderInput& in) {
  using M = TMessageType;
  using S = TShowOption;
  const bool gui = in.GUIApplication;
  w.Header(M::mtLog_ActCtrlsHeader);
  w.Item(M::mtLog_ActCtrlsFormClass, S::soActCtlsFormClass, in.ForegroundWindowClass, gui);
  // Window text may contain line breaks, which would spread one item over several lines of the
  // report; the class names are written as they are.
  w.Item(M::mtLog_ActCtrlsFormText, S::soActCtlsFormText, FlattenControlChars(in.ForegroundWindowText), gui);
  w.Item(M::mtLog_ActCtrlsControlClass, S::soActCtlsControlClass, in.ActiveControlClass, gui);
  w.Item(M::mtLog_ActCtrlsControlText, S::soActCtlsControlText, FlattenControlChars(in.ActiveControlText), gui);
}

// Sizes arrive in bytes and are turned into megabyte text for memory and gigabyte text for disks.
// The up time is already a length in days and needs no subtraction, unlike the application's.
void WriteComputer(THeaderWriter& w, const TSystemFacts& facts) {
  using M = TMessageType;
  using S = TShowOption;
  w.Header(M::mtLog_CmpHeader);
  w.Item(M::mtLog_CmpName, S::soCmpName, facts.ComputerName);
  w.Item(M::mtLog_CmpTotalMemory, S::soCmpTotalMemory, MemoryMbText(facts.TotalMemoryBytes));
  w.Item(M::mtLog_CmpFreeMemory, S::soCmpFreeMemory, MemoryMbText(facts.FreeMemoryBytes));
  w.Item(M::mtLog_CmpTotalDisk, S::soCmpTotalDisk, DiskGbText(facts.TotalDiskBytes));
  w.Item(M::mtLog_CmpFreeDisk, S::soCmpFreeDisk, DiskGbText(facts.FreeDiskBytes));
  w.Item(M::mtLog_CmpSystemUpTime, S::soCmpSysUpTime, DurationToText(facts.SystemUpTimeDays));
  w.Item(M::mtLog_CmpProcessor, S::soCmpProcessor,
         ProcessorText(facts.ProcessorName, facts.ProcessorVendor, facts.ProcessorIdentifier));
  w.Item(M::mtLog_CmpDisplayMode, S::soCmpDisplayMode,
         DisplayModeText(facts.ScreenWidth, facts.ScreenHeight, facts.BitsPerPixel));
  // A resolution of 0 or less counts as unknown and gives an empty value in place of a misleading
  // number.
  w.Item(M::mtLog_CmpDisplayDPI, S::soCmpDisplayDPI, facts.DisplayDPI > 0 ? std::to_string(facts.DisplayDPI) : "");
  w.Item(M::mtLog_CmpVideoCard, S::soCmpVideoCard, facts.VideoCard);
  w.Item(M::mtLog_CmpPrinter, S::soCmpPrinter, facts.Printer);
}

void WriteOperatingSystem(THeaderWriter& w, const TSystemFacts& facts) {
  using M = TMessageType;
  using S = TShowOption;
  w.Header(M::mtLog_OSHeader);
  w.Item(M::mtLog_OSType, S::soOSType, facts.OSName);
  w.Item(M::mtLog_OSBuildN, S::soOSBuildN, facts.OSBuild);
  w.Item(M::mtLog_OSUpdate, S::soOSUpdate, Trim(facts.OSUpdate));
  w.Item(M::mtLog_OSLanguage, S::soOSLanguage, facts.OSLanguage);
  // Written as a number even when it is 0; this item has no empty form for an unknown value.
  w.Item(M::mtLog_OSCharset, S::soOSCharset, std::to_string(facts.Charset));
}

// The six texts were all derived from one adapter list before the writing began, so this step just
// places them.
void WriteNetwork(THeaderWriter& w, const TNetworkInfoTexts& net) {
  using M = TMessageType;
  using S = TShowOption;
  w.Header(M::mtLog_NetHeader);
  w.Item(M::mtLog_NetIP, S::soNetIP, net.Addresses);
  w.Item(M::mtLog_NetSubmask, S::soNetSubmask, net.Masks);
  w.Item(M::mtLog_NetGateway, S::soNetGateway, net.Gateways);
  w.Item(M::mtLog_NetDNS1, S::soNetDNS1, net.FirstDNS);
  w.Item(M::mtLog_NetDNS2, S::soNetDNS2, net.SecondDNS);
  w.Item(M::mtLog_NetDHCP, S::soNetDHCP, net.DHCP);
}

}  // namespace

// One writer passes through the seven section functions in turn, and its text is joined to the
// version stamp at the end. The order of these calls fixes the section numbers, so a new section
// cannot be put between them without moving the later ones.
std::string BuildReportHeaderSections(const TReportHeaderInput& Input, const TSystemFacts& Facts,
                                      const TCrashModuleOptions& Options) {
  // Worked out ahead of the first step mark, so that a failure while reading the adapters is not
  // recorded under 702200.
  const TNetworkInfoTexts network = NetworkInfo(Facts.Adapters);
  SetStep(Input, 702200);
  THeaderWriter writer(Options);
  WriteApplication(writer, Input);
  WriteException(writer, Input);
  WriteUser(writer, Input, Facts);
  WriteActiveControls(writer, Input);
  WriteComputer(writer, Facts);
  WriteOperatingSystem(writer, Facts);
  WriteNetwork(writer, network);
  std::string text = std::string(kReportVersionStamp) + "\r\n\r\n" + writer.Value();
  // Set after the text is complete; if a section throws, the handler still holds 702200.
  SetStep(Input, 702233);
  return text;
}

}  // namespace qm::crashreport
