// The map-file walk (see mapfile_parser.h). A table whose header is missing is
// skipped without moving the cursor, so the tables after it are still found.
#include "crashreport/capture/mapfile_parser.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace qm::crashreport {
namespace {

// Loads a linker's map text whole and walks it front to back, handing each row to the overrides of
// a derived class. Parse looks for the tables in a fixed order through a cursor that stays within
// the text, and takes rows for as long as the next one starts with a decimal digit. Names are
// passed on as bare pointers into the text, so they are valid only while the parser lives.
// MapStringToStr and MapStringToFileName cut such a pointer down to a real string when one is
// needed.
bool IsBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The text primitives of the walk. Every step stops at the end of the text.
class TMapTextCursor {
public:
  TMapTextCursor(const char* begin, const char* end) : fPos(begin), fEnd(end) {}

  const char* Position() const { return fPos; }
  void SetPosition(const char* position) { fPos = position; }
  bool AtDecimalDigit() const { return fPos < fEnd && IsDecimalDigit(*fPos); }

  // Blanks include CR and LF, so this also crosses line ends and empty lines.
  void SkipBlanks() {
    while (fPos < fEnd && IsBlank(*fPos)) ++fPos;
  }

  // Leaves the cursor on the first visible character of the next non-empty line, which is where
  // the row loops test for a digit.
  void SkipToNextLine() {
    while (fPos < fEnd && *fPos != '\n') ++fPos;
    if (fPos < fEnd) ++fPos;
    SkipBlanks();
  }

  // Digits wrap modulo 2^32 rather than overflow: a corrupt map gives a wrong
  // number, never undefined behaviour.
  uint32_t ReadHexNumber() {
    SkipBlanks();
    uint32_t value = 0;
    // Any non-hex character ends the number. For "0001A2H" the value goes 1, 26, 418, and the H is
    // then consumed below.
    for (int digit; fPos < fEnd && (digit = HexDigitValue(*fPos)) >= 0; ++fPos)
      value = value * 16 + uint32_t(digit);
    // Left in place, the H suffix of a length would be read as the start of the section name that
    // follows.
    if (fPos < fEnd && (*fPos == 'H' || *fPos == 'h')) ++fPos;
    return value;
  }

  int32_t ReadDecimalNumber() {
    SkipBlanks();
    uint32_t value = 0;
    for (; fPos < fEnd && IsDecimalDigit(*fPos); ++fPos) value = value * 10 + uint32_t(*fPos - '0');
    return int32_t(value);
  }

  // "0001:00000100" gives segment 1 and offset 256. Without a colon the offset stays 0 and the
  // cursor rests behind the first number.
  TCLMapAddress ReadAddress() {
    TCLMapAddress address;
    address.Segment = uint16_t(ReadHexNumber());
    if (fPos < fEnd && *fPos == ':') {
      ++fPos;
      address.Offset = int32_t(ReadHexNumber());
    }
    return address;
  }

  // Only the start is returned and nothing is terminated in the text; the reader of the pointer
  // has to find the end of the word.
  TCLMapString ReadString() {
    SkipBlanks();
    const char* start = fPos;
    while (fPos < fEnd && !IsBlank(*fPos)) ++fPos;
    return start;
  }

  // Moves past "<letter>=" on the current line and reads the string there;
  // nullptr when the line has no such parameter.
  TCLMapString ReadParameter(char letter) {
    // The bound p + 1 < fEnd keeps p[1] inside the text. The cursor moves only on a match, so a
    // missing parameter does not hinder the search for the next one.
    for (const char* p = fPos; p + 1 < fEnd && *p != '\r' && *p != '\n'; ++p) {
      if (p[0] == letter && p[1] == '=') {
        fPos = p + 2;
        return ReadString();
      }
    }
    return nullptr;
  }

  bool StartsWith(std::string_view prefix) const {
    return std::size_t(fEnd - fPos) >= prefix.size() &&
           std::memcmp(fPos, prefix.data(), prefix.size()) == 0;
  }

  // The step is capped at the remaining text, so the cursor cannot pass fEnd.
  void Advance(std::size_t count) { fPos += std::min<std::size_t>(count, std::size_t(fEnd - fPos)); }

  // The next "(" before the end of the current line; nullptr when none.
  TCLMapString FindOpeningParenthesisOnLine() const {
    for (const char* p = fPos; p < fEnd && *p != '\r' && *p != '\n' && *p != '\0'; ++p)
      if (*p == '(') return p;
    return nullptr;
  }

  // Reads lines until one holds the four words in order; leaves the cursor on
  // the blanks-skipped start of the table's first row. Without such a line the
  // cursor stays where it was.
  bool FindTable(const std::array<std::string_view, 4>& words) {
    // The search uses its own pointer, so a header that is not found leaves fPos untouched for the
    // next table.
    const char* lineStart = fPos;
    while (lineStart < fEnd) {
      const char* lineEnd = lineStart;
      while (lineEnd < fEnd && *lineEnd != '\r' && *lineEnd != '\n' && *lineEnd != '\0') ++lineEnd;
      if (HoldsWordsInOrder(std::string_view(lineStart, std::size_t(lineEnd - lineStart)), words)) {
        fPos = lineEnd;
        SkipBlanks();
        return true;
      }
      // A NUL byte ends the search, even with text behind it.
      if (lineEnd < fEnd && *lineEnd == '\0') break;
      // For a CR LF pair the next round sees an empty line at the LF, which cannot match and does
      // no harm.
      lineStart = lineEnd < fEnd ? lineEnd + 1 : fEnd;
    }
    return false;
  }

private:
  static bool HoldsWordsInOrder(std::string_view line, const std::array<std::string_view, 4>& words) {
    std::size_t from = 0;
    // Each word is sought behind the previous one, so "Address Publics by Value" fails the search
    // for "Name" after "by". Words match as plain substrings, with any text between them.
    for (std::string_view word : words) {
      const std::size_t at = line.find(word, from);
      if (at == std::string_view::npos) return false;
      from = at + word.size();
    }
    return true;
  }

  const char* fPos;
  const char* fEnd;
};

constexpr std::string_view kLineNumbersHeader = "Line numbers for";

}  // namespace

TCLAbstractMapParser::TCLAbstractMapParser(const std::string& MapFileName) {
  std::error_code error;
  // The overload with an error code returns false for a path that cannot be examined, where the
  // other would throw.
  if (!std::filesystem::is_regular_file(MapFileName, error)) return;
  fHasStream = true;
  std::ifstream file(MapFileName, std::ios::binary);
  fText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) fText.clear();  // half a map would give wrong answers
}

void TCLAbstractMapParser::Parse() {
  if (!fHasStream) return;
  FLinkerBug = false;
  TMapTextCursor cursor(fText.data(), fText.data() + fText.size());

  if (cursor.FindTable({"Start", "Length", "Name", "Class"})) {
    // The loop always moves on, because ReadAddress consumes at least the digit tested here. A
    // line that starts with anything else ends the table.
    while (cursor.AtDecimalDigit()) {
      const TCLMapAddress address = cursor.ReadAddress();
      const int32_t length = int32_t(cursor.ReadHexNumber());
      TCLMapString sectionName = cursor.ReadString();
      TCLMapString groupName = cursor.ReadString();
      cursor.SkipToNextLine();
      ClassTableRow(address, length, sectionName, groupName);
    }
  }
  if (cursor.FindTable({"Detailed", "map", "of", "segments"})) {
    while (cursor.AtDecimalDigit()) {
      const TCLMapAddress address = cursor.ReadAddress();
      const int32_t length = int32_t(cursor.ReadHexNumber());
      // The order matters: reading C= moves the cursor behind its value, and M= is then sought
      // only in the rest of the line. Either may come back as nullptr.
      TCLMapString groupName = cursor.ReadParameter('C');
      TCLMapString unitName = cursor.ReadParameter('M');
      cursor.SkipToNextLine();
      SegmentRow(address, length, groupName, unitName);
    }
  }
  if (cursor.FindTable({"Address", "Publics", "by", "Name"})) {
    while (cursor.AtDecimalDigit()) {
      const TCLMapAddress address = cursor.ReadAddress();
      TCLMapString name = cursor.ReadString();
      // Unlike the tables above, the rest of the line is not skipped: the name is expected to be
      // last, and any text after it that is not a digit would end the table.
      cursor.SkipBlanks();
      PublicByNameRow(address, name);
    }
  }
  if (cursor.FindTable({"Address", "Publics", "by", "Value"})) {
    while (cursor.AtDecimalDigit()) {
      const TCLMapAddress address = cursor.ReadAddress();
      TCLMapString name = cursor.ReadString();
      cursor.SkipBlanks();
      PublicByValueRow(address, name);
    }
  }

  cursor.SkipBlanks();
  while (cursor.StartsWith(kLineNumbersHeader)) {
    cursor.Advance(kLineNumbersHeader.size());
    cursor.SkipBlanks();
    // Both pointers are taken before the cursor leaves the header line. The file name pointer
    // stands on the "(" itself, which tells MapStringToStr to read up to the ")"; it is nullptr
    // when the line has none.
    FLastUnitName = cursor.Position();
    FLastUnitFileName = cursor.FindOpeningParenthesisOnLine();
    cursor.SkipToNextLine();
    LineUnitRow(FLastUnitName, FLastUnitFileName);
    while (cursor.AtDecimalDigit()) {
      const int32_t lineNumber = cursor.ReadDecimalNumber();
      cursor.SkipBlanks();
      const TCLMapAddress address = cursor.ReadAddress();
      cursor.SkipBlanks();
      LineNumberRow(lineNumber, address);
    }
    cursor.SkipBlanks();
  }
}

std::string TCLAbstractMapParser::MapStringToStr(TCLMapString MapString) {
  if (MapString == nullptr) return {};
  const char* start = MapString;
  const char* end = start;
  // For "Main(Main.pas)" a pointer at the start gives "Main", and a pointer at the "(" gives
  // "Main.pas".
  if (*start == '(') {
    ++start;
    end = start;
    while (*end != '\0' && *end != ')' && *end != '\r') ++end;
  } else {
    while (*end != '\0' && *end != '\r' && *end != ' ' && *end != '(') ++end;
  }
  return std::string(start, end);
}

// The end is found first and the start last. "C:\src\Main.pas=x" is cut at "=", then at the last
// dot, and the walk back to the backslash leaves "Main".
std::string TCLAbstractMapParser::MapStringToFileName(TCLMapString MapString) {
  if (MapString == nullptr) return {};
  const char* start = MapString;
  const char* end = start;
  while (*end != '\0' && *end != '\r' && *end != '=') ++end;
  if (*end == '=') {
    while (end > start && end[-1] == ' ') --end;
  }
  for (const char* p = end; p > start; --p) {
    // A "|" ends the search for an extension, so a dot to its left is not used: "a.b|Main" gives
    // "Main".
    if (p[-1] == '|') break;
    if (p[-1] == '.') {
      end = p - 1;
      break;
    }
  }
  const char* nameStart = end;
  while (nameStart > start && nameStart[-1] != '\\' && nameStart[-1] != '|') --nameStart;
  return std::string(nameStart, end);
}

}  // namespace qm::crashreport
