// The XML elements of one stored report, read back section by section
// (General, CallStack, Modules, Processes, Assembler, CPU, HoToReproduce),
// and the whole log as one document: <Doc> with one <Log Version="..."> per
// report, oldest first. All information is carried in attributes.
#pragma once

#include <string>
#include <string_view>

namespace qm::crashreport {

class TLogFile;

// The text after the first "=", the whole text when there is none.
std::string FieldValueAfterEquals(std::string_view text);
// True when every character is ".", a digit, "@", a letter or "_" (also for
// an empty text).
bool IsIdentifierText(std::string_view text);

// Each returns the element's text, indented from column 1. The password,
// when not empty, decrypts the scrambled names of the call stack.
std::string GeneralToXML(std::string_view report);
std::string CallStackToXML(std::string_view report, const std::string& password);
std::string ModulesToXML(std::string_view report);
std::string ProcessesToXML(std::string_view report);
std::string AssemblerToXML(std::string_view report);
std::string CPUToXML(std::string_view report);
// Empty for reports of version 5.0 and later.
std::string ReproduceToXML(std::string_view report);

std::string ReportToXML(std::string_view report, const std::string& password);
// The document of every report of the log.
std::string LogFileXML(const TLogFile& log);

}  // namespace qm::crashreport
