// TParseFormulaHandler: the computed-column formulas of one list. Each is
// kept as the user typed it (after its column references were resolved and
// its spaces removed, in Original_Strings) and as translated for
// evaluation (in Translated_Strings); entry k of both lists is formula k,
// shown by the list's computed column k. A formula is read into a tree the
// first time it is evaluated and kept for every later row.
//
// Translation turns quoted column captions into data-column numbers, the
// calculator's signs into plain ones and the function names of
// maths_functions into one-character codes. A formula that cannot be used
// is refused when it is added, with the message to show; one read from a
// stream that does not read is faulty and evaluates to 1 alone, leaving
// the list's other formulas working.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/formula_cumulative.h"
#include "datamodel/formula_nodes.h"
#include "platform/rt/stream.h"

namespace qm::datamodel {

class TGridHeaderList;

// The names of the ten functions, in the order of their codes 19..28: pi,
// cumulative column value, square root, e to the power, sine, cosine,
// natural logarithm, square, column value, absolute value. The cumulative
// name is the column-value name followed by "C", as the columns dialog
// writes it; names are replaced in this order, so it goes first.
inline constexpr std::array<std::u16string_view, 10> maths_functions = {
    u"pi", u"colC", u"sqrt", u"exp", u"sin", u"cos", u"ln", u"sqr", u"col", u"abs"};

// The message shown for error n of formula, with problem (when not empty)
// naming the part at fault.
std::u16string FormulaErrorMessage(std::u16string_view formula, int32_t n, std::u16string_view problem);

// One formula read into its tree.
class TSubParse {
public:
  TSubParse(std::u16string translated, std::u16string_view original);
  // The formula's value for the context's row; 1 when it is faulty.
  double GetComputedValue(const TFormulaContext& context) const;
  bool Faulty() const { return root == nullptr; }

  std::u16string TheString;
  std::unique_ptr<TNode> root;
  // Why the formula did not read; empty when it did.
  std::u16string ErrorMessage;
};

class TParseFormulaHandler {
public:
  // Translates ATypedString and adds it; true when both lists grew. Raises
  // EParseError, with the message to show and nothing added, when a quote
  // is not closed, a quoted caption names no heading, the formula is longer
  // than a list keeps or it does not read.
  bool Translate_A_String(const TGridHeaderList& Headings, const std::u16string& ATypedString);
  // Puts the data-column number of the heading captioned by each quoted
  // reference in its place; a reference holding "#" stays as typed, without
  // its "#" signs. Raises EParseError as Translate_A_String does.
  static void TranslateColumnReferences(const TGridHeaderList& Headings, std::u16string& the_string);

  // The value of formula which at row r of list t; 1 when there is no such
  // formula or it is faulty. EParseError "maths error" when the arithmetic
  // fails or a row reference lies outside the list.
  double GetComputedValue(int32_t which, TQMBaseDataClass& t, int32_t r);
  // Why formula n is faulty; empty when it reads well or is not yet read.
  std::u16string ErrorMessage(int32_t n) const;

  int32_t Count() const { return static_cast<int32_t>(Translated_Strings.size()); }
  // Forgets every formula.
  void Clear();
  // The formulas block of list streams: int32 n, n translated formulas,
  // n typed ones, as short strings; int32 0 when there are none or the two
  // lists differ in length.
  bool SaveToStream(platform::TStream& s) const;
  // Replaces the formulas by those of the stream; on a short or malformed
  // block the list has none and the result is false.
  bool ReadFromStream(platform::TStream& s);

  // Some formula of the list did not read.
  bool faulty = false;
  // The formula evaluated last.
  int32_t current_string_num = 0;
  // The last Translate_A_String added a formula.
  bool NewStringAdded = false;
  std::vector<std::u16string> Original_Strings;
  std::vector<std::u16string> Translated_Strings;

private:
  // Compiled formulas by index; a null slot is not read yet.
  std::vector<std::unique_ptr<TSubParse>> SubParseList;
  TCumulativeValues fCumulative;
};

}  // namespace qm::datamodel
