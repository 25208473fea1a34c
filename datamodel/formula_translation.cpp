// Turning a formula as typed into the form the parser reads, and the
// messages of formula errors.
#include <algorithm>

#include "datamodel/formula_handler.h"
#include "datamodel/formula_parser.h"
#include "datamodel/grid_headings.h"
#include "platform/rt/format.h"
#include "platform/rt/resources.h"

namespace qm::datamodel {

namespace {

// The message of each error code, from 1.
constexpr const char* kErrorMessageIds[] = {
    "_QMMissingBracket", "_QMInvalidCharacter", "_QMInvalidNumber",          "_QMOperatorExpected",
    "_QMNumberExpected", "_QMBadExpression",    "_QMQuotesForColumnNamesOnly"};

// Searching resumes behind the inserted text, so a replacement is never itself replaced. from must
// not be empty, as it would match at every position.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The formula as it is kept for showing: references resolved, no spaces.
std::u16string OriginalForm(const TGridHeaderList& Headings, const std::u16string& typed) {
  std::u16string text = typed;
  // References are resolved before spaces are erased, because a quoted caption may contain spaces
  // and must match its heading exactly.
  TParseFormulaHandler::TranslateColumnReferences(Headings, text);
  std::erase(text, u' ');
  return text;
}

std::u16string TranslatedForm(std::u16string text) {
  ReplaceAll(text, u"\u00D7", u"*");
  ReplaceAll(text, u"\u00F7", u"/");
  ReplaceAll(text, u"\u00B7", u".");
  ReplaceAll(text, u"[", u"(");
  ReplaceAll(text, u"]", u")");
  // A name's position in maths_functions sets its code: the first becomes 19, the second 20, and
  // so on. That order must agree with the parser's function table, and a name containing an
  // earlier one would be broken up before its own turn.
  for (std::size_t i = 0; i < maths_functions.size(); ++i)
    ReplaceAll(text, maths_functions[i], std::u16string(1, static_cast<char16_t>(kPiCode + i)));
  return text;
}

}  // namespace

std::u16string FormulaErrorMessage(std::u16string_view formula, int32_t n, std::u16string_view problem) {
  std::u16string message = platform::FormatResource("_QMXWontWork", {std::u16string(formula)}) + u"\r";
  if (!problem.empty()) message += u" - " + std::u16string(problem) + u" - ";
  // Codes count from 1 and the table from 0; a code outside the table adds no explanation.
  if (n >= 1 && n <= static_cast<int32_t>(std::size(kErrorMessageIds)))
    message += platform::ResourceText(kErrorMessageIds[n - 1]);
  return message;
}

// Edits the_string in place, so when it throws, earlier references may already have been replaced.
void TParseFormulaHandler::TranslateColumnReferences(const TGridHeaderList& Headings, std::u16string& the_string) {
  const std::u16string typed = the_string;
  for (std::size_t open = the_string.find(u'"'); open != std::u16string::npos; open = the_string.find(u'"', open)) {
    const std::size_t close = the_string.find(u'"', open + 1);
    if (close == std::u16string::npos)
      throw EParseError(FormulaErrorMessage(typed, feQuotesForColumnNamesOnly, the_string.substr(open)));
    std::u16string reference = the_string.substr(open + 1, close - open - 1);
    std::u16string replacement;
    // A reference with # carries its number itself: "#3" becomes 3 without a search of the
    // headings.
    if (reference.find(u'#') != std::u16string::npos) {
      std::erase(reference, u'#');
      replacement = reference;
    } else {
      // The first heading with this caption wins. What goes into the formula is its data_column,
      // not its position h: a caption found at heading 2 with data column 5 becomes 5.
      int32_t h = 0;
      while (h < Headings.Count() && Headings.GetHeadingCaption(h) != reference) ++h;
      if (h == Headings.Count())
        throw EParseError(FormulaErrorMessage(typed, feQuotesForColumnNamesOnly, reference));
      replacement = platform::IntToDecStr(Headings.GetHeading(h).data_column);
    }
    the_string.replace(open, close - open + 1, replacement);
    open += replacement.size();
  }
}

// Both forms are stored only after every check has passed, so a refused formula leaves the two
// lists as they were and NewStringAdded false. The lists run in parallel, one index naming both
// forms of a formula.
bool TParseFormulaHandler::Translate_A_String(const TGridHeaderList& Headings, const std::u16string& ATypedString) {
  NewStringAdded = false;
  std::u16string original = OriginalForm(Headings, ATypedString);
  std::u16string translated = TranslatedForm(original);
  if (std::max(original.size(), translated.size()) > kMaxFormulaLength)
    throw EParseError(FormulaErrorMessage(
        ATypedString, feBadExpression,
        platform::IntToDecStr(static_cast<int64_t>(original.size())) + u" > " +
            platform::IntToDecStr(static_cast<int64_t>(kMaxFormulaLength))));
  try {
    // A trial reading: the tree is dropped at once, and only a syntax error matters here.
    IntoTree(translated);
  } catch (const TFormulaSyntaxError& e) {
    throw EParseError(FormulaErrorMessage(ATypedString, e.code, {}));
  }
  Original_Strings.push_back(std::move(original));
  Translated_Strings.push_back(std::move(translated));
  NewStringAdded = Original_Strings.size() == Translated_Strings.size();
  return NewStringAdded;
}

}  // namespace qm::datamodel
