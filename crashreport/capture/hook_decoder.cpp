// The instruction-length decoder: a class per opcode says how many bytes
// follow it, or that a ModRM byte follows, or that the opcode is unknown.
#include "crashreport/capture/hook_decoder.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace qm::crashreport {

namespace {

// Classes: 0 to 6, that many bytes follow the opcode; 7 to 13, (class - 7)
// bytes follow, 2 fewer after an operand-size prefix; 14, a ModRM byte
// follows; 15, unknown.
constexpr uint8_t kModRMClass = kModRMOpcodeClass;
constexpr uint8_t kUnknownClass = kUnknownOpcodeClass;

// Each pair is a first and last opcode, both included, that share the class.
struct TClassRanges {
  uint8_t Class;
  std::initializer_list<std::pair<uint8_t, uint8_t>> Ranges;
};

constexpr TClassRanges kOneByteClasses[] = {
    {0, {{0x06, 0x07}, {0x0E, 0x0E}, {0x16, 0x17}, {0x1E, 0x1F}, {0x27, 0x27}, {0x2F, 0x2F},
         {0x37, 0x37}, {0x3F, 0x61}, {0x6C, 0x6F}, {0x90, 0x99}, {0x9B, 0x9F}, {0xA4, 0xA7},
         {0xAA, 0xAF}, {0xC3, 0xC3}, {0xC9, 0xC9}, {0xCB, 0xCC}, {0xCE, 0xCF}, {0xD6, 0xD7},
         {0xEC, 0xEF}, {0xF1, 0xF1}, {0xF4, 0xF5}, {0xF8, 0xFD}}},
    {1, {{0x04, 0x04}, {0x0C, 0x0C}, {0x14, 0x14}, {0x1C, 0x1C}, {0x24, 0x24}, {0x2C, 0x2C},
         {0x34, 0x34}, {0x3C, 0x3C}, {0x6A, 0x6A}, {0x70, 0x7F}, {0xA8, 0xA8}, {0xB0, 0xB7},
         {0xCD, 0xCD}, {0xD4, 0xD5}, {0xE0, 0xE7}, {0xEB, 0xEB}}},
    {2, {{0xC2, 0xC2}, {0xCA, 0xCA}}},
    {3, {{0xC8, 0xC8}}},
    {4, {{0xA0, 0xA3}}},
    {11, {{0x05, 0x05}, {0x0D, 0x0D}, {0x15, 0x15}, {0x1D, 0x1D}, {0x25, 0x25}, {0x2D, 0x2D},
          {0x35, 0x35}, {0x3D, 0x3D}, {0x68, 0x68}, {0xA9, 0xA9}, {0xB8, 0xBF}, {0xE8, 0xE9}}},
    {13, {{0x9A, 0x9A}, {0xEA, 0xEA}}},
    {14, {{0x00, 0x03}, {0x08, 0x0B}, {0x10, 0x13}, {0x18, 0x1B}, {0x20, 0x23}, {0x28, 0x2B},
          {0x30, 0x33}, {0x38, 0x3B}, {0x62, 0x63}, {0x69, 0x69}, {0x6B, 0x6B}, {0x80, 0x8F},
          {0xC0, 0xC1}, {0xC4, 0xC7}, {0xD0, 0xD3}, {0xD8, 0xDF}, {0xF6, 0xF7}, {0xFE, 0xFF}}},
};

constexpr TClassRanges kTwoByteClasses[] = {
    {0, {{0x05, 0x09}, {0x0E, 0x0E}, {0x30, 0x35}, {0x77, 0x77}, {0xA0, 0xA2}, {0xA8, 0xAA},
         {0xC8, 0xCF}}},
    {11, {{0x80, 0x8F}}},
    // Some exist only with a 66, F2 or F3 prefix (punpcklqdq, haddpd, movq,
    // cvtdq2pd, lddqu, popcnt among them), which compilers emit.
    {14, {{0x00, 0x03}, {0x0D, 0x0D}, {0x10, 0x18}, {0x20, 0x23}, {0x28, 0x2F}, {0x40, 0x76},
          {0x7C, 0x7F}, {0x90, 0x9F}, {0xA3, 0xA7}, {0xAB, 0xB8}, {0xBA, 0xC7}, {0xD0, 0xFE}}},
};

// Low nibble: class of the one-byte opcode; high nibble: class of 0F xx.
// Opcodes no range names are unknown.
constexpr std::array<uint8_t, 256> BuildClassTable() {
  std::array<uint8_t, 256> table{};
  // Both nibbles start as unknown, so an opcode has to be listed to be decoded. Prefix bytes and
  // 0F stay unknown in the one-byte half, because DecodeInstruction handles them before its
  // lookup.
  for (auto& entry : table) entry = kUnknownClass | (kUnknownClass << 4);
  // The counter is an int because a uint8_t could not pass a last opcode of 0xFF and the loop
  // would not end. Each pass replaces only its own nibble: 0x80 has class 14 alone and class 11
  // after 0F, which gives the entry 0xBE.
  for (const TClassRanges& c : kOneByteClasses)
    for (const auto& [first, last] : c.Ranges)
      for (int op = first; op <= last; ++op)
        table[op] = static_cast<uint8_t>((table[op] & 0xF0) | c.Class);
  for (const TClassRanges& c : kTwoByteClasses)
    for (const auto& [first, last] : c.Ranges)
      for (int op = first; op <= last; ++op)
        table[op] = static_cast<uint8_t>((table[op] & 0x0F) | (c.Class << 4));
  return table;
}

constexpr std::array<uint8_t, 256> kClassTable = BuildClassTable();

bool NeedsSIB(const TByteSet& Seen, uint8_t ModRM) {
  // A SIB byte exists only with 32-bit addressing, a memory operand and rm 4; after 67 the 16-bit
  // forms have none.
  return !Seen[0x67] && (ModRM >> 6) != 3 && (ModRM & 7) == 4;
}

uint8_t ImmediateLength(const TByteSet& Seen, int32_t OpcodeSize, uint8_t Opcode, uint8_t Reg) {
  // Only opcodes with a ModRM byte come here; the immediates of the others are part of their table
  // class. A full immediate shrinks from four bytes to two after 66.
  const uint8_t full = Seen[0x66] ? 2 : 4;
  if (OpcodeSize == 2) {
    switch (Opcode) {
      case 0x70: case 0x71: case 0x72: case 0x73: case 0xA4: case 0xAC:
      case 0xBA: case 0xC2: case 0xC4: case 0xC5: case 0xC6:
        return 1;
      default:
        return 0;
    }
  }
  switch (Opcode) {
    case 0x6B: case 0x80: case 0x82: case 0x83: case 0xC0: case 0xC1: case 0xC6:
      return 1;
    case 0x69: case 0x81: case 0xC7:
      return full;
    case 0xF6:
      // In this group the reg field selects the operation, and of the forms told apart here only
      // reg 0, a test, carries an immediate.
      return Reg == 0 ? 1 : 0;
    case 0xF7:
      return Reg == 0 ? full : 0;
    default:
      return 0;
  }
}

}  // namespace

uint8_t OpcodeClass(int32_t OpcodeSize, uint8_t Opcode) {
  // Any OpcodeSize other than 2 reads the one-byte half of the entry.
  return OpcodeSize == 2 ? kClassTable[Opcode] >> 4 : kClassTable[Opcode] & 0x0F;
}

bool IsPrefixByte(uint8_t Byte) {
  switch (Byte) {
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
    case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3:
      return true;
    default:
      return false;
  }
}

uint8_t ModRMOperandLength(const TByteSet& Seen, int32_t OpcodeSize, uint8_t Opcode,
                           uint8_t ModRM, uint8_t Next) {
  const uint8_t mod = ModRM >> 6;
  const uint8_t rm = ModRM & 7;
  uint8_t addressing = 0;
  if (mod == 3) {
    addressing = 0;
  } else if (Seen[0x67]) {
    // 16-bit addressing: mod 0 has no displacement except for rm 6, which is a bare two-byte
    // address; mod 1 adds one byte and mod 2 adds two.
    addressing = mod == 0 ? (rm == 6 ? 2 : 0) : mod == 1 ? 1 : 2;
  } else if (rm == 4) {
    // The SIB byte itself counts as one. With mod 0, a base field of 5 means no base register but
    // a four-byte displacement, hence 5. For 81 44 24 08 and a four-byte immediate, mod 1 gives 2
    // and the immediate 4, so the instruction takes 1 + 1 + 6 = 8 bytes.
    addressing = mod == 0 ? ((Next & 7) == 5 ? 5 : 1) : mod == 1 ? 2 : 5;
  } else {
    // Without a SIB byte, mod 0 with rm 5 is a bare four-byte address rather than a register.
    addressing = mod == 0 ? (rm == 5 ? 4 : 0) : mod == 1 ? 1 : 4;
  }
  return static_cast<uint8_t>(addressing +
                              ImmediateLength(Seen, OpcodeSize, Opcode, (ModRM >> 3) & 7));
}

bool DecodeInstruction(const uint8_t* Code, size_t Available, TDecodedInstruction& Out) {
  Out = TDecodedInstruction{};
  const size_t window = std::min(Available, kMaxInstructionLength);
  TByteSet seen;
  size_t pos = 0;
  while (pos < window && IsPrefixByte(Code[pos])) {
    // Only these two prefixes change the length; the others are just counted through pos.
    if (Code[pos] == 0x66 || Code[pos] == 0x67) seen.set(Code[pos]);
    ++pos;
  }
  // Set in advance, so that each return for lack of bytes reports a cut-off; only an unknown
  // opcode and success clear it. With no bytes available, the next test returns this way.
  Out.CutOff = true;
  if (pos >= window) return false;
  uint8_t opcodeClass;
  if (Code[pos] == 0x0F) {
    if (pos + 1 >= window) return false;
    Out.OpcodeSize = 2;
    Out.Opcode = Code[pos + 1];
    opcodeClass = kClassTable[Out.Opcode] >> 4;
  } else {
    Out.Opcode = Code[pos];
    opcodeClass = kClassTable[Out.Opcode] & 0x0F;
  }
  if (opcodeClass == kUnknownClass) {
    Out.CutOff = false;
    return false;
  }

  size_t length = static_cast<size_t>(Out.OpcodeSize);
  if (opcodeClass == kModRMClass) {
    const size_t modrmAt = pos + length;
    if (modrmAt >= window) return false;
    const uint8_t modrm = Code[modrmAt];
    uint8_t next = 0;
    // The byte after ModRM is read only when it is a SIB byte, so an instruction that ends with
    // its ModRM byte at the edge of the window still decodes.
    if (NeedsSIB(seen, modrm)) {
      if (modrmAt + 1 >= window) return false;
      next = Code[modrmAt + 1];
    }
    length += 1 + ModRMOperandLength(seen, Out.OpcodeSize, Out.Opcode, modrm, next);
  } else {
    length += opcodeClass;
    // Takes the offset of 7 back out of the class, and two more after 66. B8 has class 11: 1 + 11
    // - 7 = 5 bytes, but with 66 in front 1 + 11 - 9 = 3, and 4 with the prefix.
    if (opcodeClass > 6) length -= seen[0x66] ? 9 : 7;
  }
  length += pos;
  // Displacement and immediate bytes are not read, so this is the one test that they lie inside
  // the window.
  if (length > window) return false;
  Out.CutOff = false;
  Out.Length = static_cast<int32_t>(length);
  Out.PrefixCount = static_cast<int32_t>(pos);
  Out.OperandSizePrefix = seen[0x66];
  return true;
}

bool GetInstructionLength(const uint8_t* Code, size_t Available, int32_t& Length) {
  TDecodedInstruction decoded;
  const bool known = DecodeInstruction(Code, Available, decoded);
  // A length of 1 on failure lets a caller that walks code still move forward; the result tells
  // whether the length is real.
  Length = known ? decoded.Length : 1;
  return known;
}

}  // namespace qm::crashreport
