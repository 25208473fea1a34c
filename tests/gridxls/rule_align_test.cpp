// A drawing whose solver holds an align rule, a rule kind the engine does
// not interpret, still loads and is written back byte for byte.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/drawing.h"
#include "gridxls/drawing_group.h"
#include "gridxls/drawing_tree_io.h"
#include "gridxls/escher_ids.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_factory.h"
#include "escher_test_support.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::AppendRecord;
using test::EscherBytes;
using test::TBytes;

TEST(RuleAlign, DrawingWithAnAlignRuleIsKeptVerbatim) {
  // The rule's data is three little-endian 32-bit numbers: 7, 1 and 2.
  const TBytes alignRule = EscherBytes(0x0000, 0xF013, {7, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
  // The low four bits of 0x001F (15) mark a container and the rest give instance 1, matching the
  // single rule inside.
  const TBytes solver = EscherBytes(0x001F, escher::SolverContainer, alignRule);
  const TBytes patriarch = EscherBytes(0x000F, escher::SpgrContainer, {});
  TBytes records;
  AppendRecord(records, MsoDrawingId, EscherBytes(0x000F, escher::DgContainer, test::Concat({patriarch, solver})));
  TBytes withEof = records;
  // The EOF gives the loader a following record to stop at. It is not part of the drawing, so the
  // expected bytes are kept in a separate copy without it.
  AppendRecord(withEof, xlr::EOF_, {});

  test::TRecordStream stream(withEof);
  uint8_t bytes[4];
  // The caller reads the four header bytes, id then length, because LoadRecord expects the stream
  // to stand at the record's data.
  stream.File().ReadMem(bytes, 4);
  TRecordHeader header{GetWord(bytes, 0), GetWord(bytes, 2)};
  std::unique_ptr<TBaseRecord> first = LoadRecord(stream.File(), header);

  // Declared before the drawing, which holds a pointer to it, so that it is destroyed after it.
  TDrawingGroup group;
  group.EnsureDwgGroup();
  TDrawing drawing(&group);
  drawing.LoadFromStream(stream.File(), header, std::move(first), nullptr);
  EXPECT_EQ(test::SavedBytes([&](TOle2File& f) { drawing.SaveToStream(f); }), records);
}

}  // namespace
}  // namespace qm::gridxls
