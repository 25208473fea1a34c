// Settings pages as the settings files that hold them.
#include "platform/services/settings_editor.h"

#include <array>
#include <filesystem>
#include <utility>

#include "platform/rt/files.h"
#include "platform/services/editor_launch.h"
#include "platform/services/transcript.h"
#include "platform/toolhub/records.h"
#include "platform/toolhub/toolhub.h"
#include "platform/toolhub/toolhub_state.h"

namespace qm::platform {

namespace {

// Controller settings-page codes and the file that holds their settings.
// Folders, lists, tags, texts chosen and menus are scalar settings.
const std::array<std::pair<int32_t, const char*>, 12> kPageFiles{{
    {1260, TColoursAndTypefacesRec::kFileName},       // colours
    {1130, textsett_rec32::kFileName},                // font (the language's typeface)
    {1230, textsett_rec32::kFileName},                // language
    {1600, TToolhubState::kScalarFileName},           // folders
    {1790, TToolhubState::kScalarFileName},           // tags
    {1460, TToolhubState::kScalarFileName},           // stop, lemma and match lists
    {1330, TToolhubState::kScalarFileName},           // match settings
    {2790, TToolhubState::kScalarFileName},           // lemma settings
    {66, QM_keywords_settings_type32::kFileName},     // this tool's own: key words
    {1240, TToolhubState::kScalarFileName},           // choose texts
    {4440, TToolhubState::kScalarFileName},           // customise menus
    {72, TWordlistIndexSettingsRec::kFileName},       // index
}};

}  // namespace

std::string SettingsFileOfRequest(int32_t code) {
  for (const auto& [page, file] : kPageFiles) {
    if (page == code) return (std::filesystem::path(SettingsFolder()) / file).string();
  }
  return {};
}

bool EditSettingsOfRequest(int32_t code) {
  const std::string file = SettingsFileOfRequest(code);
  if (file.empty()) return false;
  if (!DriveAndFileExist(file) && !SaveSettings()) {
    for (const std::string& message : SettingsMessages()) WriteTranscriptLine("settings: " + message);
  }
  if (!ScreenAvailable()) {
    WriteTranscriptLine("settings: no controller program shows this settings page; with a screen, " + file +
                        " would be opened in the editor");
    return true;
  }
  WriteTranscriptLine("settings: no controller program shows this settings page; opening " + file + " in the editor");
  OpenInNotepad(file, SettingsFolder());
  return true;
}

}  // namespace qm::platform
