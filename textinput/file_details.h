// TQMFileDetails: the set of chosen texts that the tools hold. To the set it
// adds the two saved forms (the binary chosen-texts file, among them the
// tool's own ".dat" file in the temporary folder, and a plain list with one
// file name per line), printing the list, and the text forms in which a
// text's size, words, contents kind, wanted state and date are shown.
//
// Saving goes to a temporary file beside the target that replaces it only
// when complete, so a failed save leaves the old file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rt/types.h"
#include "platform/ui/graphics.h"
#include "platform/ui/printer.h"
#include "textinput/chosen_files.h"

namespace qm::textinput {

// The result of reading a chosen-texts file.
enum class TVLFileReadMode : uint8_t {
  tvl_failed = 0,
  tvl_dat = 1,  // the binary form was read
  tvl_txt = 2,  // a plain list was read and gave at least one file
};

// How a results holder reports a text it could not use.
using TOnFileInformation = std::function<void(const TChosenFileDetailsFullRec& D)>;

class TQMFileDetails : public TSharedChosenFilesClass {
public:
  TQMFileDetails(bool ARestrictTo3LetterExtensions, platform::tool_type ATool, TNotifyEvent AOnError);

  // Empties the set, then reads a plain list when the extension is ".txt"
  // (any case), else the binary form. A file that is missing, foreign or
  // damaged gives tvl_failed and an empty set.
  TVLFileReadMode ReadChosenFromFile(const std::string& AFilename);
  // Appends the existing files a plain list names, one per line, each
  // optionally followed by a TAB and its date; tvl_txt when the set then
  // holds a file.
  TVLFileReadMode ReadChosenFromPlainTextFile(const std::string& AFilename);

  // The tool's own chosen-texts file in the private temporary folder; empty
  // when that folder cannot be made.
  std::string TempFilename() const;
  bool LoadedChosenFromTempFile();
  bool SavedToTempFile();
  bool SaveAllChosenToFile(const std::string& AFilename);
  // Each text's full name on a line, as UTF-16 with a byte-order mark.
  bool WriteAllChosenToFileAsPlainText(const std::string& AFilename);

  // The list printed (file_details_print.cpp): the tool's title, a heading
  // row, one row per text; the face of AFont, no smaller than 8 points.
  // Nothing without a printer. A failure of the printer passes to the
  // caller, the job dropped.
  void Print(platform::TPrinter* printer, const platform::TFont& AFont, platform::tool_type ATool);

  // ---- Text forms (file_details_text.cpp) ----
  static std::u16string FormatJulianDateAsString(double aDate, platform::TTimeLinePlotbase basis);
  // "?" for no kind; else "A", "8", "UB", "U", "D", "Z" for the kinds held.
  static std::u16string KindAsString(TFileContentsSet aKind);
  // Digits with the user's thousands separator.
  static std::u16string SizeAsString(int64_t ASize);
  // "??" for no count (0 or less).
  static std::u16string WordsAsString(int32_t aWords);
  static std::u16string WantedAsString(TFileWantedType aWanted);
};

// A user's date ("yyyy-mm-dd", optionally followed by " hh:nn" or
// " hh:nn:ss", or "yyyy" alone) in Julian form; 0 when it is no such date.
double UserStrDateAndTimeParsed(std::u16string_view text);

// Hand-out of a text's jump-to positions to the concordance search. d's
// jump list is the holder's own, so taking a position removes it there.
// The first position, at least 1; 0 when there is none.
int32_t FirstJumpToPosition(const TChosenFileDetailsFullRec& d);
// Drops the first position and gives the next as FirstJumpToPosition does.
int32_t NextJumpToPosition(const TChosenFileDetailsFullRec& d);

}  // namespace qm::textinput
