// The save-as dialog: its controls, its preparation for each export and
// the reading of its choices.
#include "views/save_as_dialog.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/tool_files.h"
#include "platform/rt/utf.h"
#include "views/dialog_questions.h"
#include "views/folder_access.h"
#include "views/help_request.h"
#include "views/placed_control.h"
#include "views/message_routines.h"
#include "views/number_list_text.h"
#include "views/overwrite_backup.h"
#include "views/save_as_texts.h"
#include "views/text_edits.h"

namespace qm::views {

namespace {

using platform::TButton;
using platform::TCheckBox;
using platform::TControl;
using platform::TEdit;
using platform::TPanel;
using platform::TRadioButton;

// The suite's tool whose lists have no row-number column of their own.
constexpr auto kToolWithoutNumberColumn = static_cast<platform::tool_type>(7);
// The upper bound FormatChange puts on the format number; a format numbered above AnyFile would be
// cut back to it.
constexpr int32_t kLastFormat = static_cast<int32_t>(save_as_format_type::AnyFile);

}  // namespace

// The dialog made last, or null. It does not own the dialog: the constructor sets it and the
// destructor clears it.
TSaveAsTxtDlgFeb2012* SaveAsTxtDlgFeb2012 = nullptr;

// Members are initialised in the order the class declares them, not the order written here, so
// each group must be declared before the controls placed in it.
TSaveAsTxtDlgFeb2012::TSaveAsTxtDlgFeb2012()
    : FileNameEdit(Placed<TEdit>(*this, u"file:")),
      BrowseButton(Placed<TButton>(*this, u"...")),
      FileDialog(Create<platform::TSaveDialog>()),
      RowsGroup(Placed<TPanel>(*this, u"Rows")),
      RowsSelectionOnly(Placed<TCheckBox>(RowsGroup, u"selection only")),
      RowsEdit(Placed<TEdit>(RowsGroup, u"")),
      ExcludeLemmatised(Placed<TCheckBox>(RowsGroup, u"exclude lemmatised")),
      ColumnsGroup(Placed<TPanel>(*this, u"Columns")),
      ColumnsSelectionOnly(Placed<TCheckBox>(ColumnsGroup, u"selection only")),
      ColumnsEdit(Placed<TEdit>(ColumnsGroup, u"")),
      FormatGroup(Placed<TPanel>(*this, u"Format")),
      IncludeNumbers(Placed<TCheckBox>(FormatGroup, u"include numbers")),
      IncludeHeadings(Placed<TCheckBox>(FormatGroup, u"include headings")),
      SeparateThousands(Placed<TCheckBox>(FormatGroup, u"separate thousands")),
      SeparatorGroup(Placed<TPanel>(FormatGroup, u"column separator")),
      TabSeparator(Placed<TRadioButton>(SeparatorGroup, u"tab")),
      SpecifySeparator(Placed<TRadioButton>(SeparatorGroup, u"specify:")),
      SeparatorEdit(Placed<TEdit>(SeparatorGroup, u"")),
      ConcCharacters(Placed<platform::TSpinEdit>(*this, u"concordance\rcharacters")),
      OKButton(Placed<TButton>(*this, u"OK")),
      HelpButton(Placed<TButton>(*this, u"&Help")) {
  Caption = u"Save As";
  // Named as they are here, so that a script can fill the dialog in.
  const std::pair<platform::TComponent*, const char*> names[] = {
      {&FileNameEdit, "FileNameEdit"},       {&BrowseButton, "BrowseButton"},
      {&RowsSelectionOnly, "RowsSelectionOnly"}, {&RowsEdit, "RowsEdit"},
      {&ExcludeLemmatised, "ExcludeLemmatised"}, {&ColumnsSelectionOnly, "ColumnsSelectionOnly"},
      {&ColumnsEdit, "ColumnsEdit"},         {&IncludeNumbers, "IncludeNumbers"},
      {&IncludeHeadings, "IncludeHeadings"}, {&SeparateThousands, "SeparateThousands"},
      {&TabSeparator, "TabSeparator"},       {&SpecifySeparator, "SpecifySeparator"},
      {&SeparatorEdit, "SeparatorEdit"},     {&ConcCharacters, "ConcCharacters"},
      {&OKButton, "OKButton"},               {&HelpButton, "HelpButton"}};
  for (const auto& [control, name] : names) control->Name = name;
  // These are only first states; SetupSaveAs sets the boxes again from ExportSettings before an
  // export.
  IncludeNumbers.SetChecked(true);
  IncludeHeadings.SetChecked(true);
  SeparateThousands.SetChecked(true);
  TabSeparator.SetChecked(true);
  ConcCharacters.SetMinValue(10);
  ConcCharacters.SetMaxValue(10000);
  ConcCharacters.Increment = 10;
  ConcCharacters.SetValue(10);
  OKButton.Default = true;
  // Each export starts with its file name: what a person types goes there,
  // not to the button the last export was ended with.
  OnShow = [this] { FileNameEdit.SetFocus(); };
  BrowseButton.OnClick = [this] { ElFileNameEdit1DialogExecute(); };
  OKButton.OnClick = [this] { BtnOKClick(); };
  HelpButton.OnClick = [this] { BtnHelpClick(); };
  // Only these four boxes alter the lists of rows and columns. The pointer is captured by value,
  // since the loop variable is gone by the time a box is clicked.
  for (TCheckBox* box : {&RowsSelectionOnly, &ColumnsSelectionOnly, &IncludeNumbers, &IncludeHeadings}) {
    box->OnClick = [this, box] { ChkbxClick(*box); };
  }
  SaveAsTxtDlgFeb2012 = this;
}

TSaveAsTxtDlgFeb2012::~TSaveAsTxtDlgFeb2012() {
  // A newer dialog may have taken the pointer over, and destroying this one must not clear it.
  if (SaveAsTxtDlgFeb2012 == this) SaveAsTxtDlgFeb2012 = nullptr;
}

// Prepares the dialog for one export and has to run before it is shown. The sizes, header count
// and selection are stored first because the fill methods and FormatChange read them from the
// members, not from the arguments.
void TSaveAsTxtDlgFeb2012::SetupSaveAs(uint16_t aSaveASCharacters, const std::string& AInitialDir,
                                       const platform::TGridRect& ASelection, int32_t aColumns, int32_t aRows,
                                       platform::list_type AListType, int32_t Aextra_headers) {
  if (!AInitialDir.empty()) FileDialog.InitialDir = AInitialDir;
  AllRows = aRows;
  AllColumns = aColumns;
  SaveAsConcCharacters = aSaveASCharacters;
  extra_headers = Aextra_headers;
  flist_type = AListType;
  selection = ASelection;

  ExcludeLemmatised.SetChecked(ExportSettings.exclude_lemmatised);
  IncludeNumbers.SetChecked(ExportSettings.include_numbers);
  IncludeHeadings.Caption = platform::ResourceText(extra_headers < 1 ? "_QMIncludeHeadings"
                                                                       : "_QMIncludeHeadersAndHeadings");
  IncludeHeadings.SetChecked(ExportSettings.include_headings);
  SeparateThousands.SetChecked(ExportSettings.separate_thousands);
  ConcCharacters.Visible = AListType == platform::list_type::Concordance;
  // A tab is left out of the edit, which then keeps the character typed for an earlier export.
  if (ExportSettings.separator != u"\t") SeparatorEdit.SetText(ExportSettings.separator);
  ConcCharacters.SetValue(SaveAsConcCharacters);
  FileDialog.Title = Caption;
  // The lists of the last export are dropped; ReadNumberLists fills them again when OK is pressed.
  ExportSettings.columns.clear();
  ExportSettings.rows.clear();

  FileDialog.Filter = SaveAsFilter(AListType);
  // Filters count from 1 and formats from 0, so format 2 selects filter 3. FormatChange takes the
  // 1 off again.
  FileDialog.FilterIndex = static_cast<int32_t>(ExportSettings.save_format) + 1;
  // Every opening starts with the tab; the edit keeps the last character.
  TabSeparator.SetChecked(true);

  // A selection within a single row does not count: rows 3 to 3 leave both boxes off, rows 3 to 7
  // tick both, the one for columns too.
  const bool several_rows = selection.Top < selection.Bottom;
  RowsSelectionOnly.SetChecked(several_rows);
  ColumnsSelectionOnly.SetChecked(several_rows);
  // Filled only now, because the texts depend on the selection boxes and on the numbers and
  // headings boxes set above.
  FillRowsEdit();
  FillColumnsEdit();

  // The name must be in the edit before FormatChange, which changes the extension there.
  FileNameEdit.SetText(platform::Utf8ToUtf16(ExportSettings.filename));
  FormatChange();
  // The folder of the remembered file wins over AInitialDir, which matters only when no name was
  // kept.
  if (!ExportSettings.filename.empty()) FileDialog.InitialDir = FolderOf(ExportSettings.filename);
}

// Brings the format, the extension and the caption into line with the chosen filter. It runs at
// setup, after browsing and again on OK, so the name that is saved has the extension of the
// format.
void TSaveAsTxtDlgFeb2012::FormatChange() {
  // A filter index outside the list is bounded: 0 gives format 0 instead of -1.
  ExportSettings.save_format = static_cast<save_as_format_type>(std::clamp(FileDialog.FilterIndex - 1, 0, kLastFormat));
  const std::string extension = DefaultExtFromSaveASFormat(ExportSettings.save_format, flist_type);
  FileDialog.DefaultExt = platform::CorrectedDefaultExt(extension);
  // "Any file" has no extension of its own; the name keeps the one typed.
  std::filesystem::path name(platform::Utf16ToUtf8(Trimmed(FileNameEdit.Text())));
  if (name.has_filename() && !extension.empty()) {
    // Only the part after the last dot is replaced: with the extension txt, "list.v2" becomes
    // "list.txt".
    name.replace_extension(extension);
    FileNameEdit.SetText(platform::Utf8ToUtf16(name.string()));
  }
  Caption = SaveAsCaption(ExportSettings.save_format, flist_type, Caption);
}

void TSaveAsTxtDlgFeb2012::ElFileNameEdit1DialogExecute() {
  FileDialog.FileName = platform::Utf16ToUtf8(FileNameEdit.Text());
  // Cancelling leaves the typed name alone, but FormatChange still runs and may change its
  // extension.
  if (FileDialog.Execute()) FileNameEdit.SetText(platform::Utf8ToUtf16(FileDialog.FileName));
  FormatChange();
}

// Row numbers are a matter of columns and headings a matter of rows, hence the pairs. Refilling
// replaces the whole text, so a list typed by hand is lost when one of its boxes is clicked.
void TSaveAsTxtDlgFeb2012::ChkbxClick(const TControl& sender) {
  if (&sender == &IncludeNumbers || &sender == &ColumnsSelectionOnly) FillColumnsEdit();
  if (&sender == &IncludeHeadings || &sender == &RowsSelectionOnly) FillRowsEdit();
}

void TSaveAsTxtDlgFeb2012::FillRowsEdit() {
  RowsEdit.SetText(
      RowsEditText(RowsSelectionOnly.Checked(), IncludeHeadings.Checked(), extra_headers, AllRows, selection));
}

void TSaveAsTxtDlgFeb2012::FillColumnsEdit() {
  // The last argument says whether the running tool's lists lack a row-number column, which bears
  // on how the columns are listed.
  ColumnsEdit.SetText(ColumnsEditText(ColumnsSelectionOnly.Checked(), IncludeNumbers.Checked(), AllColumns,
                                      selection, platform::current_tool_var == kToolWithoutNumberColumn));
}

// Assumes success and takes it back: each failed check resets ModalResult to mrNone, which keeps
// the dialog open. Settings are stored along the way, so after a refusal ExportSettings may
// already hold the new file name.
void TSaveAsTxtDlgFeb2012::BtnOKClick() {
  // Comes first so that FullFileName below sees the corrected extension.
  FormatChange();
  ModalResult = platform::mrOk;
  SaveAsConcCharacters = static_cast<uint16_t>(ConcCharacters.Value());
  ExportSettings.filename = FullFileName();
  ExportSettings.exclude_lemmatised = ExcludeLemmatised.Checked();
  if (!ReadNumberLists()) {
    ModalResult = platform::mrNone;
    return;
  }
  // An XML export never carries the heading rows.
  if (ExportSettings.save_format == save_as_format_type::XML && IncludeHeadings.Checked()) {
    IncludeHeadings.SetChecked(false);
    // The lists are read again so that the stored rows match the edit once headings are off.
    if (!ReadNumberLists()) {
      ModalResult = platform::mrNone;
      return;
    }
  }
  // Has to follow the last reading of the lists, whose ends it records.
  NoteFirstAndLast();
  ExportSettings.separator = ChosenSeparator();
  ExportSettings.include_numbers = IncludeNumbers.Checked();
  ExportSettings.include_headings = IncludeHeadings.Checked();
  ExportSettings.separate_thousands = SeparateThousands.Checked();
  // The target is checked last because this may ask about overwriting and make a backup, which
  // should wait until the lists are known to be valid.
  if (!TargetAccepted()) ModalResult = platform::mrNone;
}

void TSaveAsTxtDlgFeb2012::BtnHelpClick() { PostHelpRequest(kHelpContext); }

bool TSaveAsTxtDlgFeb2012::ReadNumberLists() {
  // Rows count from 0 and columns from 1: a list of 20 rows and 5 columns accepts rows 0 to 19 and
  // columns 1 to 5.
  const auto rows = HumanAbbreviatedNumberListStringAsIntegers(RowsEdit.Text(), 0, AllRows - 1);
  const auto columns = HumanAbbreviatedNumberListStringAsIntegers(ColumnsEdit.Text(), 1, AllColumns);
  // Both texts are read before either result is stored, so one bad list leaves both stored lists
  // as they were.
  if (!rows || !columns) {
    ShowPleaseCheckSettings();
    return false;
  }
  ExportSettings.rows = *rows;
  ExportSettings.columns = *columns;
  return true;
}

// An empty list is recorded as -1 for both ends. Otherwise the ends are taken by position: 3, 5, 9
// gives 3 and 9.
void TSaveAsTxtDlgFeb2012::NoteFirstAndLast() {
  const auto first_or_none = [](const std::vector<int32_t>& numbers) { return numbers.empty() ? -1 : numbers.front(); };
  const auto last_or_none = [](const std::vector<int32_t>& numbers) { return numbers.empty() ? -1 : numbers.back(); };
  ExportSettings.first_column = first_or_none(ExportSettings.columns);
  ExportSettings.last_column = last_or_none(ExportSettings.columns);
  ExportSettings.first_row = first_or_none(ExportSettings.rows);
  ExportSettings.last_row = last_or_none(ExportSettings.rows);
}

// Falls back to the tab when the other choice is ticked but nothing is typed. Only the first
// character counts: ";;" gives ";".
std::u16string TSaveAsTxtDlgFeb2012::ChosenSeparator() const {
  const std::u16string typed = Trimmed(SeparatorEdit.Text());
  if (TabSeparator.Checked() || typed.empty()) return u"\t";
  return typed.substr(0, 1);
}

// Only a bare name is joined to the dialog's folder; one with a folder part, even a relative
// "sub/list.txt", stays as typed. An empty name is returned empty, for TargetAccepted to turn
// down.
std::string TSaveAsTxtDlgFeb2012::FullFileName() const {
  const std::string typed = platform::Utf16ToUtf8(Trimmed(FileNameEdit.Text()));
  if (typed.empty() || std::filesystem::path(typed).has_parent_path() || FileDialog.InitialDir.empty()) return typed;
  return (std::filesystem::path(FileDialog.InitialDir) / typed).string();
}

// Checks in order: a name is given, its folder can be written to, and an existing file may be
// replaced. Each refusal returns false, and BtnOKClick then keeps the dialog open.
bool TSaveAsTxtDlgFeb2012::TargetAccepted() {
  const std::string& target = ExportSettings.filename;
  // A path that ends in a separator, such as "out/", names a folder only and is refused like an
  // empty name.
  if (std::filesystem::path(target).filename().empty()) {
    ProvideAFilenameOrCancel();
    return false;
  }
  if (!CanWriteToFolderOf(target)) {
    ShowCannotWriteTo(platform::Utf8ToUtf16(FolderOf(target)));
    return false;
  }
  // A new file needs neither the question nor a backup.
  if (!platform::DriveAndFileExist(target)) return true;
  if (!OKToOverwriteWithBackup(platform::Utf8ToUtf16(target))) return false;
  // The question promised a backup: without one the old file stays as it is.
  if (BackUpBeforeOverwrite(target)) return true;
  ShowCannotWriteTo(platform::Utf8ToUtf16(BackupNameOf(target)));
  return false;
}

}  // namespace qm::views
