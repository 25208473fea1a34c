// TNumMatrix: what the two matrices share, TMatrix (doubles) and TIntMatrix
// (32-bit integers, dense or sparse). Elements are addressed with 1-based
// (column, row) pairs; reads outside give 0, writes outside are dropped, and
// OnChange fires after every accepted write.
//
// Dense storage is one column-major array of exactly NrOfColumns x NrOfRows
// elements. Operations that need that array do nothing (or report failure)
// on a sparse integer matrix; the others go through GetElem and SetElem and
// work on both forms.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/component.h"
#include "numeric/stream_io.h"
#include "numeric/vector.h"

namespace qm::numeric {

class TCharSource;

template <class TElem>
class TNumMatrix : public TComponent {
public:
  using TVectorOfElem = TNumVector<TElem>;

  explicit TNumMatrix(TComponent* AOwner);

  // --- size and elements ---
  int32_t NrOfColumns() const { return FNCol; }
  int32_t NrOfRows() const { return FNRow; }
  void SetNrOfColumns(int32_t Value);
  void SetNrOfRows(int32_t Value);
  const std::string& DataID() const { return FDataID; }
  void SetDataID(std::string Value) { FDataID = std::move(Value); }
  // Negative counts are taken as 0; the common part keeps its values and
  // new elements are 0.
  virtual bool Resize(int32_t Nc, int32_t Nr);
  virtual TElem GetElem(int32_t ix, int32_t iy) const;
  virtual void SetElem(int32_t ix, int32_t iy, TElem Value);

  void Changed();
  void NotifySortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last);
  // (0, 0) is the whole dimension; otherwise both bounds are clamped into
  // 1 .. count and put in order.
  void NormalizeColumnRange(int32_t& Lo, int32_t& Hi) const;
  void NormalizeRowRange(int32_t& Lo, int32_t& Hi) const;

  // --- copying ---
  // Resizes to the source and copies every element through SetElem.
  void Clone(const TNumMatrix* MatSource);
  void CopyFrom(const TNumMatrix* MatSource, int32_t SourceColLo, int32_t SourceRowLo, int32_t SourceColHi,
                int32_t SourceRowHi, int32_t DestCol, int32_t DestRow);
  void CopyRowToVec(TVectorOfElem* DestVec, int32_t Row, int32_t FirstCol, int32_t LastCol) const;
  void CopyColToVec(TVectorOfElem* DestVec, int32_t Col, int32_t FirstRow, int32_t LastRow) const;

  // --- filling and arithmetic (integers wrap around in 32 bits) ---
  void Fill(TElem Value);
  void FillDiag(TElem Value);
  void SMult(TElem Scalar);
  void SAdd(TElem Scalar);
  // False, with nothing changed, for a missing or differently shaped MatB.
  bool Add(const TNumMatrix* MatB);
  bool Subtract(const TNumMatrix* MatB);
  // One CRC-32 register per byte of an element, fed column by column.
  std::string CRCofData() const;

  // --- products (MatRes must have the result's shape already) ---
  bool Multiply(const TNumMatrix* MatB, TNumMatrix* MatRes);
  bool TransposeAndMultiply(const TNumMatrix* MatB, TNumMatrix* MatRes);
  bool TransposeAndMultiply(const TVectorOfElem* VecB, TVectorOfElem* VecRes);
  TElem Trace() const;
  // Exchanges rows and columns: element (c, r) moves to (r, c).
  bool Transpose();

  // --- statistics and searching over a range ---
  void MinMax(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, TElem& Minimum,
              TElem& Maximum) const;
  void Find(int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow, TElem Value, int32_t& ColIx,
            int32_t& RowIx) const;
  int32_t FindInSortedColumn(int32_t Col, bool ColIsAscending, TElem Value) const;
  TElem Sum(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR) const;
  void MeanVar(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Mean,
               double& Variance) const;
  double GeometricMean(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;
  double HarmonicMean(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;
  void SkewKurt(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Skewness,
                double& Kurtosis) const;
  void SkewKurtSample(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Skewness,
                      double& Kurtosis) const;
  bool Quartiles(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Q1, double& Q2,
                 double& Q3) const;
  double Percentile(double prob, int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;

  // --- rearranging (dense storage; key and exchange indices outside the
  // matrix leave it unchanged) ---
  void SortRows(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                int32_t HighRow);
  void SortCols(int32_t SortRowIx, bool Ascending, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                int32_t HighRow);
  void MirrorColumns();
  void MirrorRows();
  void ExchangeColumns(int32_t c1, int32_t c2);
  void ExchangeRows(int32_t r1, int32_t r2);

  // --- files ---
  // LoR, HiR, LoC, HiC, then the elements row by row.
  bool SaveToStream(TStream& OutStream, int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR) const;
  bool LoadFromStream(TStream& InStream, bool AdjustMatrixSize);
  bool LoadFromFile(const std::string& FileName, bool AdjustMatrixSize);
  bool WriteToXMLStream(TStream& OutStream, bool CreateHeader, const std::string& DataID) const;
  bool WriteToOpenXMLFile(std::ostream& Out, bool CreateHeader, const std::string& DataID) const;
  // Raises EFileError when the file cannot be written.
  void SaveAsXMLFile(const std::string& FName, const std::string& DataID) const;
  bool ReadFromXMLStream(TStream& InStream, const std::string& DataID);
  bool ReadFromOpenXMLFile(std::istream& In, const std::string& DataID);
  bool LoadFromXMLFile(const std::string& FName, const std::string& DataID);

  TNotifyEvent OnChange;
  TSortExchgEvent OnSortExchange;

protected:
  // False for a sparse integer matrix.
  virtual bool IsDenseStorage() const { return true; }
  struct TCell {
    int32_t Col, Row;
    TElem Value;
  };
  // The cells that are not 0, row by row and column by column within a row.
  virtual std::vector<TCell> NonZeroCellsByRow() const;
  TElem& At(int32_t ix, int32_t iy) { return Mat[Offset(ix, iy)]; }
  TElem At(int32_t ix, int32_t iy) const { return Mat[Offset(ix, iy)]; }
  std::size_t Offset(int32_t ix, int32_t iy) const {
    return static_cast<std::size_t>(ix - 1) * static_cast<std::size_t>(FNRow) + static_cast<std::size_t>(iy - 1);
  }
  bool Contains(int32_t ix, int32_t iy) const { return ix >= 1 && ix <= FNCol && iy >= 1 && iy <= FNRow; }
  // Dense storage of Nc x Nr keeping the common part; raises the matrix
  // error when it cannot be allocated, with the matrix unchanged.
  void Reallocate(int32_t Nc, int32_t Nr);
  [[noreturn]] void RaiseError(const char* Tail) const;
  // MatRes = L x MatB, L being `inner` columns wide and read through
  // left(row, k); dense operands whose sizes the caller has checked.
  template <class TLeftElem>
  void StoreProduct(const TNumMatrix& MatB, TNumMatrix& MatRes, int32_t inner, TLeftElem left);
  // The cells of the normalised range, row by row, read through GetElem.
  std::vector<TElem> CopyOfRange(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const;
  // Writes the text format with FormatElem turning each element into text.
  bool StoreElemsOnFile(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR, const std::string& FileName,
                        const std::function<std::string(TElem)>& FormatElem) const;
  bool WriteXML(std::string& Out, bool CreateHeader, const std::string& DataID) const;
  bool ReadXML(TCharSource& Source, const std::string& DataID);
  // The cell value of the XML format.
  static TElem ScanXMLValue(const std::string& Content);

  int32_t FNCol = 1;
  int32_t FNRow = 1;
  std::string FDataID;
  std::vector<TElem> Mat;
};

extern template class TNumMatrix<double>;
extern template class TNumMatrix<int32_t>;

}  // namespace qm::numeric
