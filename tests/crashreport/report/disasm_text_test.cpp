// The disassembler's text for single instructions: the one-byte map, ModRM
// and SIB forms, prefixes, groups, the two-byte map, floating point, and
// opcodes that show as data.
#include <gtest/gtest.h>

#include "crashreport/report/disasm.h"
#include "tests/crashreport/capture/hook_test_bytes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;

// One instruction as hex bytes, the whole line expected for it, and the number of bytes it must
// consume.
struct TextCase {
  const char* Bytes;
  const char* Text;
  int32_t Size;
};

// GoogleTest finds this by argument lookup and prints the hex bytes as the parameter's value;
// otherwise it would dump the raw memory of the struct.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.Bytes; }

// One test body shared by all the tables below; each table is instantiated under a prefix of its
// own.
class DisAsmTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisAsmTextTest, DecodesToTheExpectedTextAndSize) {
  const std::vector<uint8_t> code = CodeBytes(GetParam().Bytes);
  // No row expects -1, so a decode that leaves the size unset fails.
  int32_t size = -1;
  // The window's mode is left at its default, and the rows expect the 32-bit reading: 40 is inc
  // eax here, not a REX prefix.
  const std::string text =
      TDisAsm().GetInstruction(TCodeWindow{code.data(), code.size(), 0x401000}, size);
  EXPECT_EQ(text, GetParam().Text);
  EXPECT_EQ(size, GetParam().Size);
}

// Immediates are little-endian: C8 10 00 01 gives $0010, then $01. Jumps and calls show the signed
// displacement, not the address reached, so EB FE is -$02. Arithmetic immediates carry a sign too,
// while those of mov and push do not. The size counts prefixes, and also bytes the text leaves
// out: 9A takes seven, though its last two, 08 00, are not shown.
const TextCase kOneByteMap[] = {
    {"55", "push    ebp", 1},
    {"8B EC", "mov     ebp, esp", 2},
    {"90", "nop", 1},
    {"C3", "ret", 1},
    {"CC", "int     3", 1},
    {"40", "inc     eax", 1},
    {"66 40", "inc     ax", 2},
    {"84 C0", "test    al, al", 2},
    {"87 D9", "xchg    ecx, ebx", 2},
    {"C2 08 00", "ret     $0008", 3},
    {"C8 10 00 01", "enter   $0010, $01", 4},
    {"B8 0A 00 00 00", "mov     eax, $0000000A", 5},
    {"6A 05", "push    $05", 2},
    {"68 00 10 40 00", "push    $00401000", 5},
    {"05 0A 00 00 00", "add     eax, +$0000000A", 5},
    {"04 F8", "add     al, -$08", 2},
    {"83 C0 F8", "add     eax, -$08", 3},
    {"83 E8 01", "sub     eax, +$01", 3},
    {"69 C0 10 00 00 00", "imul    eax, eax, $00000010", 6},
    {"EB FE", "jmp     -$02", 2},
    {"74 05", "jz      +$05", 2},
    {"E8 10 00 00 00", "call    +$00000010", 5},
    {"E8 F0 FF FF FF", "call    -$00000010", 5},
    {"9A 00 10 40 00 08 00", "call    $401000", 7},
    {"98", "cwde", 1},
    {"66 98", "cbw", 2},
    {"99", "cdq", 1},
    {"66 99", "cwd", 2},
    {"A5", "movsd", 1},
    {"66 A5", "movsw", 2},
    {"8C D8", "mov     ax, ds", 2},
    {"8E D8", "mov     ds, ax", 2},
    {"C1 E0 04", "shl     eax, $04", 3},
    {"D1 E8", "shr     eax, 1", 2},
    {"D3 E0", "shl     eax, cl", 2},
    {"F0", "lock", 1},
    {"F3", "rep", 1},
};
// ValuesIn takes its rows from the array, so a new row is a new test with nothing else to change.
// The tests are numbered by position, so a row put in the middle renumbers those after it. The
// prefix must stay unique within the suite.
INSTANTIATE_TEST_SUITE_P(OneByteMap, DisAsmTextTest, ::testing::ValuesIn(kOneByteMap));

// A memory operand carries its size word unless a register operand already
// tells the size, or the size is the default four bytes next to one.
const TextCase kMemoryOperands[] = {
    {"66 8B 03", "mov     ax, word ptr [ebx]", 3},
    {"2E 8B 00", "mov     eax, cs:[eax]", 3},
    {"88 00", "mov     [eax], al", 2},
    {"8A 00", "mov     al, byte ptr [eax]", 2},
    {"8B 03", "mov     eax, [ebx]", 2},
    {"FF 00", "inc     dword ptr [eax]", 2},
    {"01 03", "add     [ebx], eax", 2},
    {"29 03", "sub     dword ptr [ebx], eax", 2},
    {"2B 03", "sub     eax, dword ptr [ebx]", 2},
    {"8B 44 24 08", "mov     eax, [esp+$08]", 4},
    {"8B 0C 24", "mov     ecx, [esp]", 3},
    {"8B 04 85 00 10 40 00", "mov     eax, [$401000+eax*4]", 7},
    {"8B 04 25 00 10 40 00", "mov     eax, [$401000]", 7},
    {"8B 44 8E 10", "mov     eax, [esi+ecx*4+$10]", 4},
    {"8B 80 00 10 00 00", "mov     eax, [eax+$1000]", 6},
    {"8B 05 00 10 40 00", "mov     eax, [$401000]", 6},
    {"8D 45 F8", "lea     eax, [ebp-$08]", 3},
    {"FF 75 08", "push    dword ptr [ebp+$08]", 3},
    {"FF 15 00 10 40 00", "call    dword ptr [$401000]", 6},
    {"FF 25 00 10 40 00", "jmp     dword ptr [$401000]", 6},
    {"FF 1D 00 10 40 00", "call    far [$401000]", 6},
    {"C6 00 01", "mov     byte ptr [eax], $01", 3},
    {"C7 00 0A 00 00 00", "mov     dword ptr [eax], $0000000A", 6},
    {"66 C7 00 0A 00", "mov     word ptr [eax], $000A", 5},
    {"A0 00 10 40 00", "mov     al, byte ptr [$401000]", 5},
    {"64 A1 00 00 00 00", "mov     eax, dword ptr fs:[$0000]", 6},
    {"67 8B 07", "mov     eax, [bx]", 3},
    {"67 8B 06 34 12", "mov     eax, [$1234]", 5},
    {"67 8B 40 FE", "mov     eax, [bx+si-$02]", 4},
};
// Two rows reach [$401000] by different forms: 8B 05 has a bare displacement and takes six bytes,
// while 8B 04 25 has a SIB byte with neither base nor index and takes seven. The 67 prefix selects
// 16-bit addressing, where ModRM 07 means bx and 06 a two-byte displacement.
INSTANTIATE_TEST_SUITE_P(MemoryOperands, DisAsmTextTest, ::testing::ValuesIn(kMemoryOperands));

// In these opcodes the middle three bits of ModRM choose the instruction. F7 D8 has D8 = 11 011
// 000, entry 3, neg. FE 38 has 38 = 00 111 000, entry 7, which has no instruction in that group,
// so the opcode and ModRM both show as data and the size is 2.
const TextCase kGroups[] = {
    {"F6 C0 05", "test    al, $05", 3},
    {"F7 C1 00 01 00 00", "test    ecx, $00000100", 6},
    {"F6 E3", "mul     bl, al", 2},
    {"F7 D8", "neg     eax", 2},
    {"F6 C8", "DB      $F6, $C8  //", 2},
    {"FE C0", "inc     al", 2},
    {"FE 00", "inc     byte ptr [eax]", 2},
    {"FE 38", "DB      $FE, $38  //", 2},
    {"FF F0", "push    eax", 2},
    {"FF F8", "DB      $FF, $F8  //", 2},
    {"D0 F0", "DB      $D0, $F0  //", 2},
    {"80 38 00", "cmp     byte ptr [eax], $00", 3},
};
INSTANTIATE_TEST_SUITE_P(Groups, DisAsmTextTest, ::testing::ValuesIn(kGroups));

// For movzx the destination does not tell the width of the source, so a memory source is given its
// size word: byte for B6, word for B7. Control and debug registers come from the middle bits of
// ModRM: F8 = 11 111 000 gives D7. A zero displacement keeps its width in the text, $00 for one
// byte and $0000 for four.
const TextCase kTwoByteMap[] = {
    {"0F 84 10 00 00 00", "jz      +$00000010", 6},
    {"0F B6 C0", "movzx   eax, al", 3},
    {"0F B6 00", "movzx   eax, byte ptr [eax]", 3},
    {"0F B7 00", "movzx   eax, word ptr [eax]", 3},
    {"0F BF C8", "movsx   ecx, ax", 3},
    {"0F AF C1", "imul    eax, ecx", 3},
    {"0F 94 C0", "setz    al", 3},
    {"0F 44 C1", "cmovz   eax, ecx", 3},
    {"0F A2", "cpuid", 2},
    {"0F 31", "rdtsc", 2},
    {"0F C8", "bswap   eax", 2},
    {"0F 0B", "ud2", 2},
    {"0F BA E0 05", "bt      eax, $05", 4},
    {"0F A4 C1 03", "shld    ecx, eax, $03", 4},
    {"0F C7 08", "cmpxchg8b qword ptr [eax]", 3},
    {"0F 00 C0", "sldt    ax", 3},
    {"0F 20 C0", "mov     eax, C0", 3},
    {"0F 23 F8", "mov     D7, eax", 3},
    {"0F 6F C1", "movq    MM0, MM1", 3},
    {"0F 7E C8", "movd    eax, MM1", 3},
    {"0F 71 D0 02", "psrlw   MM0, $02", 4},
    {"0F FE C1", "paddd   MM0, MM1", 3},
    {"0F A0", "push    fs", 2},
    // Hint no-ops: compilers pad with 0F 1F /0 of any length.
    {"0F 1F 00", "nop     dword ptr [eax]", 3},
    {"0F 1F 44 00 00", "nop     dword ptr [eax+eax+$00]", 5},
    {"66 0F 1F 84 00 00 00 00 00", "nop     word ptr [eax+eax+$0000]", 9},
    {"0F 1E FB", "nop     ebx", 3},
    {"0F 18 00", "prefetchnta byte ptr [eax]", 3},
};
INSTANTIATE_TEST_SUITE_P(TwoByteMap, DisAsmTextTest, ::testing::ValuesIn(kTwoByteMap));

// A second byte below C0 is a memory operand, whose width follows from the first byte and the
// middle bits: D9 00 is dword, DD 00 qword, DB 28 tbyte. From C0 up it names a stack register, as
// C9 does st(1), or a fixed instruction, as E8 does fld1. DC puts st(1) first where D8 puts st(0).
const TextCase kFloatingPoint[] = {
    {"D8 C9", "fmul    st(0), st(1)", 2},
    {"DC C1", "fadd    st(1), st(0)", 2},
    {"D9 00", "fld     dword ptr [eax]", 2},
    {"DD 00", "fld     qword ptr [eax]", 2},
    {"DB 28", "fld     tbyte ptr [eax]", 2},
    {"DF 28", "fild    qword ptr [eax]", 2},
    {"DE 00", "fiadd   word ptr [eax]", 2},
    {"D9 7D FE", "fstcw   word ptr [ebp-$02]", 3},
    {"D9 20", "fldenv  [eax]", 2},
    {"D9 E8", "fld1", 2},
    {"D9 C9", "fxch    st(1)", 2},
    {"DF E0", "fstsw   ax", 2},
    {"DE D9", "fcompp", 2},
    {"DA C1", "fcmovb  st(0), st(1)", 2},
    {"DB D1", "fcmovnbe st(0), st(1)", 2},
    {"DF E9", "fucomip st(0), st(1)", 2},
    {"DB E3", "finit", 2},
};
INSTANTIATE_TEST_SUITE_P(FloatingPoint, DisAsmTextTest, ::testing::ValuesIn(kFloatingPoint));

// Opcodes the tables do not decode show the consumed bytes as data; a few
// add their decoding as a comment.
const TextCase kData[] = {
    {"D6", "DB      $D6  //", 1},
    {"F1", "DB      $F1  //", 1},
    {"0F 01 00", "DB      $0F, $01  //", 2},
    {"0F 10 C1", "DB      $0F, $10  //", 2},
    {"66 0F 0F", "DB      $66, $0F, $0F  //", 3},
    {"D9 08", "DB      $D9, $08  //", 2},
    {"D9 D8", "DB      $D9, $D8  //", 2},
    {"DD F0", "DB      $DD, $F0  //", 2},
    {"C4 03", "DB      $C4, $03  //les     eax, [ebx]", 2},
    {"0F 60 C1", "DB      $0F, $60, $C1  //punpcklbw MM0, MM1", 3},
};
// The size equals the number of bytes listed, so whatever follows is left to the next call: 0F 01
// 00 consumes two bytes and leaves the 00. Where the decoding is added as a comment, the ModRM
// byte it used is consumed too, as 03 is after C4.
INSTANTIATE_TEST_SUITE_P(Data, DisAsmTextTest, ::testing::ValuesIn(kData));

// Two calls are needed for F3 A5 in this mode, and the caller must step on by the size it got
// back.
TEST(DisAsmPrefixes, RepeatPrefixIsAnInstructionOfItsOwn) {
  const std::vector<uint8_t> code = CodeBytes("F3 A5");
  TDisAsm disasm;
  int32_t size = 0;
  EXPECT_EQ(disasm.GetInstruction(TCodeWindow{code.data(), code.size(), 0}, size), "rep");
  // Fatal, because the next window is placed one byte further on and means nothing if the prefix
  // took another size.
  ASSERT_EQ(size, 1);
  // Pointer, length and address move on together by the one byte consumed.
  EXPECT_EQ(disasm.GetInstruction(TCodeWindow{code.data() + 1, code.size() - 1, 1}, size),
            "movsd");
  EXPECT_EQ(size, 1);
}

}  // namespace
}  // namespace qm::crashreport
