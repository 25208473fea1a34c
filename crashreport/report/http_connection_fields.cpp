// THTTPConnectionBase: the fields of the next request, and the fields filled
// from the page of the last reply (see http_connection.h).
#include <algorithm>
#include <cctype>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/http_connection.h"
#include "crashreport/report/http_form_scan.h"

namespace qm::crashreport {

namespace {

// Gathers the fields and files of the next request and judges the reply to the last one.
// SetRequest comes first, because it empties both lists; the Add methods then append, and
// SendRequest consumes the result. Values can come from the caller or from the page in FResponse,
// which SetRequest leaves in place so that a form just fetched can fill the request that submits
// it. Summaries carry a counter that AddBugSummaryField starts and AddIncrementedSummaryField
// raises.
bool ContainsCaseless(const std::string& text, const std::string& part) {
  return UpperCaseAscii(text).find(UpperCaseAscii(part)) != std::string::npos;
}

}  // namespace

void THTTPConnectionBase::SetRequest(const std::string& AWebPage, TRequestMethod AMethod) {
  FPath = FBasePath + AWebPage;
  FRequestMethod = AMethod;
  FFields.clear();
  FFiles.clear();
}

void THTTPConnectionBase::AddField(const std::string& FieldName, const std::string& FieldValue) {
  FFields.push_back({FieldName, FieldValue});
}

void THTTPConnectionBase::AddFile(const std::string& FieldName, const std::string& FilePath) {
  FFiles.push_back({FieldName, FilePath});
}

// A page without such an input adds no field at all, whereas an input found with an empty value
// adds an empty field.
void THTTPConnectionBase::AddFieldValue(const std::string& FieldName) {
  std::string value;
  if (FindInputValue(FResponse.HTML, FieldName, value)) AddField(FieldName, value);
}

void THTTPConnectionBase::AddFieldByTextArea(const std::string& FieldName) {
  std::string value;
  if (FindTextAreaValue(FResponse.HTML, FieldName, value)) AddField(FieldName, value);
}

// When the page has no such list, an input of the same name is tried instead. A list that yields
// an empty value still adds its field.
void THTTPConnectionBase::AddFieldByDefaultList(const std::string& ListName) {
  std::string list;
  if (FindSelectList(FResponse.HTML, ListName, list))
    AddField(ListName, SelectedOptionValue(list));
  else
    AddFieldValue(ListName);
}

void THTTPConnectionBase::AddFieldByDefaultList2(const std::string& ListName) {
  std::string list;
  if (!FindSelectList(FResponse.HTML, ListName, list)) {
    AddFieldValue(ListName);
    return;
  }
  std::string value = SelectedOptionValue(list);
  // This is the difference from AddFieldByDefaultList: an empty selection is left out of the
  // request.
  if (!value.empty()) AddField(ListName, value);
}

void THTTPConnectionBase::AddFieldByListTitle(const std::string& ListName, const std::string& FieldTitle) {
  std::string list;
  if (!FindSelectList(FResponse.HTML, ListName, list)) return;
  std::string value;
  // The result is not checked, so once the list exists the field is added whether or not the title
  // was found.
  OptionValueByTitle(list, FieldTitle, value);
  AddField(ListName, value);
}

std::string THTTPConnectionBase::AddOptionalField(const std::string& Source, const std::string& Field) {
  return Field.empty() ? Source : Source + "\r\n\r\n---\r\n\r\n" + Field;
}

void THTTPConnectionBase::AddCustomFields(const std::vector<std::string>& CustomFields) {
  constexpr size_t kTrackerDataLines = 4;
  // Adding on the left avoids the unsigned wrap that size() - 4 would give for fewer than four
  // lines. Six lines use the first two; four or fewer use none.
  for (size_t i = 0; i + kTrackerDataLines < CustomFields.size(); ++i) {
    const std::string& line = CustomFields[i];
    // Only the first equals sign splits, so "a=b=c" gives the name "a" and the value "b=c". A line
    // without one becomes a name with an empty value.
    size_t equals = line.find('=');
    std::string name = line.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    auto same_name = std::find_if(FFields.begin(), FFields.end(),
                                  [&](const TFormField& field) { return SameTextAscii(field.Name, name); });
    // Removes the first field of that name, ignoring case. The replacement goes to the end, so the
    // order of the fields changes.
    if (same_name != FFields.end()) FFields.erase(same_name);
    AddField(name, value);
  }
}

void THTTPConnectionBase::AddBugSummaryField(const std::string& FieldName, const std::string& Version,
                                             const std::string& BugType, const std::string& BugID) {
  // The " - 1]" is the counter in the form AddIncrementedSummaryField looks for, so the two must
  // change together. Version 2.0 gives "[v2.0 - 1]: Type (ID)".
  AddField(FieldName, "[v" + Version + " - 1]: " + BugType + " (" + BugID + ")");
}

void THTTPConnectionBase::AddBugSearchField(const std::string& FieldName, const std::string& /*Version*/,
                                            const std::string& BugType, const std::string& BugID) {
  // Leaves out the version and counter, which differ between reports, so the text matches the tail
  // of any summary made for the same bug.
  AddField(FieldName, BugType + " (" + BugID + ")");
}

bool THTTPConnectionBase::AddIncrementedSummaryField(const std::string& FieldName) {
  constexpr long kLastCount = 9999;
  std::string value;
  FindInputValue(FResponse.HTML, FieldName, value);
  // The counter runs from the first " - " to the next "]" or the end of the value: "[v2.0 - 7]:
  // Type (ID)" becomes "[v2.0 - 8]: Type (ID)". A value without a separator or with no plain
  // number there is added unchanged.
  size_t separator = value.find(" - ");
  if (separator != std::string::npos) {
    size_t start = separator + 3;
    size_t end = value.find(']', start);
    if (end == std::string::npos) end = value.size();
    std::string digits = value.substr(start, end - start);
    // At most nine digits keeps stol within range even where long has 32 bits.
    bool is_number = !digits.empty() && digits.size() <= 9 &&
                     std::all_of(digits.begin(), digits.end(),
                                 [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (is_number) {
      long count = std::stol(digits);
      // 9998 is still raised to 9999; a count of 9999 adds nothing, and the caller has to handle
      // false.
      if (count >= kLastCount) return false;
      value.replace(start, end - start, std::to_string(count + 1));
    }
  }
  AddField(FieldName, value);
  return true;
}

bool THTTPConnectionBase::IsSuccessfulSend(const std::string& ReplyPage, const std::string& HTMLIncludeCode,
                                           const std::string& HTMLExcludeCode) const {
  // An empty criterion is skipped, so with all three empty any reply passes. The page compared is
  // the one reached after redirects.
  if (!ReplyPage.empty() && !SameTextAscii(ReplyPage, FResponse.ReplayPage)) return false;
  if (!HTMLIncludeCode.empty() && !ContainsCaseless(FResponse.HTML, HTMLIncludeCode)) return false;
  if (!HTMLExcludeCode.empty() && ContainsCaseless(FResponse.HTML, HTMLExcludeCode)) return false;
  return true;
}

}  // namespace qm::crashreport
