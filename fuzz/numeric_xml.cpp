// A matrix file in the XML dialect, read as a real and as an integer matrix.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/numeric_use.h"
#include "numeric/errors.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"

namespace {

template <class TMat>
void ReadAndUse(const uint8_t* data, std::size_t size) {
  qm::platform::TMemoryStream input(std::vector<uint8_t>(data, data + size));
  TMat m(nullptr);
  try {
    if (m.ReadFromXMLStream(input, "")) qm::fuzz::UseMatrix(m);
  } catch (const qm::numeric::ENumLibError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  qm::fuzz::QuietProgram();
  ReadAndUse<qm::numeric::TMatrix>(data, size);
  ReadAndUse<qm::numeric::TIntMatrix>(data, size);
  return 0;
}
