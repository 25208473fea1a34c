// The cached result of a FORMULA record: the 8 bytes at offset 6 read as a
// value and written from one, and a text result's STRING record with the
// CONTINUE records it needs.
//
// The bytes are an IEEE double unless their last two bytes are 0xFFFF;
// then the first byte is the kind: 0 text (in the STRING record that
// follows), 1 boolean, 2 error, 3 empty text, with the boolean or the error
// code in the third byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gridxls/base_record.h"
#include "gridxls/xls_variant.h"

namespace qm::gridxls {

inline constexpr int32_t FormulaResultPos = 6;

// The value of the result bytes at FormulaResultPos: a double, the empty
// text for a text result, a boolean, the text of a known error code;
// empty for any other kind or error code.
TXlsVariant DecodeFormulaResult(std::span<const uint8_t> Data);
// Whether the result bytes say the text is in a STRING record.
bool HasTextResult(std::span<const uint8_t> Data);
// Stores Value as the result: numbers and dates (less 1462 under the 1904
// date system) as doubles, text as kind 0, booleans as kind 1. Empty, null
// and any other value leave the bytes alone. Returns the value the record
// keeps, or empty when nothing was stored.
TXlsVariant EncodeFormulaResult(std::span<uint8_t> Data, const TXlsVariant& Value, bool Options1904);
// Error kind with code 0, so that the reader recalculates.
void ClearFormulaResult(std::span<uint8_t> Data);

// The text a STRING record (and its CONTINUE chain) holds.
std::u16string StringRecordText(const TBaseRecord& StringRecord);
// The data of the STRING record and of each CONTINUE record that carry
// Text: at most 8219 bytes in the first, then the option byte and at most
// 8218 further bytes in each of the others.
std::vector<std::vector<uint8_t>> TextResultRecords(std::u16string_view Text);

}  // namespace qm::gridxls
