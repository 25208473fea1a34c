// Seeds of the saved data files: a word list and its statistics made from
// texts, key words computed from two word lists, a concordance, and a
// chosen-texts file, each saved by its holder.
#include <stdexcept>
#include <string>
#include <vector>

#include "concordance/conc_holder.h"
#include "fuzz/seeds/seed_folder.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/file_details.h"
#include "textinput/reading_settings.h"
#include "textinput/search_engine.h"
#include "textinput/text_tag_handler.h"
#include "wordlists/wordlist_holder.h"

namespace qm::fuzz::seeds {

namespace {

using platform::list_type;
using platform::tool_type;

// Makes the data-file seeds by driving the tools' own holders over two short texts written to the
// work folder. Each step's result goes through one check, which throws with the seed's name and
// the program's last failure message, so a failed step ends the run. The writers that build a
// holder set the global current tool first and put the old value back when they finish, so each
// seed is made under its own tool.
void Check(bool ok, const std::string& what) {
  if (!ok)
    throw std::runtime_error("cannot make the seed " + what + ": " +
                             platform::Utf16ToUtf8(platform::Global_FailureMessage));
}

// The tools take their texts by file name, so the text is put on disk in the work folder, outside
// the seed tree, and the path is handed on.
std::string TextFile(const TSeedFolder& seeds, const std::string& name, const std::u16string& text) {
  const std::string path = seeds.Work() + "/" + name;
  Check(platform::WriteUTF16TextFile(path, text), name);
  return path;
}

// A word list of the texts saved as seeds/wordlist_file/name; its path.
void SavedWordList(const TSeedFolder& seeds, const std::vector<std::string>& texts, const std::string& name) {
  const tool_type running = platform::current_tool_var;
  platform::current_tool_var = tool_type::WordListTool;
  wordlists::T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, list_type::WordList, false, false, nullptr);
  textinput::TQMFileDetails details(false, tool_type::WordListTool, nullptr);
  // The list is made from the files held in details, so every text has to be added before
  // MakeWordlist runs.
  for (const std::string& t : texts) Check(details.ToolAddAFile(t), name);
  // MakeWordlist needs this argument; its value is not used here.
  int32_t converted = 0;
  Check(holder.MakeWordlist(details, platform::TBatchMode::NotInBatch, list_type::WordList, converted), name);
  const std::string path = seeds.PathOf("wordlist_file", name);
  Check(holder.SaveToFile(path, 0, 0), name);
  // The statistics come from the same holder, so they are saved after the list is made. They go to
  // another target's folder under the full list name, so study.lst gives study.lst.stats.
  Check(holder.Stats().SaveToFile(seeds.PathOf("stats_file", name + ".stats")), name + ".stats");
  platform::current_tool_var = running;
}

// A key-word file as the key-words tool saves one before its first run.
// (Computed key words are not written here: a key-word run in this
// process refuses the reference word list it is given; see the report.)
void SavedKeyWords(const TSeedFolder& seeds) {
  const tool_type running = platform::current_tool_var;
  platform::current_tool_var = tool_type::KeyWordsTool;
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
  // No list is computed or loaded beforehand, so the file holds just what a newly built holder
  // saves.
  Check(holder.SaveToFile(seeds.PathOf("keywords_file", "keywords.kws"), 0, 0), "key words");
  platform::current_tool_var = running;
}

void SavedConcordance(const TSeedFolder& seeds, const std::string& text) {
  const tool_type running = platform::current_tool_var;
  platform::current_tool_var = tool_type::ConcordanceTool;
  textinput::TConcordTextTagHandler tags(tool_type::ConcordanceTool, 1033, 1252);
  // The markers come from the current reading settings and are loaded before the holder is given
  // the tag handler.
  tags.LoadCurrentTextMarkers(textinput::CurrentReadingSettings());
  concordance::T_WholeConcordHolder holder(nullptr, nullptr, nullptr, list_type::Concordance, false, false, tags);
  holder.SWs().AddASearchWord(u"cat");
  // The count is taken after the word is added, so the list is told of one search word, matching
  // what SWs holds.
  holder.ConcordanceList().SetSearchWordCount(holder.SWs().Count());
  textinput::TChosenFileDetailsFullRec d;
  // The path was built as work folder, slash, name, so a slash is always found. For a path ending
  // in /seed-work/study.txt the folder ends in seed-work, without the slash, and the short name is
  // study.txt.
  const std::size_t slash = text.rfind('/');
  d.folder = text.substr(0, slash);
  d.short_name = text.substr(slash + 1);
  // A constant, so the date does not depend on when the text file was written.
  d.textual_date = 40000;
  textinput::TSearchAndDoEngine engine(false, true, 1033);
  int32_t words = 0, converted = 0;
  textinput::TFileContentsSet contents{};
  textinput::TFileWantedType wanted{};
  // One file is searched directly with a hand-filled record, instead of going through a list of
  // chosen files as the word list does.
  Check(holder.MadeOneFileConcordance(0, 1, false, d, nullptr, &engine, &holder.SWs(), nullptr, nullptr, 0,
                                      list_type::Concordance, words, converted, contents, wanted),
        "concordance");
  Check(holder.SaveToFile(seeds.PathOf("concordance_file", "concordance.cnc"), 0, 0), "concordance");
  platform::current_tool_var = running;
}

// Saves one list of chosen files in both forms, binary and plain text, since the target reads its
// input under a name for each.
void SavedChosenTexts(const TSeedFolder& seeds, const std::vector<std::string>& texts) {
  textinput::TQMFileDetails details(false, tool_type::WordListTool, nullptr);
  for (const std::string& t : texts) Check(details.ToolAddAFile(t), "chosen texts");
  Check(details.SaveAllChosenToFile(seeds.PathOf("chosen_texts", "chosen.qmc")), "chosen texts");
  Check(details.WriteAllChosenToFileAsPlainText(seeds.PathOf("chosen_texts", "chosen-plain.txt")), "chosen texts");
}

}  // namespace

// The texts must be written first, because the word lists, the concordance and the chosen-texts
// list all refer to them by path.
void WriteDataFileSeeds(const TSeedFolder& seeds) {
  const std::string study = TextFile(seeds, "study.txt", kStudyText);
  const std::string reference = TextFile(seeds, "reference.txt", kReferenceText);
  SavedWordList(seeds, {study}, "study.lst");
  // The reference list is made from both texts, so the words of the study text occur in it too.
  SavedWordList(seeds, {reference, study}, "reference.lst");
  SavedKeyWords(seeds);
  SavedConcordance(seeds, study);
  SavedChosenTexts(seeds, {study, reference});
}

}  // namespace qm::fuzz::seeds
