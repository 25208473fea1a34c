// The text formats of TIntMatrix: the plain text file and the sparse text
// format ("NumLib_sparse_matrix").
#include <string>

#include "numeric/float_text.h"
#include "numeric/intmatrix.h"
#include "numeric/text_file.h"
#include "numeric/text_scan.h"

namespace qm::numeric {

namespace {

// The lines of a file, without their CR LF or LF; a line end at the very end
// of the file starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into the caller's text, so that string must outlive the list and stay
  // unchanged while it is used.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // After a last line with no line end, end equals text.size(), so start passes it and the loop
    // stops. A blank line inside the text stays in the list as an empty view.
    start = end + 1;
  }
  return lines;
}

}  // namespace

bool TIntMatrix::StoreOnFile(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR,
                             const std::string& FileName) const {
  return StoreElemsOnFile(LoC, LoR, HiC, HiR, FileName, [](int32_t v) { return std::to_string(v); });
}

bool TIntMatrix::StoreSparseMat(const std::string& FileName) const {
  if (!FIsSparse) {
    WriteFileAtomically(FileName, "this matrix is not a sparse matrix\r\n");
    return false;
  }
  std::string text = "NumLib_sparse_matrix\r\n";
  text += FormatInteger(SparseNumElem(), 6) + "     // number of elements in sparse matrix\r\n";
  // The two box lines bring the header to four lines, which is why LoadSparseMat starts reading
  // entries at index 4. It does not read the box back.
  text += FormatInteger(FSparseLowCol, 6) + " " + FormatInteger(FSparseHighCol, 6) +
          "   // lowest and highest column\r\n";
  text += FormatInteger(FSparseLowRow, 6) + " " + FormatInteger(FSparseHighRow, 6) + "   // lowest and highest row\r\n";
  for (const TSpMatElemInt& e : SpMat)
    text.append("[")
        .append(std::to_string(e.colidx))
        .append(",")
        .append(std::to_string(e.rowidx))
        .append("]=")
        .append(std::to_string(e.value))
        .append("\r\n");
  return WriteFileAtomically(FileName, text);
}

bool TIntMatrix::LoadSparseMat(const std::string& FileName) {
  std::string text;
  if (!ReadWholeFile(FileName, text)) return false;
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty() || LowerCase(lines[0]).find("numlib_sparse_matrix") == std::string::npos) return false;
  std::size_t pos = 0;
  const int32_t declared = lines.size() > 1 ? ScanInteger(lines[1], pos) : 0;
  // A declared count of 0, or a file with the heading alone, is a success that adds nothing; a
  // negative count is a failure.
  if (declared <= 0) return declared == 0;
  int64_t entries = 0;
  bool allWellFormed = true;
  for (std::size_t i = 4; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Counted before the line is checked, so a blank or malformed line also counts towards the
    // declared number.
    ++entries;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      allWellFormed = false;
      continue;
    }
    // Index 1 is just past the opening bracket. For "[3,7]=-5" the column is 3, the step over the
    // comma leads to row 7, and the value -5 is read from behind the equals sign.
    std::size_t at = 1;
    const int32_t col = ScanInteger(line, at);
    ++at;  // the character that ends the column
    const int32_t row = ScanInteger(line, at);
    std::size_t valueAt = equals + 1;
    const int32_t value = ScanInteger(line, valueAt);
    // Elements are stored as they are read, so a false result can leave part of the file in the
    // matrix.
    SetElem(col, row, value);
  }
  return allWellFormed && entries == declared;
}

}  // namespace qm::numeric
