// The list window's data files: checks, last and dropped files, the save
// question and what the window, the settings and the controller are told
// afterwards.
#include "app/list_window_files.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/kept_choices.h"
#include "datamodel/quillmark_holder.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/files.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/tool_files.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/services/stored_file_check.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "views/list_grid.h"
#include "views/tool_file_dialogs.h"

namespace qm::app {

// Decides whether a file suits the tool, has it opened or named for saving, then keeps the
// caption, the last-file setting and the controller in step. The caller's TQMStored_File_rec runs
// through most of it: a check fills in its list type, an opener callback does the reading, and
// AfterOpening or AfterSaving acts on the outcome, clearing the name on failure. Refusals on
// opening and dropping go through TellWhyRefused, so both are worded alike. One process-wide note
// remembers what the open dialogs were last prepared for. The text and rich-text exports do
// without the record.
std::string LowerExtension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

namespace {

using platform::list_type;
using platform::tool_type;
using platform::TQMStored_File_rec;
namespace fs = std::filesystem;

constexpr tool_type kViewerAndAligner = static_cast<tool_type>(11);
constexpr int32_t kFileShownCode = 4601;
constexpr int32_t kNoFileShownCode = 4600;
constexpr int32_t kFileSavedOrOpenedCode = 615;

// The error_code overload makes a path that cannot be examined count as missing instead of
// throwing.
bool FileExists(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::is_regular_file(name, error);
}

void IsntQuMarkFile(const std::string& name) {
  platform::TMessageRequest request;
  request.text = platform::Utf8ToUtf16(name) + u" is not a Quillmark data file";
  request.kind = platform::TMessageKind::Warning;
  request.resource_id = "_QMIsntQuMarkFileX";
  platform::AskUser(request);
}

// A zip is told why it is no batch, a data file of another tool is named
// as such; anything else is no data file of the suite.
void TellWhyRefused(const std::string& name, tool_type tool) {
  if (const std::optional<std::u16string> why = WhyNoBatchZip(name, tool))
    return platform::FailedToRead(platform::Utf8ToUtf16(name), *why);
  list_type type = list_type::NoList;
  // Empty both for a file that is no data file and for a list type that belongs to no tool; either
  // way the general message follows. Both callers come here after IsStoredFileRecForTool said no,
  // so a tool found here is another one.
  const auto other_tool =
      platform::IsAQuillmark32BitFile(name, type) ? platform::ToolTypeFromListType(type) : std::nullopt;
  if (other_tool)
    platform::WrongToolForFile(platform::Utf8ToUtf16(name), *other_tool);
  else
    IsntQuMarkFile(name);
}

void TellSaved(const std::string& name) {
  platform::TMessageRequest request;
  request.text = platform::Utf8ToUtf16(name) + u"\n" + platform::ResourceText("_QMSavedOK");
  request.resource_id = "_QMSavedOK";
  platform::AskUser(request);
}

// The file becomes the tool's last file, and the controller hears of it.
void RememberAsLastFile(const TQMStored_File_rec& file, tool_type tool) {
  platform::SetTempFilename(platform::Utf8ToUtf16(file.filename));
  KeepLastFile(static_cast<int32_t>(tool), file.filename);
  platform::PostRequestToController(kFileSavedOrOpenedCode);
}

// UpdateTitle with an empty name puts the tool's name in the caption and posts code 4600. The file
// name is lost here, so messages that quote it have to come first.
void ShowNoFile(platform::TControl& form, TQMStored_File_rec& file, tool_type tool) {
  file.filename.clear();
  UpdateTitle(form, file, tool, "");
}

}  // namespace

// Either sign makes it a zip, its content or its name, so a text file renamed to "a.zip" is
// explained too. A zip gets an answer even when no reason comes back (then "it cannot be opened"),
// so ask only once the file has been refused.
std::optional<std::u16string> WhyNoBatchZip(const std::string& name, tool_type tool) {
  if (!platform::IsAZipFile(name) && LowerExtension(name) != ".zip") return std::nullopt;
  const std::string why = platform::WhyNotABatchZipForTool(name, tool);
  return u"no batch of key-word lists: " + platform::Utf8ToUtf16(why.empty() ? "it cannot be opened" : why);
}

bool IsStoredFileRecForTool(TQMStored_File_rec& file, tool_type tool) {
  list_type type = list_type::NoList;
  if (platform::IsAQuillmark32BitFile(file.filename, type)) {
    // An empty optional differs from every tool, so a list type without a tool is refused here as
    // well. The record is still untouched at this point.
    if (platform::ToolTypeFromListType(type) != tool) return false;
    file.type = type;
    file.count = 0;
    return true;
  }
  // A batch's zip: the lists in it are offered to choose from.
  return platform::IsABatchZipFileForListType(file, tool);
}

bool CheckStoredFileForTool(TQMStored_File_rec& file, tool_type tool) {
  if (IsStoredFileRecForTool(file, tool)) {
    // For word lists the extension overrides the type just found, so the file's ending decides
    // which list type the opener is given.
    if (tool == tool_type::WordListTool) file.type = platform::ListTypeFromFileExt(LowerExtension(file.filename));
    return true;
  }
  if (tool == kViewerAndAligner && LowerExtension(file.filename) == ".txt") {
    file.type = list_type::Texts;
    return true;
  }
  TellWhyRefused(file.filename, tool);
  file.Clear();
  return false;
}

// A missing last file ends quietly with the record unchanged. One that exists replaces the
// record's name before the check, which on refusal tells the user and clears the record. The
// opener runs only if the check passes.
bool OpenLastFile(TQMStored_File_rec& file, tool_type tool, const TListFileOpener& open) {
  const std::string last = platform::GetLastFileName(static_cast<int32_t>(tool));
  if (!open || !FileExists(last)) return false;
  file.filename = last;
  return CheckStoredFileForTool(file, tool) && open(file.type);
}

bool HandleDroppedFiles(const std::vector<std::string>& files, TQMStored_File_rec& file, tool_type tool,
                        const TListFileOpener& open, const std::function<bool()>& may_replace) {
  if (files.empty()) return false;
  // The check fills in this copy, so a refusal or a declined save question leaves the caller's
  // record on the file still shown.
  TQMStored_File_rec dropped{files.front()};
  if (!IsStoredFileRecForTool(dropped, tool)) {
    // A drop that changed nothing would leave the user guessing.
    TellWhyRefused(dropped.filename, tool);
    return false;
  }
  // Asked before the dropped file becomes the current one, so that saving
  // the results shown never writes over it.
  if (may_replace && !may_replace()) return false;
  // From here the record names the dropped file, even if the opener then fails.
  file = dropped;
  return open && open(file.type);
}

TBaseDataSetType& BaseDataSetType() {
  static TBaseDataSetType base;
  return base;
}

// The next PrepareOpenDialogs then sets the dialogs up again, unless it is asked for exactly the
// reset state.
void ResetBaseDataSetType() { BaseDataSetType() = {}; }

void PrepareOpenDialogs(platform::list_type t, bool has_data, TQMStored_File_rec& file, tool_type tool,
                        platform::TOpenDialog& dialog1, platform::TOpenDialog* dialog2) {
  TBaseDataSetType& base = BaseDataSetType();
  const auto tool_number = static_cast<int32_t>(tool);
  const std::string default_folder = platform::GetDefaultFolder(tool_number);
  if (base.list == t && base.hasdata == has_data && base.def_folder == default_folder) return;
  base.list = t;
  base.hasdata = has_data;
  file.type = t;
  const std::string last = platform::GetLastOpenedFolder(tool_number);
  const std::string folder = last.empty() ? default_folder : last;
  // At most five characters are kept: ".abcdef" would become ".abcd", and a shorter extension
  // stays whole.
  const std::string extension = platform::GetToolExtension(tool_number).substr(0, 5);
  const auto view = static_cast<uint8_t>(platform::GetOpenAndSaveDialogOption());
  views::PrepareFileDialog(dialog1, folder, extension, view);
  if (dialog2 != nullptr) views::PrepareFileDialog(*dialog2, folder, extension, view);
  base.def_folder = (dialog2 != nullptr ? *dialog2 : dialog1).InitialDir;
}

bool AskSaveFileName(platform::TSaveDialog& dialog, TQMStored_File_rec& file, tool_type tool,
                     const std::string& proposed_name) {
  const int32_t tool_number = static_cast<int32_t>(tool);
  std::string extension;
  std::string name = file.filename;
  if (!name.empty()) {
    extension = fs::path(name).extension().string();
    if (extension.empty()) extension = platform::GetToolExtension(tool_number);
  } else {
    extension = platform::DefaultExtFromToolType(tool);
    // A list never saved is proposed a whole name, its extension too, as
    // the exports propose theirs; one with no name of its own is named
    // after the tool.
    const std::string stem = proposed_name.empty()
                                 ? platform::AcceptableFilename(platform::Utf16ToUtf8(platform::Tool_Name(tool)))
                                 : proposed_name;
    // A proposed "may.txt" stays as it is, while "may" gets the tool's default extension added.
    name = fs::path(stem).has_extension() ? stem : stem + extension;
  }
  views::PrepareFileDialog(dialog, platform::GetLastOpenedFolder(tool_number), extension,
                           static_cast<uint8_t>(platform::GetOpenAndSaveDialogOption()));
  dialog.Options = dialog.Options | platform::TOpenOptions::OverwritePrompt;
  dialog.Title = kSaveResultsTitle;
  dialog.FileName = name;
  // The current name stays until another is chosen and confirmed: a
  // cancelled save must leave the window's file as it was.
  if (!dialog.Execute()) return false;
  file.filename = dialog.FileName;
  platform::SetDefaultFolder(tool_number, fs::path(dialog.FileName).parent_path().string());
  return true;
}

void UpdateTitle(platform::TControl& form, const TQMStored_File_rec& file, tool_type tool, const std::string& name) {
  std::u16string caption;
  if (name.empty()) {
    caption = platform::Tool_Name(tool);
    platform::PostRequestToController(kNoFileShownCode);
  } else {
    platform::PostRequestToController(kFileShownCode);
    // With "C:/lists/may.lst" as the current file, the same name gives "may.lst", or, for an
    // index, "may" set into the index wording; a different name is taken as it stands. The
    // comparison is of exact text, so pass file.filename itself to get the short form.
    if (name != file.filename)
      caption = platform::Utf8ToUtf16(name);
    else if (file.type == list_type::WordListIndex)
      caption = platform::FormatResource("_QMIndexFile", {platform::Utf8ToUtf16(fs::path(name).stem().string())});
    else
      caption = platform::Utf8ToUtf16(fs::path(name).filename().string());
  }
  form.Caption = caption;
  if (!caption.empty() && platform::Application()) platform::Application()->Title = caption;
}

void AfterSaving(platform::TControl& form, TQMStored_File_rec& file, tool_type tool, bool ok,
                 const std::u16string& why_not) {
  platform::AddToLogFile(platform::ResourceText("_QMSaving") + u":" + platform::Utf8ToUtf16(file.filename));
  if (!ok) {
    platform::FailedToSave(platform::Utf8ToUtf16(file.filename), why_not);
    ShowNoFile(form, file, tool);
    return;
  }
  TellSaved(file.filename);
  UpdateTitle(form, file, tool, file.filename);
  RememberAsLastFile(file, tool);
}

void AfterOpening(platform::TControl& form, TQMStored_File_rec& file, tool_type tool, platform::TControl* notes_box,
                  const std::u16string* notes, bool ok) {
  platform::AddToLogFile(platform::FormatResource("_QMOpeningX", {platform::Utf8ToUtf16(file.filename)}));
  if (!ok) {
    ShowNoFile(form, file, tool);
    return;
  }
  if (notes_box && notes) notes_box->SetText(*notes);
  RememberAsLastFile(file, tool);
}

std::u16string WhyNotSaveOver(const std::string& saved_name) {
  // Goes by IsAZipFile alone; a mere ".zip" ending, which WhyNoBatchZip also counts, does not stop
  // a save.
  if (!platform::IsAZipFile(saved_name)) return {};
  return u"it is a zip archive, such as a batch's lists, which one list saved in its place would destroy; save the "
         u"list under another name";
}

bool SaveNotesAndData(platform::TControl& form, views::TQMGvStringGrid* grid, platform::TMemo& notes,
                      TQMStored_File_rec& file, tool_type tool, const std::string& name,
                      datamodel::TQuillmarkholder& holder) {
  // The holder gets the notes before it writes, so they are part of the save. If the save fails
  // the holder keeps them, while the grid, the record and the box's Modified flag stay as they
  // were.
  holder.MainNotes().SetText(notes.Text());
  if (!holder.SaveToFile(name, form.Height(), form.Width())) return false;
  // The name comes from the holder, not from the argument. Storing it first also makes UpdateTitle
  // see the current file and show the short caption.
  file.filename = holder.SavedFilename();
  if (grid != nullptr) grid->Filename = platform::Utf8ToUtf16(file.filename);
  notes.Modified = false;
  UpdateTitle(form, file, tool, file.filename);
  return true;
}

std::string AskedForTextOrRtfFile(platform::TSaveDialog& dialog, const std::string& proposed_name) {
  dialog.FileName = proposed_name;
  dialog.Filter = platform::ResourceText("_QMTXTorRTFFilter");
  dialog.FilterIndex = 1;
  dialog.DefaultExt = "txt";
  dialog.Options = dialog.Options | platform::TOpenOptions::OverwritePrompt;
  return dialog.Execute() ? dialog.FileName : std::string();
}

bool SaveRichEditAsTextOrRtf(platform::TSaveDialog& dialog, const std::string& proposed_name,
                             const platform::TRichEdit& edit) {
  const std::string name = AskedForTextOrRtfFile(dialog, proposed_name);
  if (name.empty()) return false;
  const bool rich = LowerExtension(name) == ".rtf";
  if (!rich) return SaveTextAsUtf16(name, edit.Text());
  const std::string rtf = edit.RichText();
  const bool saved =
      platform::SaveFileAtomically(name, [&](platform::TStream& s) { return s.Write(rtf.data(), rtf.size()); });
  if (!saved) platform::FailedToSave(platform::Utf8ToUtf16(name));
  return saved;
}

bool SaveTextAsUtf16(const std::string& name, const std::u16string& text) {
  // The mark FF FE announces low byte first, and the loop keeps to that order: U+20AC is written
  // AC 20. A character outside the basic plane is already two units in the string and goes out as
  // two pairs.
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  const bool saved =
      platform::SaveFileAtomically(name, [&](platform::TStream& s) { return s.Write(bytes.data(), bytes.size()); });
  if (!saved) platform::FailedToSave(platform::Utf8ToUtf16(name));
  return saved;
}

std::u16string LastFileMenuCaption(tool_type tool) {
  std::u16string caption = platform::Utf8ToUtf16(platform::GetLastFileName(static_cast<int32_t>(tool)));
  // The search is for a backslash followed by n, two characters, not a line break. In
  // "C:\new\notes.txt" it matches at 2 and 6 and changes positions 3 and 7, giving
  // "C:\New\Notes.txt"; each search resumes after the pair. Only this copy changes, not the
  // setting.
  for (std::size_t at = caption.find(u"\\n"); at != std::u16string::npos; at = caption.find(u"\\n", at + 2))
    caption[at + 1] = u'N';
  return caption;
}

}  // namespace qm::app
