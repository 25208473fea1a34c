// TLogItem writes the header sections of a crash report: numbered sections,
// each a caption, a rule and numbered items ("  2.7 ID: value"), and tidies
// them when the text is taken (empty sections dropped, the ": " of every
// item of a section in one column, each rule as wide as its section).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::crashreport {

class TLogItem {
 public:
  // Sections are numbered from AFirstHeader + 1.
  explicit TLogItem(int32_t AFirstHeader);

  // Starts over with no sections.
  void Clear();
  void AddHeader(std::string_view AHeader);
  // Counts the next item of the current section; writes it only when Add.
  // A left-out item keeps its number, so the written numbers show the gap.
  void AddItem(std::string_view AItem, std::string_view AValue, bool Add);

  // The finished text; each line ends with CR LF. Empty without sections.
  std::string Value() const;

 private:
  std::string FString;
  int32_t FHeaderNo = 0;
  int32_t FItemNo = 0;
  int32_t FFirstHeader = 0;
};

// How a value is stored in an item line: a one-line value as it is; a
// multi-line value with ": " written ":_", blank lines written ".", and
// every line after the first led by one blank.
std::string EncodeItemValue(std::string_view value);

}  // namespace qm::crashreport
