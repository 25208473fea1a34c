// The operations that only one of the vector twins has.
#include <cmath>

#include "numeric/errors.h"
#include "numeric/float_text.h"
#include "numeric/statistics.h"
#include "numeric/vector.h"

namespace qm::numeric {

// Scales each element by Value / Leng(): a length of 5 and a Value of 10 give a factor of 2, and a
// negative Value also turns the direction round. The zero test stands before the division, so a
// throw leaves the elements untouched.
void TVector::SetLeng(double Value) {
  const double length = Leng();
  if (length == 0.0) throw ENumLibVectorError("vector has zero length");
  const double factor = Value / length;
  for (double& v : FVec) v *= factor;
  Changed();
}

// Returns the mean that was subtracted, so that a caller can add it back; the variance MeanVar
// also yields is dropped.
double TVector::MeanCenter() {
  double mean = 0.0, variance = 0.0;
  MeanVar(1, NrOfElem(), mean, variance);
  for (double& v : FVec) v -= mean;
  return mean;
}

void TVector::Standardize(double& mean, double& stddev) {
  double variance = 0.0;
  MeanVar(1, NrOfElem(), mean, variance);
  stddev = std::sqrt(variance);
  // Equal elements give a deviation of 0: they then stay as they are, not even centred, instead of
  // being divided by zero.
  if (stddev > 0.0)
    for (double& v : FVec) v = (v - mean) / stddev;
}

bool TVector::Histogram(int32_t FirstElem, int32_t LastElem, double FirstBin, double LastBin, double BinWidth,
                        TIntVector& Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const {
  THistogramCounter counter;
  if (!counter.Start(FirstBin, LastBin, BinWidth, Histo)) return false;
  // The index has 64 bits so that the loop still ends when LastElem is 2147483647.
  for (int64_t i = FirstElem; i <= LastElem; ++i) counter.Count(GetElem(static_cast<int32_t>(i)));
  Underflow = counter.Underflow();
  Overflow = counter.Overflow();
  MaxCnt = counter.MaxCnt();
  return true;
}

bool TVector::StoreOnFile(int32_t FirstElem, int32_t LastElem, int32_t Precision,
                          const std::string& FileName) const {
  // -1 and -2 pass through as codes for the two scientific forms below; anything lower becomes 2,
  // so -5 stores two fixed decimals.
  if (Precision < -2) Precision = 2;
  if (Precision > 20) Precision = 20;
  return StoreElemsOnFile(FirstElem, LastElem, FileName, [Precision](double v) {
    if (Precision == -1) return FormatScientific(v, 13);
    if (Precision == -2) return FormatScientific(v, 26);
    return FormatFixed(v, Precision);
  });
}

bool TIntVector::StoreOnFile(int32_t FirstElem, int32_t LastElem, const std::string& FileName) const {
  return StoreElemsOnFile(FirstElem, LastElem, FileName, [](int32_t v) { return std::to_string(v); });
}

}  // namespace qm::numeric
