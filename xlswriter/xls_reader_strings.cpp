// Strings read from a file: their kept form and the reading of strings
// that run on into CONTINUE records.
#include "xlswriter/xls_reader_strings.h"

#include <algorithm>

#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Converts text to and from its kept form and reads strings across record bodies. SharedStringOf
// writes the marker byte that SharedStringValue later tests. In TContinuedReader, FBody and
// FPosition mark the next byte: the reads advance them, and NextByteInHand steps past used-up
// bodies. The bodies a string needs must be added before it is read, since running out throws.
constexpr uint8_t k16BitFlag = 0x01;
constexpr uint8_t kPhoneticFlag = 0x04;
constexpr uint8_t kRichTextFlag = 0x08;
constexpr uint32_t kRichRunSize = 4;

}  // namespace

std::string SharedStringOf(std::u16string_view AText, bool AStored16Bit) {
  if (!AStored16Bit) {
    std::string ansi = WideToAnsi(AText);
    // Converting back and comparing shows whether the code page held the text; a character that
    // was lost or replaced makes the two differ, and UTF-16 is kept instead.
    if (AnsiToWide(ansi) == AText) return '\x00' + ansi;
  }
  return '\x01' + WideToBytes(AText);
}

TCellValue SharedStringValue(std::string_view AShared) {
  if (AShared.empty()) return TCellValue(std::string());
  if (AShared[0] == '\x01') return TCellValue(BytesToWide(AShared.substr(1)));
  return TCellValue(std::string(AShared.substr(1)));
}

bool TContinuedReader::NextByteInHand() {
  // A loop rather than a single step, so that empty bodies are passed over as well.
  while (FBody < FBodies.size() && FPosition >= FBodies[FBody].size()) {
    ++FBody;
    FPosition = 0;
  }
  return FBody < FBodies.size();
}

bool TContinuedReader::AtEnd() { return !NextByteInHand(); }

void TContinuedReader::Take(uint8_t* ATarget, size_t ACount) {
  while (ACount > 0) {
    if (!NextByteInHand()) RaiseRecordNotProcessed();
    const std::string& body = FBodies[FBody];
    const size_t n = std::min(ACount, body.size() - FPosition);
    if (ATarget != nullptr) {
      std::copy_n(body.data() + FPosition, n, ATarget);
      ATarget += n;
    }
    FPosition += n;
    ACount -= n;
  }
}

uint8_t TContinuedReader::U8() {
  uint8_t b = 0;
  Take(&b, 1);
  return b;
}

uint16_t TContinuedReader::U16() {
  uint8_t b[2];
  Take(b, 2);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t TContinuedReader::U32() {
  // The low half is read in its own statement because two U16 calls in one expression could run in
  // either order.
  const uint32_t low = U16();
  return low | static_cast<uint32_t>(U16()) << 16;
}

void TContinuedReader::Skip(uint64_t ACount) {
  while (ACount > 0) {
    if (!NextByteInHand()) RaiseRecordNotProcessed();
    const uint64_t n = std::min<uint64_t>(ACount, FBodies[FBody].size() - FPosition);
    FPosition += static_cast<size_t>(n);
    ACount -= n;
  }
}

std::string TContinuedReader::ReadString() {
  const uint16_t count = U16();
  const uint8_t options = U8();
  const uint16_t runs = (options & kRichTextFlag) != 0 ? U16() : 0;
  const uint32_t phoneticSize = (options & kPhoneticFlag) != 0 ? U32() : 0;

  std::u16string text;
  text.reserve(count);
  bool wide = (options & k16BitFlag) != 0;
  bool anyWide = wide;
  // The end of a body is tested before NextByteInHand is called: moving on unnoticed would take
  // the next body's option byte for a character.
  while (text.size() < count) {
    // A body used up inside the characters: the next one says how wide
    // the rest of them are.
    if (FBody < FBodies.size() && FPosition >= FBodies[FBody].size()) {
      if (!NextByteInHand()) RaiseRecordNotProcessed();
      wide = (U8() & k16BitFlag) != 0;
      anyWide = anyWide || wide;
      continue;
    }
    if (FBody >= FBodies.size()) RaiseRecordNotProcessed();
    const std::string& body = FBodies[FBody];
    const size_t available = body.size() - FPosition;
    // With 5 bytes left, wide text takes 2 characters; the odd byte then gives a take of 0 on the
    // next pass.
    const size_t take = std::min<size_t>(count - text.size(), wide ? available / 2 : available);
    // Half a 16-bit character at the end of a body.
    if (take == 0) RaiseRecordNotProcessed();
    const std::string_view bytes(body.data() + FPosition, wide ? take * 2 : take);
    text += wide ? BytesToWide(bytes) : WidenCompressed(bytes);
    FPosition += bytes.size();
  }
  // Runs and phonetic data are not kept, but must be passed over so that the next string starts at
  // the right byte.
  Skip(static_cast<uint64_t>(runs) * kRichRunSize);
  Skip(phoneticSize);
  // One 16-bit part is enough to keep the whole string as UTF-16.
  return SharedStringOf(text, anyWide);
}

}  // namespace qm::xlswriter
