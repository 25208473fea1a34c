// Filing a report in a bug tracker through its ordinary web pages: log in,
// (select the project,) search for a bug already filed for the same
// exception, then file a new bug with the report archive attached or raise
// the report counter in the title of the existing bug. Each dialogue drives
// the tracker's forms with a THTTPConnectionBase; the fields of each
// request are partly the report's, partly taken from the page before.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crashreport/report/http_connection.h"

namespace qm::crashreport {

enum class TSendResult {
  srOK,
  srBugClosed,
  srUnknownError,
  srInvalidLogin,
  srInvalidSelection,
  srInvalidSearch,
  srInvalidInsert,
  srInvalidModify,
};

// What one posting is about.
struct TBugPost {
  std::string Version;  // the program's file version
  std::string BugType;  // the exception's class name
  std::string BugText;  // the exception's message
  std::string BugID;    // the exception identifier (4 hexadecimal digits)
  std::string BaseURL;  // with login and port
  std::string ProxyURL;
  std::string UserName, Password;
  std::string ProjectName, Category, AssignTo;
  std::string AttachedFile;  // empty: none
  // The custom web fields, then the four tracker data lines.
  std::vector<std::string> CustomFields;
};

// Makes the connection of one dialogue (connected); tests give their own.
using TTrackerConnectionFactory =
    std::function<std::unique_ptr<THTTPConnectionBase>(const std::string& URL, const std::string& Proxy)>;

enum class TTrackerKind { CgiTracker, AspTracker, PhpTracker };

// One dialogue; Response holds the last reply (the reason of a failure).
// An exception of the connection passes out.
TSendResult PostBugReport(TTrackerKind Kind, const TTrackerConnectionFactory& Connect, const TBugPost& Post,
                          THTTPResponse& Response);

// The four tracker data lines, read by name and never sent as they are.
void AddTrackerCustomFields(std::vector<std::string>& Fields, const std::string& TrialID, const std::string& OSType,
                            const std::string& OSBuild, const std::string& ReproduceText);

}  // namespace qm::crashreport
