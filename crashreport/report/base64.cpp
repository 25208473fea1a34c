// Base64 encoding and lenient decoding of byte strings and buffers.
#include "crashreport/report/base64.h"

#include <array>

namespace qm::crashreport {
namespace {

// The alphabet, with the padding character at index 64.
constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
// Taken from index 64 of the alphabet, so the encoder and the decoder share one definition of the
// padding.
constexpr char kPadding = kBase64Alphabet[64];
constexpr uint8_t kNotInAlphabet = 255;

// 0..63 for the alphabet, 0 for the padding, 255 for everything else.
constexpr std::array<uint8_t, 256> MakeDecodingTable() {
  // Built at compile time. Every entry starts as 255, then the 64 alphabet characters get their
  // index.
  std::array<uint8_t, 256> table{};
  table.fill(kNotInAlphabet);
  for (uint8_t value = 0; value < 64; ++value)
    table[static_cast<uint8_t>(kBase64Alphabet[value])] = value;
  // The loop stops before index 64, so the padding needs its own entry. As 0 it adds no bits when
  // it turns up in a group before the last one.
  table[static_cast<uint8_t>(kPadding)] = 0;
  return table;
}
constexpr std::array<uint8_t, 256> kDecodingTable = MakeDecodingTable();

// The cast matters where char is signed: a byte of 128 or more would otherwise give a negative
// index.
uint32_t TableValue(char c) { return kDecodingTable[static_cast<uint8_t>(c)]; }

// Four table values shifted together, first character highest. A value of
// 255 spills into its neighbours' bits; that is the lenient decoding.
uint32_t GroupBits(const char* group, int count) {
  uint32_t bits = 0;
  // Positions from count on add zero bits, so the characters before them keep their place in the
  // 24 bits.
  for (int i = 0; i < 4; ++i) bits = (bits << 6) | (i < count ? TableValue(group[i]) : 0);
  return bits;
}

}  // namespace

uint32_t Base64EncodedLength(uint32_t InSize) {
  // A started group of three bytes still takes four characters: 3 bytes give 4, 4 bytes give 8.
  return 4 * (InSize / 3) + (InSize % 3 != 0 ? 4 : 0);
}

uint32_t Base64DecodedLength(const char* Text, uint32_t Len) {
  if (Len == 0 || Len % 4 != 0) return 0;
  uint32_t length = 3 * (Len / 4);
  // The last but one character is tested first because "QQ==" ends in padding too: it must give 3
  // - 2 = 1, not 2.
  if (Text[Len - 2] == kPadding) return length - 2;
  if (Text[Len - 1] == kPadding) return length - 1;
  return length;
}

void Base64EncodeBlock(const uint8_t* In, uint32_t InSize, char* Out) {
  uint32_t i = 0;
  for (; i + 3 <= InSize; i += 3) {
    const uint8_t b0 = In[i], b1 = In[i + 1], b2 = In[i + 2];
    *Out++ = kBase64Alphabet[b0 >> 2];
    *Out++ = kBase64Alphabet[((b0 & 3) << 4) | (b1 >> 4)];
    *Out++ = kBase64Alphabet[((b1 & 15) << 2) | (b2 >> 6)];
    *Out++ = kBase64Alphabet[b2 & 63];
  }
  const uint32_t rest = InSize - i;
  if (rest == 0) return;
  // One or two bytes are left. The single byte 0x41 gives index 16 twice, then two paddings:
  // "QQ==".
  const uint8_t b0 = In[i];
  // The second byte is read only when it exists; reading it with one byte left would run past the
  // input.
  const uint8_t b1 = rest == 2 ? In[i + 1] : 0;
  *Out++ = kBase64Alphabet[b0 >> 2];
  *Out++ = kBase64Alphabet[((b0 & 3) << 4) | (b1 >> 4)];
  *Out++ = rest == 2 ? kBase64Alphabet[(b1 & 15) << 2] : kPadding;
  *Out++ = kPadding;
}

void Base64DecodeBlock(const char* In, uint32_t Len, uint8_t* Out) {
  // Must come before the subtraction below, which would wrap round for a length of 0.
  if (Len == 0 || Len % 4 != 0) return;
  const uint32_t last_group = Len - 4;
  for (uint32_t i = 0; i < last_group; i += 4) {
    const uint32_t bits = GroupBits(In + i, 4);
    *Out++ = static_cast<uint8_t>(bits >> 16);
    *Out++ = static_cast<uint8_t>(bits >> 8);
    *Out++ = static_cast<uint8_t>(bits);
  }
  // Padding ends the data only in this last group, so it is decoded apart from the loop.
  const char* group = In + last_group;
  int taken = 0;
  while (taken < 4 && group[taken] != kPadding) ++taken;
  const uint32_t bits = GroupBits(group, taken);
  *Out++ = static_cast<uint8_t>(bits >> 16);
  // Two characters carry one byte, three carry two and four carry three: "QUI=" gives bits
  // 0x414200, of which 0x41 and 0x42 are written.
  if (taken >= 3) *Out++ = static_cast<uint8_t>(bits >> 8);
  if (taken == 4) *Out++ = static_cast<uint8_t>(bits);
}

std::string Base64EncodeBuffer(const void* Buffer, uint32_t Size) {
  std::string result(Base64EncodedLength(Size), '\0');
  if (Size != 0) Base64EncodeBlock(static_cast<const uint8_t*>(Buffer), Size, result.data());
  return result;
}

std::string Base64EncodeString(std::string_view S) {
  return Base64EncodeBuffer(S.data(), static_cast<uint32_t>(S.size()));
}

std::string Base64DecodeString(std::string_view S) {
  const auto length = static_cast<uint32_t>(S.size());
  // Padding early in the last group, as in "A=AA", makes the decoder write fewer bytes than
  // counted here; those left over keep the '.'. It never writes more than counted.
  std::string result(Base64DecodedLength(S.data(), length), '.');
  if (!result.empty())
    Base64DecodeBlock(S.data(), length, reinterpret_cast<uint8_t*>(result.data()));
  return result;
}

}  // namespace qm::crashreport
