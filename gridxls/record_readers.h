// Reading the data of a record across its CONTINUE records. A CONTINUE
// carries no marker for plain bytes; inside a string's characters each
// CONTINUE starts with an option byte that says whether the characters in
// it are 8-bit or 16-bit.
#pragma once

#include <cstdint>
#include <string>

#include "gridxls/base_record.h"

namespace qm::gridxls {

// Copies aCount bytes of record data from aPos into aDest (none: skips
// them), moving on to the next CONTINUE link as needed. aRecord and aPos
// come back pointing after the bytes taken. Raises "Error reading record"
// when the data ends first.
void ReadRecordData(const TBaseRecord*& aRecord, int32_t& aPos, int32_t aCount, void* aDest);

// Reads the characters of a BIFF8 string body until CharsRead reaches
// aCharCount. OptionFlags holds the option byte of the characters being
// read and WideFlags bit 0 whether the string has become 16-bit: then its
// characters are in WideData, else in ShortData (both aCharCount long).
void ReadRecordString(const TBaseRecord*& aRecord, int32_t& aPos, std::string& ShortData, int32_t aCharCount,
                      int32_t& CharsRead, uint8_t& OptionFlags, uint8_t& WideFlags, std::u16string& WideData);

}  // namespace qm::gridxls
