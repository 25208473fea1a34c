// TExcelString: one BIFF8 unicode string, read from record data across
// CONTINUE records or made from text, kept in the form it is stored in
// (8-bit or 16-bit characters, rich-text runs, far-east data) and written
// back byte for byte.
//
// Layout: character count (1 or 2 bytes, left out where the record gives
// the length elsewhere), option byte (bit 0 16-bit characters, bit 2
// far-east data, bit 3 rich-text runs), run count, far-east size, the
// characters, the runs (4 bytes each), the far-east bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gridxls/base_record.h"

namespace qm::gridxls {

class TExcelString {
 public:
  // Reads the string at Ofs of aRecord's data; both come back pointing
  // after it, possibly inside a CONTINUE record.
  TExcelString(int32_t aStrLenLength, const TBaseRecord*& aRecord, int32_t& Ofs);
  // Makes a string of text s: 8-bit when every character fits and ForceWide
  // is false. Raises "Invalid String record" when the count cannot hold
  // the length.
  TExcelString(int32_t aStrLenLength, std::u16string_view s, bool ForceWide);

  std::u16string Value() const;
  int32_t TotalSize() const;
  uint8_t OptionFlags() const { return fOptionFlags; }
  uint16_t StrLen() const { return fStrLen; }
  int32_t StrLenLength() const { return fStrLenLength; }
  bool HasRichText() const { return (fOptionFlags & 0x08) != 0; }
  bool HasFarInfo() const { return (fOptionFlags & 0x04) != 0; }
  int32_t CharSize() const { return (fOptionFlags & 0x01) != 0 ? 2 : 1; }

  void SaveToStream(TOle2File& DataStream, bool IncludeLen = true) const;
  // Writes the layout into Ptr from aPos on; raises when it does not fit.
  void CopyToPtr(std::span<uint8_t> Ptr, int32_t aPos, bool IncludeLen = true) const;
  // The layout as bytes.
  std::vector<uint8_t> Bytes(bool IncludeLen = true) const;
  // Negative, 0 or positive as this string orders before, with or after Str2.
  int32_t Compare(const TExcelString& Str2) const;

 private:
  int32_t fStrLenLength;
  uint16_t fStrLen = 0;
  uint8_t fOptionFlags = 0;
  std::u16string fWideData;  // 16-bit strings
  std::string fShortData;    // 8-bit strings
  uint16_t fNumberRichTextFormats = 0;
  std::vector<uint8_t> fRichTextFormats;
  uint32_t fFarEastDataSize = 0;
  std::vector<uint8_t> fFarEastData;
};

}  // namespace qm::gridxls
