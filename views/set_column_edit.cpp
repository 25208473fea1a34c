// The set-column edit box and its history file.
#include "views/set_column_edit.h"

#include "platform/rt/files.h"
#include "platform/rt/resources.h"
#include "views/component_styles.h"
#include "views/help_request.h"
#include "views/placed_control.h"
#include "views/user_text_file.h"
#include "views/web_colours.h"

namespace qm::views {

namespace {

// Sets up the dialog's controls and keeps the combo box's list in a text file between runs.
// LoadHistory fixes the file's path and fills the list, and the destructor writes the list back to
// that path, so a form that never loaded a history saves none. A dropped colour goes another way:
// ElComboDragDrop leaves it in the combo box's own Color and sets ColourChanged, and
// ClearColourChanged resets both.
constexpr int32_t kSetColumnHelp = 1950;
constexpr int32_t kFirstColourShown = 80;
constexpr uint16_t kEnterKey = 13;
constexpr uint16_t kExecuteKey = 43;

}  // namespace

TFormSetColumnEdit::TFormSetColumnEdit()
    : ListBoxColours(Placed<platform::TListBox>(*this)),
      ElCombo(Placed<platform::TComboBox>(*this)),
      ButtonOK(Placed<platform::TButton>(*this, u"OK")),
      ButtonHelp(Placed<platform::TButton>(*this, u"Help")),
      ButtonCancel(Placed<platform::TButton>(*this, u"Cancel")) {
  Caption = platform::ResourceText("_QMEnterSetData");
  ListBoxColours.Hint = u"drag to the box above";
  ListBoxColours.ShowHint = true;
  // The colour's number itself is stored in the entry's object slot, not a pointer to anything: it
  // must never be dereferenced or freed, and ElComboDragDrop casts it back the same way.
  for (const TWebColour& colour : WebColours())
    ListBoxColours.Items.Add(colour.name, reinterpret_cast<void*>(static_cast<uintptr_t>(colour.colour)));
  ListBoxColours.SetItemIndex(kFirstColourShown);
  ButtonOK.ModalResult = platform::mrOk;
  ButtonOK.Default = true;
  ButtonCancel.ModalResult = platform::mrCancel;
  ButtonCancel.Cancel = true;
  ButtonHelp.OnClick = [] { PostHelpRequest(kSetColumnHelp); };
  ElCombo.OnKeyDown = [this](uint16_t& key, platform::TShiftState) {
    if (key != kEnterKey && key != kExecuteKey) return;
    // Zeroing the key marks it as handled, so the combo box does not act on it as well.
    key = 0;
    ElCombo.AddTextToHistory();
    ModalResult = platform::mrOk;
  };
}

TFormSetColumnEdit::~TFormSetColumnEdit() { SaveHistory(); }

void TFormSetColumnEdit::LoadHistory(const std::string& folder) {
  fFilename = folder;
  // Both "data" and "data/" give "data/set_history.txt"; an empty folder gives the bare file name.
  if (!fFilename.empty() && fFilename.back() != '/') fFilename += '/';
  fFilename += kSetHistoryFileName;
  const std::optional<std::u16string> history = ReadUserTextFile(fFilename);
  if (!history) return;
  ElCombo.Items.SetText(*history);
  // A closing line break leaves no empty entry behind.
  while (ElCombo.Items.Count() > 0 && ElCombo.Items[ElCombo.Items.Count() - 1].empty())
    ElCombo.Items.Delete(ElCombo.Items.Count() - 1);
}

void TFormSetColumnEdit::SaveHistory() const {
  // An empty list leaves an existing file as it was.
  if (fFilename.empty() || ElCombo.Items.Count() == 0) return;
  platform::WriteUTF16TextFile(fFilename, ElCombo.Items.Text());
}

void TFormSetColumnEdit::ClearColourChanged() {
  ColourChanged = false;
  ElCombo.Color = StyleBackgroundColour(CurrentComponentStyle());
}

bool TFormSetColumnEdit::ElComboDragOver(const platform::TControl& source) const {
  return &source == &ListBoxColours;
}

void TFormSetColumnEdit::ElComboDragDrop(const platform::TControl& source) {
  const int32_t chosen = ListBoxColours.ItemIndex();
  if (!ElComboDragOver(source) || chosen < 0) return;
  ColourChanged = true;
  ElCombo.Color = static_cast<platform::TColor>(reinterpret_cast<uintptr_t>(ListBoxColours.Items.Objects(chosen)));
}

}  // namespace qm::views
