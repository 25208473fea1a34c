// Readers of record data and string characters across CONTINUE records.
#include "gridxls/record_readers.h"

#include <algorithm>
#include <cstring>

#include "gridxls/biff_fields.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Bytes left in the current link; raises when the position lies past it.
int32_t BytesLeft(const TBaseRecord* aRecord, int32_t aPos) {
  // A position right at the end of the data is valid and gives 0, which both readers take as the
  // sign to go on to the next link.
  const int32_t left = aRecord->DataSize() - aPos;
  if (left < 0 || aPos < 0) RaiseXls(msg::ErrorReadingRecord);
  return left;
}

const TBaseRecord* NextLink(const TBaseRecord* aRecord) {
  const TBaseRecord* next = aRecord->Continue();
  if (next == nullptr) RaiseXls(msg::ErrorReadingRecord);
  return next;
}

}  // namespace

// The next link is entered only when more bytes are wanted, so a read that ends exactly at a
// link's end leaves aPos there. With 3 bytes left and 5 wanted, 3 are copied here and 2 from the
// next link, and aPos comes back as 2.
void ReadRecordData(const TBaseRecord*& aRecord, int32_t& aPos, int32_t aCount, void* aDest) {
  if (aCount < 0) RaiseXls(msg::ErrorReadingRecord);
  auto* dest = static_cast<uint8_t*>(aDest);
  while (aCount > 0) {
    const int32_t left = BytesLeft(aRecord, aPos);
    if (left == 0) {
      aRecord = NextLink(aRecord);
      aPos = 0;
      continue;
    }
    const int32_t taken = std::min(left, aCount);
    if (dest != nullptr) {
      std::memcpy(dest, aRecord->Data().data() + aPos, static_cast<std::size_t>(taken));
      dest += taken;
    }
    aPos += taken;
    aCount -= taken;
  }
}

// The caller sets both flag bytes for the first stretch of characters. If OptionFlags has bit 0
// set, WideFlags must have it too, or the characters land in WideData while the string still
// counts as 8-bit.
void ReadRecordString(const TBaseRecord*& aRecord, int32_t& aPos, std::string& ShortData, int32_t aCharCount,
                      int32_t& CharsRead, uint8_t& OptionFlags, uint8_t& WideFlags, std::u16string& WideData) {
  if (aCharCount < 0 || CharsRead < 0) RaiseXls(msg::ErrorReadingRecord);
  const auto count = static_cast<std::size_t>(aCharCount);
  if (ShortData.size() < count) ShortData.resize(count);
  if (WideData.size() < count) WideData.resize(count);
  while (CharsRead < aCharCount) {
    int32_t left = BytesLeft(aRecord, aPos);
    if (left == 0) {
      aRecord = NextLink(aRecord);
      OptionFlags = GetByte(aRecord->Data(), 0);
      aPos = 1;
      left = aRecord->DataSize() - 1;
      // The first 16-bit link turns the whole string wide: the CharsRead characters so far are
      // copied to WideData at the same indexes. Nothing here clears the bit again, so a later
      // 8-bit link is stored in WideData too, one byte per character.
      if ((OptionFlags & 1) != 0 && (WideFlags & 1) == 0) {
        const std::u16string widened = CompressedToWide(std::string_view(ShortData).substr(0, CharsRead));
        std::copy(widened.begin(), widened.end(), WideData.begin());
        WideFlags |= 1;
      }
    }
    const uint8_t* bytes = aRecord->Data().data() + aPos;
    const int32_t charsWanted = aCharCount - CharsRead;
    if ((OptionFlags & 1) != 0) {
      // A 16-bit character is never split between two records.
      if (left < 2 * charsWanted && left % 2 != 0) RaiseXls(msg::ErrorReadingRecord);
      const int32_t chars = std::min(left / 2, charsWanted);
      for (int32_t i = 0; i < chars; ++i)
        WideData[CharsRead + i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      aPos += 2 * chars;
      CharsRead += chars;
    } else {
      const int32_t chars = std::min(left, charsWanted);
      for (int32_t i = 0; i < chars; ++i) {
        if ((WideFlags & 1) != 0) WideData[CharsRead + i] = bytes[i];
        else ShortData[CharsRead + i] = static_cast<char>(bytes[i]);
      }
      aPos += chars;
      CharsRead += chars;
    }
  }
}

}  // namespace qm::gridxls
