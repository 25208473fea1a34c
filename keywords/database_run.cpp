// The key-words database run; see database_run.h.
#include "keywords/database_run.h"

#include <filesystem>

#include "datamodel/heading_sets.h"
#include "datamodel/progress.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/neighbour_dialogs.h"
#include "platform/toolhub/toolhub.h"
#include "platform/zip/zip_reader.h"

namespace qm::keywords {

namespace {

using platform::list_type;
using platform::tool_type;

// A holder for one saved key-word list; a zip member's header is handed to
// it before its body is read.
class TSourceHolder final : public T_WholeKeywordsHolder {
public:
  explicit TSourceHolder(textinput::TTextTagHandler* tags)
      : T_WholeKeywordsHolder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, tags) {}
  // Needed because the caller has already read the signature from the stream, so the header has to
  // be supplied before the body is read.
  void TakeHeader(const platform::TCheckSignature& header) { fCheck = header; }
};

std::string WithoutFolder(const std::string& name) { return std::filesystem::path(name).filename().string(); }

// Serves a single run: the count of lists, the reasons and the settings taken are never reset, so
// a second run needs a new object.
class TKWDatabaseRun {
public:
  explicit TKWDatabaseRun(T_WholeKeywordsHolder& holder) : fHolder(holder), fDatabase(holder.KWDBList()) {}

  bool Run(const std::vector<std::string>& fnames);

private:
  // A new holder must not clear a stop the user asked for.
  std::unique_ptr<TSourceHolder> NewSourceHolder() const {
    const int32_t stop = platform::panic_mode;
    auto source = std::make_unique<TSourceHolder>(fHolder.TextTagHandler());
    platform::panic_mode = stop;
    return source;
  }
  bool HasEnoughKeyWords(const T_WholeKeywordsHolder& source) const {
    return source.KWs() != nullptr && source.KWs()->Count() >= fDatabase.Settings().min_keywords_in_list();
  }
  bool Take(const T_WholeKeywordsHolder& source);
  // A list not added, with why ("Failed to read x"); it goes into the
  // database's notes and is shown to the user once the run is over.
  void PassedOver(const std::string& name, const std::u16string& why);
  std::u16string WhyPassedOver(const std::string& name, const TSourceHolder* source, bool read) const;
  // Into the notes only when the database was made.
  void TellWhatWasPassedOver(bool into_notes);
  // The step methods return false only to end the whole run. A list that is merely passed over
  // gives true, so that the next one is tried.
  bool FileStep(const std::string& name);
  bool ZipStep(const std::string& name);
  // Sets stop_archive when a member is of the wrong type.
  bool ZipMemberStep(platform::TZipReader& zip, std::size_t k, bool& stop_archive);
  int32_t OverallPercent() const { return datamodel::PercentOf(fListsTaken, fHolder.TotalTextsToProcess()); }

  T_WholeKeywordsHolder& fHolder;
  TKWDBList& fDatabase;
  platform::QM_keywords_settings_type32 fSettings;
  int32_t fListsTaken = 0;
  std::vector<std::u16string> fPassedOver;
};

bool TKWDatabaseRun::Take(const T_WholeKeywordsHolder& source) {
  // A minimum frequency of 0 marks settings not yet taken. The first list accepted with a non-zero
  // value therefore supplies the settings that Run later gives to the holder's key words.
  if (fSettings.MinFrequency() == 0) fSettings = source.KWSettings();
  return fDatabase.AddToDatabase(*source.KWs());
}

void TKWDatabaseRun::PassedOver(const std::string& name, const std::u16string& why) {
  if (platform::keeping_log)
    platform::AddToLogFile(platform::FormatResource("_QMNoValidWordlistWords", {platform::Utf8ToUtf16(name)}));
  // Collected whether or not a log is kept, since the notes and the final message are built from
  // this vector.
  fPassedOver.push_back(why);
}

std::u16string TKWDatabaseRun::WhyPassedOver(const std::string& name, const TSourceHolder* source, bool read) const {
  const std::u16string shown = platform::Utf8ToUtf16(name);
  // This test must come first, as the next one uses the pointer. A null source stands for a file
  // that was not found.
  if (source == nullptr) return platform::FormatResource("_QMCouldnTFindFileS", {shown});
  if (!read || source->KWs() == nullptr) return platform::FormatResource("_QMFailedToReadX", {shown});
  return platform::FormatResource("_QMKWListTooSmallX",
                                  {shown, int64_t{fDatabase.Settings().min_keywords_in_list()}});
}

void TKWDatabaseRun::TellWhatWasPassedOver(bool into_notes) {
  if (fPassedOver.empty()) return;
  std::u16string text = platform::ResourceText("_QMKWListsPassedOver");
  for (const std::u16string& why : fPassedOver) {
    // The reason goes into the notes only after a successful run, but the message to the user
    // includes it either way.
    if (into_notes) fHolder.AddOneDuringMainComputationNote(why);
    text += u"\n" + why;
  }
  platform::TMessageRequest request;
  request.caption = platform::ResourceText("_QMKeyWordDatabase");
  request.text = text;
  request.kind = platform::TMessageKind::Warning;
  request.resource_id = "_QMKWListsPassedOver";
  platform::AskUser(request);
}

bool TKWDatabaseRun::FileStep(const std::string& name) {
  // After a stop the remaining files are skipped as successes, so Run still goes on to finish the
  // database with what was added.
  if (platform::panic_mode != 0) return true;
  if (!platform::DriveAndFileExist(name)) {
    PassedOver(name, WhyPassedOver(name, nullptr, false));
    return true;
  }
  std::unique_ptr<TSourceHolder> source = NewSourceHolder();
  // The order of the conditions matters: KWs() is tested for null before its statistics are used,
  // and a list without any statistics entry counts as not read.
  const bool read = source->ReadWholeFromFile(name, tool_type::KeyWordsTool) && source->KWs() != nullptr &&
                    source->KWs()->Stats().Count() >= 1;
  if (!read || !HasEnoughKeyWords(*source)) {
    PassedOver(name, WhyPassedOver(name, source.get(), read));
    return true;
  }
  platform::MyYieldProcess();
  // Counts only files that passed the checks, whereas ZipStep counts every archive entry,
  // including folders and members passed over.
  ++fListsTaken;
  datamodel::GlobalProgress().OverallPercent(OverallPercent());
  platform::MyYieldProcess();
  return Take(*source);
}

bool TKWDatabaseRun::ZipMemberStep(platform::TZipReader& zip, std::size_t k, bool& stop_archive) {
  const platform::TZipMember& member = zip.Members()[k];
  std::vector<uint8_t> bytes;
  // Folders, empty members and members that can't be extracted are skipped without a reason being
  // recorded.
  if (member.is_folder || !zip.ExtractToMemory(k, bytes) || bytes.empty()) return true;
  platform::TMemoryStream s(std::move(bytes));
  platform::TCheckSignature header;
  // A member too short for a signature ends the archive and, through the false result, the run.
  if (!platform::ReadCheckSignature(s, header)) return false;
  const std::u16string member_name = platform::Utf8ToUtf16(member.name);
  if (platform::DiskFileType(header) != list_type::KeyWords) {
    platform::ShowInvalidFileForTool(member_name, tool_type::KeyWordsTool);
    stop_archive = true;
    return false;
  }
  std::unique_ptr<TSourceHolder> source = NewSourceHolder();
  source->TakeHeader(header);
  // The stream already stands behind the signature, so reading goes on from there with the header
  // handed over above.
  const bool read = source->ReadWholeFromStream(s);
  if (read && HasEnoughKeyWords(*source)) return Take(*source);
  PassedOver(member.name, WhyPassedOver(member.name, source.get(), read));
  return true;
}

bool TKWDatabaseRun::ZipStep(const std::string& name) {
  platform::TZipReader zip;
  const int32_t n = zip.Open(name) ? zip.EntryCount() : 0;
  // The archive was counted as one name, so its entries replace that one: with 3 names and an
  // archive of 10 entries the total becomes 3 + 10 - 1 = 12.
  fHolder.SetTotalTextsToProcess(fHolder.TotalTextsToProcess() + n - 1);
  datamodel::GlobalProgress().ProgressShortMessage(
      platform::FormatResource("_QMReadingS", {platform::Utf8ToUtf16(WithoutFolder(name))}));
  // An archive that can't be opened or has no entries gives false, which ends the run.
  bool result = n > 0;
  bool stop_archive = false;
  // A stop by the user leaves the loop with result still true, while a failed member leaves it
  // with false.
  for (int32_t k = 0; k < n && result && !stop_archive && platform::panic_mode == 0; ++k) {
    ++fListsTaken;
    datamodel::GlobalProgress().ThisPercent(datamodel::PercentOf(k + 1, n));
    datamodel::GlobalProgress().ProgressLongMessage(
        platform::Utf8ToUtf16(WithoutFolder(zip.Members()[static_cast<std::size_t>(k)].name)));
    datamodel::GlobalProgress().OverallPercent(OverallPercent());
    platform::MyYieldProcess();
    result = ZipMemberStep(zip, static_cast<std::size_t>(k), stop_archive);
  }
  return result;
}

bool TKWDatabaseRun::Run(const std::vector<std::string>& fnames) {
  // Set for the length of the run, so each way out of this method has to clear it again.
  platform::Global_Busy_Dont_Show_Data = true;
  platform::Global_FailureMessage.clear();
  fHolder.StartTiming();
  platform::ResetStopLevel();
  fHolder.SetTotalTextsToProcess(static_cast<int32_t>(fnames.size()));
  // With no names, the database is not begun at all, because the second test is then not reached.
  if (fnames.empty() || !fDatabase.BeganTheDatabase()) {
    platform::Global_Busy_Dont_Show_Data = false;
    return false;
  }
  bool result = true;
  for (std::size_t i = 0; i < fnames.size(); ++i) {
    datamodel::GlobalProgress().ProgressShortMessageOutOf(platform::Utf8ToUtf16(fnames[i]),
                                                          static_cast<int64_t>(i) + 1,
                                                          fHolder.TotalTextsToProcess());
    // Once a step has failed, the later names still appear in the progress display but are not
    // read.
    if (result) result = platform::IsAZipFile(fnames[i]) ? ZipStep(fnames[i]) : FileStep(fnames[i]);
  }
  datamodel::GlobalProgress().ProgressShortMessageOutOf(
      platform::FormatResource("_QMComputingX", {platform::ResourceText("_QMAssociates")}), fListsTaken,
      fHolder.TotalTextsToProcess());
  // Must follow the loop, since it works on all the lists added there, and its result decides
  // whether headings and notes are set.
  if (result) result = fDatabase.FinishedTheDatabase(fDatabase.Settings().texts_in_database());
  if (result) {
    if (TKeyWordList* kws = fHolder.KWs()) {
      // A file list that the database already has is kept; otherwise it is pointed at the one in
      // the holder's key words.
      if (fDatabase.StatsFileList() == nullptr) fDatabase.SetStatsFileList(&kws->Stats());
      kws->Settings = fSettings;
    }
    fDatabase.SetGridHeadings(datamodel::NewStandardGridHeaderList(
        list_type::KeyWordsDatabase, static_cast<platform::TTimeLinePlotbase>(platform::GetTimeLinePlotBase()),
        platform::GetTimeLinePlotBaseRounding() != 0));
    fHolder.AddNotes(0, {}, {});
  }
  // Called last because it needs the final result to know whether the reasons belong in the notes.
  TellWhatWasPassedOver(result);
  platform::Global_Busy_Dont_Show_Data = false;
  return result;
}

}  // namespace

bool ComputeKWDatabase(T_WholeKeywordsHolder& holder, const std::vector<std::string>& fnames) {
  return TKWDatabaseRun(holder).Run(fnames);
}

}  // namespace qm::keywords
