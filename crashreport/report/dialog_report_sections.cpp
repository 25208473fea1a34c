// Writing the section and placing it after the header sections.
#include "crashreport/report/dialog_report_sections.h"

#include <algorithm>

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/logfile_item.h"

namespace qm::crashreport {

namespace {

// The header sections, the line break after them, and then the section. A
// text shorter than that (one not built from these header sections) gets
// the section at its end rather than past it.
void InsertAfterHeaderSections(std::string& text, size_t generalLength,
                               const std::string& section) {
  text.insert(std::min(generalLength + 2, text.size()), section);
}

void InsertSection(const TLogItem& item) {
  const std::string section = item.Value() + "\r\n";
  TReportTexts& texts = CurrentReportTexts();
  const size_t generalLength = texts.GeneralText.size();
  InsertAfterHeaderSections(texts.ReportText, generalLength, section);
  InsertAfterHeaderSections(CurrentExceptionRecord().LogText, generalLength, section);
  texts.ReportTextCopy = texts.ReportText;
  texts.GeneralText = texts.ReportText.substr(0, generalLength + section.size());
}

}  // namespace

void InsertReportTextSection(int32_t AFirstHeader, const std::string& Header,
                             const std::string& Value) {
  if (Value.empty()) return;
  TLogItem item(AFirstHeader);
  item.AddHeader(Header);
  item.AddItem("", Value, true);
  InsertSection(item);
}

void InsertReportListSection(int32_t AFirstHeader, const std::string& Header,
                             const std::vector<std::string>& List) {
  if (List.empty()) return;
  TLogItem item(AFirstHeader);
  item.AddHeader(Header);
  for (const std::string& entry : List) {
    const size_t separator = entry.find('=');
    if (separator == std::string::npos) {
      item.AddItem("", Trim(entry), true);
    } else {
      item.AddItem(Trim(entry.substr(0, separator)), Trim(entry.substr(separator + 1)), true);
    }
  }
  InsertSection(item);
}

}  // namespace qm::crashreport
