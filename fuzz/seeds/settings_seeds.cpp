// The seed of the settings target: the settings folder as the program saves
// it, its scalar file and record files joined in the order the target
// writes them back.
#include <filesystem>
#include <stdexcept>

#include "fuzz/fuzz_support.h"
#include "fuzz/seeds/seed_folder.h"
#include "platform/toolhub/records.h"
#include "platform/toolhub/toolhub.h"
#include "platform/toolhub/toolhub_state.h"

namespace qm::fuzz::seeds {

void WriteSettingsSeeds(const TSeedFolder& seeds) {
  using namespace qm::platform;
  const std::string folder = seeds.Work() + "/settings";
  std::filesystem::create_directories(folder);
  SetSettingsFolder(folder);
  SetKeyWordsSettingsMaxWanted(250);
  if (!SaveSettings()) throw std::runtime_error("cannot save the settings seed");
  UseSettingsInMemory();
  std::string joined;
  bool first = true;
  for (const char* name : {TToolhubState::kScalarFileName, textsett_rec32::kFileName,
                           QM_keywords_settings_type32::kFileName, TConcSettingsRec32::kFileName,
                           TWordlistIndexSettingsRec::kFileName}) {
    if (!first) joined.append(kPartSeparator);
    first = false;
    joined.append(FileContents(folder + "/" + name));
  }
  seeds.Put("settings", "saved.settings", joined);
}

}  // namespace qm::fuzz::seeds
