// The library's base64 codec: the standard alphabet with "=" padding and no
// line breaks. Decoding is lenient on purpose (no validation): callers that
// need to know whether a text is base64 must check it themselves.
//
// Byte strings are std::string whose chars are bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::crashreport {

// Characters needed for InSize bytes, padding included.
uint32_t Base64EncodedLength(uint32_t InSize);
// Bytes a text of Len characters decodes to: 0 unless Len is a positive
// multiple of 4; one or two fewer than 3 per group when it ends in padding.
uint32_t Base64DecodedLength(const char* Text, uint32_t Len);

// Out must hold Base64EncodedLength(InSize) characters.
void Base64EncodeBlock(const uint8_t* In, uint32_t InSize, char* Out);
// Out must hold Base64DecodedLength(In, Len) bytes. Does nothing unless Len
// is a positive multiple of 4.
void Base64DecodeBlock(const char* In, uint32_t Len, uint8_t* Out);

std::string Base64EncodeString(std::string_view S);
// Empty when S is empty or its length is not a multiple of 4.
std::string Base64DecodeString(std::string_view S);
std::string Base64EncodeBuffer(const void* Buffer, uint32_t Size);

}  // namespace qm::crashreport
