// A chosen-texts file, in its binary form and as a plain list of names.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/rt/types.h"
#include "textinput/file_details.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm;
  fuzz::QuietProgram();
  for (const char* name : {"input.qmc", "input.txt"}) {
    textinput::TQMFileDetails texts(false, platform::tool_type::WordListTool, nullptr);
    texts.ReadChosenFromFile(fuzz::WriteScratchFile(name, data, size));
    for (int32_t i = 0; i < texts.FileCount() && i < 64; ++i) texts.GetFullFileDetails(i);
    texts.SaveAllChosenToFile(fuzz::ScratchFolder() + "/saved-again.qmc");
  }
  return 0;
}
