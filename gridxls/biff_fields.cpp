// Checked little-endian fields of record data and 8-bit string conversions.
#include "gridxls/biff_fields.h"

#include <cstring>

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Raises unless Width bytes from Pos lie inside a block of Size bytes.
void CheckField(std::size_t Size, int64_t Pos, int64_t Width) {
  // The sum is taken in 64 bits, so a position near the 32-bit limit cannot wrap past the test. In
  // a 10-byte block a 4-byte field at 6 passes and one at 7 raises; a zero width at the very end
  // passes.
  if (Pos < 0 || Width < 0 || Pos + Width > static_cast<int64_t>(Size)) RaiseXls(msg::ErrorReadingRecord);
}

// Assembles the value byte by byte, low byte first, so the result does not depend on the host's
// byte order: the bytes 34 12 give 0x1234.
template <class T>
T Load(std::span<const uint8_t> Data, int32_t Pos) {
  CheckField(Data.size(), Pos, sizeof(T));
  T value = 0;
  // The byte is widened to T before the shift; as a promoted int it could not be shifted by the 32
  // to 56 bits that 64-bit fields need.
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(Data[Pos + i]) << (8 * i));
  return value;
}

template <class T>
void Store(std::span<uint8_t> Data, int32_t Pos, T Value) {
  // The whole field is checked before the first byte is written, so a failing store changes
  // nothing.
  CheckField(Data.size(), Pos, sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) Data[Pos + i] = static_cast<uint8_t>(Value >> (8 * i));
}

// Adds in 64 bits and raises before narrowing: 250 + 10 with Max 255 gives 260, and the error
// carries both 260 and 255.
int32_t CheckedSum(int64_t value, int32_t Delta, int32_t Max) {
  const int64_t result = value + Delta;
  if (result < 0 || result > Max) RaiseXls(msg::TooManyEntries, {result, int64_t{Max}});
  return static_cast<int32_t>(result);
}

}  // namespace

uint8_t GetByte(std::span<const uint8_t> Data, int32_t Pos) { return Load<uint8_t>(Data, Pos); }
void SetByte(std::span<uint8_t> Data, int32_t Pos, uint8_t Value) { Store<uint8_t>(Data, Pos, Value); }
uint16_t GetWord(std::span<const uint8_t> Data, int32_t Pos) { return Load<uint16_t>(Data, Pos); }
void SetWord(std::span<uint8_t> Data, int32_t Pos, int32_t Value) {
  Store<uint16_t>(Data, Pos, static_cast<uint16_t>(Value));
}
uint32_t GetCardinal(std::span<const uint8_t> Data, int32_t Pos) { return Load<uint32_t>(Data, Pos); }
void SetCardinal(std::span<uint8_t> Data, int32_t Pos, uint32_t Value) { Store<uint32_t>(Data, Pos, Value); }

double GetDouble(std::span<const uint8_t> Data, int32_t Pos) {
  // The bits travel as an integer so that Load settles the byte order; memcpy then reinterprets
  // them without breaking the aliasing rules.
  const uint64_t bits = Load<uint64_t>(Data, Pos);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void SetDouble(std::span<uint8_t> Data, int32_t Pos, double Value) {
  uint64_t bits;
  std::memcpy(&bits, &Value, sizeof bits);
  Store<uint64_t>(Data, Pos, bits);
}

void IncWordChecked(std::span<uint8_t> Data, int32_t Pos, int32_t Delta, int32_t Max) {
  // Max must fit the field, since SetWord keeps just the low 16 bits of the checked sum.
  SetWord(Data, Pos, CheckedSum(GetWord(Data, Pos), Delta, Max));
}

void IncByteChecked(std::span<uint8_t> Data, int32_t Pos, int32_t Delta, int32_t Max) {
  SetByte(Data, Pos, static_cast<uint8_t>(CheckedSum(GetByte(Data, Pos), Delta, Max)));
}

void IncWordVarChecked(uint16_t& W, int32_t Delta, int32_t Max) {
  W = static_cast<uint16_t>(CheckedSum(W, Delta, Max));
}

void IncCardinal(std::span<uint8_t> Data, int32_t Pos, int32_t Delta) {
  // A negative Delta becomes its value modulo 2^32, so adding it subtracts: 5 with Delta -2 gives
  // 3.
  SetCardinal(Data, Pos, GetCardinal(Data, Pos) + static_cast<uint32_t>(Delta));
}

void IncWordClamped(uint16_t& W, int32_t Delta, int32_t Max, int32_t Min) {
  int64_t result = int64_t{W} + Delta;
  if (result > Max) result = Max;
  // Min is applied last and therefore wins if the two limits ever cross.
  if (result < Min) result = Min;
  W = static_cast<uint16_t>(result);
}

namespace {

// The parts of a BIFF8 string that lies wholly in one block.
struct TStringLayout {
  int32_t charCount = 0;
  bool wide = false;
  int32_t charsPos = 0;  // first character byte
  int32_t byteLen = 0;   // whole string, count field included
};

// Walks the string's fields in their stored order: character count unless given, options byte,
// optional run count, optional far-east size, characters, then the runs and far-east bytes. With a
// 16-bit count of 3, options 0x09 and 2 runs, the characters start at Pos + 5 and the length is 5
// + 6 + 8 = 19.
TStringLayout LayoutAt(bool LenIs16, std::span<const uint8_t> Data, int32_t Pos, int32_t GivenLen, bool LenGiven) {
  TStringLayout layout;
  int64_t at = Pos;
  if (LenGiven) {
    if (GivenLen < 0) RaiseXls(msg::ErrorReadingRecord);
    layout.charCount = GivenLen;
  } else {
    layout.charCount = LenIs16 ? GetWord(Data, Pos) : GetByte(Data, Pos);
    at += LenIs16 ? 2 : 1;
  }
  const uint8_t options = GetByte(Data, static_cast<int32_t>(at));
  ++at;
  int64_t runs = 0;
  int64_t farEast = 0;
  // The run count comes before the far-east size, so these two tests must keep their order for the
  // position to stay right.
  if (options & 0x08) {
    runs = GetWord(Data, static_cast<int32_t>(at));
    at += 2;
  }
  if (options & 0x04) {
    farEast = GetCardinal(Data, static_cast<int32_t>(at));
    at += 4;
  }
  layout.wide = (options & 0x01) != 0;
  layout.charsPos = static_cast<int32_t>(at);
  // Computed in 64 bits because the far-east size is a full 32-bit number taken from the data;
  // each run takes four bytes.
  const int64_t end = at + int64_t{layout.charCount} * (layout.wide ? 2 : 1) + 4 * runs + farEast;
  // Covers the whole string in one check, so a string whose tail runs past the block raises even
  // when its characters would fit.
  CheckField(Data.size(), Pos, end - Pos);
  layout.byteLen = static_cast<int32_t>(end - Pos);
  return layout;
}

}  // namespace

int32_t GetStrLen(bool LenIs16, std::span<const uint8_t> Data, int32_t Pos, int32_t GivenLen, bool LenGiven) {
  return LayoutAt(LenIs16, Data, Pos, GivenLen, LenGiven).byteLen;
}

void ReadStringAt(bool LenIs16, std::span<const uint8_t> Data, int32_t Pos, int32_t& ByteLen, std::u16string& Value,
                  int32_t GivenLen, bool LenGiven) {
  // The layout is checked before either output is touched, so a bad string leaves Value and
  // ByteLen as they were and a false count allocates nothing.
  const TStringLayout layout = LayoutAt(LenIs16, Data, Pos, GivenLen, LenGiven);
  Value.assign(static_cast<std::size_t>(layout.charCount), u'\0');
  for (int32_t i = 0; i < layout.charCount; ++i)
    Value[i] = layout.wide ? GetWord(Data, layout.charsPos + 2 * i) : GetByte(Data, layout.charsPos + i);
  ByteLen = layout.byteLen;
}

bool IsWide(std::u16string_view Text) {
  for (char16_t c : Text)
    if (c > 0xFF) return true;
  return false;
}

std::string WideToCompressed(std::u16string_view Text) {
  std::string bytes(Text.size(), '\0');
  // Drops the high byte without a sign, so U+0141 becomes 0x41, the letter A. Test with IsWide
  // first where that matters; CompressToBytes writes a question mark instead.
  for (std::size_t i = 0; i < Text.size(); ++i) bytes[i] = static_cast<char>(Text[i] & 0xFF);
  return bytes;
}

void CompressToBytes(std::u16string_view Text, std::span<uint8_t> Data, int32_t Pos) {
  // One check for the full length keeps the unchecked writes below inside the block and prevents a
  // partly written text.
  CheckField(Data.size(), Pos, static_cast<int64_t>(Text.size()));
  for (std::size_t i = 0; i < Text.size(); ++i) Data[Pos + i] = Text[i] > 0xFF ? '?' : static_cast<uint8_t>(Text[i]);
}

std::u16string CompressedToWide(std::string_view Bytes) {
  std::u16string text(Bytes.size(), u'\0');
  // The cast to uint8_t matters where char is signed: byte 0xE9 would otherwise extend to U+FFE9
  // rather than U+00E9.
  for (std::size_t i = 0; i < Bytes.size(); ++i) text[i] = static_cast<uint8_t>(Bytes[i]);
  return text;
}

}  // namespace qm::gridxls
