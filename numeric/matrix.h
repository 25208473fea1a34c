// TMatrix: the library's dense matrix of doubles. Beyond what it shares with
// the integer matrix (num_matrix.h) it has the random fills, the linear
// algebra (LU decomposition, determinant, inverse, norms, distance
// matrices), the histogram and standardising, and a binary file of 4096-byte
// records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "numeric/num_matrix.h"

namespace qm::numeric {

class TIntMatrix;

using TOnCalcDistanceEvent =
    std::function<void(TComponent& Sender, int32_t Row1, int32_t Row2, double& Distance)>;

enum class TNormType { ntColwise = 0, ntRowwise = 1, ntSpectral = 2, ntFrobenius = 3 };

enum class TDistMode { dmJaccard = 0, dmManhattan, dmEuclid, dmEuclidSqr, dmDice, dmUserDef };

// The display name of each distance mode ("Jaccard coefficient", ...).
std::string_view DistModeName(TDistMode Mode);

// The parity (+1 or -1) of the row interchanges of the latest LUdecomposition.
extern int32_t LUSign;

class TMatrix final : public TNumMatrix<double> {
public:
  explicit TMatrix(TComponent* AOwner) : TNumMatrix(AOwner) {}
  std::string_view ClassName() const override { return "TMatrix"; }

  // --- copying ---
  // Copies everything of a TMatrix source, events and output format
  // included, without signalling a change.
  void Assign(const TComponent& Source) override;
  using TNumMatrix::CopyFrom;
  void CopyFrom(const TIntMatrix* MatSource, int32_t SourceColLo, int32_t SourceRowLo, int32_t SourceColHi,
                int32_t SourceRowHi, int32_t DestCol, int32_t DestRow);
  // Copies vector elements into part of column DestCol from DestRow down.
  void CopyFromVec(const TVector* VecSource, int32_t Source1stElem, int32_t SourceLastElem, int32_t DestCol,
                   int32_t DestRow);

  // --- filling ---
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomGauss(double Mean, double StdDev);

  // --- algebra ---
  // Pearson's correlation of the two matrices' elements taken as pairs.
  double Correlate(const TMatrix& OtherMat) const;
  // L and U with L x U equal to this matrix with its rows permuted; false
  // for a matrix that is not square or is singular.
  bool LUdecomposition(TMatrix& MatL, TMatrix& MatU);
  double Determinant();
  // Inverts in place; false, with the matrix unchanged, when it is not
  // square, has no elements or is singular.
  bool Invert();
  double Norm(TNormType nt) const;
  // 0 on success, -1 when DMat is not square, -2 when its size differs
  // from NrOfRows.
  int32_t CalcDistMat(TDistMode Mode, TMatrix& DMat);

  // --- statistics ---
  // Counts columns LoX .. HiX, rows LoY .. HiY (unclamped; outside reads
  // 0.0) into bins of BinWidth from FirstBin; at most 500 bins.
  bool Histogram(int32_t LoX, int32_t LoY, int32_t HiX, int32_t HiY, double FirstBin, double LastBin,
                 double BinWidth, TIntVector& Histo, int32_t& Underflow, int32_t& Overflow,
                 int32_t& MaxCnt) const;
  void StandardizeColumns(TVector* Means, TVector* StdDevs);
  void StandardizeRows(TVector* Means, TVector* StdDevs);
  void MeanCenterColumns(TVector* Means);
  void MeanCenterRows(TVector* Means);

  // --- files ---
  bool StoreOnFile(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR, const std::string& FileName) const;
  // Raise EFileError when the file cannot be written or read, and the
  // matrix error for a file that is not a binary matrix file.
  void SaveBinary(const std::string& FName) const;
  void LoadBinary(const std::string& FName);
  bool ReadBinaryHeader(const std::string& FName, int32_t& NrColumns, int32_t& NrRows, std::string& DataID) const;

  TOnCalcDistanceEvent OnCalcDistance;

protected:
  void AssignTo(TComponent& Dest) const override;

private:
  // Mean and variance of whole column or row Index.
  void LineMeanVar(bool Column, int32_t Index, double& Mean, double& Variance) const;
  void StandardizeLines(bool Columns, TVector* Means, TVector* StdDevs, bool Scale);

  int32_t FPrecis = 15;
  int32_t FDecPlaces = -1;
};

}  // namespace qm::numeric
