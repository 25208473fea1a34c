// The text files of matrices and vectors, and the sparse integer matrix file.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/numeric_use.h"
#include "numeric/errors.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "numeric/vector.h"

namespace {

using namespace qm;

// Writes the input once as a text file and lets each numeric container load it from that path,
// with adjust on and off, then tries it as a sparse integer matrix. Every attempt starts with a
// new container, and only a load that reports success leads to use.
template <class TContainer, class TLoad, class TUse>
void LoadAndUse(TLoad load, TUse use) {
  TContainer c(nullptr);
  try {
    if (load(c)) use(c);
  } catch (const numeric::ENumLibError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::QuietProgram();
  const std::string path = fuzz::WriteScratchFile("input.txt", data, size);
  const auto matrix = [](auto& m) { fuzz::UseMatrix(m); };
  const auto vector = [](auto& v) { fuzz::UseVector(v); };
  for (bool adjust : {true, false}) {
    const auto fromFile = [&](auto& c) { return c.LoadFromFile(path, adjust); };
    LoadAndUse<numeric::TMatrix>(fromFile, matrix);
    LoadAndUse<numeric::TIntMatrix>(fromFile, matrix);
    LoadAndUse<numeric::TVector>(fromFile, vector);
    LoadAndUse<numeric::TIntVector>(fromFile, vector);
  }
  // The sparse loader takes no adjust flag, so it runs outside the loop, here into a matrix built
  // the ordinary way.
  LoadAndUse<numeric::TIntMatrix>([&](numeric::TIntMatrix& m) { return m.LoadSparseMat(path); }, matrix);
  // The same file again, into a matrix created sparse; LoadAndUse can only construct with a null
  // argument, so the steps are written out here.
  numeric::TIntMatrix sparse(nullptr, numeric::CreateSparse, 16);
  try {
    if (sparse.LoadSparseMat(path)) fuzz::UseMatrix(sparse);
  } catch (const numeric::ENumLibError&) {
  }
  return 0;
}
