// Strings as the workbook reader takes them from a file: the form in which
// it keeps shared strings, and the reading of strings whose characters run
// on from a record into the CONTINUE records after it (the shared-string
// table and the text result of a formula).
//
// A kept string is an 8-bit string whose first byte tells the rest: 0x01
// followed by UTF-16LE bytes, or 0x00 followed by 8-bit text in the library
// code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlswriter/xls_value.h"

namespace qm::xlswriter {

// The kept form of a string read from a file. Characters stored 16-bit in
// the file stay UTF-16. Compressed characters (U+0000..U+00FF) become 8-bit
// text when the code page holds every one of them, else UTF-16, so that a
// code page other than Latin-1 never changes a character.
std::string SharedStringOf(std::u16string_view AText, bool AStored16Bit);
// The cell value of a kept string: UTF-16 text for 0x01, 8-bit text
// otherwise.
TCellValue SharedStringValue(std::string_view AShared);

// The body of a record followed by the bodies of its CONTINUE records, read
// as one run of bytes except where a string's characters go on in the next
// body: that body starts with a new option byte (bit 0: 16-bit characters).
// Every read throws RaiseRecordNotProcessed when the bodies run out.
class TContinuedReader {
 public:
  void AddBody(std::string ABody) { FBodies.push_back(std::move(ABody)); }

  // No byte is left in any body.
  bool AtEnd();

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  void Skip(uint64_t ACount);

  // A string as the shared-string table and STRING records hold it: u16
  // character count, option byte (bit 0: 16-bit, bit 2: phonetic data with
  // a u32 size, bit 3: rich text with a u16 run count), the characters,
  // the 4-byte runs and the phonetic data. Returns the kept form.
  std::string ReadString();

 private:
  // The body in hand has a byte left, moving on to the next body when the
  // one in hand is used up; false when every body is used up.
  bool NextByteInHand();
  void Take(uint8_t* ATarget, size_t ACount);

  std::vector<std::string> FBodies;
  size_t FBody = 0;
  size_t FPosition = 0;
};

}  // namespace qm::xlswriter
