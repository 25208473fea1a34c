// A concordance run over fixture texts written to a private folder: a
// holder with its tag handler and engine, and settings chosen per test.
#pragma once

#include <memory>
#include <string>

#include "concordance/conc_holder.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "platform/toolhub/toolhub.h"
#include "temp_folder.h"
#include "textinput/reading_settings.h"
#include "textinput/search_engine.h"
#include "textinput/text_tag_handler.h"

namespace qm::concordance::testing {

inline std::string Cp1252(std::u16string_view text) { return platform::ConvertedToAnsiString(1252, text); }
inline std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }
// Starts with the byte order mark FF FE, then writes each code unit low byte first, so U+00E9
// becomes E9 00. A surrogate pair is already two units and takes four bytes.
inline std::string Utf16le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// The defaults describe a run that found nothing; Run overwrites them through the engine call's
// result and its reference arguments.
struct TRunResult {
  bool ok = false;
  int32_t words = 0;
  textinput::TFileContentsSet fset = textinput::TFileContentsSet::None;
  textinput::TFileWantedType wanted = textinput::TFileWantedType::NotYetKnown;
};

class ConcordancingTest : public TempFolderTest {
protected:
  // The shared defaults are set before ConfigureSettings, so a derived test's values win, and the
  // record is stored only after both.
  void SetUp() override {
    TempFolderTest::SetUp();
    platform::TConcSettingsRec32 settings;
    platform::GetConcSaveRec(settings);
    // The largest int32_t, so the line limit stays out of the way unless a test such as LimitTest
    // lowers it.
    settings.SetEntriesWantedPerSw(0x7FFFFFFF);
    settings.SetCharactersKept(40);
    settings.SetAvoidDistance(-1);
    settings.SetSkipPunctuation(true);
    ConfigureSettings(settings);
    platform::SetConcSaveRec(settings);
  }

  virtual void ConfigureSettings(platform::TConcSettingsRec32&) {}

  // Reloads tags_ from the current reading settings, so a test that wants other markers loads them
  // after this call and before Run.
  void MakeHolder(std::initializer_list<std::u16string> search_words) {
    tags_.LoadCurrentTextMarkers(textinput::CurrentReadingSettings());
    holder_ = std::make_unique<T_WholeConcordHolder>(nullptr, nullptr, nullptr, platform::list_type::Concordance,
                                                     false, false, tags_);
    for (const std::u16string& w : search_words) holder_->SWs().AddASearchWord(w);
    holder_->ConcordanceList().SetSearchWordCount(holder_->SWs().Count());
  }

  // Needs MakeHolder first, since holder_ starts null. c counts texts from 0: the second of two is
  // Run(name, 1, 2). Each call has its own engine but the same holder, so lines and file rows add
  // up over calls.
  TRunResult Run(const std::string& name, int32_t c = 0, int32_t out_of = 1,
                 textinput::TContextWordItems* context = nullptr, textinput::TExclusionWordItems* exclusions = nullptr) {
    textinput::TChosenFileDetailsFullRec d;
    d.folder = folder_.string();
    d.short_name = name;
    d.textual_date = 40000;
    TRunResult r;
    int32_t converted = 0;
    textinput::TSearchAndDoEngine engine(false, true, 1033);
    r.ok = holder_->MadeOneFileConcordance(c, out_of, false, d, nullptr, &engine, &holder_->SWs(), context, exclusions, 0,
                                           platform::list_type::Concordance, r.words, converted, r.fset, r.wanted);
    return r;
  }

  std::u16string Line(int32_t i) { return holder_->ConcordanceList().Line(i)->LineText(); }
  const TConcordEntryRec& Data(int32_t i) { return holder_->ConcordanceList().ConcordData(i); }
  int32_t Lines() { return holder_->ConcordanceList().Count(); }

  // Declared before holder_, which is built with it, so that the holder is destroyed first.
  textinput::TConcordTextTagHandler tags_{platform::tool_type::ConcordanceTool, 1033, 1252};
  std::unique_ptr<T_WholeConcordHolder> holder_;
};

}  // namespace qm::concordance::testing
