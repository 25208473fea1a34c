// What a program does with a matrix or vector it has read, for the numeric
// fuzz targets: what a reader accepts must bear all of it.
#pragma once

#include "platform/rt/stream.h"

namespace qm::fuzz {

template <class TMat>
void UseMatrix(TMat& m) {
  m.GetElem(m.NrOfColumns(), m.NrOfRows());
  m.Sum(0, 0, 0, 0);
  m.CRCofData();
  m.MirrorColumns();
  TMat copy(nullptr);
  copy.Clone(&m);
  platform::TMemoryStream out;
  m.SaveToStream(out, 0, 0, 0, 0);
  m.WriteToXMLStream(out, true, "");
}

template <class TVec>
void UseVector(TVec& v) {
  v.GetElem(v.NrOfElem());
  platform::TMemoryStream out;
  v.SaveToStream(out, 0, 0);
}

}  // namespace qm::fuzz
