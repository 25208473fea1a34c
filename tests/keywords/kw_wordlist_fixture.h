// Saved word lists for the key-word run tests, made here from known counts:
// each row a word with its frequency and number of texts, the statistics
// one row per named text and the running words as the list's total.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel/stats_entry.h"
#include "platform/rt/globals.h"
#include "wordlists/wordlist_holder.h"

namespace qm::keywords::testing {

struct TWordCount {
  std::u16string word;
  int32_t freq = 0;
  int32_t n_files = 1;
};

struct TWordListFixture {
  std::vector<TWordCount> words;
  int32_t tokens = 0;
  std::vector<std::u16string> texts;
  bool unicode = true;
  int32_t lcid = 1033;
  // 0: the text settings' own typeface.
  uint8_t points = 0;
};

inline std::unique_ptr<wordlists::T_WholeWordlistHolder> MakeWordList(const TWordListFixture& fixture) {
  auto h = std::make_unique<wordlists::T_WholeWordlistHolder>(nullptr, nullptr, nullptr, platform::list_type::WordList,
                                                              false, false, nullptr);
  platform::textsett_rec32 settings = h->TextSettings();
  settings.SetLCID(fixture.lcid);
  if (fixture.points > 0) {
    platform::TTypefaceRec typeface = settings.Typeface();
    typeface.SetPointSize(fixture.points);
    settings.SetTypeface(typeface);
  }
  h->SetTextSettings(settings);
  wordlists::TQMWordList& words = h->Words();
  words.SetUnicode(fixture.unicode);
  for (const TWordCount& w : fixture.words) {
    wordlists::TWordlist_entry_rec d;
    d.w = datamodel::MakeStoredWord(w.word, fixture.unicode, words.Codepage);
    d.f = w.freq;
    d.n_files = w.n_files;
    words.AddEntry(std::move(d));
  }
  words.DoAlphabeticalAscendingSort();
  for (const std::u16string& name : fixture.texts) {
    datamodel::one_text_stats_rec r;
    r.filename = name;
    r.tokens = fixture.tokens;
    h->Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, h->Stats(), false));
  }
  h->Stats().Overall_stats.tokens = fixture.tokens;
  return h;
}

// Word lists are files of the word-list tool.
inline std::string SavedWordList(const TWordListFixture& fixture, const std::string& path) {
  auto h = MakeWordList(fixture);
  const platform::tool_type running = platform::current_tool_var;
  platform::current_tool_var = platform::tool_type::WordListTool;
  EXPECT_TRUE(h->SaveToFile(path, 0, 0));
  platform::current_tool_var = running;
  return h->SavedFilename();
}

}  // namespace qm::keywords::testing
