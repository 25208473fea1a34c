// The binary element stream and the text file of the vector twins.
// Included only by vector.cpp, which instantiates the twins.
//
// Readers check the header against the bytes the file holds before they
// resize anything: the elements it declares must be there, and a vector is
// never grown beyond what the file's size can justify.
#pragma once

#include <cmath>
#include <string>

#include "numeric/element_io.h"
#include "numeric/text_file.h"
#include "numeric/vector.h"

namespace qm::numeric {

template <class TElem>
bool TNumVector<TElem>::SaveToStream(TStream& OutStream, int32_t LowElem, int32_t HighElem) const {
  NormalizeElemRange(LowElem, HighElem);
  bool ok = WriteStreamElem(OutStream, static_cast<TElem>(LowElem)) &&
            WriteStreamElem(OutStream, static_cast<TElem>(HighElem));
  for (int32_t i = LowElem; ok && i <= HighElem; ++i) ok = WriteStreamElem(OutStream, GetElem(i));
  return ok;
}

template <class TElem>
bool TNumVector<TElem>::LoadFromStream(TStream& InStream, bool AdjustVectorSize) {
  int32_t low = 0, high = 0;
  if (!ReadStreamIndex<TElem>(InStream, low) || !ReadStreamIndex<TElem>(InStream, high) || high < low)
    return false;
  const int64_t count = int64_t{high} - low + 1;
  if (count * kStreamElemSize<TElem> > InStream.Remaining()) return false;
  if (AdjustVectorSize && high > InStream.Size()) return false;
  if (AdjustVectorSize) Resize(high);
  bool ok = NrOfElem() >= high;
  for (int64_t i = low; ok && i <= high; ++i) {
    TElem value{};
    ok = ReadStreamElem(InStream, value);
    if (ok) SetElem(static_cast<int32_t>(i), value);
  }
  Changed();
  return ok;
}

template <class TElem>
bool TNumVector<TElem>::StoreElemsOnFile(int32_t FirstElem, int32_t LastElem, const std::string& FileName,
                                         const std::function<std::string(TElem)>& FormatElem) const {
  ClampRange(FirstElem, LastElem);
  std::string text = std::to_string(FirstElem) + " " + std::to_string(LastElem) + "\r\n";
  for (int32_t i = FirstElem; i <= LastElem; ++i) text += FormatElem(GetElem(i)) + "\r\n";
  return WriteFileAtomically(FileName, text);
}

template <class TElem>
bool TNumVector<TElem>::LoadFromFile(const std::string& FileName, bool AdjustVectorSize) {
  std::string text;
  if (!ReadWholeFile(FileName, text)) return false;
  TNumberReader reader(text);
  int32_t first = 0, last = 0;
  if (!reader.NextInteger(first) || !reader.NextInteger(last) || first < 1 || last < first) return false;
  // Each element takes at least a digit and a line end.
  const int64_t fileSize = static_cast<int64_t>(text.size());
  if ((int64_t{last} - first + 1) * 2 > fileSize) return false;
  if (AdjustVectorSize && last > fileSize) return false;
  if (AdjustVectorSize) Resize(last);
  const bool fits = NrOfElem() >= last;
  for (int64_t i = first; fits && i <= last; ++i) {
    double value = 0.0;
    if (!reader.NextReal(value)) continue;
    if constexpr (std::is_integral_v<TElem>) {
      value = std::nearbyint(value);
      if (!(value >= -2147483648.0 && value <= 2147483647.0)) continue;
    }
    SetElem(static_cast<int32_t>(i), static_cast<TElem>(value));
  }
  Changed();
  return fits;
}

}  // namespace qm::numeric
