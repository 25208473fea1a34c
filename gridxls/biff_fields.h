// Little-endian fields inside BIFF8 record data, and the conversions between
// the engine's UTF-16 texts and the 8-bit ("compressed") form of BIFF8
// strings, whose bytes are the low bytes of characters U+0000 to U+00FF.
//
// Record data comes from files, so every access is checked against the
// block's size: a field that does not lie wholly inside raises "Error
// reading record" instead of reading or writing past the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::gridxls {

uint8_t GetByte(std::span<const uint8_t> Data, int32_t Pos);
void SetByte(std::span<uint8_t> Data, int32_t Pos, uint8_t Value);
uint16_t GetWord(std::span<const uint8_t> Data, int32_t Pos);
// Stores the low 16 bits of Value.
void SetWord(std::span<uint8_t> Data, int32_t Pos, int32_t Value);
uint32_t GetCardinal(std::span<const uint8_t> Data, int32_t Pos);
void SetCardinal(std::span<uint8_t> Data, int32_t Pos, uint32_t Value);
double GetDouble(std::span<const uint8_t> Data, int32_t Pos);
void SetDouble(std::span<uint8_t> Data, int32_t Pos, double Value);

// Adds Delta to a field; a result below 0 or above Max raises "Too many
// entries for this kind of record" and leaves the field as it was.
void IncWordChecked(std::span<uint8_t> Data, int32_t Pos, int32_t Delta, int32_t Max);
void IncByteChecked(std::span<uint8_t> Data, int32_t Pos, int32_t Delta, int32_t Max);
void IncWordVarChecked(uint16_t& W, int32_t Delta, int32_t Max);
// Adds Delta to a 32-bit field, wrapping.
void IncCardinal(std::span<uint8_t> Data, int32_t Pos, int32_t Delta);
// W + Delta, limited to [Min, Max].
void IncWordClamped(uint16_t& W, int32_t Delta, int32_t Max, int32_t Min);

// The byte length of a BIFF8 string at Pos that lies wholly in Data: with
// an 8- or 16-bit character count there, or none when LenGiven (GivenLen
// characters).
int32_t GetStrLen(bool LenIs16, std::span<const uint8_t> Data, int32_t Pos, int32_t GivenLen, bool LenGiven);
// That string's characters and byte length; rich-text runs and far-east
// data are skipped.
void ReadStringAt(bool LenIs16, std::span<const uint8_t> Data, int32_t Pos, int32_t& ByteLen, std::u16string& Value,
                  int32_t GivenLen, bool LenGiven);

// True when a character lies above U+00FF, so that the text needs 16-bit
// characters.
bool IsWide(std::u16string_view Text);
// The low bytes of the characters.
std::string WideToCompressed(std::u16string_view Text);
// Writes one byte per character from Pos on; characters above U+00FF
// become "?".
void CompressToBytes(std::u16string_view Text, std::span<uint8_t> Data, int32_t Pos);
// Each byte becomes the character of the same number.
std::u16string CompressedToWide(std::string_view Bytes);

}  // namespace qm::gridxls
