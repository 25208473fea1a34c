// A dialog's controls saved to its settings file and restored in the next
// run: each kind keeps what the user set, a password never reaches the
// file, and stored values that no longer fit the control are ignored.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rt/utf.h"
#include "platform/window/check_box.h"
#include "platform/window/combo_box.h"
#include "platform/window/file_name_edits.h"
#include "platform/window/list_box.h"
#include "platform/window/memo.h"
#include "platform/window/panel.h"
#include "platform/window/radio_group.h"
#include "platform/window/spin_edit.h"
#include "tests/views/settings_folder.h"
#include "views/app_drive.h"
#include "views/form_state.h"
#include "views/password_edit.h"

namespace qm::views {
namespace {

using namespace platform;

// Builds the same form of named controls twice, saves one with SaveFormToIniFile and loads the
// file into the other, so that a value differing from the design state must have come through the
// file. Named gives each control the name that the ini file uses for its section, and the form's
// constructor sets the design state that a test then changes or expects to find untouched. Other
// tests prepare the ini file themselves, through TMyIniFile or as raw bytes, before a form loads
// it.
template <class T>
T& Named(TComponent& owner, const char* name) {
  T& component = owner.Create<T>();
  component.Name = name;
  return component;
}

// A dialog as it stands when made, before any settings are read.
struct TOptionsForm : TForm {
  // The body runs after the member initialisers further down, so each reference is already bound
  // to its control. Sorting puts alpha before zeta, the order the restore test expects below the
  // typed text.
  TOptionsForm() {
    group.Items.Assign({u"left", u"centre", u"right"});
    combo.Items.Assign({u"zeta", u"alpha"});
    combo.SetSorted(true);
    files.Dialog().Options = TOpenOptions::AllowMultiSelect;
    list.Items.Assign({u"one", u"two"});
    spin.SetMaxValue(1000);
    unnamed.SetText(u"design");
  }
  TCheckBox& check = Named<TCheckBox>(*this, "CheckCase");
  TRadioButton& radio = Named<TRadioButton>(*this, "RadioWhole");
  TSpinEdit& spin = Named<TSpinEdit>(*this, "SpinWidth");
  TRadioGroup& group = Named<TRadioGroup>(*this, "GroupAlign");
  TComboBox& combo = Named<TComboBox>(*this, "ComboSearch");
  TMemo& memo = Named<TMemo>(*this, "MemoNotes");
  TEdit& edit = Named<TEdit>(*this, "EditTitle");
  TPasswordEdit& password = Named<TPasswordEdit>(*this, "EditPassword");
  TFileNameEdit& file = Named<TFileNameEdit>(*this, "FileReference");
  TFileNameEdit& files = Named<TFileNameEdit>(*this, "FilesStudy");
  TFolderNameEdit& folder = Named<TFolderNameEdit>(*this, "FolderOut");
  TListBox& list = Named<TListBox>(*this, "ListChoices");
  TPanel& panel = Named<TPanel>(*this, "PanelMore");
  // Its owner is the panel and not the form, so panel must stay declared above it: members are
  // initialised in declaration order.
  TEdit& inner = Named<TEdit>(panel, "EditInner");
  // Created without Named, so it has no name that could serve as a section in the file.
  TEdit& unnamed = Create<TEdit>();
};

class FormState : public testing::SettingsFolderTest {
protected:
  // Writes a single byte so that the file name edits are given paths that really exist.
  std::string MadeFile(const std::string& name) {
    const std::string path = PathOf(name);
    WriteBytes(path, {'x'});
    return path;
  }
  std::u16string Wide(const std::string& path) const { return Utf8ToUtf16(path); }
};

TEST_F(FormState, EveryKindOfControlIsRestoredAsItWasSaved) {
  const std::string ini = PathOf("options/state.ini");
  const std::string a = MadeFile("a.txt");
  const std::string b = MadeFile("b.txt");

  TOptionsForm saved;
  saved.check.SetChecked(true);
  saved.radio.SetChecked(true);
  // 640 lies below the maximum of 1000 set by the constructor, so the bound does not alter it.
  saved.spin.SetValue(640);
  saved.group.SetItemIndex(2);
  saved.combo.SetText(u"typed");
  // Set on the saved form only; the restored one gets its longer list from the file.
  saved.combo.AutoHistory = true;
  // The second line holds the = that an ini file puts between key and value, and the third is
  // empty. Both must come back as lines of their own.
  saved.memo.Lines.Assign({u"first", u"x = y", u"", u"last"});
  // The last character is outside the Western single-byte code pages, so it survives only if the
  // file stores Unicode.
  saved.edit.SetText(u"caf\u00e9 \u4e2d");
  saved.file.SetText(Wide(a));
  saved.files.SetText(Wide(a) + u";" + Wide(b));
  saved.folder.SetText(Wide(fFolder.string()));
  saved.list.SetItemIndex(1);
  saved.inner.SetText(u"inside a panel");
  saved.unnamed.SetText(u"changed");
  ASSERT_TRUE(SaveFormToIniFile(saved, ini));

  TOptionsForm restored;
  LoadFormFromIniFile(restored, ini);
  EXPECT_TRUE(restored.check.Checked());
  EXPECT_TRUE(restored.radio.Checked());
  EXPECT_EQ(restored.spin.Value(), 640);
  EXPECT_EQ(restored.group.ItemIndex(), 2);
  // The typed text joined the history at the top; sorting was switched
  // off so the history keeps its order.
  EXPECT_FALSE(restored.combo.Sorted());
  EXPECT_EQ(restored.combo.Items.Text(), u"typed\nalpha\nzeta");
  EXPECT_EQ(restored.combo.ItemIndex(), saved.combo.ItemIndex());
  EXPECT_EQ(restored.memo.Lines.Text(), u"first\nx = y\n\nlast");
  EXPECT_EQ(restored.edit.Text(), u"caf\u00e9 \u4e2d");
  EXPECT_EQ(restored.file.Text(), Wide(a));
  EXPECT_EQ(restored.files.Text(), Wide(a) + u";" + Wide(b));
  EXPECT_EQ(restored.folder.Text(), Wide(fFolder.string()));
  EXPECT_EQ(restored.inner.Text(), u"inside a panel");
  // Not kept: list boxes and unnamed controls.
  EXPECT_EQ(restored.list.ItemIndex(), -1);
  EXPECT_EQ(restored.unnamed.Text(), u"design");

  TMyIniFile file(ini);
  EXPECT_FALSE(file.SectionExists(u"ListChoices"));
  // The file holds the path as CollapseAppDrive shortens it, while the restored control above
  // shows the full path again.
  EXPECT_EQ(file.ReadString(u"FileReference", u"text", u""), CollapseAppDrive(Wide(a)));
}

TEST_F(FormState, APasswordIsNeverWrittenAndAnOldOneIsRemoved) {
  const std::string ini = PathOf("secret.ini");
  {
    // The inner scope ends this object before the form reads the same file. The write is asserted
    // because without the old section on disk the later checks would prove nothing.
    TMyIniFile older(ini);
    older.WriteString(u"EditPassword", u"text", u"7368696D");
    older.WriteString(u"OtherDialog", u"text", u"kept");
    ASSERT_TRUE(older.UpdateFile());
  }
  TOptionsForm form;
  // Set before loading, so the next check shows that the stored text does not replace it.
  form.password.SetText(u"hunter2");
  LoadFormFromIniFile(form, ini);
  EXPECT_EQ(form.password.Text(), u"hunter2");
  ASSERT_TRUE(SaveFormToIniFile(form, ini));

  TMyIniFile file(ini);
  EXPECT_FALSE(file.SectionExists(u"EditPassword"));
  EXPECT_EQ(file.ReadString(u"OtherDialog", u"text", u""), u"kept");
  // Searches the raw file, so the password would be found under any section or key. The first two
  // bytes, the byte order mark, are skipped and the rest is taken as two-byte units: a file of 10
  // bytes gives 4.
  const auto bytes = BytesOf(ini);
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  EXPECT_EQ(text.find(u"hunter2"), std::u16string::npos);
  EXPECT_EQ(text.find(u"7368696D"), std::u16string::npos);
}

TEST_F(FormState, StoredValuesThatNoLongerFitAreIgnoredOrBounded) {
  const std::string ini = PathOf("odd.ini");
  {
    TMyIniFile file(ini);
    // The group has three items, so 7 is past the last index, 2, and the choice made before
    // loading stays.
    file.WriteInteger(u"GroupAlign", u"i", 7);
    file.WriteInteger(u"ComboSearch", u"i", -4);
    // Above the maximum of 1000, so the control ends at 1000 and does not keep its old value.
    file.WriteInteger(u"SpinWidth", u"value", 5000);
    file.WriteString(u"CheckCase", u"checked", u"garbage");
    ASSERT_TRUE(file.UpdateFile());
  }
  TOptionsForm form;
  // These values differ from what a reset would give, so an ignored entry can be told from an
  // applied one: the group stays at 1, while the unreadable check mark turns the box off.
  form.group.SetItemIndex(1);
  form.combo.SetItemIndex(0);
  form.check.SetChecked(true);
  LoadFormFromIniFile(form, ini);
  EXPECT_EQ(form.group.ItemIndex(), 1);
  EXPECT_EQ(form.spin.Value(), 1000);
  EXPECT_FALSE(form.check.Checked());
  // The combo box's section holds no items: its list is emptied.
  EXPECT_EQ(form.combo.Items.Count(), 0);
}

TEST_F(FormState, AMemoKeepsItsFirstFiftyLines) {
  const std::string ini = PathOf("memo.ini");
  TOptionsForm saved;
  std::vector<std::u16string> lines;
  for (int i = 0; i < 60; ++i) lines.push_back(Utf8ToUtf16("line " + std::to_string(i)));
  saved.memo.Lines.Assign(lines);
  ASSERT_TRUE(SaveFormToIniFile(saved, ini));

  TOptionsForm restored;
  LoadFormFromIniFile(restored, ini);
  // Asserted, not just expected, because the next line reads index 49.
  ASSERT_EQ(restored.memo.Lines.Count(), 50);
  EXPECT_EQ(restored.memo.Lines[49], u"line 49");
}

TEST_F(FormState, AMissingFileChangesNothingAndADamagedOneDoesNoHarm) {
  TOptionsForm form;
  form.edit.SetText(u"as designed");
  LoadFormFromIniFile(form, PathOf("absent.ini"));
  EXPECT_EQ(form.edit.Text(), u"as designed");

  const std::string ini = PathOf("damaged.ini");
  // Nine bytes, an odd number, so the file cannot be made up of whole two-byte units, and its
  // section bracket is never closed.
  WriteBytes(ini, {0xFF, 0xFE, '[', 0, 'E', 0, 0x00, 0xD8, 'x'});
  LoadFormFromIniFile(form, ini);
  EXPECT_EQ(form.edit.Text(), u"as designed");
  EXPECT_TRUE(SaveFormToIniFile(form, ini));
  // Read through a new ini object, which shows that the save turned the damaged file into a
  // readable one.
  EXPECT_EQ(TMyIniFile(ini).ReadString(u"EditTitle", u"text", u""), u"as designed");
}

}  // namespace
}  // namespace qm::views
