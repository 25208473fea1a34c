// Storage, element access, filling, copying, length and checksum of the
// vector twins. Included only by vector.cpp, which instantiates the twins.
#pragma once

#include <algorithm>
#include <cmath>
#include <new>

#include "numeric/crc.h"
#include "numeric/errors.h"
#include "numeric/vector.h"

namespace qm::numeric {

// Starts with one zero element, and Resize refuses counts below 1. ClampRange relies on this,
// because std::clamp needs an upper bound of at least 1.
template <class TElem>
TNumVector<TElem>::TNumVector(TComponent* AOwner) : TComponent(AOwner), FVec(1, TElem{}) {}

template <class TElem>
void TNumVector<TElem>::RaiseError(const char* Tail) const {
  throw ENumLibVectorError(ComponentMessage(Tail));
}

template <class TElem>
void TNumVector<TElem>::SetNrOfElem(int32_t Value) {
  if (Value > 0 && Value != NrOfElem()) Resize(Value);
}

// An unchanged size succeeds without firing OnChange. New elements are zero and shrinking cuts off
// the tail. If memory runs out, the old contents remain and ENumLibVectorError replaces
// std::bad_alloc.
template <class TElem>
bool TNumVector<TElem>::Resize(int32_t NE) {
  if (NE == NrOfElem()) return true;
  if (NE < 1) return false;
  try {
    FVec.resize(static_cast<std::size_t>(NE), TElem{});
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory");
  }
  Changed();
  return true;
}

template <class TElem>
TElem TNumVector<TElem>::GetElem(int32_t Index) const {
  if (Index < 1 || Index > NrOfElem()) return TElem{};
  return FVec[static_cast<std::size_t>(Index - 1)];
}

// Each accepted write fires OnChange, even when the value stays the same, so a loop over SetElem
// calls the listener once per element.
template <class TElem>
void TNumVector<TElem>::SetElem(int32_t Index, TElem Value) {
  if (Index < 1 || Index > NrOfElem()) return;
  FVec[static_cast<std::size_t>(Index - 1)] = Value;
  FIsEmpty = false;
  Changed();
}

template <class TElem>
void TNumVector<TElem>::Changed() {
  if (OnChange) OnChange(*this);
}

template <class TElem>
void TNumVector<TElem>::NotifySortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first,
                                           int32_t last) {
  if (OnSortExchange) OnSortExchange(*this, ExchgWhat, index1, index2, first, last);
}

// With 5 elements, (0, 0) becomes (1, 5), (0, 3) becomes (1, 3) and (7, 2) becomes (2, 5).
template <class TElem>
void TNumVector<TElem>::NormalizeElemRange(int32_t& Lo, int32_t& Hi) const {
  if (Lo == 0 && Hi == 0) {
    Lo = 1;
    Hi = NrOfElem();
    return;
  }
  ClampRange(Lo, Hi);
}

// The result holds at least one element: with 5 elements, (8, 9) becomes (5, 5). Callers can
// therefore index without a check for an empty range.
template <class TElem>
void TNumVector<TElem>::ClampRange(int32_t& Lo, int32_t& Hi) const {
  Lo = std::clamp(Lo, 1, NrOfElem());
  Hi = std::clamp(Hi, 1, NrOfElem());
  if (Hi < Lo) std::swap(Lo, Hi);
}

template <class TElem>
std::vector<TElem> TNumVector<TElem>::CopyOfRange(int32_t LowElem, int32_t HighElem) const {
  ClampRange(LowElem, HighElem);
  try {
    // The end iterator is exclusive, so HighElem needs no correction: 2 .. 4 copies the offsets 1
    // to 3.
    return std::vector<TElem>(FVec.begin() + (LowElem - 1), FVec.begin() + HighElem);
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  }
}

template <class TElem>
void TNumVector<TElem>::Fill(TElem Value) {
  std::fill(FVec.begin(), FVec.end(), Value);
  FIsEmpty = false;
  Changed();
}

template <class TElem>
void TNumVector<TElem>::Clear() {
  std::fill(FVec.begin(), FVec.end(), TElem{});
  FIsEmpty = true;
  Changed();
}

// Goes through SetElem, so OnChange fires for each element and once more at the end, besides the
// call from Resize when the size differs.
template <class TElem>
void TNumVector<TElem>::Clone(const TNumVector* VecSource) {
  if (!VecSource) return;
  Resize(VecSource->NrOfElem());
  for (int32_t i = 1; i <= VecSource->NrOfElem(); ++i) SetElem(i, VecSource->GetElem(i));
  Changed();
}

// The source range is clamped first, and its clamped start lands on DestElem. Copying 2 .. 4 to
// DestElem 5 of a 6-element vector fills 5 and 6 and drops the third value. This vector is not
// resized.
template <class TElem>
void TNumVector<TElem>::CopyFrom(const TNumVector* VecSource, int32_t SourceElemLo, int32_t SourceElemHi,
                                 int32_t DestElem) {
  if (!VecSource) return;
  VecSource->ClampRange(SourceElemLo, SourceElemHi);
  for (int32_t e = SourceElemLo; e <= SourceElemHi; ++e) {
    // Computed in 64 bits so that a large DestElem cannot overflow before the bounds test.
    const int64_t target = int64_t{e} - SourceElemLo + DestElem;
    if (target >= 1 && target <= NrOfElem()) SetElem(static_cast<int32_t>(target), VecSource->GetElem(e));
  }
  Changed();
}

template <class TElem>
double TNumVector<TElem>::Leng() const {
  double sum = 0.0;
  // Squaring in double keeps large integer elements from wrapping around.
  for (TElem v : FVec) sum += static_cast<double>(v) * static_cast<double>(v);
  return std::sqrt(sum);
}

// The lane count is the element size, 8 for doubles and 4 for int32_t, so the text differs in kind
// between the twins.
template <class TElem>
std::string TNumVector<TElem>::CRCofData() const {
  TLaneCrc crc(sizeof(TElem));
  for (TElem v : FVec) crc.AddElement(v);
  return crc.Result();
}

}  // namespace qm::numeric
