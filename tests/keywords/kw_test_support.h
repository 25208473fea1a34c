// Shared ground of the key-word tests: settings held in memory, a private
// folder for files, and key-word lists filled from rows given as data.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/plot_data.h"
#include "keywords/keyword_list.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"
#include "tests/test_temp_folder.h"

namespace qm::keywords::testing {

// Rows are plain data that Fill turns into entries of a list from NewList, storing the words in
// that list's character mode. The fixture sets process-wide platform state before each test, so a
// derived SetUp calls this one first and then changes settings. PathOf gives usable paths only
// after SetUp has made the folder.
struct TKeyWordRow {
  std::u16string word;
  int32_t freq = 0;
  int32_t ref_freq = 0;
  float keyness = 0;
  int32_t n_files = 1;
  std::u16string prefix{};
  std::u16string suffix{};
};

// A row with only its word and keyness set.
inline TKeyWordRow KW(const std::u16string& word, float keyness) {
  // KW(u"A4", 10.0f) leaves both frequencies at 0, n_files at 1 and the prefix and suffix empty.
  TKeyWordRow row;
  row.word = word;
  row.keyness = keyness;
  return row;
}

// The positions of a plot's points, in order.
inline std::vector<int32_t> Positions(const datamodel::TGeneralPlotDataList& points) {
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < points.Count(); ++i) positions.push_back(points.GetPlotData(i).position);
  return positions;
}

class KeywordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::UseSettingsInMemory();
    InstallKeyWordListMaker();
    platform::current_tool_var = platform::tool_type::KeyWordsTool;
    platform::Global_run_without_error_messages = true;
    // Message and panic state are global, so they are cleared here lest an earlier test's failure
    // carry over.
    platform::Global_FailureMessage.clear();
    platform::panic_mode = 0;
    fFolder = test_support::TestTempFolder("kw_test_");
    std::filesystem::create_directories(fFolder);
  }
  void TearDown() override {
    std::error_code ignored;
    // With the error code passed, a failed removal is not thrown, so the message switch below is
    // still reset.
    std::filesystem::remove_all(fFolder, ignored);
    platform::Global_run_without_error_messages = false;
  }

  std::string PathOf(const std::string& name) const { return (fFolder / name).string(); }

  static std::unique_ptr<TKeyWordList> NewList(bool unicode = true) {
    auto list = std::make_unique<TKeyWordList>(datamodel::EntriesClassOf<TKeyWordEntry>(), nullptr, 0);
    // The mode is set while the list is empty, because Fill reads it to decide how words are
    // stored.
    list->SetUnicode(unicode);
    return list;
  }

  static void Fill(TKeyWordList& list, const std::vector<TKeyWordRow>& rows) {
    const bool unicode = list.OperatingInUnicode();
    for (const TKeyWordRow& row : rows) {
      TKeyword_entry_rec rec;
      rec.freq_text = row.freq;
      rec.freq_ref = row.ref_freq;
      rec.keyness = row.keyness;
      rec.n_files = row.n_files;
      rec.word = datamodel::MakeStoredWord(row.word, unicode, list.Codepage);
      rec.prefix = datamodel::MakeStoredWord(row.prefix, unicode, list.Codepage);
      rec.suffix = datamodel::MakeStoredWord(row.suffix, unicode, list.Codepage);
      // The list takes ownership of the entry, which is also handed the list's address; rows are
      // added in the order given, without sorting here.
      list.Add(std::make_unique<TKeyWordEntry>(&list, rec, unicode));
    }
  }

  static std::vector<std::u16string> Words(const TKeyWordList& list) { return list.GetKWSAsStringList(); }

  std::filesystem::path fFolder;
};

}  // namespace qm::keywords::testing
