// Upper-case hexadecimal numbers as the disassembler and the assembler
// section write them.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

// Value in upper-case hexadecimal with at least Digits digits.
std::string HexText(uint64_t Value, int Digits);

}  // namespace qm::crashreport
