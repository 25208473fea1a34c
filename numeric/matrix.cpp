// TMatrix: assignment, the copies from integer matrices and vectors, the
// random fills and the text file.
#include "numeric/matrix.h"

#include <algorithm>
#include <new>

#include "numeric/float_text.h"
#include "numeric/globals.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix_ranges.h"

namespace qm::numeric {

void TMatrix::Assign(const TComponent& Source) {
  const auto* source = dynamic_cast<const TMatrix*>(&Source);
  if (!source) {
    TComponent::Assign(Source);
    return;
  }
  if (source == this) return;
  try {
    // The elements are copied before the sizes, so when memory runs out FNCol and FNRow have not
    // yet been changed.
    Mat = source->Mat;
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  }
  FNCol = source->FNCol;
  FNRow = source->FNRow;
  FDataID = source->FDataID;
  FPrecis = source->FPrecis;
  FDecPlaces = source->FDecPlaces;
  OnChange = source->OnChange;
  OnSortExchange = source->OnSortExchange;
  OnCalcDistance = source->OnCalcDistance;
}

void TMatrix::AssignTo(TComponent& Dest) const {
  // Only a TMatrix can receive this matrix here; the work is left to its Assign, and another
  // destination type goes to AssignError.
  if (auto* dest = dynamic_cast<TMatrix*>(&Dest)) dest->Assign(*this);
  else AssignError(*this, Dest);
}

void TMatrix::CopyFrom(const TIntMatrix* MatSource, int32_t SourceColLo, int32_t SourceRowLo,
                       int32_t SourceColHi, int32_t SourceRowHi, int32_t DestCol, int32_t DestRow) {
  if (MatSource)
    CopyMatrixBlock(*MatSource, *this, SourceColLo, SourceRowLo, SourceColHi, SourceRowHi, DestCol, DestRow);
}

void TMatrix::CopyFromVec(const TVector* VecSource, int32_t Source1stElem, int32_t SourceLastElem,
                          int32_t DestCol, int32_t DestRow) {
  if (!VecSource) return;
  // The row offset below is taken from Source1stElem as it stands after this call, so DestRow
  // receives the first element of the clamped range.
  ClampSourceRange(VecSource->NrOfElem(), Source1stElem, SourceLastElem);
  for (int32_t e = Source1stElem; e <= SourceLastElem; ++e) {
    // Computed in 64 bits because DestRow plus the offset can exceed the int32_t range. With
    // DestRow 4, elements 2 to 5 aim at rows 4 to 7; in a matrix of 5 rows the last two are
    // dropped.
    const int64_t targetRow = int64_t{DestRow} + e - Source1stElem;
    if (Contains(DestCol, 1) && targetRow >= 1 && targetRow <= FNRow)
      SetElem(DestCol, static_cast<int32_t>(targetRow), VecSource->GetElem(e));
  }
  Changed();
}

void TMatrix::FillRandomUniform(double RangeLow, double RangeHigh) {
  // Each cell gets its own draw, mapped linearly: for the range 2 to 6 a draw of 0.25 gives 3.
  for (double& v : Mat) v = RangeLow + Random() * (RangeHigh - RangeLow);
  Changed();
}

void TMatrix::FillRandomGauss(double Mean, double StdDev) {
  // A draw of 1.5 with Mean 10 and StdDev 2 gives 13.
  for (double& v : Mat) v = GaussRandom() * StdDev + Mean;
  Changed();
}

bool TMatrix::StoreOnFile(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR, const std::string& FileName) const {
  const int32_t width = FPrecis, decimals = FDecPlaces;
  return StoreElemsOnFile(LoC, LoR, HiC, HiR, FileName, [width, decimals](double v) {
    // Negative decimals select scientific notation. Otherwise the fixed text is padded on the left
    // up to width, and a longer text is kept whole rather than cut.
    if (decimals < 0) return FormatScientific(v, width);
    std::string text = FormatFixed(v, decimals);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
  });
}

}  // namespace qm::numeric
