// Where a report is sent from: in the calling thread, or, when the options
// ask for it and the exception is handled in the library's handling thread,
// in a sending thread of its own so that the program can go on. The sending
// thread holds HandlerLock for its whole run, so that an exception raised
// meanwhile waits until the report has been sent and the post-send steps
// (checks, freeing the call stack, ending or restarting) have run.
//
// Sending threads are never killed: each is joined, by the next dispatch
// once it has ended, by WaitForSendThreads, or at the end of the process.
#pragma once

#include <functional>

namespace qm::crashreport {

// The steps of one background sending, in the order they run.
struct TSendThreadSteps {
  std::function<void()> SendReport;
  std::function<void()> AfterSendChecks;
  std::function<void()> FreeReportCallStack;
  std::function<void()> ApplyTerminateOperation;
};

// Starts a sending thread for the steps; it begins once it holds
// HandlerLock. A step that throws is reported as an internal error and the
// later steps still run.
void StartSendThread(TSendThreadSteps Steps);
// Waits until every sending thread has ended (shut-down, tests).
void WaitForSendThreads();

// The central handler's entry for sending the report of the exception
// being handled. Sending that runs in the calling thread while the options
// ask for a separate thread also runs the post-send steps, which the
// central handler leaves to the sending thread in that case.
void DispatchReportSending();

// Lends the central handler the sending steps and the facts about the
// program that decide between dialogs and a web page. Whether the report
// goes to the console instead is left to the program's start-up: a program
// whose window layer is not installed yet is not meant to print reports.
void InstallSendingSteps();

}  // namespace qm::crashreport
