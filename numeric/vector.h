// TVector (doubles) and TIntVector (32-bit integers): the library's
// one-dimensional containers. Elements are numbered from 1; reads outside the
// vector give 0 and writes outside are dropped; OnChange fires after every
// accepted write. The twins share TNumVector and differ only where the
// element type makes them differ.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/component.h"
#include "numeric/stream_io.h"

namespace qm::numeric {

class TIntVector;

template <class TElem>
class TNumVector : public TComponent {
public:
  explicit TNumVector(TComponent* AOwner);

  // --- size and elements ---
  int32_t NrOfElem() const { return static_cast<int32_t>(FVec.size()); }
  // Resizes only to a positive count that differs from the current one.
  void SetNrOfElem(int32_t Value);
  // False, with nothing changed, for NE < 1; keeps the common elements.
  bool Resize(int32_t NE);
  bool IsEmpty() const { return FIsEmpty; }
  void SetIsEmpty(bool Value) { FIsEmpty = Value; }
  TElem GetElem(int32_t Index) const;
  void SetElem(int32_t Index, TElem Value);

  void Changed();
  void NotifySortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last);
  // (0, 0) is the whole vector; otherwise both bounds are clamped into
  // 1 .. NrOfElem and put in order.
  void NormalizeElemRange(int32_t& Lo, int32_t& Hi) const;

  // --- filling and copying ---
  void Fill(TElem Value);
  void Clear();
  void Clone(const TNumVector* VecSource);
  void CopyFrom(const TNumVector* VecSource, int32_t SourceElemLo, int32_t SourceElemHi, int32_t DestElem);
  // The Euclidean length.
  double Leng() const;
  // One CRC-32 register per byte of an element, as hex digits.
  std::string CRCofData() const;

  // --- arithmetic (integer vectors wrap around in 32 bits) ---
  void Add(const TNumVector* OtherVec);
  void Subtract(const TNumVector* OtherVec);
  void SMult(TElem Scalar);
  TElem DotProduct(const TNumVector* OtherVec) const;
  TElem Correlate(const TNumVector* OtherVec, int32_t ElemShift) const;
  double EuclideanDistance(const TNumVector& OtherVec) const;

  // --- searching ---
  // The index of the element nearest to Value; (0, 0) is the whole vector.
  int32_t Find(int32_t LowElem, int32_t HighElem, TElem Value) const;
  int32_t FindInSortedVector(bool Ascending, TElem Value) const;
  void MinMax(int32_t LowElem, int32_t HighElem, TElem& Minimum, TElem& Maximum) const;

  // --- rearranging ---
  void SortElems(bool Ascending, int32_t RangeFirst, int32_t RangeLast);
  void Mirror();
  void ShuffleElems();

  // --- statistics over a range (bounds clamped into the vector) ---
  TElem Sum(int32_t LowElem, int32_t HighElem) const;
  void MeanVar(int32_t LowElem, int32_t HighElem, double& Mean, double& Variance) const;
  double GeometricMean(int32_t LowElem, int32_t HighElem) const;
  double HarmonicMean(int32_t LowElem, int32_t HighElem) const;
  TElem Mode(int32_t LowElem, int32_t HighElem) const;
  bool Quartiles(int32_t LowElem, int32_t HighElem, double& Q1, double& Q2, double& Q3) const;
  double Percentile(double prob, int32_t LowElem, int32_t HighElem) const;
  void SkewKurt(int32_t LowElem, int32_t HighElem, double& Skewness, double& Kurtosis) const;
  void SkewKurtSample(int32_t LowElem, int32_t HighElem, double& Skewness, double& Kurtosis) const;

  // --- files ---
  // Low and High, then the elements; extended reals or int32s.
  bool SaveToStream(TStream& OutStream, int32_t LowElem, int32_t HighElem) const;
  bool LoadFromStream(TStream& InStream, bool AdjustVectorSize);
  bool LoadFromFile(const std::string& FileName, bool AdjustVectorSize);

  TNotifyEvent OnChange;
  TSortExchgEvent OnSortExchange;

protected:
  // A range of the statistics: clamped into 1 .. NrOfElem and ordered.
  void ClampRange(int32_t& Lo, int32_t& Hi) const;
  std::vector<TElem> CopyOfRange(int32_t LowElem, int32_t HighElem) const;
  // Writes the text format with FormatElem turning each element into text.
  bool StoreElemsOnFile(int32_t FirstElem, int32_t LastElem, const std::string& FileName,
                        const std::function<std::string(TElem)>& FormatElem) const;
  [[noreturn]] void RaiseError(const char* Tail) const;

  std::vector<TElem> FVec;
  bool FIsEmpty = true;
};

class TVector final : public TNumVector<double> {
public:
  using TNumVector::TNumVector;
  std::string_view ClassName() const override { return "TVector"; }

  // Scales the vector to length Value; raises on a vector of length 0.
  void SetLeng(double Value);
  // Subtracts the mean of all elements from each and returns it.
  double MeanCenter();
  void Standardize(double& mean, double& stddev);
  // Counts the elements FirstElem .. LastElem (unclamped; outside reads 0)
  // into bins of BinWidth from FirstBin; at most 500 bins.
  bool Histogram(int32_t FirstElem, int32_t LastElem, double FirstBin, double LastBin, double BinWidth,
                 TIntVector& Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCnt) const;
  // Precision 0 .. 20 writes fixed-point decimals, -1 and -2 the scientific
  // form in 13 or 26 characters; other values are clamped.
  bool StoreOnFile(int32_t FirstElem, int32_t LastElem, int32_t Precision, const std::string& FileName) const;
};

class TIntVector final : public TNumVector<int32_t> {
public:
  using TNumVector::TNumVector;
  std::string_view ClassName() const override { return "TIntVector"; }

  bool StoreOnFile(int32_t FirstElem, int32_t LastElem, const std::string& FileName) const;
};

extern template class TNumVector<double>;
extern template class TNumVector<int32_t>;

}  // namespace qm::numeric
