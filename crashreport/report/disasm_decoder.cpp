// One instruction's decoding: reading the code inside its window, the scan
// that expands a template's directives in place, and the finishing pass.
#include "crashreport/report/disasm_decoder.h"

#include <algorithm>

#include "crashreport/capture/hook_decoder.h"
#include "crashreport/report/disasm_tables.h"

namespace qm::crashreport {

// Turns one instruction into text by expanding a template. Expand scans it from left to right, and
// its operands and directives read further code bytes or put another template in their place. The
// output gathers in pieces, because operand size words and RIP-relative targets depend on what is
// decoded later; Finish joins them once the instruction's length is known. NextByte enforces the
// limit, and its exception unwinds the whole expansion into a data line. Prefixes, sizes and
// cached bytes stay in the object, so one decoder serves one Decode call.
TDisAsmDecoder::TDisAsmDecoder(const TDisAsm& Owner, const TCodeWindow& Code)
    : fOwner(Owner),
      fCode(Code),
      fLimit(std::min(Code.Length, kMaxInstructionLength)),
      fAddressSize(Code.LongMode ? 8 : 4) {}

std::string TDisAsmDecoder::Decode(int32_t& Size) {
  if (fCode.Bytes == nullptr || fCode.Length == 0) {
    // Size 0 means no progress, so a caller that loops over code must stop on it.
    Size = 0;
    return {};
  }
  try {
    Expand(OpcodeTemplate());
  } catch (const TOverrun&) {
    // Not a whole instruction inside the window: its first byte is data,
    // and the next call starts at the byte after it.
    fPieces.assign(1, TPiece{TPiece::TKind::Data, {}, 0});
    // Finish lists fConsumed bytes, so this also cuts the data line to one byte.
    fConsumed = 1;
  }
  const bool data = std::any_of(fPieces.begin(), fPieces.end(),
                                [](const TPiece& piece) { return piece.Kind == TPiece::TKind::Data; });
  // This comes before Size is taken because Size and the data line must cover the same bytes.
  if (data && fCode.LongMode) ConsumeWholeInstruction();
  Size = static_cast<int32_t>(fConsumed);
  return Finish();
}

const uint8_t* TDisAsmDecoder::Position() const { return fCode.Bytes + fConsumed; }

uint8_t TDisAsmDecoder::NextByte() {
  if (fConsumed >= fLimit) throw TOverrun{};
  return fCode.Bytes[fConsumed++];
}

uint32_t TDisAsmDecoder::NextValue(int32_t Bytes) {
  uint32_t value = 0;
  // The lowest byte comes first: 34 12 gives 0x1234. Bytes may be at most 4, as a shift by 32 is
  // undefined.
  for (int32_t i = 0; i < Bytes; ++i) value |= static_cast<uint32_t>(NextByte()) << (8 * i);
  return value;
}

uint8_t TDisAsmDecoder::ModRM() {
  // The group choice and the operands share this one byte. Reading it again would consume the byte
  // after it.
  if (!fModRM) fModRM = NextByte();
  return *fModRM;
}

uint8_t TDisAsmDecoder::SIB() {
  if (!fSIB) fSIB = NextByte();
  return *fSIB;
}

// Bits 3 to 5 hold the number: 0xD8 is 11 011 000 and gives 3.
uint8_t TDisAsmDecoder::Reg() { return (ModRM() >> 3) & 7; }

void TDisAsmDecoder::Expand(std::string Text) {
  size_t pos = 0;
  while (pos < Text.size()) {
    const char c = Text[pos];
    if (c == '#' && pos + 4 <= Text.size()) {
      Operand(Text[pos + 1], Text[pos + 2], Text[pos + 3]);
      pos += 4;
    } else if (c == '@' && pos + 2 <= Text.size()) {
      // A directive at the very end of a template has no argument and gets a blank.
      const char argument = pos + 2 < Text.size() ? Text[pos + 2] : ' ';
      size_t length = 3;
      const std::string inserted = Directive(Text[pos + 1], argument, length);
      // The inserted template is scanned in turn from the same position.
      Text.replace(pos, std::min(length, Text.size() - pos), inserted);
    } else if (c == '%' && pos + 3 <= Text.size() && Text[pos + 1] == 'c') {
      fPieces.push_back(TPiece{TPiece::TKind::Data, {}, 0});
      // A dot after the mark ends the scan; with any other character that character is skipped and
      // the rest is still expanded.
      if (Text[pos + 2] == '.') return;
      pos += 3;
    } else {
      AddText(std::string_view(&Text[pos], 1));
      ++pos;
    }
  }
}

std::string TDisAsmDecoder::Directive(char Kind, char Argument, size_t& Length) {
  switch (Kind) {
    case 'c':
      if (Argument == '2') {
        const uint8_t opcode = NextByte();
        // The 64-bit table goes first and leaves to the common one what it does not define.
        if (fCode.LongMode)
          if (std::optional<std::string> text = LongModeTwoByteTemplate(opcode)) return *text;
        return TwoByteTemplate(opcode);
      }
      return FloatingPointTemplate(static_cast<uint8_t>(Argument - 'a'), ModRM());
    case 'e':
      // With argument 'a' and an 'x' following in the template, sizes 8, 4 and 2 give rax, eax and
      // ax.
      if (fOperandSize == 8) return std::string{'r', Argument};
      return fOperandSize == 4 ? std::string{'e', Argument} : std::string{Argument};
    case 'g':
      return GroupTemplate(Argument, Reg());
    case 'h':
      return OperandGroupTemplate(Argument, Reg());
    case 'm':
      // This directive has no argument, so the character after it must stay in the template.
      Length = 2;
      fForceSize = true;
      return {};
    case 'o':
      return SizeSuffix(Argument);
    case 'p':
      // The prefix is replaced by the template of the opcode after it, so a run of prefixes
      // unwinds one by one in Expand. A later segment prefix overrides an earlier one.
      fSegment = std::string{Argument, 's'};
      return OpcodeTemplate();
    case 's':
      // The size is changed before the next template is fetched, so that everything decoded from
      // there on sees it.
      if (Argument == 'o') {
        fOperandSize = 2;
        fOperandPrefix = true;
      } else {
        fAddressSize = fCode.LongMode ? 4 : 2;
      }
      return OpcodeTemplate();
    default:
      // Only the sign itself is consumed; what follows is scanned as usual.
      Length = 1;
      AddText("@");
      return {};
  }
}

std::string TDisAsmDecoder::SizeSuffix(char Digit) const {
  // The digit names a suffix family, not a size: '4' gives w, d or q for operand sizes 2, 4 and 8.
  if (fOperandSize == 8) {
    switch (Digit) {  // cdqe, cqo, movsq, pushfq
      case '2': return "dq";
      case '4': return "q";
      case '8': return "o";
      case 'e': return "e";
      default: return {};
    }
  }
  const bool full = fOperandSize == 4;
  switch (Digit) {
    case '2': return full ? "w" : "b";
    case '4': return full ? "d" : "w";
    case '8': return full ? "q" : "d";
    case 'e': return full ? "de" : "w";  // cwde or cbw
    default: return {};
  }
}

void TDisAsmDecoder::SetDataSize(char SizeLetter) {
  const bool full = fOperandSize >= 4;
  switch (SizeLetter) {
    case 'b': fDataSize = 1; break;
    case 'w': fDataSize = 2; break;
    case 'd': fDataSize = 4; break;
    case 'q': fDataSize = 8; break;
    case 's': fDataSize = 6; break;
    case 't': fDataSize = 10; break;
    case 'x': fDataSize = 16; break;
    case 'v': fDataSize = fOperandSize; break;
    case 'c': fDataSize = full ? 2 : 1; break;
    case 'a': fDataSize = full ? 8 : 4; break;
    case 'p': fDataSize = fAddressSize == 2 ? 4 : 6; break;
    // A blank also withdraws an earlier request to show the size.
    case ' ':
      fDataSize = 0;
      fForceSize = false;
      break;
    default: break;
  }
}

void TDisAsmDecoder::AddText(std::string_view Text) {
  // Text after a mark needs its own piece, or it would move ahead of the mark.
  if (fPieces.empty() || fPieces.back().Kind != TPiece::TKind::Text)
    fPieces.push_back(TPiece{TPiece::TKind::Text, {}, 0});
  fPieces.back().Text += Text;
}

namespace {

std::string SizeWord(int32_t Size) {
  switch (Size) {
    case 2: return "word ptr ";
    case 4: return "dword ptr ";
    case 8: return "qword ptr ";
    case 10: return "tbyte ptr ";
    case 16: return "xmmword ptr ";
    case 6: return {};
    default: return "byte ptr ";
  }
}

}  // namespace

std::string TDisAsmDecoder::Finish() const {
  std::string text;
  bool data = false;
  for (const TPiece& piece : fPieces) {
    switch (piece.Kind) {
      case TPiece::TKind::Text: text += piece.Text; break;
      case TPiece::TKind::RipTarget: {
        // The displacement counts from the instruction's end, known only now that any immediate
        // after it has been read. At 0x1000 with 7 bytes and displacement -16 the target is 0xFF7.
        const uintptr_t target = fCode.Address + fConsumed + static_cast<uintptr_t>(int64_t(piece.Size));
        std::string reached = "$" + HexText(target, 8);
        if (fOwner.OnAddressRef) fOwner.OnAddressRef(fOwner.Param, fCode.Bytes + piece.Offset, target, reached);
        text += reached;
        break;
      }
      case TPiece::TKind::SizePlace:
        // The flag is tested here so that a directive standing after the operand still affects it.
        if (fForceSize) text += SizeWord(piece.Size);
        break;
      case TPiece::TKind::Data:
        // What the template leaves after the data mark is its comment.
        data = true;
        text.clear();
        break;
    }
  }
  // Prefix words are left out of a data line, which lists the prefix bytes themselves.
  if (!data) return PrefixText() + text;
  std::string line = "DB      $" + HexText(fCode.Bytes[0], 2);
  for (size_t i = 1; i < fConsumed; ++i) line += ", $" + HexText(fCode.Bytes[i], 2);
  return line + "  //" + text;
}

}  // namespace qm::crashreport
