// The binary matrix file and the binary element streams of matrices and
// vectors.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/numeric_use.h"
#include "numeric/errors.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "numeric/vector.h"

namespace {

using namespace qm;

// Runs one input through the binary readers of the numeric library: first as a matrix file read
// from disk, then as an element stream for four container types, each with adjust on and off. A
// container that loads is passed on to the shared use routines, and the library's own error ends
// just that attempt.
template <class TContainer, class TUse>
void StreamAndUse(const uint8_t* data, std::size_t size, bool adjust, TUse use) {
  // Each call copies the bytes into a new stream, so no attempt starts where another stopped
  // reading.
  platform::TMemoryStream input(std::vector<uint8_t>(data, data + size));
  TContainer c(nullptr);
  try {
    // The use stays inside the try, so an ENumLibError raised while using the container is also
    // accepted as a refusal.
    if (c.LoadFromStream(input, adjust)) use(c);
  } catch (const numeric::ENumLibError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::QuietProgram();
  numeric::TMatrix m(nullptr);
  try {
    m.LoadBinary(fuzz::WriteScratchFile("input.bin", data, size));
    fuzz::UseMatrix(m);
  } catch (const numeric::ENumLibError&) {
  } catch (const numeric::EFileError&) {  // how the binary file refuses what it cannot hold
  }
  const auto matrix = [](auto& c) { fuzz::UseMatrix(c); };
  const auto vector = [](auto& c) { fuzz::UseVector(c); };
  for (bool adjust : {true, false}) {
    StreamAndUse<numeric::TMatrix>(data, size, adjust, matrix);
    StreamAndUse<numeric::TIntMatrix>(data, size, adjust, matrix);
    StreamAndUse<numeric::TVector>(data, size, adjust, vector);
    StreamAndUse<numeric::TIntVector>(data, size, adjust, vector);
  }
  return 0;
}
