// Shared ground of the batch tests: fixture word lists of two texts and a
// reference corpus saved in the test's folder, the batch set-up form, and
// a key-word batch run with the choices the form gives; and a long text of
// words never seen before.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_setup_form.h"
#include "datamodel/batch_procedures.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "tests/keywords/kw_test_support.h"
#include "tests/keywords/kw_wordlist_fixture.h"

namespace qm::app::testing {

using keywords::testing::TWordListFixture;

inline TWordListFixture TextFixture(const std::u16string& source) {
  return {{{u"ALPHA", 153}, {u"BETA", 9}, {u"GAMMA", 33}, {u"THE", 300}, {u"OF", 250}, {u"LOW", 60}}, 6250, {source}};
}

// A text of new_words words never seen before all through it (wa, wb, ...
// wba, ...), each tenth followed by the words `repeated` and a full stop:
// some 100,000 make several chunks of the reading. It holds new_words
// distinct words besides those repeated.
inline void WriteTextOfNewWords(const std::string& path, int new_words, const std::string& repeated) {
  std::ofstream text(path);
  for (int i = 0; i < new_words; ++i) {
    std::string word = "w";
    for (int n = i; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
    text << word << (i % 10 == 9 ? " " + repeated + ".\n" : " ");
  }
}

inline TWordListFixture ReferenceFixture() {
  return {{{u"ALPHA", 17913, 90}, {u"BETA", 11, 4}, {u"GAMMA", 2137, 50}, {u"THE", 200000, 500},
           {u"OF", 190000, 500}, {u"LOW", 20000, 200}},
          3610454,
          {u"/ref/corpus.txt"}};
}

class BatchTest : public keywords::testing::KeywordsTest {
protected:
  static constexpr int32_t kKeyWordsTool = static_cast<int32_t>(platform::tool_type::KeyWordsTool);

  void SetUp() override {
    KeywordsTest::SetUp();
    for (const char* name : {"speech", "address", "letter"})
      fTexts.push_back(keywords::testing::SavedWordList(
          TextFixture(u"/texts/" + platform::Utf8ToUtf16(name) + u".txt"), PathOf(std::string(name) + ".lst")));
    fReference = keywords::testing::SavedWordList(ReferenceFixture(), PathOf("corpus.lst"));
    fKeyWordsFolder = platform::GetDefaultFolder(kKeyWordsTool);
    platform::SetDefaultFolder(kKeyWordsTool, PathOf("results"));
    platform::SetTempZipFolder(fFolder.string());
    fForm = std::make_unique<TFormBatchProcessSetup>();
  }
  void TearDown() override {
    fForm.reset();
    platform::SetYieldHook({});
    datamodel::BatchProcedures = datamodel::TBatchProceduresRec{};
    platform::panic_mode = 0;
    // Forms of later tests in this process read the folder as they are made.
    platform::SetDefaultFolder(kKeyWordsTool, fKeyWordsFolder);
    KeywordsTest::TearDown();
  }

  // The user's choices on the shown form, then OK.
  void ChooseAndPressOK(int32_t grouping, bool zip, bool keep_both) {
    fForm->Show();
    fForm->RadioGroupTool.SetItemIndex(grouping);
    fForm->CheckBoxZipToo.SetChecked(zip);
    fForm->CheckBoxKeepBoth.SetChecked(keep_both);
    fForm->ElFolderNameEditBatch.SetText(platform::Utf8ToUtf16(PathOf("batch")));
    fForm->ButtonOK.Click();
  }

  // The key-word run as the main window starts it once the form is Ready.
  bool RunBatch(const std::vector<std::string>& texts) {
    fHolder = std::make_unique<keywords::T_WholeKeywordsHolder>(nullptr, nullptr, nullptr,
                                                                platform::list_type::KeyWords, false, false, nullptr);
    const datamodel::TBatchProceduresRec& batch = datamodel::BatchProcedures;
    const bool done = fHolder->ComputeKWs(texts, fReference, platform::Utf16ToUtf8(batch.ZipShortFilename), batch.mode,
                                          keywords::TKWHandlingAmount::OnePass, platform::list_type::KeyWords, false);
    fForm->BatchBusy = false;
    fForm->Hide();
    return done;
  }

  std::string ResultName(const std::string& text) const {
    return text + platform::DefaultExtFromListType(platform::list_type::KeyWords);
  }

  // What an outside lister says the archive holds.
  static std::string Listing(const std::string& archive) {
    std::string out;
    if (FILE* pipe = ::popen(("unzip -l '" + archive + "' 2>&1").c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
      ::pclose(pipe);
    }
    return out;
  }

  std::vector<std::string> fTexts;
  std::string fReference;
  std::unique_ptr<TFormBatchProcessSetup> fForm;
  std::unique_ptr<keywords::T_WholeKeywordsHolder> fHolder;
  std::string fKeyWordsFolder;
  platform::TDateTime fNow = 0;
};

}  // namespace qm::app::testing
