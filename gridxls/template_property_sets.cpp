// The property sets of the template workbook, laid out value by value.
#include "gridxls/template_property_sets.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace qm::gridxls {

namespace {

using TBytes = std::vector<uint8_t>;
using TFormatId = std::array<uint8_t, 16>;

constexpr uint16_t kVtI2 = 0x0002;
constexpr uint16_t kVtI4 = 0x0003;
constexpr uint16_t kVtVariant = 0x000C;
constexpr uint16_t kVtString = 0x001E;
constexpr uint16_t kVtVector = 0x1000;
constexpr uint16_t kByteOrder = 0xFFFE;
constexpr int16_t kCodePage = 1252;

// Property ids shared by both sets, and of each set.
constexpr uint32_t kPidCodePage = 0x01;
constexpr uint32_t kPidAuthor = 0x04;
constexpr uint32_t kPidLastAuthor = 0x08;
constexpr uint32_t kPidApplication = 0x12;
constexpr uint32_t kPidSecurity = 0x13;
constexpr uint32_t kPidHeadingPairs = 0x0C;
constexpr uint32_t kPidTitlesOfParts = 0x0D;
constexpr uint32_t kPidCompany = 0x0F;

// The format ids that name the two sets, bytes as the stream stores them.
constexpr TFormatId kSummaryFormat = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                      0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
constexpr TFormatId kDocumentSummaryFormat = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                              0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

// Stream header (byte order, version, system, class id, set count) and the
// one set's format id and offset.
constexpr uint32_t kStreamHeaderSize = 48;

void PropertyWord(TBytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void PropertyDword(TBytes& b, uint32_t v) {
  PropertyWord(b, static_cast<uint16_t>(v));
  PropertyWord(b, static_cast<uint16_t>(v >> 16));
}

void PadProperty(TBytes& b) { b.resize((b.size() + 3) / 4 * 4, 0); }

// Every value starts with its type and two bytes of padding.
TBytes TypedValue(uint16_t aType) {
  TBytes b;
  PropertyWord(b, aType);
  PropertyWord(b, 0);
  return b;
}

// A string's byte count with its closing zero, its bytes, the padding.
void PropertyString(TBytes& b, std::string_view aText) {
  PropertyDword(b, static_cast<uint32_t>(aText.size() + 1));
  b.insert(b.end(), aText.begin(), aText.end());
  b.push_back(0);
  PadProperty(b);
}

TBytes ShortValue(int16_t aValue) {
  TBytes b = TypedValue(kVtI2);
  PropertyWord(b, static_cast<uint16_t>(aValue));
  PadProperty(b);
  return b;
}

TBytes LongValue(int32_t aValue) {
  TBytes b = TypedValue(kVtI4);
  PropertyDword(b, static_cast<uint32_t>(aValue));
  return b;
}

TBytes StringValue(std::string_view aText) {
  TBytes b = TypedValue(kVtString);
  PropertyString(b, aText);
  return b;
}

TBytes StringVector(std::initializer_list<std::string_view> aTexts) {
  TBytes b = TypedValue(kVtVector | kVtString);
  PropertyDword(b, static_cast<uint32_t>(aTexts.size()));
  for (std::string_view text : aTexts) PropertyString(b, text);
  return b;
}

TBytes VariantVector(std::initializer_list<TBytes> aValues) {
  TBytes b = TypedValue(kVtVector | kVtVariant);
  PropertyDword(b, static_cast<uint32_t>(aValues.size()));
  for (const TBytes& value : aValues) b.insert(b.end(), value.begin(), value.end());
  return b;
}

using TPropertyEntry = std::pair<uint32_t, TBytes>;

TBytes PropertySetStream(const TFormatId& aFormat, std::initializer_list<TPropertyEntry> aProperties, std::size_t aSize) {
  TBytes b;
  PropertyWord(b, kByteOrder);
  PropertyWord(b, 0);                  // version
  PropertyDword(b, 0);                  // system that wrote it: none in particular
  b.resize(b.size() + 16, 0);   // class id: none
  PropertyDword(b, 1);                  // one property set
  b.insert(b.end(), aFormat.begin(), aFormat.end());
  PropertyDword(b, kStreamHeaderSize);  // where the set starts
  // The set: its size, its count, an id and offset per property, the values.
  uint32_t offset = 8 + 8 * static_cast<uint32_t>(aProperties.size());
  TBytes table;
  for (const auto& [id, value] : aProperties) {
    PropertyDword(table, id);
    PropertyDword(table, offset);
    offset += static_cast<uint32_t>(value.size());
  }
  PropertyDword(b, offset);
  PropertyDword(b, static_cast<uint32_t>(aProperties.size()));
  b.insert(b.end(), table.begin(), table.end());
  for (const auto& property : aProperties) b.insert(b.end(), property.second.begin(), property.second.end());
  b.resize(std::max(aSize, b.size()), 0);
  return b;
}

}  // namespace

std::vector<uint8_t> TemplateSummaryInformation(std::size_t Size) {
  return PropertySetStream(kSummaryFormat,
                           {{kPidCodePage, ShortValue(kCodePage)},
                            {kPidAuthor, StringValue("")},
                            {kPidLastAuthor, StringValue("")},
                            {kPidApplication, StringValue(TemplateApplicationName)},
                            {kPidSecurity, LongValue(0)}},
                           Size);
}

std::vector<uint8_t> TemplateDocumentSummaryInformation(std::size_t Size) {
  return PropertySetStream(kDocumentSummaryFormat,
                           {{kPidCodePage, ShortValue(kCodePage)},
                            {kPidHeadingPairs, VariantVector({StringValue("Worksheets"), LongValue(1)})},
                            {kPidTitlesOfParts, StringVector({"Sheet1"})},
                            {kPidCompany, StringValue("")}},
                           Size);
}

}  // namespace qm::gridxls
