// XML escaping and the element writer.
#include "crashreport/report/xmllog_item.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/logfile_text.h"
#include "platform/rt/files.h"

namespace qm::crashreport {
namespace {

// The longest reference, "&#1114111;" for 0x10FFFF, is ten characters plus the terminator, so 16
// bytes are enough.
std::string CharacterReference(uint32_t code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "&#%03u;", code);
  return buffer;
}

// The code point of the well-formed UTF-8 sequence at text[i] and its
// length; none for a stray or overlong byte sequence or a surrogate.
std::optional<std::pair<uint32_t, std::size_t>> DecodeUTF8(std::string_view text, std::size_t i) {
  const auto lead = static_cast<uint8_t>(text[i]);
  std::size_t length;
  uint32_t code;
  uint32_t smallest;
  // A lead byte of 0xC0 or 0xC1 could only begin an overlong form, so two-byte sequences start at
  // 0xC2. "smallest" is the lowest code that needs the chosen length, which is tested once the
  // code is put together.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: C3 A9 starts with 3, then gives (3 << 6) | 0x29 =
    // 0xE9, or 233.
    code = (code << 6) | (next & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return std::make_pair(code, length);
}

bool IsMarkup(char c) { return c == '"' || c == '&' || c == '\'' || c == '<' || c == '>'; }

}  // namespace

std::string XMLEscape(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<uint8_t>(text[i]);
    // Written raw inside an attribute, a tab or line break would be turned into a blank by an XML
    // parser; as a reference it survives.
    if (byte == '\t' || byte == '\n' || byte == '\r' || byte == 0x7F || IsMarkup(text[i])) {
      result += CharacterReference(byte);
    } else if (byte < 0x20) {
      result += '?';
    } else if (byte < 0x80) {
      result += text[i];
    } else if (const auto decoded = DecodeUTF8(text, i)) {
      const uint32_t code = decoded->first;
      // XML 1.0 excludes these two codes even as references.
      result += code == 0xFFFE || code == 0xFFFF ? std::string("?") : CharacterReference(code);
      i += decoded->second;
      continue;
    } else {
      // Only one byte is consumed here, so the byte after a broken sequence is tried afresh as a
      // lead byte.
      result += CharacterReference(byte);
    }
    ++i;
  }
  return result;
}

TXMLItem::TXMLItem(std::string AName) : FName(std::move(AName)) {}

// Keeps the plain and the escaped value in step, so WriteXML can copy the escaped one without
// further work.
void TXMLItem::SetValue(std::string_view value) {
  if (value == FValue) return;
  FValue = value;
  FEncodedValue = XMLEscape(value);
}

// The indentation is fixed here from the parent's own. Children are held by pointer, so the
// returned reference stays valid when FItems grows.
TXMLItem& TXMLItem::AddItem(std::string ItemName) {
  auto child = std::make_unique<TXMLItem>(std::move(ItemName));
  child->FParent = this;
  child->FSpaces = FSpaces + "  ";
  FItems.push_back(std::move(child));
  return *FItems.back();
}

// Only the value is escaped; the name is written as given and must already be a valid attribute
// name, used once per element.
void TXMLItem::AddField(std::string_view FieldName, std::string_view FieldValue) {
  FFields += " ";
  FFields += FieldName;
  FFields += "=\"";
  FFields += XMLEscape(FieldValue);
  FFields += "\"";
}

void TXMLItem::WriteXML(std::string& text) const {
  text += FSpaces + "<" + FName + FFields;
  // The closing tag is indented only after children, because without them it stands on the same
  // line as the opening tag.
  if (FEncodedValue.empty() && FItems.empty()) {
    text += "/>\r\n";
    return;
  }
  text += ">" + FEncodedValue;
  if (!FItems.empty()) {
    text += kCRLF;
    for (const auto& child : FItems) child->WriteXML(text);
    text += FSpaces;
  }
  text += "</" + FName + ">\r\n";
}

std::string TXMLItem::XMLText() const {
  std::string text;
  WriteXML(text);
  return text;
}

bool TXMLItem::SaveXMLToFile(const std::string& FileName) const {
  return platform::Write8BitTextFile(FileName, XMLText());
}

std::string IndentInnerLines(std::string_view text) {
  std::vector<std::string> lines = SplitLines(text);
  // Writing the bound as i + 1 < size() avoids the wrap that size() - 1 would give for an empty
  // list.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) lines[i].insert(0, "  ");
  return JoinLinesTerminated(lines);
}

}  // namespace qm::crashreport
