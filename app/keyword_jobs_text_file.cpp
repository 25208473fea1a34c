// Key words straight from a plain text named on the command line: the
// text's word list is made and saved as the word-list tool would, then
// compared with the reference corpus of the settings as a one-run list.
// Without a reference the word list is still made and kept, and the
// person is told where it is and how to choose a reference.
#include <filesystem>
#include <memory>
#include <utility>

#include "app/keyword_jobs.h"
#include "datamodel/progress.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/process_memory.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/file_details.h"
#include "wordlists/wordlist_holder.h"

namespace qm::app {

namespace fs = std::filesystem;
using platform::list_type;
using platform::tool_type;

namespace {

// A text gives at most this many key words.
constexpr int32_t kMostKeyWordsOfAText = 5000;

// The settings a text's run changes for itself, given back however it ends.
class TTextRunSettings {
public:
  TTextRunSettings() {
    platform::QM_keywords_settings_type32 settings;
    platform::GetKeywordsSettings(settings);
    fMaxWanted = settings.NumberWanted();
    fFastMinimal = platform::GetFastMinimalProcessing(kTool);
    platform::SetKeyWordsSettingsMaxWanted(kMostKeyWordsOfAText);
    platform::SetFastMinimalProcessing(kTool, true);
  }
  ~TTextRunSettings() {
    platform::SetKeyWordsSettingsMaxWanted(fMaxWanted);
    platform::SetFastMinimalProcessing(kTool, fFastMinimal);
  }
  TTextRunSettings(const TTextRunSettings&) = delete;
  TTextRunSettings& operator=(const TTextRunSettings&) = delete;

private:
  static constexpr int32_t kTool = static_cast<int32_t>(tool_type::KeyWordsTool);
  int32_t fMaxWanted = 0;
  bool fFastMinimal = false;
};

// The text's word list, saved in the program's own folder of them (not
// among the person's files) under a name no other file has; no list (the user told) when it was not made
// or not saved, nor (nothing told) when the reading was stopped.
struct TSavedWordList {
  std::string name;
  std::unique_ptr<wordlists::T_WholeWordlistHolder> list;
};
TSavedWordList SavedWordListOf(const std::string& text_file) {
  auto holder = std::make_unique<wordlists::T_WholeWordlistHolder>(
      nullptr, nullptr, nullptr, list_type::WordList, platform::Global_stopLemmaMatchLoaded[2],
      platform::Global_stopLemmaMatchLoaded[0], nullptr);
  // What a long text's reading takes (15 MB of the King James Bible, most
  // of it in the reading thread's part of the heap) is kept: given back
  // before the key words, it held them up some 8 ms of a 0.1 s run; given
  // back on a helper, beside their making or at the run's end, it slowed
  // them, or the program's end, as much. It adds to the run's peak (46 MB
  // to 55 MB of that text), and the next text read ahead reuses it or
  // gives it back.
  holder->GiveBackReadingMemory = false;
  // The list is the program's own, made again from the text by any run.
  holder->SaveSync = platform::TSaveSync::LeftToSystem;
  textinput::TQMFileDetails details(false, tool_type::WordListTool, nullptr);
  int32_t converted = 0;
  const bool made = details.ToolAddAFile(text_file) &&
                    holder->MakeWordlist(details, platform::TBatchMode::NotInBatch, list_type::WordList, converted);
  // Stopped (the window closed meanwhile): the list holds part of the text
  // only, neither kept nor compared.
  if (platform::panic_mode != 0) return {};
  if (!made || holder->Words().Count() == 0) {
    platform::ShowErrorMessage(u"No word list could be made of " + platform::Utf8ToUtf16(text_file) +
                               u": it holds no words that the text settings let through.");
    return {};
  }
  const std::string folder = platform::WordListsOfTextsFolder();
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const std::string target = platform::ForcedToBeNewFile(
      (fs::path(folder) / fs::path(text_file).stem()).string() + platform::DefaultExtFromListType(list_type::WordList));
  // Saved as the word-list tool's own file, whichever tool is running.
  const tool_type running = platform::current_tool_var;
  platform::current_tool_var = tool_type::WordListTool;
  const bool saved = holder->SaveToFile(target, 0, 0);
  platform::current_tool_var = running;
  if (!saved) {
    platform::FailedToSave(platform::Utf8ToUtf16(target));
    return {};
  }
  std::string name = holder->SavedFilename();
  return {std::move(name), std::move(holder)};
}

}  // namespace

bool TKeyWordJobs::MakeKeyWordsFromTextFile(const std::string& text_file) {
  platform::QM_keywords_settings_type32 settings;
  platform::GetKeywordsSettings(settings);
  const std::string reference = platform::Utf16ToUtf8(settings.ReferenceCorpusName());
  if (!platform::DriveAndFileExist(text_file)) {
    platform::FailedToFind(platform::Utf8ToUtf16(text_file));
    return false;
  }
  platform::PrepareHeapForLargeJobs();
  fWindow.ShowProgressAtCentre();
  if (reference.empty() || !platform::DriveAndFileExist(reference)) {
    // The text's word list is made all the same: once a reference is
    // chosen, it is the first of the two lists the wizard asks for.
    const TSavedWordList word_list = SavedWordListOf(text_file);
    datamodel::GlobalProgress().Hide();
    if (word_list.list)
      platform::NoReferenceCorpus(platform::Utf8ToUtf16(reference), platform::FileNameToUtf16(word_list.name));
    return false;
  }
  const TTextRunSettings run_settings;
  // The reference's word list is read on a thread of its own while the
  // text is counted: the run would otherwise begin by reading it.
  auto reference_ahead = std::make_unique<keywords::TKWReferenceAhead>(
      reference, std::make_unique<wordlists::T_WholeWordlistHolder>(
                     nullptr, nullptr, nullptr, list_type::WordList, platform::Global_stopLemmaMatchLoaded[2],
                     platform::Global_stopLemmaMatchLoaded[0], nullptr));
  TSavedWordList word_list = SavedWordListOf(text_file);
  datamodel::GlobalProgress().Hide();
  if (!word_list.list) return false;
  TheFilesChosen = {word_list.name};
  FilesFromPattern = false;
  ReferenceCorpus = reference;
  LastAction = 0;
  fReferenceAhead = std::move(reference_ahead);
  // Compared as made: the file just saved holds the same list.
  fTextMade = std::move(word_list.list);
  MakeKeyWordList(0);
  fReferenceAhead.reset();
  fTextMade.reset();
  return LastAction == kLastActionKeyWordList;
}

}  // namespace qm::app
