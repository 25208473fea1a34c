// Runs a script of Debian's Python (/usr/bin/python3, whose standard
// library parses HTML and CSV with code that shares nothing with ours) over
// a file the test wrote, and hands back its output lines split at blanks.
// Scripts print texts as "=" and the hexadecimal digits of their UTF-8
// bytes, which come back decoded, so that any character survives the trip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::xlswriter::testing {

// Empty when /usr/bin/python3 runs; else why not.
std::string PythonMissingReason();

// The bytes of the file at APath.
std::string FileBytes(const std::string& APath);

// A new file holding ABytes, in a temporary folder of the test program's
// own that is removed when its tests end.
std::string WriteTestFile(std::string_view AName, std::string_view ABytes);

using TPythonLine = std::vector<std::string>;
// The lines the script prints when run with AArguments; a failure of the
// script is reported as a test failure and gives no lines.
std::vector<TPythonLine> RunPython(std::string_view AScript, const std::vector<std::string>& AArguments);

}  // namespace qm::xlswriter::testing
