// Damaged input of every kind ends in the engine's own exception: compound
// files and record streams with bytes overwritten at many places are either
// read or refused, never read out of bounds.
#include <gtest/gtest.h>

#include "gridxls/ole2_file.h"
#include "gridxls/record_factory.h"
#include "gridxls/xls_messages.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::TBytes;

// Deterministic positions and values, spread over the whole input.
struct TMutation {
  std::size_t at;
  uint8_t value;
};

std::vector<TMutation> Mutations(std::size_t size, int count) {
  std::vector<TMutation> mutations;
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    mutations.push_back({(state >> 8) % size, static_cast<uint8_t>(state >> 24)});
  }
  return mutations;
}

// Runs the call; any failure must be the engine's exception.
void ExpectReadOrRefused(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception&) {
  }
}

TEST(DamagedInputTest, CompoundFilesWithOverwrittenBytesAreReadOrRefused) {
  const TBytes good = test::CompoundFileBytes({{u"Workbook", test::PatternBytes(5000, 1)}, {u"Small", test::PatternBytes(700, 2)}},
                                              u"Folder", {{u"Inner", test::PatternBytes(100, 3)}});
  // The header, the FAT, the directory and the mini stream's table lie in
  // the first sectors; most mutations go there.
  for (const TMutation& m : Mutations(3 * 512, 400)) {
    TBytes bytes = good;
    bytes[m.at] = m.value;
    ExpectReadOrRefused([&] {
      platform::TMemoryStream input(bytes);
      TOle2File file(input, true);
      for (std::u16string_view name : {u"Workbook", u"Small", u"Inner"}) {
        file.SelectStream(name);
        TBytes all(static_cast<std::size_t>(file.Length()));
        file.Read(all, static_cast<int32_t>(all.size()));
      }
    });
  }
}

TEST(DamagedInputTest, RecordStreamsWithOverwrittenBytesAreLoadedOrRefused) {
  TBytes stream;
  test::AppendRecord(stream, 0x0809, {0, 6, 5, 0, 1, 2, 3, 4});
  test::AppendRecord(stream, 0x0085, {0, 0, 0, 0, 0, 0, 6, 0, 'S', 'h', 'e', 'e', 't', '1'});
  test::AppendRecord(stream, 0x0208, TBytes(16, 1));
  test::AppendRecord(stream, 0x00FC, {2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 'a', 'b'});
  test::AppendRecord(stream, 0x003C, {1, 'c', 0});
  test::AppendRecord(stream, 0x023E, TBytes(18, 2));
  test::AppendRecord(stream, 0x000A, {});
  for (const TMutation& m : Mutations(stream.size(), 300)) {
    TBytes bytes = stream;
    bytes[m.at] = m.value;
    ExpectReadOrRefused([&] {
      test::TRecordStream input(bytes);
      const auto records = input.LoadAll();
      test::SavedBytes(records);
    });
  }
}

}  // namespace
}  // namespace qm::gridxls
