// The link table of a workbook: the register of everything a formula or a
// defined name can point at outside its own cell. It holds the documents
// (the workbook itself, other workbooks, the add-in pseudo-document of
// user functions) with their sheet names and names, the reference items
// that 3-D references index (document, first sheet, last sheet), and the
// defined names of the workbook. It makes and reads the record bodies that
// carry this in a file: SUPBOOK, EXTERNNAME, EXTERNSHEET and NAME.
//
// Record bodies are byte strings without the 4-byte record header; every
// integer is little-endian. Reading stays inside the body it is given: a
// body shorter than its fields or counts say raises EXLSError
// EXLS_INVALIDLINKTABLE.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlswriter/xls_rects.h"

namespace qm::xlswriter {

// Built-in defined names; each has a fixed text and a one-byte code in
// NAME records (binNoName: an ordinary name).
enum class TXLSBuiltInName : uint8_t {
  binNoName,
  binConsolidateArea,
  binAutoOpen,
  binAutoClose,
  binExtract,
  binDatabase,
  binCriteria,
  binPrintArea,
  binPrintTitles,
  binRecorder,
  binDataForm,
  binAutoActivate,
  binAutoDeactivate,
  binSheetTitle,
  binFilterDatabase,
};

// "Print_Area" and the like; empty for binNoName.
std::u16string_view BuiltInNameText(TXLSBuiltInName AName);
// 0x00..0x0D; 0xFF for binNoName.
uint8_t BuiltInNameCode(TXLSBuiltInName AName);
// binNoName for a code of no built-in name.
TXLSBuiltInName BuiltInNameOfCode(uint8_t ACode);

// The index that marks "no such entry" in look-ups, and the sheet pair of
// the item of an external name.
inline constexpr uint16_t kLinkNotFound = 0xFFFF;
inline constexpr uint16_t kExternalNameSheet = 0xFFFE;

// One defined name of the workbook or one name of another document.
struct TXLSLinkName {
  // A built-in name's text is its built-in text.
  std::u16string Name;
  // The sheet a local name belongs to (0-based), or the sheet field of an
  // external name's record.
  uint16_t SheetIndex = 0;
  TRangeRects Area;
  TXLSBuiltInName BuiltInName = TXLSBuiltInName::binNoName;
  // The record body as read from a file; empty for a name made in memory.
  std::string RawData;
};

class TXLSLinkDocument {
 public:
  // A file name (path) of another workbook; empty for the workbook itself
  // and for the add-in document.
  std::u16string DocumentName;
  bool IsLocal = false;
  bool IsAddin = false;
  bool IsExternal() const { return !IsLocal && !IsAddin; }
  // The SUPBOOK body as read from a file; empty for a document made in
  // memory.
  std::string RawData;

  int SheetsCount() const { return static_cast<int>(FSheetNames.size()); }
  int NamesCount() const { return static_cast<int>(FNames.size()); }
  // SheetName and Name throw EXLSError EXLS_INVALIDLINKTABLE outside the
  // list.
  const std::u16string& SheetName(int Index) const;
  TXLSLinkName& Name(int Index) const;

  // Appends the sheet name unless the same name (letter case counts) is
  // there.
  void AddSheetName(std::u16string_view SheetName);
  // Appends a name of the given sheet covering copies of Area's rectangles
  // (none for nullptr); a built-in name takes its built-in text.
  TXLSLinkName& AddName(std::u16string_view Name, const TRangeRects* Area,
                        TXLSBuiltInName BuiltInName, uint16_t SheetIndex);
  TXLSLinkName& AddNameObject(std::unique_ptr<TXLSLinkName> NewName);
  // The 0-based index of the first name (sheet name) equal to the text,
  // letter case counting, else kLinkNotFound.
  uint16_t GetNameIndex(std::u16string_view Name) const;
  uint16_t GetSheetIndex(std::u16string_view SheetName) const;
  // No sheet names, no names, no document name; no longer local.
  void ClearData();

 private:
  std::vector<std::u16string> FSheetNames;
  std::vector<std::unique_ptr<TXLSLinkName>> FNames;
};

// What a 3-D reference or a name points into: a document and a range of
// its sheets (0-based).
struct TXLSLinkItem {
  uint16_t DocumentIndex = 0;
  uint16_t FirstSheet = 0;
  uint16_t LastSheet = 0;

  bool operator==(const TXLSLinkItem&) const = default;
};

class TXLSLinkTable {
 public:
  // One document, the local one.
  TXLSLinkTable();

  int DocumentsCount() const { return static_cast<int>(FDocuments.size()); }
  // Throws EXLSError EXLS_INVALIDLINKTABLE outside the list.
  TXLSLinkDocument& Document(int Index) const;
  TXLSLinkDocument& LocalDocument() const { return Document(LocalDocumentIndex()); }
  // The local document's position; it moves when a file's SUPBOOKs put it
  // elsewhere.
  int LocalDocumentIndex() const;
  int ItemsCount() const { return static_cast<int>(FItems.size()); }
  // Throws EXLSError EXLS_INVALIDLINKTABLE outside the list.
  const TXLSLinkItem& Item(int Index) const;

  // Back to the single empty local document, no items.
  void Clear();
  // The item (local document, i, i) of every sheet i of the local
  // document, found or added in sheet order.
  void AddLocalSheetIndexes();
  void ClearLocalDocumentData();

  // The index of the item with these three values; when there is none it
  // is appended if Add is set, else kLinkNotFound.
  uint16_t FindOrAddItem(uint16_t DocumentIndex, uint16_t FirstSheet, bool Add,
                         uint16_t LastSheet);
  // The index of the document of exactly this name, else of a new
  // document of this name appended. The empty name stands for the add-in
  // document; the local document never matches.
  uint16_t FindOrAddDocument(std::u16string_view DocumentName);

  // Record bodies to write.
  std::string GetSupbookData(int DocumentIndex) const;
  std::string GetExternalNameData(int DocumentIndex, int NameIndex) const;
  std::string GetExternsheetData() const;
  // The NAME body of local name NameIndex. Every name is written as local
  // to its sheet, so equal range names on two sheets stay two names.
  std::string GetNameData(int NameIndex) const;

  // Record bodies read from a file, in record order.
  void AddSupbook(std::string_view SupbookRawData);
  void AddExternname(std::string_view ExternnameRawData);
  void AddExternsheet(std::string_view ExternsheetRawData);
  // A local name from a NAME body; kept even when its formula is not one
  // this table reads.
  void AddName(std::string_view NameRawData);
  // Fills the name's text, sheet and area from its RawData. False, with
  // sheet 0 and no area, for a name whose formula is not made of 3-D
  // references and areas.
  bool ParseNameData(TXLSLinkName& Name) const;

 private:
  uint16_t LocalItemOfSheet(uint16_t ASheet) const;

  std::vector<std::unique_ptr<TXLSLinkDocument>> FDocuments;
  std::vector<TXLSLinkItem> FItems;
};

// The path of another workbook as a SUPBOOK record stores it (the virtual
// path of the file format, the part of it this library uses), and back.
// AStoredAs8Bit tells whether the stored string had 8-bit characters.
std::u16string EncodeDocumentPath(std::u16string_view APath);
std::u16string DecodeDocumentPath(std::u16string_view AEncoded, bool AStoredAs8Bit);

}  // namespace qm::xlswriter
