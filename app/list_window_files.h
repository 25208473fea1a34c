// The book-keeping around the list window's data files: whether a file
// belongs to this tool (telling the user when not), opening the last file
// and dropped files, asking where to save, and keeping the caption, the
// last-file setting and the controller informed after opening or saving.
// The reading and saving themselves are the results holder's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rt/list_type_files.h"
#include "platform/rt/types.h"
#include "platform/window/control.h"
#include "platform/window/file_dialogs.h"
#include "platform/window/memo.h"
#include "platform/window/rich_edit.h"

namespace qm::datamodel {
class TQuillmarkholder;
}
namespace qm::views {
class TQMGvStringGrid;
}

namespace qm::app {

// Opens the current file as the given list type; true when it was read.
using TListFileOpener = std::function<bool(platform::list_type)>;

// Whether the record's file is a saved data file whose list type belongs
// to tool (the record then takes that list type, and a count of 0), or a
// batch zip of the tool's lists (the record then takes their list type and
// the number of files in the zip).
bool IsStoredFileRecForTool(platform::TQMStored_File_rec& file, platform::tool_type tool);

// Why a zip (a file that begins as one or is named *.zip) is no batch of
// tool's lists, as every road to a file tells it: "no batch of key-word
// lists: its first file, a.txt, is no saved list of this tool"; none for
// a file that is no zip.
std::optional<std::u16string> WhyNoBatchZip(const std::string& name, platform::tool_type tool);

// The same check, telling the user why a file is refused: a zip why it is
// no batch, a file of another tool is named as such, anything else is not
// one of the suite's data files. A refused file leaves the record cleared. The viewer and
// aligner (tool 11) takes any ".txt" as plain text.
bool CheckStoredFileForTool(platform::TQMStored_File_rec& file, platform::tool_type tool);

// The tool's last file, when it still exists and passes the check, becomes
// the current file and is opened; false when nothing was opened.
bool OpenLastFile(platform::TQMStored_File_rec& file, platform::tool_type tool, const TListFileOpener& open);

// Only the first dropped file counts, whatever the length of its path. A
// data file or batch zip of this tool becomes the current file and is
// opened (the opener's answer is the result) once may_replace (when given:
// the save question of the results shown) agrees; one of another tool is
// refused with a message, and so is any other file.
bool HandleDroppedFiles(const std::vector<std::string>& files, platform::TQMStored_File_rec& file,
                        platform::tool_type tool, const TListFileOpener& open,
                        const std::function<bool()>& may_replace = {});

// The list type, data state and folder the open dialogs were last
// prepared for: no list, no data and no folder at start and after a reset.
struct TBaseDataSetType {
  platform::list_type list = platform::list_type::NoList;
  bool hasdata = false;
  std::string def_folder;
};
TBaseDataSetType& BaseDataSetType();
void ResetBaseDataSetType();

// Prepares the open dialogs (the second may be missing) for list type t
// and the data state: the tool's last opened folder (else its default
// folder), its extension and the folder view of the shared settings; the
// current file takes the list type. Nothing changes when they were
// prepared for the same type and state and the tool's default folder is
// the one they were given.
void PrepareOpenDialogs(platform::list_type t, bool has_data, platform::TQMStored_File_rec& file,
                        platform::tool_type tool, platform::TOpenDialog& dialog1, platform::TOpenDialog* dialog2);

// The title of the dialog that asks where results are saved.
inline constexpr const char16_t* kSaveResultsTitle = u"Save the results as";

// Asks where to save, in the tool's last opened folder, proposing the
// current name (or proposed_name when there is none) with its extension.
// A chosen name becomes the current name and its folder the tool's default
// folder. Cancelling, or declining to overwrite, keeps the current name.
bool AskSaveFileName(platform::TSaveDialog& dialog, platform::TQMStored_File_rec& file,
                     platform::tool_type tool, const std::string& proposed_name);

// The window's caption: the tool's name when name is empty; "Index x" for
// an index; else the file's name without its folder (a name other than the
// current file's is shown in full). The controller hears whether a file is
// shown (4601) or not (4600); a caption also becomes the application's title.
void UpdateTitle(platform::TControl& form, const platform::TQMStored_File_rec& file, platform::tool_type tool,
                 const std::string& name);

// After the holder saved (ok) or failed to: saved, the user is told, the
// caption names the file, the file becomes the tool's last file and the
// controller hears of it (615); failed, the user is told (why_not, when
// known) and the window shows no file.
void AfterSaving(platform::TControl& form, platform::TQMStored_File_rec& file, platform::tool_type tool, bool ok,
                 const std::u16string& why_not = {});

// Why results must not be saved to the file saved_name: it is a zip
// archive (a batch's lists), which the one list saved would replace; empty
// when they may be.
std::u16string WhyNotSaveOver(const std::string& saved_name);

// After the holder read (ok) or failed to: read, notes (when given) go to
// the notes box and the file becomes the tool's last file; failed, the
// window shows no file (the holder's reading has told the user why).
void AfterOpening(platform::TControl& form, platform::TQMStored_File_rec& file, platform::tool_type tool,
                  platform::TControl* notes_box, const std::u16string* notes, bool ok);

// Saves the holder with the notes box's text as its notes under name,
// with the form's size: the grid (when given) and the current file take
// the name the holder saved under; a saved holder's notes count as saved
// and the caption names the file. False when it was not saved (the file on
// disk, if any, is then as it was).
bool SaveNotesAndData(platform::TControl& form, views::TQMGvStringGrid* grid, platform::TMemo& notes,
                      platform::TQMStored_File_rec& file, platform::tool_type tool, const std::string& name,
                      datamodel::TQuillmarkholder& holder);

// Asks where to save text (proposing proposed_name), as text or rich text:
// the name chosen, or empty when the user cancelled.
std::string AskedForTextOrRtfFile(platform::TSaveDialog& dialog, const std::string& proposed_name);
// A file name's extension in lower case, with its dot.
std::string LowerExtension(const std::string& name);

// Asks where to save a rich-text view (proposing proposed_name) and saves
// it there: as rich text when the name ends in ".rtf", else as plain UTF-16
// text. False when the user cancelled or it could not be written (the
// user is told).
bool SaveRichEditAsTextOrRtf(platform::TSaveDialog& dialog, const std::string& proposed_name,
                             const platform::TRichEdit& edit);

// Writes text as UTF-16 with its byte-order mark, whole or not at all;
// false, with the user told, when it could not be written.
bool SaveTextAsUtf16(const std::string& name, const std::u16string& text);

// The caption of the "last file" menu item: the tool's last file, with
// "\n" written "\N" so that no menu accelerator is made of it; empty when
// there is none.
std::u16string LastFileMenuCaption(platform::tool_type tool);

}  // namespace qm::app
