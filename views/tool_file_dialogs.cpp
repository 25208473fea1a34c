// Filters, filter entries and the preparing of file dialogs.
#include "views/tool_file_dialogs.h"

#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/tool_files.h"
#include "platform/rt/utf.h"
#include "platform/window/control.h"
#include "platform/window/file_name_edits.h"

namespace qm::views {

namespace {

using platform::list_type;
using platform::tool_type;

// Builds the filter strings of a tool's file dialogs and hands a starting folder to dialogs and
// edits. A filter grows from the inside out: patterns, then an entry with the patterns in
// brackets, then the entries joined by bars. PrepareFileDialog chooses the entry for an extension
// by reading those brackets back from the finished string. Separately, a form's components are
// walked down through their nested controls until the edits are reached.
constexpr auto kViewerAndAligner = static_cast<tool_type>(11);
// Its open dialog offers the word-list index files beside its own.
constexpr auto kToolWithIndexFiles = static_cast<tool_type>(7);

// "*.ext;*.ext2": the tool's extension, then each other extension of its
// list types once.
std::u16string ToolPatterns(tool_type tool) {
  std::u16string patterns = u"*" + platform::Utf8ToUtf16(platform::DefaultExtFromToolType(tool));
  for (int type = 0; type < platform::kListTypeSlots; ++type) {
    const auto t = static_cast<list_type>(type);
    if (platform::ToolTypeFromListType(t) != tool) continue;
    const std::u16string extension = platform::Utf8ToUtf16(platform::DefaultExtFromListType(t));
    if (!extension.empty() && patterns.find(extension) == std::u16string::npos) patterns += u";*" + extension;
  }
  return patterns;
}

// The patterns stand twice: in brackets, where the user and FilterIndexOfExtension read them, and
// after the bar, where the dialog takes them to match files.
std::u16string ToolEntry(tool_type tool, const std::u16string& patterns) {
  return platform::FormatResource("_QMXFiles", {platform::Tool_Name(tool)}) + u"(" + patterns + u")|" + patterns;
}

// Filter entries joined by the separator the entries do not end with.
std::u16string Joined(std::initializer_list<std::u16string> entries) {
  std::u16string filter;
  for (const std::u16string& entry : entries) {
    // An entry may end with a bar or not: "A|*.a", "B|*.b|" and "C|*.c" become
    // "A|*.a|B|*.b|C|*.c", with no doubled bar.
    if (!filter.empty() && filter.back() != u'|') filter += u'|';
    filter += entry;
  }
  return filter;
}

// Declared ahead because it and SetFolderOf call each other, one level of children at a time.
void ForEachFileEdit(platform::TControl& control, const std::string& folder);

// Gives a file-name or folder-name edit the folder, or searches a control's
// children for them.
void SetFolderOf(platform::TComponent& component, const std::string& folder) {
  // The edits are tested before the general control, so that a match takes the folder instead of
  // being searched for children. A component of none of the three kinds is left alone.
  if (auto* file_edit = dynamic_cast<platform::TFileNameEdit*>(&component))
    file_edit->SetInitialDir(folder);
  else if (auto* folder_edit = dynamic_cast<platform::TFolderNameEdit*>(&component))
    folder_edit->SetText(platform::Utf8ToUtf16(folder));
  else if (auto* control = dynamic_cast<platform::TControl*>(&component))
    ForEachFileEdit(*control, folder);
}

void ForEachFileEdit(platform::TControl& control, const std::string& folder) {
  for (int i = 0; i < control.ControlCount(); ++i) SetFolderOf(control.Controls(i), folder);
}

}  // namespace

std::u16string ToolOpenDialogFilter(tool_type tool) {
  using platform::ResourceText;
  if (tool == kViewerAndAligner)
    return Joined({ResourceText("_QMViewerAlignerFiles"), ResourceText("_QMAllFilesFilter")});
  std::u16string patterns = ToolPatterns(tool);
  if (tool == kToolWithIndexFiles)
    patterns += u";*" + platform::Utf8ToUtf16(platform::DefaultExtFromListType(list_type::WordListIndex));
  return Joined({ToolEntry(tool, patterns), ResourceText("_QMBatchFiles"), ResourceText("_QMTextAllFilesFilter")});
}

void ToolOpenDialogFilterBatchFirst(tool_type tool, platform::TFileDialog& dialog) {
  using platform::ResourceText;
  // This tool has no batch entry to move to the front, so its usual filter serves.
  if (tool == kViewerAndAligner) {
    dialog.Filter = ToolOpenDialogFilter(tool);
    return;
  }
  dialog.Filter = Joined(
      {ResourceText("_QMBatchFiles"), ToolEntry(tool, ToolPatterns(tool)), ResourceText("_QMTextAllFilesFilter")});
}

// Brackets are counted, not bars, so the number is that of a filter entry only while each entry
// has one bracketed part. In "Lists (*.lst)|*.lst|All (*.*)|*.*", ".lst" gives 1 and ".txt" gives
// 3.
int32_t FilterIndexOfExtension(std::u16string_view extension, std::u16string_view filter) {
  int32_t index = 0;
  std::size_t open = filter.find(u'(');
  while (open != std::u16string_view::npos) {
    const std::size_t close = filter.find(u')', open + 1);
    // A bracket that is never closed is not counted.
    if (close == std::u16string_view::npos) break;
    ++index;
    if (filter.substr(open + 1, close - open - 1).find(extension) != std::u16string_view::npos) return index;
    open = filter.find(u'(', close + 1);
  }
  return index + 1;
}

void PrepareFileDialog(platform::TFileDialog& dialog, const std::string& folder, std::string_view default_extension,
                       uint8_t folder_view_option) {
  dialog.Filter = ToolOpenDialogFilter(platform::current_tool_var);
  dialog.InitialDir = folder;
  dialog.DefaultExt = platform::CorrectedDefaultExt(default_extension);
  // Filter must be set before this, as the index is looked up in it.
  dialog.FilterIndex = FilterIndexOfExtension(platform::Utf8ToUtf16(default_extension), dialog.Filter);
  if (auto* forcing = dynamic_cast<TFolderViewForcing*>(&dialog)) forcing->fDisplayFolderOption = folder_view_option;
}

void SetInitialFolderOfFileEdits(platform::TComponent& form, const std::string& folder) {
  for (int i = 0; i < form.ComponentCount(); ++i) SetFolderOf(form.Components(i), folder);
}

}  // namespace qm::views
