// The disassembler's text for 64-bit code: REX prefixes, the 64-bit and
// extended registers, the byte registers REX changes, operands that are
// 64-bit without REX.W, RIP-relative addresses (shown as the address they
// reach), movsxd and the 64-bit immediate; the prefixes and hint no-ops
// compilers emit; and the bytes that 32-bit code reads otherwise. Each encoding was checked with the binutils
// disassembler (objdump -M intel).
#include <gtest/gtest.h>

#include "crashreport/report/disasm.h"
#include "tests/crashreport/capture/hook_test_bytes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;

constexpr uintptr_t kAddress = 0x401000;

struct LongModeCase {
  const char* Bytes;
  const char* Text;
  int32_t Size;
};

void PrintTo(const LongModeCase& c, std::ostream* out) { *out << c.Bytes; }

std::string Decode(const char* bytes, bool longMode, int32_t& size) {
  const std::vector<uint8_t> code = CodeBytes(bytes);
  return TDisAsm().GetInstruction(TCodeWindow{code.data(), code.size(), kAddress, longMode}, size);
}

class DisAsmLongModeTest : public ::testing::TestWithParam<LongModeCase> {};

TEST_P(DisAsmLongModeTest, DecodesToTheExpectedTextAndSize) {
  int32_t size = -1;
  EXPECT_EQ(Decode(GetParam().Bytes, true, size), GetParam().Text);
  EXPECT_EQ(size, GetParam().Size);
}

const LongModeCase kLongModeCode[] = {
    // Registers in the opcode, REX.B, and the default 64-bit stack width.
    {"55", "push    rbp", 1},
    {"41 57", "push    r15", 2},
    {"41 5C", "pop     r12", 2},
    {"5D", "pop     rbp", 1},
    {"90", "nop", 1},
    {"41 90", "xchg    eax, r8d", 2},
    {"48 B8 88 77 66 55 44 33 22 11", "mov     rax, $1122334455667788", 10},
    {"B8 01 00 00 00", "mov     eax, $00000001", 5},
    {"41 B8 01 00 00 00", "mov     r8d, $00000001", 6},
    {"41 B0 07", "mov     r8b, $07", 3},
    // ModRM with REX.W, REX.R and REX.B.
    {"48 89 E5", "mov     rbp, rsp", 3},
    {"4C 89 C7", "mov     rdi, r8", 3},
    {"49 89 C7", "mov     r15, rax", 3},
    {"48 83 EC 20", "sub     rsp, +$20", 4},
    {"48 8B 45 F8", "mov     rax, qword ptr [rbp-$08]", 4},
    {"4C 8B 6D F0", "mov     r13, qword ptr [rbp-$10]", 4},
    {"48 8B 85 58 FF FF FF", "mov     rax, qword ptr [rbp-$000000A8]", 7},
    {"8B 84 24 00 01 00 00", "mov     eax, [rsp+$0100]", 7},
    {"41 8B 44 24 08", "mov     eax, [r12+$08]", 5},
    {"42 8B 04 A0", "mov     eax, [rax+r12*4]", 4},
    {"4A 8B 04 C5 10 00 00 00", "mov     rax, qword ptr [$0010+r8*8]", 8},
    {"48 63 D0", "movsxd  rdx, eax", 3},
    // The byte registers: spl to dil only with a REX prefix.
    {"40 88 C6", "mov     sil, al", 3},
    {"88 C6", "mov     dh, al", 2},
    // RIP-relative operands reach the address after the instruction plus
    // the displacement.
    {"4C 8B 05 10 00 00 00", "mov     r8, qword ptr [$00401017]", 7},
    {"48 8D 3D F9 FF FF FF", "lea     rdi, [$00401000]", 7},
    {"FF 25 00 10 00 00", "jmp     qword ptr [$00402006]", 6},
    {"83 3D 00 01 00 00 05", "cmp     dword ptr [$00401107], +$05", 7},
    // Calls, jumps and pushes through memory or a register are 64-bit.
    {"41 FF D4", "call    r12", 3},
    {"FF 75 10", "push    qword ptr [rbp+$10]", 3},
    {"E8 10 00 00 00", "call    +$00000010", 5},
    {"C3", "ret", 1},
    // Operand-size suffixes.
    {"48 98", "cdqe", 2},
    {"48 99", "cqo", 2},
    {"98", "cwde", 1},
    {"48 A5", "movsq", 2},
    // The thread block and the address-size prefix.
    {"64 48 8B 04 25 28 00 00 00", "mov     rax, qword ptr fs:[$0028]", 9},
    {"67 8B 00", "mov     eax, [eax]", 3},
    // What 64-bit code does not have.
    {"06", "DB      $06  //", 1},
    // What compilers put in every function: the branch-target marker, no-ops
    // of any length as padding, and locked read-modify-write instructions.
    {"F3 0F 1E FA", "endbr64", 4},
    {"F3 0F 1E FB", "endbr32", 4},
    {"0F 1F 00", "nop     dword ptr [rax]", 3},
    {"0F 1F 40 00", "nop     dword ptr [rax+$00]", 4},
    {"0F 1F 44 00 00", "nop     dword ptr [rax+rax+$00]", 5},
    {"66 0F 1F 44 00 00", "nop     word ptr [rax+rax+$00]", 6},
    {"0F 1F 80 00 00 00 00", "nop     dword ptr [rax+$0000]", 7},
    {"66 2E 0F 1F 84 00 00 00 00 00", "nop     word ptr cs:[rax+rax+$0000]", 10},
    {"66 66 2E 0F 1F 84 00 00 00 00 00", "nop     word ptr cs:[rax+rax+$0000]", 11},
    {"0F 18 08", "prefetcht0 byte ptr [rax]", 3},
    {"F0 48 0F B1 0A", "lock cmpxchg [rdx], rcx", 5},
    {"F0 0F B0 0A", "lock cmpxchg [rdx], cl", 4},
    {"F0 0F C1 07", "lock xadd    [rdi], eax", 4},
    {"F0 48 0F C1 07", "lock xadd    [rdi], rax", 5},
    {"F0 48 83 2F 01", "lock sub     qword ptr [rdi], +$01", 5},
    {"F0 FF 0F", "lock dec     dword ptr [rdi]", 3},
    {"F0 48 0F C7 0F", "lock cmpxchg16b [rdi]", 5},
    {"F3 48 AB", "rep stosq", 3},
    {"F3 A4", "rep movsb", 2},
    {"F3 C3", "rep ret", 2},
    {"F3 90", "pause", 2},
    {"0F 05", "syscall", 2},
    {"48 0F C8", "bswap   rax", 3},
    {"41 0F C9", "bswap   r9d", 3},
    {"0F 0B", "ud2", 2},
    {"F3 48 0F B8 C7", "popcnt  rax, rdi", 5},
    {"F3 0F BC C7", "tzcnt   eax, edi", 4},
    {"66 90", "nop", 2},
    // The common SSE and SSE2 instructions, selected by their prefix.
    {"F2 0F 10 05 10 00 00 00", "movsd   xmm0, qword ptr [$00401018]", 8},
    {"F2 0F 11 44 24 08", "movsd   [rsp+$08], xmm0", 6},
    {"F3 0F 10 0D 00 00 00 00", "movss   xmm1, [$00401008]", 8},
    {"66 0F EF C0", "pxor    xmm0, xmm0", 4},
    {"0F 57 C9", "xorps   xmm1, xmm1", 3},
    {"F2 48 0F 2A C0", "cvtsi2sd xmm0, rax", 5},
    {"F2 0F 2C C1", "cvttsd2si eax, xmm1", 4},
    {"66 45 0F 2E C1", "ucomisd xmm8, xmm9", 5},
    {"0F 11 44 24 F0", "movups  [rsp-$10], xmm0", 5},
    {"0F 28 03", "movaps  xmm0, xmmword ptr [rbx]", 3},
    {"F3 0F 6F 4D 08", "movdqu  xmm1, xmmword ptr [rbp+$08]", 5},
    {"66 48 0F 6E C0", "movq    xmm0, rax", 5},
    {"66 0F 7E C0", "movd    eax, xmm0", 4},
    {"F3 0F 7E 05 00 00 00 00", "movq    xmm0, qword ptr [$00401008]", 8},
    {"66 0F 6C C1", "punpcklqdq xmm0, xmm1", 4},
    {"66 0F 70 C1 1B", "pshufd  xmm0, xmm1, $1B", 5},
    {"66 0F 73 DF 08", "psrldq  xmm7, $08", 5},
    {"66 0F 71 D2 08", "psrlw   xmm2, $08", 5},
    {"66 0F C5 C8 01", "pextrw  ecx, xmm0, $01", 5},
    {"66 41 0F C4 1C 76 01", "pinsrw  xmm3, word ptr [r14+rsi*2], $01", 7},
    {"0F 17 04 10", "movhps  [rax+rdx], xmm0", 4},
    {"0F 16 85 F0 FE FF FF", "movhps  xmm0, qword ptr [rbp-$00000110]", 7},
    {"0F 12 E0", "movhlps xmm4, xmm0", 3},
    // Other vector instructions are data, each line the whole instruction:
    // its prefixes, ModRM, displacement and immediate.
    {"66 0F 3A 0F C1 08", "DB      $66, $0F, $3A, $0F, $C1, $08  //", 6},
    {"66 0F 38 00 44 24 08", "DB      $66, $0F, $38, $00, $44, $24, $08  //", 7},
    {"66 0F 73 C8 08", "DB      $66, $0F, $73, $C8, $08  //", 5},
    {"F2 0F C2 E0 06", "DB      $F2, $0F, $C2, $E0, $06  //", 5},
    {"C5 F8 77", "DB      $C5, $F8, $77  //", 3},
    {"62 F1 FE 28 6F 06", "DB      $62, $F1, $FE, $28, $6F, $06  //", 6},
};

INSTANTIATE_TEST_SUITE_P(X8664, DisAsmLongModeTest, ::testing::ValuesIn(kLongModeCode));

// The same bytes read as 32-bit code keep their 32-bit meaning: REX bytes
// are inc and dec there.
TEST(DisAsmModes, ThirtyTwoBitCodeKeepsItsReading) {
  int32_t size = -1;
  EXPECT_EQ(Decode("48 89 E5", false, size), "dec     eax");
  EXPECT_EQ(size, 1);
  EXPECT_EQ(Decode("FF 25 00 10 00 00", false, size), "jmp     dword ptr [$1000]");
  EXPECT_EQ(size, 6);
}

}  // namespace
}  // namespace qm::crashreport
