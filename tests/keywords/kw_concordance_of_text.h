// A concordance of one text made as the key-word plots are checked
// against: every hit of literal search words kept, punctuation not
// skipped, the text read in chunks of about chunk_bytes.
#pragma once

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "concordance/conc_holder.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/reading_settings.h"
#include "textinput/search_engine.h"
#include "textinput/text_tag_handler.h"

namespace qm::keywords::testing {

// The constructor does all the work: it sets the shared concordance settings, loads the text
// markers, gives the holder its search words and runs the engine over the one file. The shared
// settings it changes stay in force afterwards.
class TConcordanceOfText {
public:
  TConcordanceOfText(const std::string& path, const std::vector<std::u16string>& words, int32_t lcid,
                     int64_t chunk_bytes = textinput::kChunkBytes)
      : fTags(platform::tool_type::Controller, static_cast<uint32_t>(lcid), CodePageNow()) {
    platform::TConcSettingsRec32 every_hit;
    platform::GetConcSaveRec(every_hit);
    // The largest int32 lifts the limit on hits per search word, so that no hit is dropped before
    // the comparison with a plot.
    every_hit.SetEntriesWantedPerSw(INT32_MAX);
    every_hit.SetSkipPunctuation(false);
    every_hit.SetAvoidDistance(-1);
    platform::SetConcSaveRec(every_hit);
    fTags.LoadCurrentTextMarkers(textinput::CurrentReadingSettings());
    // A small value makes even a short text span several chunks, so hits near a chunk's edge can
    // be checked.
    fHolder.ReadChunkBytes = chunk_bytes;
    fHolder.SWs().SetTakingEntriesLiterally(true);
    for (const std::u16string& word : words) fHolder.SWs().AddASearchWord(word);
    // The count is passed on after the loop, when all the words are in.
    fHolder.ConcordanceList().SetSearchWordCount(fHolder.SWs().Count());
    textinput::TSearchAndDoEngine engine(false, false, static_cast<uint32_t>(lcid));
    textinput::TChosenFileDetailsFullRec details;
    details.folder = std::filesystem::path(path).parent_path().string();
    details.short_name = std::filesystem::path(path).filename().string();
    // This form of file_size throws when the file is missing, so path must name an existing file.
    details.size = static_cast<int64_t>(std::filesystem::file_size(path));
    details.folder_index = -1;
    details.words = -1;
    int32_t converted = 0;
    textinput::TFileContentsSet fset = textinput::TFileContentsSet::None;
    textinput::TFileWantedType fwanted = textinput::TFileWantedType::NotYetKnown;
    const bool precomposed = platform::LanguageHasCombiningCharacters(static_cast<uint32_t>(lcid));
    // ASSERT_TRUE returns from its function and cannot be used in a constructor; after a failure
    // here the object still exists, with whatever was gathered.
    EXPECT_TRUE(fHolder.MadeOneFileConcordance(0, 1, precomposed, details, nullptr, &engine, &fHolder.SWs(), nullptr,
                                               nullptr, 0, platform::list_type::Concordance, fWordsInText, converted,
                                               fset, fwanted));
  }

  concordance::T_WholeConcordHolder& Holder() { return fHolder; }
  int32_t WordsInText() const { return fWordsInText; }

private:
  // Static because the constructor calls it while the first member is still being built.
  static uint32_t CodePageNow() {
    platform::textsett_rec32 text_settings;
    platform::GetTextSettings(text_settings);
    return static_cast<uint32_t>(text_settings.CodePage());
  }

  // Must stay declared before fHolder, which is handed fTags when it is built: members are made in
  // order of declaration.
  textinput::TConcordTextTagHandler fTags;
  concordance::T_WholeConcordHolder fHolder{nullptr, nullptr, [](auto&&...) {}, platform::list_type::Concordance,
                                            false, false, fTags};
  int32_t fWordsInText = 0;
};

}  // namespace qm::keywords::testing
