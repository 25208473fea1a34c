// The one-pass reading of a plot's source text; see kw_plot_hits.h.
#include "keywords/kw_plot_hits.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "datamodel/base_list.h"
#include "datamodel/progress.h"
#include "keywords/kw_hit_contexts.h"
#include "keywords/kw_key_word_forms.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/buffer_processor.h"
#include "textinput/reading_settings.h"
#include "textinput/search_buffer.h"
#include "textinput/search_engine.h"
#include "textinput/search_word_kinds.h"
#include "textinput/text_tag_handler.h"

namespace qm::keywords {

namespace {

using textinput::ContinuesWordKind;
using textinput::IsSkippableMarkupKind;

// Characters scanned between two yields to the message loop.
constexpr int32_t kCharactersBetweenYields = 1 << 16;

// The settings the reader reads with, kept beside it for its whole life.
struct TPlotReadingState {
  platform::textsett_rec32 text_settings;
  textinput::TReadingSettings reading;
};

class TPlotHitsReader final : private TPlotReadingState, public textinput::TBufferProcessor {
public:
  TPlotHitsReader(const std::vector<textinput::new_search_word_format_rec>& key_words, const TPlotReading& plot,
                  textinput::TTextTagHandler& tags, const textinput::TReadingSettings& reading_settings,
                  TPlotHits& hits)
      : TPlotReadingState{plot.text_settings, reading_settings},
        TBufferProcessor(text_settings, TPlotReadingState::reading, true, plot.may_save_buffer_file,
                         plot.requiring_precomposed, platform::list_type::Concordance, plot.details, tags),
        fKeyWords(key_words), fLCID(plot.lcid), fContextCharacters(plot.context_characters), fHits(hits),
        fEngine(false, true, plot.lcid) {
    fHits = {};
    fHits.positions.resize(key_words.size());
    if (fContextCharacters > 0) fHits.contexts.resize(key_words.size());
  }

  // The switches a concordance reads its texts with, so that the chunks
  // and their words are the ones its lines were numbered by.
  bool SetupTheBuffer() override {
    const bool result = TBufferProcessor::SetupTheBuffer();
    Retaining_Section_Starts = fTagHandler.HasSectionTags || fTagHandler.HasMediaTags;
    Marking_IgnoreTags = !text_settings.IgnoreTagStarts().empty() && !text_settings.IgnoreTagEnds().empty();
    Removing_IgnoreTags = false;
    Retaining_TagFileTags = false;
    Removing_Punctuation = false;
    if (fContextCharacters > 0)
      fHitContexts.emplace(fHits.contexts, fContextCharacters, Marking_IgnoreTags,
                           static_cast<uint32_t>(text_settings.CodePage()));
    return result;
  }

  // Once the text is read: the contexts of its last hits made, each key
  // word's hits in text order, their contexts with them.
  void FinishHits() {
    if (fHitContexts) fHitContexts->Finish();
    for (std::size_t k = 0; k < fHits.positions.size(); ++k) {
      std::vector<int32_t>& positions = fHits.positions[k];
      if (std::is_sorted(positions.begin(), positions.end())) continue;
      if (fHits.contexts.empty()) {
        std::sort(positions.begin(), positions.end());
        continue;
      }
      std::vector<std::u16string>& contexts = fHits.contexts[k];
      std::vector<std::size_t> order(positions.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return positions[a] < positions[b]; });
      std::vector<int32_t> sorted_positions;
      std::vector<std::u16string> sorted_contexts;
      sorted_positions.reserve(order.size());
      sorted_contexts.reserve(order.size());
      for (std::size_t i : order) {
        sorted_positions.push_back(positions[i]);
        sorted_contexts.push_back(std::move(contexts[i]));
      }
      positions = std::move(sorted_positions);
      contexts = std::move(sorted_contexts);
    }
  }

protected:
  bool ProcessAChunkOfFile(int32_t, int32_t chunknum, int32_t chunksToDo) override {
    if (platform::panic_mode >= 2) return false;
    datamodel::GlobalProgress().ThisPercent(datamodel::PercentOf(chunknum, std::max(chunksToDo, 1)));
    textinput::TChunkText& chunk = Chunk();
    if (fHitContexts) fHitContexts->StartChunk(chunk);
    textinput::TBufferSearchOptions options;
    options.skip_tags = true;
    for (int unit = 0; unit < textinput::kUnitKinds; ++unit)
      options.unit_ends_marked[static_cast<std::size_t>(unit)] =
          BufferDetails().ArrayOfTextMarkersFound[static_cast<std::size_t>(2 * unit + 1)] > 0;
    int32_t words = 0;
    if (chunk.unicode) {
      words = ScanChunk<char16_t>(chunk.text16, chunk.kinds, options, Forms(fForms16));
      SearchApart<char16_t>(chunk.text16, chunk.kinds, fForms16->SearchedApart());
    } else {
      words = ScanChunk<char>(chunk.text8, chunk.kinds, options, Forms(fForms8));
      SearchApart<char>(chunk.text8, chunk.kinds, fForms8->SearchedApart());
    }
    fHits.words_in_text += words;
    if (fHitContexts) fHitContexts->EndChunk(chunk);
    return platform::panic_mode < 2;
  }

private:
  template <class Ch>
  const TKeyWordForms<Ch>& Forms(std::unique_ptr<TKeyWordForms<Ch>>& forms) {
    if (!forms) forms = std::make_unique<TKeyWordForms<Ch>>(fKeyWords, fLCID, wide_allowables);
    return *forms;
  }

  // Counts the chunk's words as the concordance counts them, and at each
  // word's start looks the word up. Returns the chunk's words.
  template <class Ch>
  int32_t ScanChunk(std::basic_string_view<Ch> text, std::span<const uint16_t> kinds,
                    const textinput::TBufferSearchOptions& options, const TKeyWordForms<Ch>& forms) {
    const auto n = static_cast<int32_t>(std::min(text.size(), kinds.size()));
    const std::size_t longest = forms.LongestForm();
    textinput::TBufferScan scan;
    // The kinds of the last character before p that is not markup passed
    // over: markup between two words does not join them.
    uint16_t before = 0;
    int32_t next_yield = kCharactersBetweenYields;
    std::basic_string<Ch> word;
    for (int32_t p = 0; p < n; ++p) {
      if (p >= next_yield) {
        next_yield += kCharactersBetweenYields;
        platform::MyYieldProcess();
        if (platform::panic_mode >= 2) return 0;
      }
      const uint16_t k = kinds[static_cast<std::size_t>(p)];
      if (IsSkippableMarkupKind(k)) continue;
      const bool starts = ContinuesWordKind(k) && !ContinuesWordKind(before);
      before = k;
      if (!starts) continue;
      word.clear();
      bool holds_a_digit = false;
      int32_t q = p;
      for (; q < n; ++q) {
        const uint16_t kq = kinds[static_cast<std::size_t>(q)];
        if (IsSkippableMarkupKind(kq)) continue;
        if (!ContinuesWordKind(kq)) break;
        holds_a_digit = holds_a_digit || (kq & platform::kCharDigit) != 0;
        if (word.size() <= longest) word.push_back(text[static_cast<std::size_t>(q)]);
      }
      const int32_t number = WordNumberAt(p, k, kinds, options, scan);
      const auto add = [&](int32_t key_word) { AddHit(key_word, number, p, q - p); };
      forms.ForEachKeyWordOf(word, add);
      // The word lists count such a word as a number.
      if (holds_a_digit)
        for (int32_t key_word : forms.NumberWords()) add(key_word);
      // The rest of the word holds no other start.
      p = q - 1;
    }
    textinput::CountBufferUpTo(kinds, n, options, scan);
    return scan.stats.Words();
  }

  // The word number of a hit at p, as a concordance line of it has it:
  // a hit inside a word (after a kept tag that began it) is of that word.
  int32_t WordNumberAt(int32_t p, uint16_t kind, std::span<const uint16_t> kinds,
                       const textinput::TBufferSearchOptions& options, textinput::TBufferScan& scan) const {
    textinput::CountBufferUpTo(kinds, p, options, scan);
    const bool inside_earlier_word = scan.in_word && ContinuesWordKind(kind);
    return fHits.words_in_text + scan.stats.Words() - (inside_earlier_word ? 1 : 0) + 1;
  }

  // The key words the forms leave out are searched as the concordance
  // searches them, one after another over the chunk.
  template <class Ch>
  void SearchApart(std::basic_string_view<Ch> text, std::vector<uint16_t>& kinds, const std::vector<int32_t>& apart) {
    if (apart.empty() || platform::panic_mode >= 2) return;
    auto found = [this](textinput::TSearchAndDoEngine& sender, textinput::TSearchFound_Rec& hit) {
      AddHit(sender.current_search_number, fHits.words_in_text + hit.count_stats.Words() + 1,
             hit.hit_pos_in_wchar_kinds, hit.hit_characters);
      return true;
    };
    fEngine.SetArrayOfTagsFound(BufferDetails().ArrayOfTextMarkersFound);
    fEngine.PrepareForConcordancing(FullFilename(), text, std::span<uint16_t>(kinds), FileHandledInfo().file_size,
                                    fTagHandler.FileBytePos, false, found, {});
    for (int32_t key_word : apart) {
      platform::MyYieldProcess();
      if (platform::panic_mode >= 2) return;
      fEngine.ClearChunkTextStats();
      fEngine.SearchAndDo(&fKeyWords[static_cast<std::size_t>(key_word)], key_word);
    }
  }

  // A hit of key_word at word number, the characters [at, at + length) of
  // the chunk.
  void AddHit(int32_t key_word, int32_t number, int32_t at, int32_t length) {
    const auto k = static_cast<std::size_t>(key_word);
    fHits.positions[k].push_back(number);
    if (fHitContexts) fHitContexts->Add(k, Chunk(), at, length);
  }

  const std::vector<textinput::new_search_word_format_rec>& fKeyWords;
  uint32_t fLCID;
  int32_t fContextCharacters;
  TPlotHits& fHits;
  textinput::TSearchAndDoEngine fEngine;
  std::unique_ptr<TKeyWordForms<char>> fForms8;
  std::unique_ptr<TKeyWordForms<char16_t>> fForms16;
  std::optional<THitContexts> fHitContexts;
};

}  // namespace

bool TPlotReading::ReadsAlike(const TPlotReading& other) const {
  const textinput::TChosenFileDetailsFullRec& d = other.details;
  return details.folder == d.folder && details.short_name == d.short_name && details.size == d.size &&
         lcid == other.lcid && requiring_precomposed == other.requiring_precomposed &&
         text_settings.bytes == other.text_settings.bytes && may_save_buffer_file == other.may_save_buffer_file &&
         context_characters == other.context_characters;
}

void TPlotReading::SetTextSettings(const platform::textsett_rec32& settings) {
  text_settings = settings;
  requiring_precomposed = platform::LanguageHasCombiningCharacters(lcid) || text_settings.RequiresPrecomposed();
}

void TPlotReading::SetText(const std::string& path) {
  const std::filesystem::path p(path);
  details = {};
  details.folder = p.parent_path().string();
  details.short_name = p.filename().string();
  details.size = platform::FileSize(path);
  details.folder_index = -1;
  details.words = -1;
}

TPlotReading PlotReadingNow(uint32_t lcid, const platform::textsett_rec32& text_settings) {
  TPlotReading plot;
  plot.lcid = lcid;
  plot.SetTextSettings(text_settings);
  plot.reading = textinput::CurrentReadingSettings();
  plot.may_save_buffer_file = platform::GetMaySaveQMBufferFile();
  return plot;
}

bool FindPlotHits(const std::vector<textinput::new_search_word_format_rec>& key_words, const TPlotReading& plot,
                  TPlotHits& hits) {
  textinput::TConcordTextTagHandler tags(platform::tool_type::Controller,
                                         static_cast<uint32_t>(plot.text_settings.LCID()),
                                         static_cast<uint32_t>(plot.text_settings.CodePage()));
  tags.LoadCurrentTextMarkers(plot.reading);
  // A text the reader would rather have converted on disk is read a second
  // time and decoded in memory: user texts are never rewritten.
  textinput::TReadingSettings reading = plot.reading;
  for (int attempt = 0; attempt < 2; ++attempt) {
    TPlotHitsReader reader(key_words, plot, tags, reading, hits);
    reader.SetChunkBytes(plot.chunk_bytes);
    bool ok = false;
    try {
      ok = reader.SetupTheBuffer() && reader.ReadAndProcess(1);
    } catch (const std::exception& e) {
      platform::AddToLogFile(std::string_view(e.what()));
    }
    if (ok) {
      reader.FinishHits();
      return true;
    }
    if (!reader.PleaseConvertTheFileToUnicode() || attempt > 0) break;
    reading.convert_text_file_options = 0;
  }
  hits = {};
  return false;
}

}  // namespace qm::keywords
