// Report texts in other forms and small text files around a report: rich
// text and HTML escaping, the XML copy of the report for sending, and the
// last HTML page of a web program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::crashreport {

// "\" "{" "}" escaped and every CR LF made a paragraph end ("\par" CR LF).
std::string RtfEscape(std::string_view text);
// Markup characters as entities, runs of two blanks as two non-breaking
// spaces, and every CR LF a line break ("<br>" CR LF).
std::string HtmlEscape(std::string_view text);

// True when some entry equals the text exactly.
bool ListHoldsText(std::string_view text, const std::vector<std::string>& strings);

// The file's lines, each followed by CR LF; empty when the name is empty or
// the file cannot be read.
std::string ReadWholeTextFile(const std::string& fileName);

// Writes the page to the file (when one is named), each line followed by
// CR LF; failures are ignored, as a missing page only leaves out an
// attachment.
void SaveLastHTMLPage(const std::string& fileName, std::string_view pageText);

// The XML form of the report copy at reportCopyFile, decrypted with the
// password, written to xmlFile; nothing when xmlFile is empty. False when
// the copy cannot be read or the XML file cannot be written.
bool SaveXMLLogCopy(const std::string& reportCopyFile, const std::string& xmlFile, const std::string& password);

}  // namespace qm::crashreport
