// The small XML writer behind the XML form of the log: elements with
// attributes, optional text and children, written with two-blank
// indentation and CR LF line ends and no declaration. Every value is
// escaped so that the document is well-formed XML 1.0.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::crashreport {

// A value made safe for XML: markup characters, 0x7F and the characters of
// UTF-8 sequences become numeric references ("&#060;", "&#233;", at least
// three digits); tab, line feed and carriage return become references too,
// and the other control characters, which XML 1.0 cannot carry at all,
// become "?". A byte that starts no well-formed UTF-8 sequence is taken as
// the character of that number.
std::string XMLEscape(std::string_view text);

class TXMLItem {
 public:
  explicit TXMLItem(std::string AName);
  TXMLItem(const TXMLItem&) = delete;
  TXMLItem& operator=(const TXMLItem&) = delete;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  const std::string& Value() const { return FValue; }
  void SetValue(std::string_view value);
  TXMLItem* Parent() const { return FParent; }

  // The new child, owned by this element and indented two blanks more.
  TXMLItem& AddItem(std::string ItemName);
  std::size_t Count() const { return FItems.size(); }
  TXMLItem& GetItem(std::size_t index) const { return *FItems.at(index); }

  // Appends one attribute; the order of the calls is the order written.
  void AddField(std::string_view FieldName, std::string_view FieldValue);

  // The element and its children, every line ending with CR LF.
  std::string XMLText() const;
  void WriteXML(std::string& text) const;
  // Writes XMLText to the file (replacing it whole); false when that fails.
  bool SaveXMLToFile(const std::string& FileName) const;

 private:
  std::string FName;
  std::string FValue;
  std::string FEncodedValue;
  std::string FFields;
  std::string FSpaces;
  std::vector<std::unique_ptr<TXMLItem>> FItems;
  TXMLItem* FParent = nullptr;
};

// Every line of the text but the first and the last indented two blanks.
std::string IndentInnerLines(std::string_view text);

}  // namespace qm::crashreport
