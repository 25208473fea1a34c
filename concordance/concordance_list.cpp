// The concordance list: adding lines, the per-search-word limit and the
// numbers of its columns.
#include "concordance/concordance_list.h"

#include <algorithm>
#include <cmath>

#include "concordance/conc_holder.h"
#include "concordance/grid_cells.h"
#include "datamodel/errors.h"
#include "datamodel/heading_sets.h"
#include "platform/rt/files.h"
#include "platform/rt/utf.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/reading_settings.h"

namespace qm::concordance {

namespace {

// Columns of the structure units: the unit's number at 5, 7, 9, 11 and the
// hit's position in it at 6, 8, 10, 12.
constexpr int32_t kFirstUnitColumn = 5;
constexpr int32_t kLastUnitColumn = 12;
constexpr int32_t kRowNumberColumn = 0;

}  // namespace

TConcordanceList::TConcordanceList(platform::TConcSettingsRec32& settings, TConcordFilenamelist& filenames,
                                   int32_t ASignature, platform::list_type ListType,
                                   datamodel::grid_alternatives AGridKind, uint16_t codepg, uint32_t anLCID)
    : TQMBaseList(datamodel::EntriesClassOf<TConcordanceEntry>(), ASignature, false, codepg, anLCID, ListType,
                  AGridKind),
      fSettings(settings),
      fFilenames(filenames),
      sws_found_counter(1, 0) {
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  // Left horizon in the low byte, right horizon in the high one: 5 left and 4 right give 5 | (4 <<
  // 8) = 1029.
  datamodel::SetCollocateHeadingSpan(static_cast<uint16_t>((settings.CollocateHorizonLeft() & 0xFF) |
                                                           ((settings.CollocateHorizonRight() & 0xFF) << 8)));
  SetCodepageAndUnicode(false, codepg);
  // This also writes sort type 0 into the holder's settings and installs the comparers, so it has
  // to come before SortSettings is copied to LastSortSettings.
  SetCurrentMainSort(kFileNameSort);
  SetASortAscends(0, true);
  LastSortSettings = SortSettings;
  InstallFinds();
}

// The widest hit is noted before the base call because ownership of the object moves away there.
// An object that is not a concordance line is passed on without being measured.
int32_t TConcordanceList::Add(std::unique_ptr<datamodel::TQMBaseListObject> AObject) {
  if (const auto* line = dynamic_cast<const TConcordanceEntry*>(AObject.get()))
    fFattest_hit = std::max(fFattest_hit, line->fData.hit_characters);
  return TQMBaseList::Add(std::move(AObject));
}

// The numbers in Another's lines refer to its own file names and search words, so they are set to
// -1 before the base class takes the lines over; afterwards the two sets could no longer be told
// apart.
bool TConcordanceList::MergeWith(datamodel::TQMBaseList& Another) {
  SetModified(true);
  if (auto* other = dynamic_cast<TConcordanceList*>(&Another)) {
    for (int32_t i = 0; i < other->Count(); ++i) {
      if (TConcordanceEntry* line = other->Line(i)) {
        line->fData.filename_num = -1;
        line->fData.sw_number = -1;
      }
    }
  }
  return TQMBaseList::MergeWith(Another);
}

// Compares the total, not each word's share: with 3 search words and wanted = 100 it turns true at
// 300 lines, even if one word supplied them all.
bool TConcordanceList::EnoughHitsFound(int32_t wanted) const {
  return int64_t{Count()} >= int64_t{fsearch_words_to_seek} * int64_t{wanted};
}

TConcordanceEntry* TConcordanceList::Line(int32_t index) const {
  return dynamic_cast<TConcordanceEntry*>(GetItem(index));
}

// The reference is to last_ConcordEntryRec, which the next call overwrites, NumericalData's
// included; copy the record to keep it. A row without a concordance line raises an index error.
const TConcordEntryRec& TConcordanceList::ConcordData(int32_t ARow, bool re_reading_from_source) {
  TConcordanceEntry* line = Line(ARow);
  if (line == nullptr) datamodel::RaiseIndexError("no concordance line at row %d (Count = %d)", ARow, Count());
  const int32_t characters = line->fData.conc_line_chars;
  const bool reread =
      re_reading_from_source && characters < kRereadLimit && RereadFromSource(*line, characters + kRereadExtra);
  last_ConcordEntryRec = line->fData;
  // Only the returned copy tells of the longer text: a line of 1000 characters is reported as
  // 3000.
  if (reread) last_ConcordEntryRec.conc_line_chars = characters + kRereadExtra;
  return last_ConcordEntryRec;
}

// Runs a buffer processor over a window of the source text around the line's hit. Returns false
// when the list has no holder, the text is gone or the processing fails; ConcordData then goes on
// with the record as it stands.
bool TConcordanceList::RereadFromSource(TConcordanceEntry& line, int32_t characters) {
  if (fpatrao == nullptr) return false;
  const int32_t row = line.fData.filename_num - 1;
  const std::string name = platform::Utf16ToUtf8(FilenameEntryData(fFilenames, row).full_filename);
  // A text already marked moved is not looked for on disk again, so its status must be reset
  // before it can be re-read.
  if (fFilenames.GetEntryStatus(row) >= static_cast<uint8_t>(TQMFilestatus::fs_moved) ||
      !platform::DriveAndFileExist(name)) {
    fFilenames.SetEntryStatus(row, static_cast<uint8_t>(TQMFilestatus::fs_moved));
    return false;
  }
  SetListBusy(true);
  fFilenames.SetEntryStatus(row, static_cast<uint8_t>(TQMFilestatus::fs_exists));
  textinput::TChosenFileDetailsFullRec d;
  const std::size_t slash = name.rfind('/');
  // The folder keeps its final slash: "a/b/c.txt" splits into "a/b/" and "c.txt".
  d.folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  d.short_name = slash == std::string::npos ? name : name.substr(slash + 1);
  const platform::textsett_rec32& text_settings = fpatrao->TextSettings();
  const bool precomposed = platform::LanguageHasCombiningCharacters(static_cast<uint32_t>(text_settings.LCID())) ||
                           text_settings.RequiresPrecomposed();
  bool ok = false;
  try {
    TConcordBufferProcessor processor(*fpatrao, false, {}, &fpatrao->SWs(), nullptr, nullptr, nullptr,
                                      platform::list_type::Concordance, precomposed, d, fpatrao->TextTagHandler(),
                                      textinput::CurrentReadingSettings());
    processor.SetReadTheWholeFile(false);
    processor.SetCharactersToSaveOnDisk(characters);
    processor.SpareBufferSize = 2 * characters;
    // Half the window lies before the hit: byte 10000 with 3000 characters starts at 8500. Near
    // the start of the text the subtraction goes below zero, hence the 64-bit arithmetic and the
    // clamp to 0.
    const int64_t start = std::max<int64_t>(0, int64_t{line.fData.byte_position} - characters / 2);
    processor.StartReadingFrom = static_cast<uint32_t>(start);
    processor.KnownBytePosition = line.fData.byte_position;
    fAtFileEdge[0] = start == 0;
    // The processor gets a pointer to the stored record itself, so the line must stay in place
    // until processing ends.
    processor.SetKnownLine(&line.fData);
    ok = processor.SetupTheBuffer() && processor.ReadAndProcess(-1);
    // The end flag is set only after a successful read, since the file size comes from the
    // processor; after a failure it keeps its former value.
    if (ok) fAtFileEdge[1] = start + characters >= processor.FileHandledInfo().file_size;
  } catch (const std::exception&) {
    ok = false;
  }
  // Reached after a caught exception too, so a failed read does not leave the list marked busy.
  SetListBusy(false);
  return ok;
}

// Besides the returned value, the result lies in ShowAsPercent and raw_single, so a caller must
// read them before asking for another cell. Columns past kPercentColumn are handed to
// ComputedColumnValue; the others read the line's record through ConcordData.
float TConcordanceList::NumericalData(int32_t ACol, int32_t ARow) {
  ShowAsPercent = false;
  if (ACol == kRowNumberColumn) return static_cast<float>(ARow + 1);
  if (ACol > kPercentColumn)
    return ComputedColumnValue(*this, platform::list_type::Concordance, ACol, ARow);
  const TConcordEntryRec& d = ConcordData(ARow);
  if (ACol == kWordNumberColumn) return static_cast<float>(d.word_num);
  if (ACol == kPercentColumn) {
    // A per cent of the way through the text: its raw count is the word
    // number, not whatever the last cell left.
    raw_single = static_cast<float>(d.word_num);
    ShowAsPercent = true;
    return d.percent_of_file;
  }
  if (ACol < kFirstUnitColumn || ACol > kLastUnitColumn) return 1;
  // -1 stands for a line that carries no unit data.
  if (d.ExtraConcordEntryDatNum == 0) return -1;
  // Columns go in pairs per unit: 7 and 8 both give unit 2. The number is then at byte 4 * 2 = 8,
  // the position at 20 + 8 = 28 and the unit's length at 40 + 8 = 48.
  const int unit = (ACol - kFirstUnitColumn) / 2 + 1;
  if ((ACol - kFirstUnitColumn) % 2 == 0) return static_cast<float>(d.extras.Int32At(4 * unit));
  const int32_t position = d.extras.Int32At(20 + 4 * unit);
  const int32_t length = d.extras.Int32At(40 + 4 * unit);
  // Without a length there is nothing to divide by, so the bare position is returned and
  // ShowAsPercent stays false.
  if (length <= 0) {
    raw_single = 0;
    return static_cast<float>(position);
  }
  raw_single = static_cast<float>(position);
  if (fSettings.PositionsAsCounts()) return raw_single;
  ShowAsPercent = true;
  // Position 30 in a unit of 120 gives 25.0, with 30 kept in raw_single.
  return static_cast<float>(position) * 100.0f / static_cast<float>(length);
}

bool TConcordanceList::SaveToStream(platform::TStream& s) {
  // Raised before the base class writes the list, because ReadFromStream picks the size of the
  // colour block by version and this method writes the full one.
  SetVersionNumber(std::max(VersionNumber(), kMinimumVersion));
  return TQMBaseList::SaveToStream(s) && s.Write(fSpare_colours.data(), fSpare_colours.size());
}

bool TConcordanceList::ReadFromStream(platform::TStream& s) {
  if (!TQMBaseList::ReadFromStream(s)) return false;
  // The version is known only once the base part has been read. An old list fills the first 144
  // bytes and leaves the remaining 48 as they were.
  const std::size_t colour_bytes = VersionNumber() <= 10 ? kOldSpareColoursSize : kSpareColoursSize;
  if (!s.Read(fSpare_colours.data(), colour_bytes)) return false;
  // The first line decides for the whole list; if it has its per cent, the others are not looked
  // at.
  if (Count() > 0 && Line(0) != nullptr && !Line(0)->fData.has_percent) RecomputePercentages();
  return true;
}

void TConcordanceList::RecomputePercentages() {
  for (int32_t i = 0; i < Count(); ++i) {
    TConcordanceEntry* line = Line(i);
    if (line == nullptr) continue;
    const int32_t words = FilenameWordCount(fFilenames, line->fData.filename_num - 1);
    // Word 125 of 1000 gives 12.5, which lround makes 13. A text with no word count gives 0, and
    // the clamp keeps the value within 0 to 100 before it is narrowed to a byte.
    const double percent = words > 0 ? static_cast<double>(line->fData.word_num) * 100.0 / words : 0.0;
    line->fData.percent_of_file = static_cast<uint8_t>(std::clamp(std::lround(percent), 0L, 100L));
    line->fData.has_percent = true;
  }
}

// Fetches the settings into a local record at each call and leaves fSettings out of it.
int32_t TConcordanceList::SaveAsCharacters() const {
  platform::TConcSettingsRec32 fresh;
  platform::GetConcSaveRec(fresh);
  return fresh.CharactersForTextOnly();
}

// Only the count is marked as unknown; the position set keeps its old content until
// CountHighlightMatches resets and refills it.
void TConcordanceList::ClearHighlightCollocFreqs() {
  for (int32_t i = 0; i < Count(); ++i)
    if (TConcordanceEntry* line = Line(i)) line->Highlight_number = -1;
}

bool TConcordanceList::AnyUnknownAverageWordFrequency() const {
  for (int32_t i = 0; i < Count(); ++i)
    if (const TConcordanceEntry* line = Line(i); line != nullptr && line->fData.other_context_words.Count() == 0)
      return true;
  return false;
}

void TConcordanceList::ChangeTagColours(const TextTagArray& new_arr) {
  for (int32_t i = 0; i < Count(); ++i)
    if (TConcordanceEntry* line = Line(i)) line->fData.tag_positions_in_line.ChangeColoursTo(new_arr);
}

int32_t TConcordanceList::LinesOfSearchWord(int32_t sw) const {
  if (sw < 0 || sw >= static_cast<int32_t>(sws_found_counter.size())) return 0;
  return sws_found_counter[static_cast<std::size_t>(sw)];
}

// Negative numbers, such as the -1 that MergeWith gives to lines, are not counted.
void TConcordanceList::IncLinesOfSearchWord(int32_t sw) {
  if (sw < 0) return;
  // A run whose counters were not sized for its search words still counts.
  if (sw >= static_cast<int32_t>(sws_found_counter.size())) sws_found_counter.resize(static_cast<std::size_t>(sw) + 1, 0);
  ++sws_found_counter[static_cast<std::size_t>(sw)];
}

// Sets the counts back to zero as well as sizing them, so call it before lines are counted. At
// least one counter is kept, even for n = 0 or less.
void TConcordanceList::SetSearchWordCount(int32_t n) { sws_found_counter.assign(static_cast<std::size_t>(std::max(n, 1)), 0); }

}  // namespace qm::concordance
