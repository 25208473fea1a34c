// The opcode templates behind the disassembler. A template is the mnemonic
// padded with blanks to 8 characters, then the operands separated by ", ",
// with directives embedded that the decoder expands:
//
//   #XYZ  an operand: addressing letter X, size letter Y, and Z, which is a
//         blank, or "j" / "c" for a relative jump / call target (letters V
//         and W are an xmm register, and an xmm register or memory; size
//         letter x is 16 bytes)
//   @c2   read the next byte; its two-byte template follows
//   @ca.. @ch   the floating-point escape 0xD8 + n, by the ModRM byte
//   @eX   "e" + X under operand size 4, else X ("@eax" reads eax or ax)
//   @gX   the group X template for the ModRM reg field
//   @hN   the operand group N template for the reg field (may be empty)
//   @m    the memory operand always carries its size word
//   @oN   a size suffix by operand size (see the decoder)
//   @pX   segment override prefix X + "s"; the next byte's template follows
//   @so, @sa   operand-size / address-size prefix; the next byte's template
//   %c.   the instruction shows as data, and the rest is not decoded
//   %c:   the instruction shows as data, with its decoding as a comment
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm::crashreport {

const std::string& OneByteTemplate(uint8_t Opcode);
const std::string& TwoByteTemplate(uint8_t Opcode);
// Group letters "a" to "l"; any other letter gives a data template.
const std::string& GroupTemplate(char Group, uint8_t Reg);
// Operand groups "1" to "4"; any other digit gives no text.
const std::string& OperandGroupTemplate(char Group, uint8_t Reg);
// The vector instruction of 64-bit code selected by Prefix (0, 0x66, 0xF3
// or 0xF2) and the byte after 0x0F; null when there is none.
const std::string* VectorTemplate(uint8_t Prefix, uint8_t Opcode);
// The shift by an immediate of 66 0F 71 to 73 for the ModRM reg field;
// none for other opcodes and reserved fields.
std::optional<std::string> VectorShiftTemplate(uint8_t Opcode, uint8_t Reg);
// Escape 0 to 7 for the opcodes 0xD8 to 0xDF: the memory form for the reg
// field when ModRM's mod is not 3, else the register form for the ModRM byte.
std::string FloatingPointTemplate(uint8_t Escape, uint8_t ModRM);

}  // namespace qm::crashreport
