// The report texts of the exception being handled.
#include "crashreport/report/wire_report_texts.h"

#include <exception>
#include <typeinfo>

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/startup_facts.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/report_application.h"
#include "crashreport/report/report_text.h"
#include "crashreport/report/report_window_facts.h"
#include "crashreport/report/webapp_detect.h"

namespace qm::crashreport {
namespace {

// Needs a request whose Call is set, since it is dereferenced without a test. The exception's
// facts come in ready made, so the object is examined once per report.
TReportHeaderInput HeaderInputOf(const TReportRequest& request, const TExceptionFacts& exception) {
  const TCentralHandlerCall& call = *request.Call;
  TReportHeaderInput header;
  header.ExceptionTime = CentralHandlerState().HandlerStartTime;
  header.StartTime = StartTime();
  header.ExceptionAddress = call.Addr;
  header.ExceptionID = request.ExceptionIdentifier;
  header.Exception = exception;
  header.Application = GatherApplicationFacts(call.Addr);
  header.UserEmail = ExceptionDialogState().UserEmail;
  GatherWindowFacts(header);
  // This and the following fields are set after GatherWindowFacts, which is handed the whole
  // header to fill. In this order the active control named by the call stands, whatever that
  // function wrote.
  header.GUIApplication = !IsConsoleApp() && !IsWebServerApplication();
  header.ActiveControlClass = call.Params.ActiveControlClass;
  header.ActiveControlText = call.Params.ActiveControlText;
  header.SetHandlerStep = [](int32_t step) { HandlerStep = step; };
  return header;
}

}  // namespace

// Validity is settled before anything is read from the object. For null or an invalid object the
// other facts keep their defaults, and callers must look at IsValidObject first.
TExceptionFacts ExceptionFactsOfObject(const void* Obj) {
  TExceptionFacts facts;
  if (Obj == nullptr || !IsValidObject(Obj)) {
    facts.IsValidObject = false;
    return facts;
  }
  facts.ClassName = SafeClassName(Obj);
  // The class test has to come before the cast below: what() is a virtual call, and on an object
  // of another class it would be undefined behaviour.
  facts.IsException = IsObjectOfClass(Obj, typeid(std::exception));
  // The library hands on the std::exception part of what was thrown.
  if (facts.IsException)
    facts.Message = static_cast<const std::exception*>(Obj)->what();
  return facts;
}

// Draws on the call's address and object alone and not on CurrentReportTexts, so it does not need
// the report to have been built.
std::string ReportIdentifierHeaderText(const TCentralHandlerCall& Call) {
  const TApplicationFacts application = GatherApplicationFacts(Call.Addr);
  return ApplicationNameText(application) +
         ExceptionModuleNameText(application.ExceptionModuleFile, application.ExceptionModuleDescription) +
         ExceptionClassNameText(ExceptionFactsOfObject(Call.Obj));
}

std::string BuildCurrentReportText(const TReportRequest& Request) {
  const TCentralHandlerCall& call = *Request.Call;
  TReportTextInput input;
  input.Options = Request.Options;
  // The header comes first because the system facts on the next line are gathered for the file
  // name found in its application facts.
  input.Header = HeaderInputOf(Request, ExceptionFactsOfObject(call.Obj));
  input.Facts = GatherSystemFacts(input.Header.Application.FileName);
  input.CallStack = Request.CallStack;
  input.Threads = KnownThreads;
  input.MainThreadID = MainThreadID();
  input.ExceptionThreadID = call.Params.ThreadID;
  // The module and process lists are passed as plain pointers that stay owned by their holders, so
  // they must not be replaced while BuildReportText runs.
  input.Modules = RegisteredModules.get();
  input.Processes = RunningProcesses.get();
  input.Context = call.Params.Context;
  input.StackPoint = call.Params.StackPoint;
  TReportTextParts parts = BuildReportText(input);

  TReportTexts& texts = CurrentReportTexts();
  texts.GeneralText = std::move(parts.GeneralText);
  texts.AssemblerText = std::move(parts.AssemblerText);
  texts.CPUText = std::move(parts.CPUText);
  // Copied, not moved, because the return below still needs it. The handler and CurrentReportTexts
  // then hold separate strings, and a later change to one has to be carried over to the other.
  texts.ReportText = parts.ReportText;
  texts.ReportTextCopy = std::move(parts.ReportTextCopy);
  return parts.ReportText;
}

}  // namespace qm::crashreport
