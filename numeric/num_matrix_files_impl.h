// The binary element stream and the text file of the matrices. Included
// only by num_matrix.cpp, which instantiates them.
//
// Readers check the header against the bytes the file holds before they
// resize anything: the elements it declares must be there, and a matrix is
// never grown beyond what the file's size can justify.
#pragma once

#include <string>
#include <type_traits>

#include "numeric/element_io.h"
#include "numeric/num_matrix.h"
#include "numeric/text_file.h"

namespace qm::numeric {

// Whether a file can hold the range loC .. hiC x loR .. hiR: its cells, of at
// least cellBytes each, fit in the bytes left, and a matrix grown to hiC x hiR
// for it (adjust) has no more elements than the file has bytes.
inline bool RangeFitsFile(int32_t loC, int32_t loR, int32_t hiC, int32_t hiR, int64_t cellBytes,
                          int64_t bytesLeft, int64_t fileBytes, bool adjust) {
  if (hiC < loC || hiR < loR) return false;
  const int64_t cellCount = (int64_t{hiC} - loC + 1) * (int64_t{hiR} - loR + 1);
  if (cellCount > bytesLeft / cellBytes) return false;
  return !adjust || int64_t{hiC} * hiR <= fileBytes;
}

template <class TElem>
bool TNumMatrix<TElem>::SaveToStream(TStream& OutStream, int32_t LoC, int32_t LoR, int32_t HiC,
                                     int32_t HiR) const {
  NormalizeColumnRange(LoC, HiC);
  NormalizeRowRange(LoR, HiR);
  bool ok = true;
  for (int32_t header : {LoR, HiR, LoC, HiC}) ok = ok && WriteStreamElem(OutStream, static_cast<TElem>(header));
  for (int32_t r = LoR; ok && r <= HiR; ++r)
    for (int32_t c = LoC; ok && c <= HiC; ++c) ok = WriteStreamElem(OutStream, GetElem(c, r));
  return ok;
}

template <class TElem>
bool TNumMatrix<TElem>::LoadFromStream(TStream& InStream, bool AdjustMatrixSize) {
  int32_t loR = 0, hiR = 0, loC = 0, hiC = 0;
  if (!ReadStreamIndex<TElem>(InStream, loR) || !ReadStreamIndex<TElem>(InStream, hiR) ||
      !ReadStreamIndex<TElem>(InStream, loC) || !ReadStreamIndex<TElem>(InStream, hiC))
    return false;
  if (!RangeFitsFile(loC, loR, hiC, hiR, kStreamElemSize<TElem>, InStream.Remaining(),
                                    InStream.Size(), AdjustMatrixSize))
    return false;
  if (AdjustMatrixSize) Resize(hiC, hiR);
  bool ok = FNCol >= hiC && FNRow >= hiR;
  for (int64_t r = loR; ok && r <= hiR; ++r)
    for (int64_t c = loC; ok && c <= hiC; ++c) {
      TElem value{};
      ok = ReadStreamElem(InStream, value);
      if (ok) SetElem(static_cast<int32_t>(c), static_cast<int32_t>(r), value);
    }
  Changed();
  return ok;
}

template <class TElem>
bool TNumMatrix<TElem>::StoreElemsOnFile(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR,
                                         const std::string& FileName,
                                         const std::function<std::string(TElem)>& FormatElem) const {
  NormalizeColumnRange(LoC, HiC);
  NormalizeRowRange(LoR, HiR);
  std::string text = std::to_string(LoR) + " " + std::to_string(HiR) + "\r\n" + std::to_string(LoC) + " " +
                     std::to_string(HiC) + "\r\n";
  for (int32_t r = LoR; r <= HiR; ++r) {
    for (int32_t c = LoC; c <= HiC; ++c) text += FormatElem(GetElem(c, r)) + " ";
    text += "\r\n";
  }
  return WriteFileAtomically(FileName, text);
}

template <class TElem>
bool TNumMatrix<TElem>::LoadFromFile(const std::string& FileName, bool AdjustMatrixSize) {
  std::string text;
  if (!ReadWholeFile(FileName, text)) return false;
  TNumberReader reader(text);
  int32_t loR = 0, hiR = 0, loC = 0, hiC = 0;
  if (!reader.NextInteger(loR) || !reader.NextInteger(hiR) || !reader.NextInteger(loC) ||
      !reader.NextInteger(hiC) || loR < 1 || loC < 1)
    return false;
  // Each element takes at least a digit and a blank.
  const int64_t fileBytes = static_cast<int64_t>(text.size());
  if (!RangeFitsFile(loC, loR, hiC, hiR, 2, fileBytes, fileBytes, AdjustMatrixSize)) return false;
  if (AdjustMatrixSize) Resize(hiC, hiR);
  const bool fits = FNCol >= hiC && FNRow >= hiR;
  for (int64_t r = loR; fits && r <= hiR; ++r)
    for (int64_t c = loC; c <= hiC; ++c) {
      if constexpr (std::is_integral_v<TElem>) {
        int32_t value = 0;
        if (reader.NextInteger(value)) SetElem(static_cast<int32_t>(c), static_cast<int32_t>(r), value);
      } else {
        double value = 0.0;
        if (reader.NextReal(value)) SetElem(static_cast<int32_t>(c), static_cast<int32_t>(r), value);
      }
    }
  Changed();
  return fits;
}

}  // namespace qm::numeric
