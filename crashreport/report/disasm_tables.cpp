// The opcode templates of the disassembler, after the published 32-bit x86
// opcode map. Entries are written with one blank after the mnemonic and padded to
// the 8-character mnemonic column when the tables are first used; a group
// entry ends in a blank when its operands come from the outer template.
#include "crashreport/report/disasm_tables.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace qm::crashreport {

namespace {

// Maps opcode bytes to text templates that the decoder expands into an instruction. The raw tables
// hold short literals; most lookups build a string table from them on the first call and return
// entries of it, while the x87 and vector shift lookups make their string on each call. An
// opcode's template may name a group, whose entry is then chosen by the ModRM reg field and joined
// to the rest of the outer template. A form without a template is reported in different ways: the
// data marker, an empty string, a null pointer or nullopt, depending on the function.
constexpr size_t kMnemonicWidth = 8;
// Stands for an opcode or group member that is not decoded. It begins with '%' and not with a
// letter, so PadMnemonic hands it back unchanged, and the scan meets the same marker whichever
// table it comes from.
const char* const kData = "%c.";

// "add #Eb , #Gb " becomes "add     #Eb , #Gb ".
std::string PadMnemonic(const std::string& raw) {
  // The lead is set aside and the mnemonic behind it padded on its own, so "%c:les #Gv , #Mp "
  // becomes "%c:les     #Gv , #Mp ". Without this step the '%' would make the next test return the
  // entry unpadded.
  if (raw.rfind("%c:", 0) == 0) return "%c:" + PadMnemonic(raw.substr(3));
  // An entry that opens with a directive, such as "@ga#Eb , #Ib ", has no mnemonic of its own to
  // pad; the group's mnemonic is padded in the group table.
  if (raw.empty() || raw[0] < 'a' || raw[0] > 'z') return raw;
  const size_t blank = raw.find(' ');
  // Without a blank there is no operand to line up, so "ret" and "pusha@o4" stay as written.
  if (blank == std::string::npos) return raw;
  std::string mnemonic = raw.substr(0, blank);
  // At least one blank has to remain behind the mnemonic, so names of eight letters or more push
  // their operands past the column: "add" is filled to 8 characters, "cvtsi2sd" (8) to 9 and
  // "prefetchnta" (11) to 12.
  mnemonic.resize(std::max(kMnemonicWidth, mnemonic.size() + 1), ' ');
  // The single blank of the raw entry is skipped, as the padding replaces it. In a group entry
  // such as "add " it is the last character; substr then starts exactly at the end, which is
  // allowed and gives an empty rest.
  return mnemonic + raw.substr(blank + 1);
}

// Keeps each entry at its index, since the result is looked up with the same opcode or reg value
// as the raw array.
template <size_t N>
std::array<std::string, N> Padded(const std::array<const char*, N>& raw) {
  std::array<std::string, N> padded;
  // A null pointer cannot be turned into a std::string, so a raw array passed here must be filled
  // to its last entry. kVectorShifts, which uses null for reserved forms, does not come this way.
  for (size_t i = 0; i < N; ++i) padded[i] = PadMnemonic(raw[i]);
  return padded;
}

// The index is the opcode byte. '#' opens an operand of three characters: the letter Operand
// switches on, the size letter, and the call or jump mark that RelativeTarget tests, or a blank.
// The blank after "#Eb" is thus part of the operand and must stay, as must both blanks of "#M  ".
// '@' opens a directive; "@ga" takes the mnemonic from group a, so 0x80 with reg 7 turns "@ga#Eb ,
// #Ib " into "cmp     #Eb , #Ib ". An entry left out would shift all later opcodes and leave a
// null at the end.
const std::array<const char*, 256> kOneByte = {
    // 0x00
    "add #Eb , #Gb ", "add #Ev , #Gv ", "add #Gb , #Eb ", "add #Gv , #Ev ",
    "add al, #Hb ", "add @eax, #Hv ", "push es", "pop es",
    "or #Eb , #Gb ", "or #Ev , #Gv ", "or #Gb , #Eb ", "or #Gv , #Ev ",
    "or al, #Ib ", "or @eax, #Iv ", "push cs", "@c2",
    // 0x10
    "adc #Eb , #Gb ", "adc #Ev , #Gv ", "adc #Gb , #Eb ", "adc #Gv , #Ev ",
    "adc al, #Ib ", "adc @eax, #Iv ", "push ss", "pop ss",
    "sbb #Eb , #Gb ", "sbb #Ev , #Gv ", "sbb #Gb , #Eb ", "sbb #Gv , #Ev ",
    "sbb al, #Ib ", "sbb @eax, #Iv ", "push ds", "pop ds",
    // 0x20
    "and #Eb , #Gb ", "and #Ev , #Gv ", "and #Gb , #Eb ", "and #Gv , #Ev ",
    "and al, #Ib ", "and @eax, #Iv ", "@pe", "daa",
    "sub #Eb , #Gb ", "sub #Ev , #Gv @m", "sub #Gb , #Eb ", "sub #Gv , #Ev @m",
    "sub al, #Ib ", "sub @eax, #Iv ", "@pc", "das",
    // 0x30
    "xor #Eb , #Gb ", "xor #Ev , #Gv ", "xor #Gb , #Eb ", "xor #Gv , #Ev ",
    "xor al, #Ib ", "xor @eax, #Iv ", "@ps", "aaa",
    "cmp #Eb , #Gb ", "cmp #Ev , #Gv ", "cmp #Gb , #Eb ", "cmp #Gv , #Ev ",
    "cmp al, #Ib ", "cmp @eax, #Iv ", "@pd", "aas",
    // 0x40
    "inc @eax", "inc @ecx", "inc @edx", "inc @ebx",
    "inc @esp", "inc @ebp", "inc @esi", "inc @edi",
    "dec @eax", "dec @ecx", "dec @edx", "dec @ebx",
    "dec @esp", "dec @ebp", "dec @esi", "dec @edi",
    // 0x50
    "push @eax", "push @ecx", "push @edx", "push @ebx",
    "push @esp", "push @ebp", "push @esi", "push @edi",
    "pop @eax", "pop @ecx", "pop @edx", "pop @ebx",
    "pop @esp", "pop @ebp", "pop @esi", "pop @edi",
    // 0x60
    "pusha@o4", "popa@o4", "bound #Gv , #Ma ", "arpl #Ew , #Gw ",
    "@pf", "@pg", "@so", "@sa",
    "push #Iv ", "imul #Gv , #Ev , #Iv ", "push #Ib ", "imul #Gv , #Ev , #Ib ",
    "insb", "ins@o4", "outsb", "outs@o4",
    // 0x70
    "jo #Jbj", "jno #Jbj", "jb #Jbj", "jnb #Jbj",
    "jz #Jbj", "jnz #Jbj", "jbe #Jbj", "jnbe #Jbj",
    "js #Jbj", "jns #Jbj", "jp #Jbj", "jnp #Jbj",
    "jl #Jbj", "jnl #Jbj", "jle #Jbj", "jnle #Jbj",
    // 0x80
    "@ga#Eb , #Ib ", "@ga#Ev , #Iv ", "@ga#Eb , #Ib ", "@ga#Ev , #Hb ",
    "test #Eb , #Gb ", "test #Ev , #Gv ", "xchg #Eb , #Gb ", "xchg #Ev , #Gv ",
    "mov #Eb , #Gb ", "mov #Ev , #Gv ", "mov #Gb , #Eb ", "mov #Gv , #Ev ",
    "mov #Ew , #Sw ", "lea #Gv , #M  ", "mov #Sw , #Ew ", "pop #Ev ",
    // 0x90
    "nop", "xchg @eax, @ecx", "xchg @eax, @edx", "xchg @eax, @ebx",
    "xchg @eax, @esp", "xchg @eax, @ebp", "xchg @eax, @esi", "xchg @eax, @edi",
    "c@o2@oe", "c@o4@o8", "call #Ap ", "wait",
    "pushf@o4", "popf@o4", "sahf", "lahf",
    // 0xA0
    "mov al, #Ob ", "mov @eax, #Ov ", "mov #Ob , al", "mov #Ov , @eax",
    "movsb", "movs@o4", "cmpsb", "cmps@o4",
    "test al, #Ib ", "test @eax, #Iv ", "stosb", "stos@o4",
    "lodsb", "lods@o4", "scasb", "scas@o4",
    // 0xB0
    "mov al, #Ib ", "mov cl, #Ib ", "mov dl, #Ib ", "mov bl, #Ib ",
    "mov ah, #Ib ", "mov ch, #Ib ", "mov dh, #Ib ", "mov bh, #Ib ",
    "mov @eax, #Iv ", "mov @ecx, #Iv ", "mov @edx, #Iv ", "mov @ebx, #Iv ",
    "mov @esp, #Iv ", "mov @ebp, #Iv ", "mov @esi, #Iv ", "mov @edi, #Iv ",
    // 0xC0
    "@gb#Eb , #Ib ", "@gb#Ev , #Ib ", "ret #Iw ", "ret",
    "%c:les #Gv , #Mp ", "lds #Gv , #Mp ", "mov #Eb , #Ib ", "mov #Ev , #Iv ",
    "enter #Iw , #Ib ", "leave", "retf #Iw ", "retf",
    "int 3", "int #Ib ", "into", "iret@o4",
    // 0xD0
    "@gb#Eb , 1", "@gb#Ev , 1", "@gb#Eb , cl", "@gb#Ev , cl",
    "aam #Ib ", "aad #Ib ", kData, "xlat",
    "@ca", "@cb", "@cc", "@cd", "@ce", "@cf", "@cg", "@ch",
    // 0xE0
    "loopne #Jbj", "loope #Jbj", "loop #Jbj", "jecxz #Jbj",
    "in al, #Ib ", "in @eax, #Ib ", "out #Ib , al", "out #Ib , @eax",
    "call #Jvc", "jmp #Jvj", "jmp #Ap ", "jmp #Jbj",
    "in al, dx", "in @eax, dx", "out dx, al", "out dx, @eax",
    // 0xF0
    "lock", kData, "repne", "rep",
    "hlt", "cmc", "@gc#Eb @h1", "@gc#Ev @h2",
    "clc", "stc", "cli", "sti",
    "cld", "std", "@gd@h3", "@ge@h4",
};

// The index is the byte after 0x0F. This table knows no prefixes; in 64-bit code
// LongModeTwoByteTemplate covers the forms that a prefix turns into another instruction. "@gg"
// stands alone because group g carries its operands, while "@gk#Ev , #Ib " takes only the mnemonic
// from group k, so reg 5 gives "bts     #Ev , #Ib ". In movzx and movsx the source is named by
// "#Eb" or "#Ew" beside a "#Gv" destination, as each operand sets the data size anew.
const std::array<const char*, 256> kTwoByte = {
    // 0x00
    "@gf", kData, "lar #Gv , #Ew ", "lsl #Gv , #Ew ",
    kData, kData, "clts", kData,
    "invd", "wbinvd", kData, "ud2",
    kData, kData, kData, kData,
    // 0x10; 0x18 to 0x1F are hints, no-ops to processors that lack them,
    // which compilers use as no-ops of any length (0x1F /0)
    kData, kData, kData, kData, kData, kData, kData, kData,
    "@gl", "nop #Ev ", "nop #Ev ", "nop #Ev ", "nop #Ev ", "nop #Ev ", "nop #Ev ", "nop #Ev ",
    // 0x20
    "mov #Rd , #Cd ", "mov #Rd , #Dd ", "mov #Cd , #Rd ", "mov #Dd , #Rd ",
    kData, kData, kData, kData,
    kData, kData, kData, kData, kData, kData, kData, kData,
    // 0x30
    "wrmsr", "rdtsc", "rdmsr", "rdpmc", kData, kData, kData, kData,
    kData, kData, kData, kData, kData, kData, kData, kData,
    // 0x40
    "cmovo #Gv , #Ev ", "cmovno #Gv , #Ev ", "cmovb #Gv , #Ev ", "cmovnb #Gv , #Ev ",
    "cmovz #Gv , #Ev ", "cmovnz #Gv , #Ev ", "cmovbe #Gv , #Ev ", "cmovnbe #Gv , #Ev ",
    "cmovs #Gv , #Ev ", "cmovns #Gv , #Ev ", "cmovp #Gv , #Ev ", "cmovnp #Gv , #Ev ",
    "cmovl #Gv , #Ev ", "cmovnl #Gv , #Ev ", "cmovle #Gv , #Ev ", "cmovnle #Gv , #Ev ",
    // 0x50
    kData, kData, kData, kData, kData, kData, kData, kData,
    kData, kData, kData, kData, kData, kData, kData, kData,
    // 0x60
    "%c:punpcklbw #Pq , #Qd ", "%c:punpcklwd #Pq , #Qd ",
    "%c:punpckldq #Pq , #Qd ", "%c:packsswb #Pq , #Qq ",
    "%c:pcmpgtb #Pq , #Qq ", "%c:pcmpgtw #Pq , #Qq ",
    "%c:pcmpgtd #Pq , #Qq ", "%c:packuswb #Pq , #Qq ",
    "%c:punpckhbw #Pq , #Qq ", "%c:punpckhwd #Pq , #Qq ",
    "%c:punpckhdq #Pq , #Qq ", "%c:packssdw #Pq , #Qq ",
    kData, kData, "movd #Pq , #Ed ", "movq #Pq , #Qq ",
    // 0x70
    kData, "@gg", "@gh", "@gi",
    "pcmpeqb #Pq , #Qq ", "pcmpeqw #Pq , #Qq ", "pcmpeqd #Pq , #Qq ", "emms",
    kData, kData, kData, kData,
    kData, kData, "movd #Ed , #Pq ", "movq #Qq , #Pq ",
    // 0x80
    "jo #Jvj", "jno #Jvj", "jb #Jvj", "jnb #Jvj",
    "jz #Jvj", "jnz #Jvj", "jbe #Jvj", "jnbe #Jvj",
    "js #Jvj", "jns #Jvj", "jp #Jvj", "jnp #Jvj",
    "jl #Jvj", "jnl #Jvj", "jle #Jvj", "jnle #Jvj",
    // 0x90
    "seto #Eb ", "setno #Eb ", "setb #Eb ", "setnb #Eb ",
    "setz #Eb ", "setnz #Eb ", "setbe #Eb ", "setnbe #Eb ",
    "sets #Eb ", "setns #Eb ", "setp #Eb ", "setnp #Eb ",
    "setl #Eb ", "setnl #Eb ", "setle #Eb ", "setnle #Eb ",
    // 0xA0
    "push fs", "pop fs", "cpuid", "bt #Ev , #Gv ",
    "shld #Ev , #Gv , #Ib ", "shld #Ev , #Gv , cl", kData, kData,
    "push gs", "pop gs", "rsm", "bts #Ev , #Gv ",
    "shrd #Ev , #Gv , #Ib ", "shrd #Ev , #Gv , cl", kData, "imul #Gv , #Ev ",
    // 0xB0
    "cmpxchg #Eb , #Gb ", "cmpxchg #Ev , #Gv ", "lss #Gv , #Mp ", "btr #Ev , #Gv ",
    "lfs #Gv , #Mp ", "lgs #Gv , #Mp ", "movzx #Gv , #Eb ", "movzx #Gv , #Ew ",
    kData, "ud2", "@gk#Ev , #Ib ", "btc #Ev , #Gv ",
    "bsf #Gv , #Ev ", "bsr #Gv , #Ev ", "movsx #Gv , #Eb ", "movsx #Gv , #Ew ",
    // 0xC0
    "xadd #Eb , #Gb ", "xadd #Ev , #Gv ", kData, kData,
    kData, kData, kData, "@gj",
    "bswap eax", "bswap ecx", "bswap edx", "bswap ebx",
    "bswap esp", "bswap ebp", "bswap esi", "bswap edi",
    // 0xD0
    kData, "psrlw #Pq , #Qq ", "psrld #Pq , #Qq ", "psrlq #Pq , #Qq ",
    kData, "pmullw #Pq , #Qq ", kData, kData,
    "psubusb #Pq , #Qq ", "psubusw #Pq , #Qq ", kData, "pand #Pq , #Qq ",
    "paddusb #Pq , #Qq ", "paddusw #Pq , #Qq ", kData, "pandn #Pq , #Qq ",
    // 0xE0
    kData, "psraw #Pq , #Qq ", "psrad #Pq , #Qq ", kData,
    kData, "pmulhw #Pq , #Qq ", kData, kData,
    "psubsb #Pq , #Qq ", "psubsw #Pq , #Qq ", kData, "por #Pq , #Qq ",
    "paddsb #Pq , #Qq ", "paddsw #Pq , #Qq ", kData, "pxor #Pq , #Qq ",
    // 0xF0
    kData, "psllw #Pq , #Qq ", "pslld #Pq , #Qq ", "psllq #Pq , #Qq ",
    kData, "pmaddwd #Pq , #Qq ", kData, kData,
    "psubb #Pq , #Qq ", "psubw #Pq , #Qq ", "psubd #Pq , #Qq ", kData,
    "paddb #Pq , #Qq ", "paddw #Pq , #Qq ", "paddd #Pq , #Qq ", kData,
};

// Groups by letter, each by the ModRM reg field. "a" to "e" are completed by
// the outer template or an operand group; the others carry their operands.
const std::array<std::array<const char*, 8>, 12> kGroups = {{
    // a: immediate arithmetic
    {"add ", "or ", "adc ", "sbb ", "and ", "sub ", "xor ", "cmp "},
    // b: shifts and rotations
    {"rol ", "ror ", "rcl ", "rcr ", "shl ", "shr ", kData, "sar "},
    // c: unary operations
    {"test ", kData, "not ", "neg ", "mul ", "imul ", "div ", "idiv "},
    // d: inc and dec of a byte
    {"inc ", "dec ", kData, kData, kData, kData, kData, kData},
    // e: inc, dec, calls, jumps, push
    {"inc ", "dec ", "call ", "call far ", "jmp ", "jmp far ", "push ", kData},
    // f: system segment registers (0x0F 0x00)
    {"sldt #Ew ", "str #Ew ", "lldt #Ew ", "ltr #Ew ", "verr #Ew ", "verw #Ew ",
     kData, kData},
    // g, h, i: MMX shifts by an immediate (0x0F 0x71 to 0x73)
    {kData, kData, "psrlw #Qq , #Ib ", kData, "psraw #Qq , #Ib ", kData,
     "psllw #Qq , #Ib ", kData},
    {kData, kData, "psrld #Qq , #Ib ", kData, "psrad #Qq , #Ib ", kData,
     "pslld #Qq , #Ib ", kData},
    {kData, kData, "psrlq #Qq , #Ib ", kData, kData, kData, "psllq #Qq , #Ib ",
     kData},
    // j: cmpxchg8b (0x0F 0xC7)
    {kData, "cmpxchg8b #Mq ", kData, kData, kData, kData, kData, kData},
    // k: bit tests with an immediate (0x0F 0xBA)
    {kData, kData, kData, kData, "bt ", "bts ", "btr ", "btc "},
    // l: prefetches, the rest hint no-ops (0x0F 0x18)
    {"prefetchnta #Mb ", "prefetcht0 #Mb ", "prefetcht1 #Mb ", "prefetcht2 #Mb ", "nop #Ev ",
     "nop #Ev ", "nop #Ev ", "nop #Ev "},
}};

// Operand groups completing groups c (byte and full size), d and e.
const std::array<std::array<const char*, 8>, 4> kOperandGroups = {{
    {", #Ib ", "", "", "", ", al", ", al", "", ""},
    {", #Iv ", "", "", "", "", "", "", ""},
    {"#Eb ", "#Eb ", "", "", "", "", "", ""},
    {"#Ev ", "#Ev ", "#Ev ", "#Ep ", "#Ev ", "#Ep ", "#Ev ", ""},
}};

// Floating point, memory forms by escape and reg field.
const std::array<std::array<const char*, 8>, 8> kFloatMemory = {{
    {"fadd #Md ", "fmul #Md ", "fcom #Md ", "fcomp #Md ", "fsub #Md ",
     "fsubr #Md ", "fdiv #Md ", "fdivr #Md "},
    {"fld #Md ", kData, "fst #Md ", "fstp #Md ", "fldenv #M  ", "fldcw #Mw ",
     "fstenv #M  ", "fstcw #Mw "},
    {"fiadd #Md ", "fimul #Md ", "ficom #Md ", "ficomp #Md ", "fisub #Md ",
     "fisubr #Md ", "fidiv #Md ", "fidivr #Md "},
    {"fild #Md ", kData, "fist #Md ", "fistp #Md ", kData, "fld #Mt ", kData,
     "fstp #Mt "},
    {"fadd #Mq ", "fmul #Mq ", "fcom #Mq ", "fcomp #Mq ", "fsub #Mq ",
     "fsubr #Mq ", "fdiv #Mq ", "fdivr #Mq "},
    {"fld #Mq ", kData, "fst #Mq ", "fstp #Mq ", "frstor #M  ", kData,
     "fsave #M  ", "fstsw #Mw "},
    {"fiadd #Mw ", "fimul #Mw ", "ficom #Mw ", "ficomp #Mw ", "fisub #Mw ",
     "fisubr #Mw ", "fidiv #Mw ", "fidivr #Mw "},
    {"fild #Mw ", kData, "fist #Mw ", "fistp #Mw ", "fbld #Mt ", "fild #Mq ",
     "fbstp #Mt ", "fistp #Mq "},
}};

// Floating point, register forms: per escape, eight rows of eight ModRM
// bytes (0xC0-0xC7, 0xC8-0xCF, ...). A row is a pattern in which "*" stands
// for the register number, or eight names separated by "|" (an empty name
// is a reserved form), or empty when the whole row is reserved.
const std::array<std::array<const char*, 8>, 8> kFloatRegister = {{
    {"fadd st(0), st(*)", "fmul st(0), st(*)", "fcom st(0), st(*)",
     "fcomp st(0), st(*)", "fsub st(0), st(*)", "fsubr st(0), st(*)",
     "fdiv st(0), st(*)", "fdivr st(0), st(*)"},
    {"fld st(*)", "fxch st(*)", "fnop|||||||", "",
     "fchs|fabs|||ftst|fxam||", "fld1|fldl2t|fldl2e|fldpi|fldlg2|fldln2|fldz|",
     "f2xm1|fyl2x|fptan|fpatan|fxtract|fprem1|fdecstp|fincstp",
     "fprem|fyl2xp1|fsqrt|fsincos|frndint|fscale|fsin|fcos"},
    {"fcmovb st(0), st(*)", "fcmove st(0), st(*)", "fcmovbe st(0), st(*)",
     "fcmovu st(0), st(*)", "", "|fucompp||||||", "", ""},
    {"fcmovnb st(0), st(*)", "fcmovne st(0), st(*)", "fcmovnbe st(0), st(*)",
     "fcmovnu st(0), st(*)", "||fclex|finit||||", "fucomi st(0), st(*)",
     "fcomi st(0), st(*)", ""},
    {"fadd st(*), st(0)", "fmul st(*), st(0)", "", "", "fsubr st(*), st(0)",
     "fsub st(*), st(0)", "fdivr st(*), st(0)", "fdiv st(*), st(0)"},
    {"ffree st(*)", "", "fst st(*)", "fstp st(*)", "fucom st(*)", "fucomp st(*)",
     "", ""},
    {"faddp st(*), st(0)", "fmulp st(*), st(0)", "", "|fcompp||||||",
     "fsubrp st(*), st(0)", "fsubp st(*), st(0)", "fdivrp st(*), st(0)",
     "fdivp st(*), st(0)"},
    {"", "", "", "", "fstsw ax|||||||", "fucomip st(0), st(*)",
     "fcomip st(0), st(*)", ""},
}};

// The vector (SSE and SSE2) instructions of 64-bit code, by the prefix that
// selects them (0 for none) and the byte after 0x0F; V is the xmm register
// of the reg field, W the xmm register or memory of the ModRM operand, and
// the size letter x stands for 16 bytes.
struct TVectorEntry {
  // 0, 0x66, 0xF2 or 0xF3. LongModeTwoByteTemplate prefers a repeat prefix to 0x66, so an
  // instruction with both is looked up under 0xF2 or 0xF3.
  uint8_t Prefix;
  uint8_t Opcode;
  // Not padded; VectorTemplate keeps the padded text at the same index of its own table.
  const char* Raw;
};

const TVectorEntry kVector[] = {
    {0x00, 0x10, "movups #Vx , #Wx "}, {0x00, 0x11, "movups #Wx , #Vx "},
    {0x00, 0x14, "unpcklps #Vx , #Wx "}, {0x00, 0x28, "movaps #Vx , #Wx "},
    {0x00, 0x29, "movaps #Wx , #Vx "}, {0x00, 0x2E, "ucomiss #Vx , #Wd "},
    {0x00, 0x2F, "comiss #Vx , #Wd "}, {0x00, 0x54, "andps #Vx , #Wx "},
    {0x00, 0x55, "andnps #Vx , #Wx "}, {0x00, 0x56, "orps #Vx , #Wx "},
    {0x00, 0x57, "xorps #Vx , #Wx "}, {0x00, 0x58, "addps #Vx , #Wx "},
    {0x00, 0x59, "mulps #Vx , #Wx "}, {0x00, 0x5C, "subps #Vx , #Wx "},
    {0x00, 0x5E, "divps #Vx , #Wx "}, {0x00, 0xC6, "shufps #Vx , #Wx , #Ib "},
    {0x66, 0x10, "movupd #Vx , #Wx "}, {0x66, 0x11, "movupd #Wx , #Vx "},
    {0x66, 0x14, "unpcklpd #Vx , #Wx "}, {0x66, 0x28, "movapd #Vx , #Wx "},
    {0x66, 0x29, "movapd #Wx , #Vx "}, {0x66, 0x2E, "ucomisd #Vx , #Wq "},
    {0x66, 0x2F, "comisd #Vx , #Wq "}, {0x66, 0x50, "movmskpd #Gd , #Wx "},
    {0x66, 0x54, "andpd #Vx , #Wx "}, {0x66, 0x55, "andnpd #Vx , #Wx "},
    {0x66, 0x56, "orpd #Vx , #Wx "}, {0x66, 0x57, "xorpd #Vx , #Wx "},
    {0x66, 0x58, "addpd #Vx , #Wx "}, {0x66, 0x59, "mulpd #Vx , #Wx "},
    {0x66, 0x5C, "subpd #Vx , #Wx "}, {0x66, 0x5E, "divpd #Vx , #Wx "},
    {0x66, 0x60, "punpcklbw #Vx , #Wx "}, {0x66, 0x61, "punpcklwd #Vx , #Wx "},
    {0x66, 0x62, "punpckldq #Vx , #Wx "}, {0x66, 0x67, "packuswb #Vx , #Wx "},
    {0x66, 0x6C, "punpcklqdq #Vx , #Wx "}, {0x66, 0x6D, "punpckhqdq #Vx , #Wx "},
    {0x66, 0x6F, "movdqa #Vx , #Wx "}, {0x66, 0x70, "pshufd #Vx , #Wx , #Ib "},
    {0x66, 0x74, "pcmpeqb #Vx , #Wx "}, {0x66, 0x75, "pcmpeqw #Vx , #Wx "},
    {0x66, 0x76, "pcmpeqd #Vx , #Wx "}, {0x66, 0x7F, "movdqa #Wx , #Vx "},
    {0x66, 0xC6, "shufpd #Vx , #Wx , #Ib "}, {0x66, 0xD4, "paddq #Vx , #Wx "},
    {0x66, 0xD6, "movq #Wq , #Vx "}, {0x66, 0xDB, "pand #Vx , #Wx "},
    {0x66, 0xDF, "pandn #Vx , #Wx "}, {0x66, 0xEB, "por #Vx , #Wx "},
    {0x66, 0xEF, "pxor #Vx , #Wx "}, {0x66, 0xFA, "psubd #Vx , #Wx "},
    {0x66, 0xFB, "psubq #Vx , #Wx "}, {0x66, 0xFE, "paddd #Vx , #Wx "},
    {0xF3, 0x10, "movss #Vx , #Wd "}, {0xF3, 0x11, "movss #Wd , #Vx "},
    {0xF3, 0x2A, "cvtsi2ss #Vx , #Ev "}, {0xF3, 0x2C, "cvttss2si #Gv , #Wd "},
    {0xF3, 0x2D, "cvtss2si #Gv , #Wd "}, {0xF3, 0x51, "sqrtss #Vx , #Wd "},
    {0xF3, 0x58, "addss #Vx , #Wd "}, {0xF3, 0x59, "mulss #Vx , #Wd "},
    {0xF3, 0x5A, "cvtss2sd #Vx , #Wd "}, {0xF3, 0x5C, "subss #Vx , #Wd "},
    {0xF3, 0x5D, "minss #Vx , #Wd "}, {0xF3, 0x5E, "divss #Vx , #Wd "},
    {0xF3, 0x5F, "maxss #Vx , #Wd "}, {0xF3, 0x6F, "movdqu #Vx , #Wx "},
    {0xF3, 0x7E, "movq #Vx , #Wq "}, {0xF3, 0x7F, "movdqu #Wx , #Vx "},
    {0xF3, 0xE6, "cvtdq2pd #Vx , #Wq "},
    {0xF2, 0x10, "movsd #Vx , #Wq "}, {0xF2, 0x11, "movsd #Wq , #Vx "},
    {0xF2, 0x2A, "cvtsi2sd #Vx , #Ev "}, {0xF2, 0x2C, "cvttsd2si #Gv , #Wq "},
    {0xF2, 0x2D, "cvtsd2si #Gv , #Wq "}, {0xF2, 0x51, "sqrtsd #Vx , #Wq "},
    {0xF2, 0x58, "addsd #Vx , #Wq "}, {0xF2, 0x59, "mulsd #Vx , #Wq "},
    {0xF2, 0x5A, "cvtsd2ss #Vx , #Wq "}, {0xF2, 0x5C, "subsd #Vx , #Wq "},
    {0xF2, 0x5D, "minsd #Vx , #Wq "}, {0xF2, 0x5E, "divsd #Vx , #Wq "},
    {0xF2, 0x5F, "maxsd #Vx , #Wq "}, {0xF2, 0x70, "pshuflw #Vx , #Wx , #Ib "},
    {0xF3, 0x70, "pshufhw #Vx , #Wx , #Ib "}, {0x00, 0x13, "movlps #Mq , #Vx "},
    {0x00, 0x17, "movhps #Mq , #Vx "}, {0x00, 0x5B, "cvtdq2ps #Vx , #Wx "},
    {0x66, 0x12, "movlpd #Vx , #Mq "}, {0x66, 0x13, "movlpd #Mq , #Vx "},
    {0x66, 0x15, "unpckhpd #Vx , #Wx "}, {0x66, 0x16, "movhpd #Vx , #Mq "},
    {0x66, 0x17, "movhpd #Mq , #Vx "}, {0x66, 0x5A, "cvtpd2ps #Vx , #Wx "},
    {0x66, 0x64, "pcmpgtb #Vx , #Wx "}, {0x66, 0x65, "pcmpgtw #Vx , #Wx "},
    {0x66, 0x66, "pcmpgtd #Vx , #Wx "}, {0x66, 0x68, "punpckhbw #Vx , #Wx "},
    {0x66, 0x69, "punpckhwd #Vx , #Wx "}, {0x66, 0x6A, "punpckhdq #Vx , #Wx "},
    {0x66, 0xC4, "pinsrw #Vx , #Ew , #Ib "}, {0x66, 0xC5, "pextrw #Gd , #Wx , #Ib "},
    {0x66, 0xD8, "psubusb #Vx , #Wx "}, {0x66, 0xD9, "psubusw #Vx , #Wx "},
    {0x66, 0xE6, "cvttpd2dq #Vx , #Wx "}, {0x66, 0xF4, "pmuludq #Vx , #Wx "},
    {0x66, 0xFC, "paddb #Vx , #Wx "}, {0x66, 0xFD, "paddw #Vx , #Wx "},
};

// The shifts of an xmm register by an immediate (66 0F 71 to 73), by
// opcode and ModRM reg field; null entries are reserved.
const std::array<std::array<const char*, 8>, 3> kVectorShifts = {{
    {nullptr, nullptr, "psrlw #Wx , #Ib ", nullptr, "psraw #Wx , #Ib ", nullptr, "psllw #Wx , #Ib ", nullptr},
    {nullptr, nullptr, "psrld #Wx , #Ib ", nullptr, "psrad #Wx , #Ib ", nullptr, "pslld #Wx , #Ib ", nullptr},
    {nullptr, nullptr, "psrlq #Wx , #Ib ", "psrldq #Wx , #Ib ", nullptr, nullptr, "psllq #Wx , #Ib ",
     "pslldq #Wx , #Ib "},
}};

// Expects a ModRM byte of 0xC0 or more and an Escape of 0 to 7, which FloatingPointTemplate
// ensures. The middle three bits of ModRM pick the row, the low three the register or the name
// within it. The kind of row is told from its characters alone, so a '|' in a row makes it a list
// even if it also held a '*'.
std::string FloatRegisterEntry(uint8_t Escape, uint8_t ModRM) {
  const std::string row = kFloatRegister[Escape][(ModRM >> 3) & 7];
  const int reg = ModRM & 7;
  std::string entry;
  if (row.find('|') != std::string::npos) {
    size_t start = 0;
    // Each pass steps behind one more '|'. For D9 E4 the row is "fchs|fabs|||ftst|fxam||" and reg
    // is 4, so start goes 5, 10, 11, 12 and stops at "ftst". A list needs all seven separators:
    // with one missing, find would return npos, npos + 1 is 0, and the scan would begin again at
    // the first name.
    for (int i = 0; i < reg; ++i) start = row.find('|', start) + 1;
    // No '|' follows the eighth name. The count is then npos - start, still far larger than the
    // row, and substr stops at the row's end.
    entry = row.substr(start, row.find('|', start) - start);
  } else if (const size_t star = row.find('*'); star != std::string::npos) {
    entry = row;
    // One digit replaces one character, which fits because reg is 0 to 7: D8 C3 turns "fadd st(0),
    // st(*)" into "fadd st(0), st(3)". Just the first '*' is replaced, so a pattern can hold only
    // one.
    entry[star] = static_cast<char>('0' + reg);
  } else {
    // With the table as it stands, only the empty, reserved rows arrive here.
    entry = row;
  }
  // An empty entry comes from a reserved row or from a reserved name within a list, and both
  // become the data marker. Other entries are padded on each call, as this table has no padded
  // copy.
  return entry.empty() ? std::string(kData) : PadMnemonic(entry);
}

}  // namespace

// The padded table is built on the first call and lives until the program ends, so callers may
// hold on to the reference. C++ runs such a setup once even if several threads arrive together. A
// uint8_t index cannot leave the 256 entries.
const std::string& OneByteTemplate(uint8_t Opcode) {
  static const auto table = Padded(kOneByte);
  return table[Opcode];
}

// Opcode is the second byte, the one after 0x0F. The reference has the same lifetime as that of
// OneByteTemplate.
const std::string& TwoByteTemplate(uint8_t Opcode) {
  static const auto table = Padded(kTwoByte);
  return table[Opcode];
}

const std::string& GroupTemplate(char Group, uint8_t Reg) {
  // Padded handles one row of eight, so the lambda calls it once per group; the size is taken from
  // kGroups, and a group added there needs no change here.
  static const auto table = [] {
    std::array<std::array<std::string, 8>, kGroups.size()> padded;
    for (size_t g = 0; g < kGroups.size(); ++g) padded[g] = Padded(kGroups[g]);
    return padded;
  }();
  // The function returns a reference, so the marker needs a string that outlives the call; one
  // made from kData in the return statement would be gone at once.
  static const std::string data = kData;
  const size_t index = static_cast<size_t>(Group - 'a');
  // A letter below 'a' would wrap to a huge index, and either test catches it. With twelve groups
  // 'l' gives index 11, the last one, and 'm' gives 12 and is answered with the data marker.
  if (Group < 'a' || index >= table.size()) return data;
  // The mask keeps a Reg above 7 within the row of eight.
  return table[index][Reg & 7];
}

// Supplies the operands that depend on the reg field and so cannot stand in the outer template.
// For 0xF6 that template is "@gc#Eb @h1": reg 0 becomes "test    #Eb , #Ib ", reg 2 has an empty
// entry and stays "not     #Eb ", and reg 4 adds ", al" behind mul. The digits run from '1' to
// '4'.
const std::string& OperandGroupTemplate(char Group, uint8_t Reg) {
  static const auto table = [] {
    std::array<std::array<std::string, 8>, kOperandGroups.size()> copied;
    for (size_t g = 0; g < kOperandGroups.size(); ++g)
      for (size_t r = 0; r < 8; ++r) copied[g][r] = kOperandGroups[g][r];
    return copied;
  }();
  static const std::string none;
  const size_t index = static_cast<size_t>(Group - '1');
  // An unknown digit yields the empty string, unlike GroupTemplate, which answers an unknown
  // letter with the data marker. Nothing is then added to the text.
  if (Group < '1' || index >= table.size()) return none;
  return table[index][Reg & 7];
}

// Null means that the pair is not in the table, and LongModeTwoByteTemplate then goes on to its
// remaining cases. Any other result points into a static table, so it stays valid after the call
// and must not be deleted.
const std::string* VectorTemplate(uint8_t Prefix, uint8_t Opcode) {
  static const auto table = [] {
    std::array<std::string, std::size(kVector)> padded;
    for (size_t i = 0; i < padded.size(); ++i) padded[i] = PadMnemonic(kVector[i].Raw);
    return padded;
  }();
  // The two arrays run in step: the key is compared in kVector and the padded text returned from
  // the same index of table. A linear search is enough for a list of this length.
  for (size_t i = 0; i < table.size(); ++i)
    if (kVector[i].Prefix == Prefix && kVector[i].Opcode == Opcode) return &table[i];
  return nullptr;
}

// Opcode picks the row and Reg the entry: 66 0F 73 with reg 3 reads row 2, entry 3, "psrldq #Wx ,
// #Ib ". The 0x66 prefix is not checked here; the caller has to test it first.
std::optional<std::string> VectorShiftTemplate(uint8_t Opcode, uint8_t Reg) {
  // Keeps the subtraction below within the three rows of kVectorShifts.
  if (Opcode < 0x71 || Opcode > 0x73) return std::nullopt;
  const char* raw = kVectorShifts[Opcode - 0x71][Reg & 7];
  // Null has to be caught before PadMnemonic, whose std::string parameter cannot be made from it.
  // On nullopt LongModeTwoByteTemplate carries on, finds no vector entry for these opcodes and
  // shows the instruction as data.
  if (raw == nullptr) return std::nullopt;
  return PadMnemonic(raw);
}

std::string FloatingPointTemplate(uint8_t Escape, uint8_t ModRM) {
  // The low three bits are enough, so the opcode bytes 0xD8 to 0xDF and the plain numbers 0 to 7
  // reach the same rows: 0xDD & 7 is 5.
  Escape &= 7;
  // Any mod but 3 is a memory form, for which the reg field alone decides. DD with ModRM 0x45 has
  // mod 1 and reg 0, which gives "fld     #Mq ". The address is not handled here but left to the
  // "#M" operand.
  if ((ModRM >> 6) != 3) return PadMnemonic(kFloatMemory[Escape][(ModRM >> 3) & 7]);
  // With mod 3 the low three bits matter too, as a register number or as part of the opcode, so
  // the whole ModRM byte is passed on.
  return FloatRegisterEntry(Escape, ModRM);
}

}  // namespace qm::crashreport
