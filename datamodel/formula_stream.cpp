// The formulas block of list streams. Formulas travel as short strings in
// the system code page; the function codes are control characters of it.
#include "datamodel/formula_handler.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/strings.h"
#include "platform/text/code_pages.h"

namespace qm::datamodel {

namespace {

bool WriteFormulas(platform::TStream& s, const std::vector<std::u16string>& formulas) {
  for (const auto& f : formulas)
    if (!platform::WriteShortString(s, platform::ConvertedToAnsiString(platform::kSystemDefaultCodePage, f)))
      return false;
  return true;
}

bool ReadFormulas(platform::TStream& s, int32_t n, std::vector<std::u16string>& formulas) {
  for (int32_t i = 0; i < n; ++i) {
    std::string bytes;
    if (!platform::ReadShortString(s, bytes)) return false;
    formulas.push_back(platform::ConvertedToWideString(platform::kSystemDefaultCodePage, bytes));
  }
  return true;
}

}  // namespace

bool TParseFormulaHandler::SaveToStream(platform::TStream& s) const {
  const bool parallel = !Translated_Strings.empty() && Translated_Strings.size() == Original_Strings.size();
  if (!parallel) return platform::WriteInt32(s, 0);
  return platform::WriteInt32(s, Count()) && WriteFormulas(s, Translated_Strings) &&
         WriteFormulas(s, Original_Strings);
}

bool TParseFormulaHandler::ReadFromStream(platform::TStream& s) {
  Clear();
  int32_t n = 0;
  // Every formula takes at least its length byte, twice.
  if (!platform::ReadInt32(s, n) || !platform::CountFits(s, n, 2, u"formulas")) return false;
  std::vector<std::u16string> translated, typed;
  if (!ReadFormulas(s, n, translated) || !ReadFormulas(s, n, typed)) return false;
  Translated_Strings = std::move(translated);
  Original_Strings = std::move(typed);
  return true;
}

}  // namespace qm::datamodel
