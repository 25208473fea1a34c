// A workbook stand-in for formula tests: sheets by name, a reference table
// of local sheet ranges, defined names, and ARRAY and TABLE records by the
// cell where their range starts.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gridxls/formula_context.h"
#include "gridxls/formula_sheet_prefix.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls::test {

// Answers the questions that the formula parser and printer ask of a workbook, from plain public
// containers a test can fill or inspect. The parser turns a sheet name into a position with
// FindSheet and a pair of positions into a table index with AddExternSheet; the printer goes back
// from that index to a prefix with GetSheetName. Bad indexes and absent records raise the
// library's messages.
class TFakeFormulaContext final : public TFormulaContext {
 public:
  std::vector<std::u16string> Sheets{u"Sheet1", u"Sheet2", u"My 'Q' Sheet"};
  // Positions in Sheets, from 0; an entry's own index is what a 3-D token stores, so entries must
  // keep their order.
  std::vector<std::pair<int32_t, int32_t>> ExternSheets;  // first and last sheet
  std::vector<std::u16string> Names;
  std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> Arrays, Tables;

  std::span<const uint8_t> ArrayFormula(int32_t Row, int32_t Col) const override { return Find(Arrays, Row, Col); }
  std::span<const uint8_t> TableFormula(int32_t Row, int32_t Col) const override { return Find(Tables, Row, Col); }

  std::u16string GetName(int32_t ExternSheet, int32_t NameIndex) const override {
    // Names are local only: any ExternSheet of 0 or more is refused, as is an index outside the
    // list.
    if (ExternSheet >= 0 || NameIndex < 0 || NameIndex >= static_cast<int32_t>(Names.size()))
      RaiseXls(msg::PropertyIndexOutOfRange, {int64_t{NameIndex}, std::u16string(u"Name Index"), int64_t{0},
                                              static_cast<int64_t>(Names.size()) - 1});
    return Names[NameIndex];
  }

  std::u16string GetSheetName(int32_t ExternSheet) const override {
    if (ExternSheet < 0 || ExternSheet >= static_cast<int32_t>(ExternSheets.size()))
      RaiseXls(msg::PropertyIndexOutOfRange, {int64_t{ExternSheet}, std::u16string(u"Sheet Reference"), int64_t{0},
                                              static_cast<int64_t>(ExternSheets.size())});
    const auto [first, last] = ExternSheets[ExternSheet];
    // A range of one sheet passes an empty last name, so the prefix names the sheet once.
    return SheetReferencePrefix(u"", SheetName(first), first == last ? u"" : SheetName(last));
  }

  bool FindSheet(std::u16string_view Name, int32_t& Sheet) const override {
    // The first match wins, and Sheet is left unchanged when there is none.
    for (std::size_t i = 0; i < Sheets.size(); ++i)
      if (Upper(Sheets[i]) == Upper(Name)) {
        Sheet = static_cast<int32_t>(i);
        return true;
      }
    return false;
  }

  uint16_t AddExternSheet(int32_t FirstSheet, int32_t LastSheet) override {
    for (std::size_t i = 0; i < ExternSheets.size(); ++i)
      if (ExternSheets[i] == std::pair{FirstSheet, LastSheet}) return static_cast<uint16_t>(i);
    ExternSheets.emplace_back(FirstSheet, LastSheet);
    return static_cast<uint16_t>(ExternSheets.size() - 1);
  }

 private:
  std::u16string SheetName(int32_t sheet) const {
    // An unknown position gives an empty name and not an error.
    return sheet >= 0 && sheet < static_cast<int32_t>(Sheets.size()) ? Sheets[sheet] : u"";
  }
  static std::u16string Upper(std::u16string_view text) {
    std::u16string upper(text);
    // Only a to z are folded; other letters must match exactly.
    for (char16_t& c : upper)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return upper;
  }
  static std::span<const uint8_t> Find(const std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>>& records,
                                       int32_t Row, int32_t Col) {
    const auto found = records.find({Row, Col});
    if (found == records.end()) RaiseXls(msg::ErrorReadingRecord);
    // The span points into the map's vector, so it is valid only while that entry stays unchanged.
    return found->second;
  }
};

}  // namespace qm::gridxls::test
