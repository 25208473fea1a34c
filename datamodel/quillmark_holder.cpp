// The results holder: creation, the file frame (header and extra block),
// saving and reading whole files, and the shared settings sections.
#include "datamodel/quillmark_holder.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/neighbour_dialogs.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// Colours blocks of holder versions below 2 were shorter.
constexpr std::size_t kOldColoursSize = 144;
// The number of key words wanted is stored negative in key-word files.
constexpr std::size_t kKWNumberWantedOffset = 1048;

template <std::size_t N>
bool WriteSettingsBlock(TStream& s, const TSettingsBlock<N>& block) {
  return s.Write(block.bytes.data(), N);
}

// Reads n bytes into the start of block only when all of them came.
template <std::size_t N>
bool ReadSettingsBlock(TStream& s, TSettingsBlock<N>& block, std::size_t n = N) {
  std::array<uint8_t, N> read = block.bytes;
  if (n > N || !s.Read(read.data(), n)) return false;
  block.bytes = read;
  return true;
}

int32_t SaturatedAbs(int32_t v) {
  return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v);
}

// Whether the file's first bytes are the tool's signature.
bool BeginsWithSignature(const TMemoryStream& s, tool_type tool) {
  return s.Size() >= 4 && GetInt32At(s.Bytes().data(), 0) == CurrentSignature(tool);
}

}  // namespace

// ---- TQMBaseListList -----------------------------------------------------------

int32_t TQMBaseListList::Add(TQMBaseDataClass* p, const TOnGetCentreOfMainForm& aOnGetFormCentre) {
  if (p) p->OnGetCentreOfMainForm = aOnGetFormCentre;
  fLists.push_back(p);
  return Count() - 1;
}

TQMBaseDataClass* TQMBaseListList::Items(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fLists[static_cast<std::size_t>(index)];
}

// ---- Life --------------------------------------------------------------------------

TQuillmarkholder::TQuillmarkholder(TOnGetCentreOfMainForm AOnCentreOfMainForm,
                                   TOnMainListEntriesKnown AOnMainEntriesKnown, TOnFileInformation AOnDudFile,
                                   const textsett_rec32& ATextSettings, bool AUsingStoplist,
                                   bool AUsingLemmaList, THolderTagHandlers* ATagHandlers)
    : TagHandlers(ATagHandlers),
      Using_Stoplist(AUsingStoplist),
      Using_Lemmalist(AUsingLemmaList),
      ftextsettings(ATextSettings),
      fOnDudFile(std::move(AOnDudFile)),
      fOnMainListEntriesKnown(std::move(AOnMainEntriesKnown)),
      fOnGetCentreOfMainForm(std::move(AOnCentreOfMainForm)) {
  // The grids and their busy flag are the main thread's; holders made or
  // read on worker threads leave the flag alone.
  if (!OnWorkerThread()) Global_Busy_Dont_Show_Data = false;
  GetDefaultColoursAndTypefaces(fcolours);
  GetPlotSettings(plot_settings);
  platform::ResetStopLevel();
}

TQuillmarkholder::~TQuillmarkholder() {
  // Grids show nothing while the lists they draw from go away.
  if (!OnWorkerThread()) Global_Busy_Dont_Show_Data = true;
  if (keeping_log) AddToLogFile(std::string_view("Closing Notes & lists"));
}

// ---- Accessors ---------------------------------------------------------------------

void TQuillmarkholder::SetQuillmarkHolderVersionNumber(int32_t v) {
  QuillmarkExtraStuff.SetQuillmarkHolderVersion(std::max(QuillmarkExtraStuff.QuillmarkHolderVersion(), v));
}

void TQuillmarkholder::SetListsModified(bool value) {
  for (int32_t i = 0; i < fQMBaseLists.Count(); ++i)
    if (TQMBaseDataClass* list = fQMBaseLists.Items(i)) list->SetModified(value);
}

bool TQuillmarkholder::MergeWith(const TQuillmarkholder& Another, const std::u16string& AnothersFilename) {
  fNotes.Add(FormatResource("_QMMergedWith", {AnothersFilename}) + u" " + DateTimeToString(Now()));
  for (const std::u16string& line : Another.MainNotes().Lines()) fNotes.Add(line);
  return true;
}

// ---- The frame -----------------------------------------------------------------------

bool TQuillmarkholder::StartSaveToFile(TStream& s, int32_t cheight, int32_t cwidth) {
  // A signature must fit beside the frame flag at byte 56, and a file
  // without one could never be told apart when read back.
  const std::string signature = list_signature32(fthis_list);
  if (signature.empty() || signature.size() >= TCheckSignature::kSignatureChars) return false;
  fCheck = TCheckSignature{};
  fCheck.tool_signature = CurrentSignature(current_tool_var);
  fCheck.check_height = cheight;
  fCheck.check_width = cwidth;
  fCheck.SetListSignature(signature);
  ftextsettings.SetSaved(true);
  SetQuillmarkHolderVersionNumber(kMinimumHolderVersion);
  return WriteCheckSignature(s, fCheck);
}

bool TQuillmarkholder::SaveToStream(TStream& Stream) {
  // The extra block never goes over the header, even when nothing was
  // written yet.
  const int64_t position = std::max<int64_t>(Stream.Position(), TCheckSignature::kSize);
  if (!Stream.Seek(0)) return false;
  SetQuillmarkHolderVersionNumber(kMinimumHolderVersion);
  fCheck.SetFrameFlag(TCheckSignature::kExtraBlockFlag);
  const bool header_written = WriteCheckSignature(Stream, fCheck);
  if (!Stream.Seek(position)) return false;
  return header_written && QuillmarkExtraStuff.SaveToStream(Stream);
}

std::string TQuillmarkholder::SavedNameFor(const std::string& fname) const {
  if (std::filesystem::path(fname).has_extension()) return fname;
  return fname + DefaultExtFromListType(fthis_list);
}

bool TQuillmarkholder::SaveToFile(const std::string& fname, int32_t cheight, int32_t cwidth) {
  const bool show_progress = batch_mode == TBatchMode::NotInBatch;
  if (show_progress) GlobalProgress().ProgressShortMessage(ResourceText("_QMSaving"));
  fSavedFilename = SavedNameFor(fname);
  // An exception inside the writer must not leave the temporary file
  // behind: it is held until the save has cleaned up, then passed on.
  std::exception_ptr failure;
  const bool saved = SaveFileAtomically(fSavedFilename, [&](TStream& s) {
    try {
      return StartSaveToFile(s, cheight, cwidth) && SaveToStream(s);
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  }, SaveSync);
  if (show_progress) GlobalProgress().ProgressShortMessage(u"");
  if (failure) std::rethrow_exception(failure);
  return saved;
}

bool TQuillmarkholder::StartReadFromStream(TStream& s) {
  TCheckSignature header;
  if (!ReadCheckSignature(s, header)) return false;
  fCheck = header;
  return header.tool_signature == CurrentSignature(current_tool_var);
}

bool TQuillmarkholder::ReadWholeFromFile(const std::string& fname, tool_type as_tool) {
  // Read whole first: the lists read field by field, and small reads from
  // memory cost nothing next to those from a file.
  TMemoryStream s;
  ClearReadProblem();
  if (!s.LoadFromFile(fname)) {
    FailedToRead(Utf8ToUtf16(fname));
    return false;
  }
  TCheckSignature header;
  const bool whole_header = ReadPart(s, u"the header", [&] { return ReadCheckSignature(s, header); });
  if (!whole_header || header.tool_signature != CurrentSignature(as_tool)) {
    // A file of the tool's cut within its header is damaged; any other is
    // of no use to the tool.
    if (!whole_header && BeginsWithSignature(s, as_tool))
      FailedToRead(Utf8ToUtf16(fname));
    else
      ShowInvalidFileForTool(Utf8ToUtf16(fname), as_tool);
    ClearReadProblem();
    return false;
  }
  fCheck = header;
  if (!ReadWholeFromStream(s)) {
    FailedToRead(Utf8ToUtf16(fname));
    return false;
  }
  fSavedFilename = fname;
  return true;
}

bool TQuillmarkholder::ReadWholeFromStream(TStream& Stream) {
  if (const std::optional<list_type> t = DiskFileType(fCheck)) fthis_list = *t;
  if (fCheck.FrameFlag() != TCheckSignature::kExtraBlockFlag) {
    QuillmarkExtraStuff.SetQuillmarkHolderVersion(0);
    return true;
  }
  if (!ReadPart(Stream, u"the block of list counts after the header",
                [&] { return QuillmarkExtraStuff.ReadFromStream(Stream); }))
    return false;
  if (fOnMainListEntriesKnown && QuillmarkExtraStuff.MainListCount() > 0)
    fOnMainListEntriesKnown(QuillmarkExtraStuff.MainListCount());
  return true;
}

// ---- Shared sections ----------------------------------------------------------------

bool TQuillmarkholder::SavedColours(TStream& Stream) const { return WriteSettingsBlock(Stream, fcolours); }

bool TQuillmarkholder::ReadColours(TStream& Stream, int32_t aVersionNumber) {
  return ReadSettingsBlock(Stream, fcolours, aVersionNumber < 2 ? kOldColoursSize : TColoursAndTypefacesRec::kSize);
}

bool TQuillmarkholder::SavedTextSettings(TStream& Stream) {
  ftextsettings.SetSaved(true);
  return WriteSettingsBlock(Stream, ftextsettings);
}

bool TQuillmarkholder::ReadTextSettings(TStream& Stream) {
  // Only the layout this system writes (holder version 7 on) is known.
  if (QuillmarkHolderVersionNumber() < kMinimumHolderVersion) {
    NoteUnknownVersion(Stream, QuillmarkHolderVersionNumber(), u"the file");
    return false;
  }
  if (!ReadSettingsBlock(Stream, ftextsettings)) return false;
  // The typeface is the user's present choice when the language is the same.
  textsett_rec32 current;
  GetTextSettings(current);
  if (current.LCID() == ftextsettings.LCID()) ftextsettings.SetTypeface(current.Typeface());
  return true;
}

bool TQuillmarkholder::KWSettingsSaved(TStream& Stream, QM_keywords_settings_type32& ASett) {
  ASett.SetVersion(std::max(ASett.Version(), kMinimumHolderVersion));
  const int32_t wanted = SaturatedAbs(ASett.GetInt32(kKWNumberWantedOffset));
  ASett.SetInt32(kKWNumberWantedOffset, -std::max(1, wanted));
  ASett.SetSaved(true);
  return WriteSettingsBlock(Stream, ASett);
}

bool TQuillmarkholder::KWSettingsRead(TStream& Stream, QM_keywords_settings_type32& ASett) const {
  ASett = QM_keywords_settings_type32{};
  // Layouts of holder versions 5 and below were never written here.
  if (QuillmarkHolderVersionNumber() <= 5) {
    NoteUnknownVersion(Stream, QuillmarkHolderVersionNumber(), u"the file");
    return false;
  }
  const bool ok = ReadSettingsBlock(Stream, ASett);
  ASett.SetInt32(kKWNumberWantedOffset, SaturatedAbs(ASett.GetInt32(kKWNumberWantedOffset)));
  return ok;
}

}  // namespace qm::datamodel
