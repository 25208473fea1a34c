// Seeds of the numeric targets: a real and an integer matrix and a vector
// in every form the numeric library writes them (XML, binary file, element
// stream, text file, sparse text file).
#include "fuzz/seeds/seed_folder.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "numeric/vector.h"
#include "platform/rt/stream.h"

namespace qm::fuzz::seeds {

namespace {

std::string_view BytesOf(const platform::TMemoryStream& s) {
  return {reinterpret_cast<const char*>(s.Bytes().data()), s.Bytes().size()};
}

}  // namespace

void WriteNumericSeeds(const TSeedFolder& seeds) {
  numeric::TMatrix real(nullptr);
  real.Resize(3, 2);
  real.SetDataID("Freq");
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 2; ++r) real.SetElem(c, r, c * 1.25 - r);
  numeric::TIntMatrix whole(nullptr, numeric::CreateSparse, 8);
  whole.SetElem(2, 5, 7);
  whole.SetElem(4, 1, -3);
  numeric::TVector vector(nullptr);
  vector.Resize(4);
  for (int32_t i = 1; i <= 4; ++i) vector.SetElem(i, i * 0.5);

  platform::TMemoryStream xml;
  real.WriteToXMLStream(xml, true, "Freq");
  seeds.Put("numeric_xml", "real.xml", BytesOf(xml));
  whole.SaveAsXMLFile(seeds.PathOf("numeric_xml", "sparse.xml"), "counts");

  real.SaveBinary(seeds.PathOf("numeric_binary", "real.bin"));
  platform::TMemoryStream matrixStream, vectorStream;
  real.SaveToStream(matrixStream, 0, 0, 0, 0);
  vector.SaveToStream(vectorStream, 0, 0);
  seeds.Put("numeric_binary", "real.stream", BytesOf(matrixStream));
  seeds.Put("numeric_binary", "vector.stream", BytesOf(vectorStream));

  real.StoreOnFile(0, 0, 0, 0, seeds.PathOf("numeric_text", "real.txt"));
  vector.StoreOnFile(0, 0, 3, seeds.PathOf("numeric_text", "vector.txt"));
  whole.StoreSparseMat(seeds.PathOf("numeric_text", "sparse.txt"));
}

}  // namespace qm::fuzz::seeds
