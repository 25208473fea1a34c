// The settings folder: the scalar text file and the record files, each part
// of the input written as one of them, loaded as at start-up and read back.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/toolhub/records.h"
#include "platform/toolhub/toolhub.h"
#include "platform/toolhub/toolhub_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm::platform;
  qm::fuzz::QuietProgram();
  const std::string folder = qm::fuzz::ScratchFolder() + "/settings";
  mkdir(folder.c_str(), 0700);
  const std::array<std::string, 5> files = {
      TToolhubState::kScalarFileName, textsett_rec32::kFileName, QM_keywords_settings_type32::kFileName,
      TConcSettingsRec32::kFileName, TWordlistIndexSettingsRec::kFileName};
  const auto parts = qm::fuzz::SplitInput(data, size);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string path = folder + "/" + files[i];
    if (i < parts.size()) qm::fuzz::WriteScratchFile("settings/" + files[i], parts[i]);
    else std::remove(path.c_str());
  }
  SetSettingsFolder(folder);
  SettingsMessages();
  textsett_rec32 text;
  GetTextSettings(text);
  text.LanguageName();
  QM_keywords_settings_type32 keywords;
  GetKeywordsSettings(keywords);
  TConcSettingsRec32 conc;
  GetConcSaveRec(conc);
  TWordlistIndexSettingsRec index;
  GetWordlistIndexSettings(index);
  GetEndOfTextHeader();
  UseSettingsInMemory();
  return 0;
}
