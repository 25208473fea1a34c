// The statistics file of a word list or index (.stats), read and shown.
#include <cstdint>

#include "datamodel/stats_list.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  qm::fuzz::QuietProgram();
  qm::datamodel::TQMStatsList stats;
  if (!stats.ReadFromFile(qm::fuzz::WriteScratchFile("input.stats", data, size))) return 0;
  for (int32_t row = 0; row < stats.Count() && row < 64; ++row) stats.EntryDetailsAsString(row);
  stats.SaveToFile(qm::fuzz::ScratchFolder() + "/saved-again.stats");
  return 0;
}
