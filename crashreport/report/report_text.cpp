// The whole report text (see report_text.h). The step markers let an
// internal-error report tell how far the build got.
#include "crashreport/report/report_text.h"

#include "crashreport/capture/stack_scan.h"
#include "crashreport/report/asmsection.h"
#include "crashreport/report/disasm.h"
#include "crashreport/report/report_lists_tables.h"
#include "crashreport/report/report_stack_caption.h"
#include "crashreport/report/report_table.h"

namespace qm::crashreport {
namespace {

// Builds the pieces of one report in turn and joins them at the end. BuildReportText sets step
// numbers between stages, collects each piece in TReportTextParts and concatenates them last. The
// order of building is not the order of the text: the assembler and CPU sections are made before
// the tables but stand after them. With their log option off, those two sections, or the modules
// and processes tables, shrink to a caption and a rule.
constexpr const char* kSectionBreak = "\r\n";

// The hook is optional; without it the build runs the same, only unmarked.
void SetStep(const TReportTextInput& input, int32_t step) {
  if (input.Header.SetHandlerStep) input.Header.SetHandlerStep(step);
}

// The library's assembler section over this process, procedures named by
// the same lookup the call stacks use.
void BuildOwnAssemblerSection(uintptr_t address, const std::string& headerText, std::string& text,
                              std::string& header) {
  static const TLiveProcessMemory memory;
  // The lookup succeeds only when the filled row passes IsDetailedRow; a row can be written to and
  // still be turned down.
  const TAsmSectionSources sources{memory, [](uintptr_t at, TCrashDebugInfo& row) {
                                     ProcessStackScanServices().FillDebugInfo(at, 0, row, true, false, false);
                                     return IsDetailedRow(row);
                                   },
                                   kNativeLongMode};
  BuildAssemblerSection(address, headerText, sources, text, header);
}

void BuildAssemblerAndCPU(const TReportTextInput& input, TReportTextParts& texts) {
  const TCrashModuleOptions& options = *input.Options;
  const std::string asmCaption = options.GetExpandedCustomizedText(TMessageType::mtDialog_AsmHeader);
  // With the option off, AssemblerText stays empty and only the header is made. EmptySectionText
  // is not used for it because the header must end without a line break: the final concatenation
  // adds that.
  if (!options.LogOptions().Contains(TLogOption::loSaveAssemblerAndCPUSections)) {
    texts.AssemblerHeader = asmCaption + ":\r\n" + std::string(asmCaption.size() + 1, '-');
    texts.CPUText = EmptySectionText(options.GetExpandedCustomizedText(TMessageType::mtCPU_Registers));
    return;
  }
  const uintptr_t address = input.Header.ExceptionAddress;
  // A supplied builder replaces the own section entirely; both fill the same two strings, text
  // first and header second.
  if (input.BuildAssembler)
    input.BuildAssembler(address, asmCaption, texts.AssemblerText, texts.AssemblerHeader);
  else
    BuildOwnAssemblerSection(address, asmCaption, texts.AssemblerText, texts.AssemblerHeader);
  texts.CPUText = BuildCPUSectionText(options, RegisterValuesOf(input.Context), input.StackPoint, address,
                                 input.CpuLayout);
}

std::string ListsTablesText(const TReportTextInput& input) {
  const TCrashModuleOptions& options = *input.Options;
  if (!options.LogOptions().Contains(TLogOption::loSaveModulesAndProcessesSections))
    return EmptySectionText(options.GetExpandedCustomizedText(TMessageType::mtDialog_ModulesHeader)) +
           EmptySectionText(options.GetExpandedCustomizedText(TMessageType::mtDialog_ProcessesHeader));
  // Empty lists take the place of null pointers, so the table functions are given a list object in
  // either case.
  const TCrashModulesList noModules;
  const TCrashProcessesList noProcesses;
  return ModulesTableText(input.Modules != nullptr ? *input.Modules : noModules, options) +
         ProcessesTableText(input.Processes != nullptr ? *input.Processes : noProcesses, options);
}

}  // namespace

TReportTextParts BuildReportText(const TReportTextInput& Input) {
  // Dereferenced without a check, here and in the helpers, hence the precondition in the header.
  const TCrashModuleOptions& options = *Input.Options;
  TReportTextParts texts;
  SetStep(Input, 7021);
  // Kept out of ReportText; ShowWebErrorPage takes such a prefix separately and puts it in front
  // itself.
  texts.ConsolePrefix = options.GetExpandedCustomizedText(TMessageType::mtDialog_ErrorMsgCaption) + "\r\n\r\n";
  SetStep(Input, 7022);
  texts.GeneralText = BuildReportHeaderSections(Input.Header, Input.Facts, options);
  BuildAssemblerAndCPU(Input, texts);
  const TStackCaptionContext captionContext{&options, Input.Threads, Input.MainThreadID, Input.ExceptionThreadID};
  // Holds captionContext by reference, so this function object must not be kept beyond the return
  // of BuildReportText.
  const TStackGroupCaption defaultCaption = [&captionContext](const TCrashDebugInfo& row) {
    return ReportStackGroupCaption(row, captionContext);
  };
  SetStep(Input, 7028);
  // Assigns, while the lists below are appended, so the call stack has to come first.
  texts.TablesText =
      CallStackTableText(Input.CallStack, options, Input.StackCaption ? Input.StackCaption : defaultCaption);
  SetStep(Input, 7040);
  texts.TablesText += ListsTablesText(Input);
  // The first break ends the header's rule. With an empty AssemblerText the second one leaves a
  // blank line before the CPU section, the same shape EmptySectionText gives.
  texts.ReportText = texts.GeneralText + kSectionBreak + texts.TablesText + texts.AssemblerHeader + kSectionBreak +
                     texts.AssemblerText + kSectionBreak + texts.CPUText;
  // A string of its own, so a later change to what is sent leaves ReportText as it was.
  texts.ReportTextCopy = texts.ReportText;
  return texts;
}

}  // namespace qm::crashreport
