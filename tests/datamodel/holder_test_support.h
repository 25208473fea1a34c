// A tool holder for the holder tests: after the base frame it writes the
// shared sections (colours, notes, text settings, key-word settings) and
// reads them back in the same order, as the tools' own holders do.
#pragma once

#include <string>

#include "datamodel/quillmark_holder.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel::testing {

class TSectionsHolder : public TQuillmarkholder {
public:
  explicit TSectionsHolder(TOnMainListEntriesKnown on_entries = {})
      : TQuillmarkholder({}, std::move(on_entries), {}, CurrentTextSettings(), false, false, nullptr) {}

  bool SaveToStream(platform::TStream& s) override {
    return TQuillmarkholder::SaveToStream(s) && !fail_after_frame && SavedColours(s) &&
           fNotes.SaveToStream(s) && SavedTextSettings(s) && KWSettingsSaved(s, kw_settings);
  }
  bool ReadWholeFromStream(platform::TStream& s) override {
    return TQuillmarkholder::ReadWholeFromStream(s) && ReadColours(s, QuillmarkHolderVersionNumber()) &&
           fNotes.ReadFromStream(s) && ReadTextSettings(s) && KWSettingsRead(s, kw_settings);
  }

  // Stands for a disk that fills up after the frame was written.
  bool fail_after_frame = false;
  platform::QM_keywords_settings_type32 kw_settings;

private:
  static platform::textsett_rec32 CurrentTextSettings() {
    platform::textsett_rec32 t;
    platform::GetTextSettings(t);
    return t;
  }
};

}  // namespace qm::datamodel::testing
