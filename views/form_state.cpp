// The walker of form states: one rule per kind of control, first match.
#include "views/form_state.h"

#include <filesystem>
#include <vector>

#include "platform/rt/files.h"
#include "platform/rt/utf.h"
#include "platform/window/check_box.h"
#include "platform/window/combo_box.h"
#include "platform/window/edit.h"
#include "platform/window/file_name_edits.h"
#include "platform/window/list_box.h"
#include "platform/window/memo.h"
#include "platform/window/radio_group.h"
#include "platform/window/spin_edit.h"
#include "views/app_drive.h"
#include "views/password_edit.h"

namespace qm::views {

namespace {

using platform::TComponent;

// Limits writing only; reading takes whatever lines the file holds.
constexpr int32_t kMostMemoLinesKept = 50;
const std::u16string kChecked = u"checked";
const std::u16string kValue = u"value";
const std::u16string kItem = u"i";
const std::u16string kText = u"text";

std::vector<std::u16string> LinesOf(const platform::TStrings& strings) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings[i]);
  return lines;
}

// One component's section, read or written.
class TStateWalker {
public:
  TStateWalker(TMyIniFile& file, TFormStateDirection direction)
      : fFile(file), fReading(direction == TFormStateDirection::Read) {}

  void WalkOwnedBy(TComponent& owner) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
      TComponent& component = owner.Components(i);
      // The name is the section's key, so a component without one is passed over together with
      // everything it owns.
      if (component.Name.empty()) continue;
      fSection = platform::Utf8ToUtf16(component.Name);
      // Goes down only into components that keep no state themselves, such as panels; the parts of
      // a kept control are not visited.
      if (!Keep(component)) WalkOwnedBy(component);
    }
  }

private:
  // False when the component is of no kind that keeps a state.
  bool Keep(TComponent& component) {
    using namespace platform;
    // List boxes count as dealt with, so their contents are neither stored nor restored and the
    // walk doesn't enter them.
    if (dynamic_cast<TListBox*>(&component) != nullptr) return true;
    // The first cast that succeeds decides. More special kinds must therefore stand before general
    // ones: TCustomEdit comes last, as it would also take every edit derived from it.
    if (auto* box = dynamic_cast<TCheckBox*>(&component)) {
      KeepFlag([&] { return box->Checked(); }, [&](bool on) { box->SetChecked(on); });
    } else if (auto* spin = dynamic_cast<TSpinEdit*>(&component)) {
      // A missing value sets the control to 0, unlike the plain edits below, which keep their
      // present text.
      if (fReading) spin->SetValue(fFile.ReadInteger(fSection, kValue, 0));
      else fFile.WriteInteger(fSection, kValue, spin->Value());
    } else if (auto* radio = dynamic_cast<TRadioButton*>(&component)) {
      KeepFlag([&] { return radio->Checked(); }, [&](bool on) { radio->SetChecked(on); });
    } else if (auto* group = dynamic_cast<TRadioGroup*>(&component)) {
      KeepChosenItem(group->Items, [&] { return group->ItemIndex(); }, [&](int32_t i) { group->SetItemIndex(i); });
    } else if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
      KeepComboBox(*combo);
    } else if (auto* memo = dynamic_cast<TMemo*>(&component)) {
      KeepLines(memo->Lines, kMostMemoLinesKept);
    } else if (dynamic_cast<TPasswordEdit*>(&component) != nullptr) {
      // Nothing typed here is stored: writing removes the section, along with anything an earlier
      // file held there, and reading leaves the edit as it is.
      if (!fReading) fFile.EraseSection(fSection);
    } else if (auto* file_edit = dynamic_cast<TFileNameEdit*>(&component)) {
      KeepFileNames(*file_edit);
    } else if (auto* folder_edit = dynamic_cast<TFolderNameEdit*>(&component)) {
      KeepPath(*folder_edit, false);
    } else if (auto* edit = dynamic_cast<TCustomEdit*>(&component)) {
      if (fReading) edit->SetText(fFile.ReadString(fSection, kText, edit->Text()));
      else fFile.WriteString(fSection, kText, edit->Text());
    } else {
      return false;
    }
    return true;
  }

  template <class Get, class Set>
  void KeepFlag(Get get, Set set) {
    // A missing key reads as false and so unticks the control.
    if (fReading) set(fFile.ReadBool(fSection, kChecked, false));
    else fFile.WriteBool(fSection, kChecked, get());
  }

  template <class Get, class Set>
  void KeepChosenItem(const platform::TStrings& items, Get get, Set set) {
    if (!fReading) {
      fFile.WriteInteger(fSection, kItem, get());
      return;
    }
    // An index that no longer fits leaves the present choice alone: a stored 4 is ignored when
    // there are 3 items. The same holds for -1, so a stored "nothing chosen" doesn't clear a
    // choice.
    const int32_t index = fFile.ReadInteger(fSection, kItem, -1);
    if (index >= 0 && index < items.Count()) set(index);
  }

  void KeepLines(platform::TStrings& lines, int32_t most) {
    if (fReading) lines.Assign(fFile.ReadMultiString(fSection));
    else fFile.WriteMultiStringMax(fSection, LinesOf(lines), most);
  }

  void KeepComboBox(platform::TComboBox& combo) {
    // The stored index counts in the stored order of the items, so sorting must not rearrange
    // them.
    combo.SetSorted(false);
    // Must come before the items are counted and written, so that the text just typed is among
    // them.
    if (!fReading && combo.AutoHistory) combo.AddTextToHistory();
    const int32_t all = combo.Items.Count();
    // The items come before the index, because on reading KeepChosenItem checks the index against
    // the items just loaded.
    KeepLines(combo.Items, all);
    KeepChosenItem(combo.Items, [&] { return combo.ItemIndex(); }, [&](int32_t i) { combo.SetItemIndex(i); });
  }

  void KeepPath(platform::TControl& edit, bool is_file) {
    // Paths are stored in the form CollapseAppDrive gives and expanded again on reading. Without a
    // stored path, the edit's present text goes through the same expansion.
    if (fReading) edit.SetText(ExpandAppDrive(fFile.ReadString(fSection, kText, edit.Text()), is_file));
    else fFile.WriteString(fSection, kText, CollapseAppDrive(edit.Text()));
  }

  // An edit that takes several files holds them in its text, joined by
  // ";"; each is kept as a line of its own in the path form, and the text
  // is kept too for a reader that knows only one file.
  void KeepFileNames(platform::TFileNameEdit& edit) {
    // An edit for a single file needs only the text key.
    if (!HasOption(edit.Dialog().Options, platform::TOpenOptions::AllowMultiSelect)) {
      KeepPath(edit, true);
      return;
    }
    if (fReading) {
      std::u16string files;
      for (const auto& key_and_line : fFile.ReadSectionValues(fSection)) {
        // Skips the section's other entries, among them the text key that KeepPath writes beside
        // the lines.
        if (!key_and_line.starts_with(u"[v")) continue;
        const std::u16string line = key_and_line.substr(key_and_line.find(u'=') + 1);
        files += (files.empty() ? u"" : u";") + ExpandAppDrive(line, true);
      }
      // With no stored lines, the text key serves instead.
      if (!files.empty()) edit.SetText(files);
      else KeepPath(edit, true);
      return;
    }
    std::vector<std::u16string> lines;
    const std::u16string text = edit.Text();
    // Splits at each ";" and drops empty pieces: "a;;b" gives "a" and "b". The last piece has no
    // ";" after it, so end becomes the text's size and start then passes it, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
      auto end = text.find(u';', start);
      if (end == std::u16string::npos) end = text.size();
      if (end > start) lines.push_back(CollapseAppDrive(text.substr(start, end - start)));
      start = end + 1;
    }
    fFile.WriteMultiString(fSection, lines);
    KeepPath(edit, true);
  }

  TMyIniFile& fFile;
  bool fReading;
  std::u16string fSection;
};

}  // namespace

void ReadOrWriteFormState(platform::TComponent& owner, TMyIniFile& file, TFormStateDirection direction) {
  TStateWalker(file, direction).WalkOwnedBy(owner);
}

void LoadFormFromIniFile(platform::TForm& form, const std::string& file_name) {
  // Without a file the form keeps the state it has; walking it with no stored values would untick
  // its boxes and set its spin edits to 0.
  if (!platform::DriveAndFileExist(file_name)) return;
  TMyIniFile file(file_name);
  ReadOrWriteFormState(form, file, TFormStateDirection::Read);
}

bool SaveFormToIniFile(platform::TForm& form, const std::string& file_name) {
  const std::string folder = std::filesystem::path(file_name).parent_path().string();
  // The folder must exist before the file can be written. A bare file name has no folder part and
  // needs none made.
  if (!folder.empty() && !platform::ForceDirectories(folder)) return false;
  TMyIniFile file(file_name);
  ReadOrWriteFormState(form, file, TFormStateDirection::Write);
  // The walk only hands values to the file object; the outcome of this call is what the caller
  // learns about the saving.
  return file.UpdateFile();
}

}  // namespace qm::views
