// Column colouring of the report texts and the rich-text document.
#include "crashreport/report/reportfiles_rtf.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/logfile_text.h"
#include "crashreport/report/reportfiles_text.h"

namespace qm::crashreport {
namespace {

using TLines = std::vector<std::string>;

// Inserts so that the text starts at the 1-based position (appends past
// the end).
void InsertAt(std::string& line, std::size_t position, std::string_view text) {
  line.insert(std::min(position - 1, line.size()), text);
}

void ReplaceAt(std::string& line, std::size_t position, std::size_t count, std::string_view text) {
  const std::size_t start = std::min(position - 1, line.size());
  line.replace(start, std::min(count, line.size() - start), text);
}

// The escaped text cut into lines that each end in "\par".
TLines EscapedLines(std::string_view text) {
  std::string whole(text);
  if (!whole.ends_with(kCRLF)) whole += kCRLF;
  return SplitLines(RtfEscape(NormalizeLineBreaks(whole)));
}

// Characters beyond ASCII as Unicode control words, so that the text reads
// the same whatever code page the document names. Bytes that start no
// UTF-8 sequence are written as 8-bit characters of that code page.
std::string EncodeNonAscii(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  char buffer[24];
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      result += text[i++];
      continue;
    }
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    uint32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
      std::snprintf(buffer, sizeof buffer, "\\'%02x", lead);
      result += buffer;
      ++i;
      continue;
    }
    auto unit = [&](uint32_t value) {
      std::snprintf(buffer, sizeof buffer, "\\u%d?", static_cast<int>(static_cast<int16_t>(value)));
      result += buffer;
    };
    if (code > 0xFFFF) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
    i += length;
  }
  return result;
}

std::string RtfDocument(const TLines& lines, const TRtfFont& font) {
  char header[512];
  std::snprintf(header, sizeof header,
                "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset%d %s;}}\r\n"
                "{\\colortbl ;\\red0\\green100\\blue100;\\red0\\green0\\blue0;\\red40\\green40\\blue40;"
                "\\red0\\green0\\blue160;\\red160\\green0\\blue0;\\red80\\green80\\blue80;\\red0\\green100\\blue0;}"
                "\r\n",
                static_cast<int>(font.Charset), RtfEscape(font.FaceName).c_str());
  std::string document = header;
  document += "\\f0\\fs" + std::to_string(font.PointSize * 2) + "\r\n";
  document += JoinLinesTerminated(lines);
  document += "}";
  return EncodeNonAscii(document);
}

// A caption line: not indented, and its first ":" stands just before the
// "\par" that ends it.
bool IsCaptionLine(const std::string& line) {
  const std::size_t colon = line.find(':');
  return !line.empty() && line[0] != ' ' && colon != std::string::npos && colon + 5 == line.size();
}

std::string ColouredItemLine(const std::string& line, std::size_t colon) {
  std::string result = "\\cf5 " + line.substr(0, colon + 1) + "\\cf4 " + line.substr(colon + 1);
  const std::size_t blank = line.find(' ', 2);
  if (blank != std::string::npos) result.insert(blank + 5 + (blank > colon ? 5 : 0), "\\cf2 ");
  return result;
}

}  // namespace

std::string GeneralTextToRtf(std::string_view text, const TRtfFont& font) {
  TLines lines = EscapedLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    const std::size_t colon = line.find(": ");
    if (i == 0)
      line = "\\cf1\\b " + line + "\\b0";
    else if (IsCaptionLine(line))
      line = "\\cf3\\b " + line + "\\b0";
    else if (line.starts_with("-"))
      line = "\\cf3 " + line;
    else if (colon != std::string::npos)
      line = ColouredItemLine(line, colon);
  }
  return RtfDocument(lines, font);
}

std::string AssemblerTextToRtf(std::string_view text, const TRtfFont& font, int32_t addressDigits) {
  // The columns after the address move with its width; the places are
  // those of 8-digit addresses.
  const std::size_t wider = static_cast<std::size_t>(std::max(addressDigits, 8) - 8);
  TLines lines = EscapedLines(text);
  for (std::string& line : lines) {
    if (!line.starts_with(";")) {
      line = "\\cf5 " + line;
      InsertAt(line, 15 + wider, "\\cf4\\b ");
      const std::size_t from = 23 + wider;
      const std::size_t blank = line.size() >= from ? line.find(' ', from - 1) : std::string::npos;
      if (blank != std::string::npos)
        line.insert(blank, "\\b0\\cf7 ");
      else
        line += "\\b0";
    }
    const std::size_t semicolon = line.find(';');
    if (semicolon != std::string::npos) line.insert(semicolon, "\\cf6 ");
  }
  return RtfDocument(lines, font);
}

std::string CPUTextToRtf(std::string_view text, const TRtfFont& font, int32_t tabStopTwips, int32_t addressDigits) {
  // Every column moves with the width of an address and a register: the
  // places below are 1-based, counted in the line as it stands after the
  // insertions before them, and for 8 digits are those of 32-bit code.
  const std::size_t n = static_cast<std::size_t>(std::max(addressDigits, 1));
  const std::size_t stackColumn = StackColumnWidth(addressDigits);
  TLines lines = EscapedLines(text);
  for (std::size_t number = 1; number <= lines.size(); ++number) {
    std::string& line = lines[number - 1];
    if (number == 1) {
      line = "\\cf3\\b " + line + "\\cf2\\b0";
    } else if (number == 2) {
      line = "\\cf3 " + line + "\\cf2";
    } else if (number <= 6) {
      // The two register values of the line in dark blue.
      InsertAt(line, 6, "\\cf4 ");
      InsertAt(line, 11 + n, "\\cf2 ");
      InsertAt(line, 24 + n, "\\cf4 ");
      InsertAt(line, 29 + 2 * n, "\\cf2 ");
    } else if (number == 8) {
      const std::string captions = Trim(line.substr(0, stackColumn)) + "\\tab " +
                                   Trim(line.size() > stackColumn ? line.substr(stackColumn) : "");
      line = "\\pard\\tx" + std::to_string(tabStopTwips) + "\\cf3\\b " + captions + "\\cf2\\b0";
    } else if (number == 9) {
      ReplaceAt(line, 2 * n + 3, 3, "\\tab ");
      line = "\\cf3 " + line + "\\cf2";
    } else if (number >= 10) {
      InsertAt(line, n + 3, "\\cf4 ");
      InsertAt(line, 2 * n + 8, "\\cf2 ");
      ReplaceAt(line, 2 * n + 13, 3, "\\tab ");
      InsertAt(line, 3 * n + 20, "\\cf4 ");
      InsertAt(line, 3 * n + 72, "\\cf5 ");
      line += "\\cf2 ";
    }
  }
  return RtfDocument(lines, font);
}

int32_t StackColumnWidth(int32_t addressDigits) { return 2 * std::max(addressDigits, 1) + 5; }

}  // namespace qm::crashreport
