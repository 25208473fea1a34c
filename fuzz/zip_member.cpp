// A zip of texts: its directory, and every member unpacked.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/zip/zip_reader.h"

// Opens the input as an archive by way of a scratch file and stops early if the reader refuses it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  qm::fuzz::QuietProgram();
  qm::platform::TZipReader zip;
  if (!zip.Open(qm::fuzz::WriteScratchFile("input.zip", data, size))) return 0;
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < zip.Members().size(); ++i) {
    // One buffer serves both calls and all members, and results are not checked, so a failed
    // member does not end the loop.
    zip.ExtractStart(i, 16, bytes);
    zip.ExtractToMemory(i, bytes, 1 << 20);
  }
  return 0;
}
