// What the safety layer learns from, and hands to, the layers above it: the
// exception being handled, the debugger's output channel, the send-progress
// dialog and the message boxes. The handling, dialog and sending layers fill
// these in as they start; an empty member falls back to a quiet default
// (no address, no dialog, no box answered Yes, output only to a tracer).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qm::crashreport {

struct TSafetyHooks {
  // Address of the exception being processed; 0 when none.
  std::function<uintptr_t()> ActiveExceptionAddress;
  // Class name of the exception object the handler was working on.
  std::function<std::string()> HandledExceptionClassName;
  // One line for the debugger's output.
  std::function<void(const std::string& line)> DebugOutput;
  // Whether the send-progress dialog is on screen.
  std::function<bool()> SendProgressShowing;
  // An error box (caption, text) over every window.
  std::function<void(const std::string& caption, const std::string& text)> ShowErrorBox;
  // A Yes/No question (caption, text); true only for Yes.
  std::function<bool(const std::string& caption, const std::string& text)> AskYesNo;
  // Hands a file to the user's e-mail client for the library's support
  // address; true when the client took it.
  std::function<bool(const std::string& path, const std::string& subject)> MailFileToSupport;
  // An information box (caption, text).
  std::function<void(const std::string& caption, const std::string& text)> ShowInformationBox;
  // Whether a debugger traces the process; empty asks the kernel.
  std::function<bool()> DebuggerAttached;
  // Where the internal-error report goes; empty uses the default place next
  // to the executable. An empty answer means no writable place was found.
  std::function<std::string()> InternalErrorReportPath;
};

// The process-wide hooks. Set them before other threads run.
TSafetyHooks& SafetyHooks();

// Writes one line to the debugger's output through the hooks.
void DebugOutputLine(const std::string& line);

}  // namespace qm::crashreport
