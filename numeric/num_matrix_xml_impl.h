// The XML dialect of the matrices: writing to a stream, an open text file or
// a file, and reading back. Included only by num_matrix.cpp, which
// instantiates it.
#pragma once

#include <algorithm>
#include <fstream>
#include <new>
#include <sstream>
#include <type_traits>

#include "numeric/char_source.h"
#include "numeric/errors.h"
#include "numeric/float_text.h"
#include "numeric/matrix_xml.h"
#include "numeric/num_matrix.h"
#include "numeric/text_file.h"
#include "numeric/text_scan.h"

namespace qm::numeric {

// The XML reader sets the counts from the file; a file may leave most cells
// out (zeros are not written), so its size alone does not bound the matrix.
// A small matrix is always allowed; beyond that, each byte of the file may
// stand for a few zero cells, so that a tiny file cannot claim a vast matrix;
// and no file asks for more cells than the last bound.
inline constexpr int64_t kXMLCellsOfAnyFile = int64_t{1} << 20;
inline constexpr int64_t kXMLCellsPerFileByte = 16;
inline constexpr int64_t kMaxXMLCells = int64_t{1} << 26;

inline bool XMLCountsFit(int32_t Cols, int32_t Rows, int64_t FileBytes) {
  const int64_t cells = int64_t{std::max(Cols, 0)} * std::max(Rows, 0);
  return cells <= std::min(kMaxXMLCells, std::max(kXMLCellsOfAnyFile, kXMLCellsPerFileByte * FileBytes));
}

// The integer behind Key and its opening double quote in Text, or 0.
inline int32_t QuotedInteger(const std::string& Text, std::string_view Key) {
  const std::size_t at = Text.find(std::string(Key) + "\"");
  if (at == std::string::npos) return 0;
  std::size_t pos = at + Key.size() + 1;
  return ScanInteger(Text, pos);
}

template <class TElem>
auto TNumMatrix<TElem>::NonZeroCellsByRow() const -> std::vector<TCell> {
  std::vector<TCell> cells;
  for (int32_t r = 1; r <= FNRow; ++r)
    for (int32_t c = 1; c <= FNCol; ++c)
      if (At(c, r) != TElem{}) cells.push_back({c, r, At(c, r)});
  return cells;
}

template <class TElem>
bool TNumMatrix<TElem>::WriteXML(std::string& Out, bool CreateHeader, const std::string& DataID) const {
  const std::string id = DataID.empty() ? FDataID : DataID;
  if (CreateHeader) Out += "<?xml version=\"1.0\"?>\r\n";
  Out += "\r\n<!-- " + std::string(ClassName()) + " / NumLib Suite -->\r\n";
  Out += "<matrix sig=\"NumLibSuite\" vers=\"6.0\" dim=\"2\" id=\"" + id + "\">\r\n";
  Out += "<numcols>" + std::to_string(FNCol) + "</numcols>\r\n";
  Out += "<numrows>" + std::to_string(FNRow) + "</numrows>\r\n";
  for (const TCell& cell : NonZeroCellsByRow()) {
    std::string value;
    if constexpr (std::is_integral_v<TElem>) value = std::to_string(cell.Value);
    else value = FormatGeneral(cell.Value);
    Out += "<cell ix=\"" + std::to_string(cell.Col) + "\" iy=\"" + std::to_string(cell.Row) + "\">" + value +
           "</cell>\r\n";
  }
  Out += "</matrix>\r\n";
  return true;
}

template <class TElem>
bool TNumMatrix<TElem>::WriteToXMLStream(TStream& OutStream, bool CreateHeader, const std::string& DataID) const {
  std::string text;
  return WriteXML(text, CreateHeader, DataID) && WriteStreamText(OutStream, text);
}

template <class TElem>
bool TNumMatrix<TElem>::WriteToOpenXMLFile(std::ostream& Out, bool CreateHeader, const std::string& DataID) const {
  std::string text;
  if (!WriteXML(text, CreateHeader, DataID)) return false;
  Out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(Out);
}

template <class TElem>
void TNumMatrix<TElem>::SaveAsXMLFile(const std::string& FName, const std::string& DataID) const {
  std::string text;
  if (!WriteXML(text, true, DataID) || !WriteFileAtomically(FName, text))
    throw EFileError("cannot write the file " + FName);
}

template <class TElem>
TElem TNumMatrix<TElem>::ScanXMLValue(const std::string& Content) {
  std::size_t pos = 0;
  if constexpr (std::is_integral_v<TElem>) return ScanInteger(Content, pos);
  else return ScanReal(Content, pos, true, TDecimalPointMode::FullStop);
}

template <class TElem>
bool TNumMatrix<TElem>::ReadXML(TCharSource& Source, const std::string& DataID) {
  const std::string wantedID = LowerCase(DataID);
  std::string identifier;
  const int64_t sourceBytes = Source.Remaining();
  for (bool accepted = false; !accepted;) {
    if (Source.AtEnd()) return false;
    std::string line;
    bool atEnd = false;
    ReadSourceLine(Source, atEnd, TLineEndMode::LineFeed, line);
    line = LowerCase(line);
    if (line.find("<matrix") == std::string::npos || line.find("numlibsuite") == std::string::npos) continue;
    identifier.clear();
    if (const std::size_t at = line.find("id=\""); at != std::string::npos) {
      const std::size_t close = line.find('"', at + 4);
      identifier = TrimBlanks(std::string_view(line).substr(at + 4, close == std::string::npos ? std::string::npos
                                                                                               : close - at - 4));
    }
    accepted = QuotedInteger(line, "dim=") == 2 && (wantedID.empty() || identifier == wantedID);
  }
  FDataID = identifier;

  // The counts of the file are applied at its first cell (or at its end),
  // so that the storage always matches the counts.
  int32_t cols = FNCol, rows = FNRow;
  bool countsApplied = false;
  auto applyCounts = [&]() {
    if (!XMLCountsFit(cols, rows, sourceBytes)) return false;
    if (!countsApplied || cols != FNCol || rows != FNRow) Resize(cols, rows);
    countsApplied = true;
    return true;
  };
  bool result = false;
  for (bool reading = true; reading;) {
    std::string attr, content;
    const int tag = ReadXMLTag(Source, XMLTagNames, attr, content);
    std::size_t pos = 0;
    switch (tag) {
      case xtNumCols:
        cols = ScanInteger(content, pos);
        reading = !countsApplied || applyCounts();
        break;
      case xtNumRows:
        rows = ScanInteger(content, pos);
        reading = !countsApplied || applyCounts();
        break;
      case xtCell:
        reading = countsApplied || applyCounts();
        if (reading)
          SetElem(QuotedInteger(attr, "ix="), QuotedInteger(attr, "iy="),
                  ScanXMLValue(content));
        break;
      case xtEndMatrix:
        result = applyCounts();
        reading = false;
        break;
      case xtInvalidTag:
        applyCounts();
        reading = false;
        break;
      default:  // numplanes, numtimeslots and a nested matrix tag say nothing we keep
        break;
    }
  }
  Changed();
  return result;
}

template <class TElem>
bool TNumMatrix<TElem>::ReadFromXMLStream(TStream& InStream, const std::string& DataID) {
  TStreamCharSource source(InStream);
  return ReadXML(source, DataID);
}

template <class TElem>
bool TNumMatrix<TElem>::ReadFromOpenXMLFile(std::istream& In, const std::string& DataID) {
  TTextFileCharSource source(In);
  return ReadXML(source, DataID);
}

template <class TElem>
bool TNumMatrix<TElem>::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  std::ifstream in(FName, std::ios::binary);
  if (!in) return false;
  try {
    return ReadFromOpenXMLFile(in, DataID);
  } catch (const ENumLibError&) {
    return false;
  }
}

}  // namespace qm::numeric
