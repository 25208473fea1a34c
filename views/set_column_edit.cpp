// The set-column edit box and its history file.
#include "views/set_column_edit.h"

#include <fstream>
#include <iterator>

#include "platform/rt/files.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "views/component_styles.h"
#include "views/help_request.h"
#include "views/placed_control.h"
#include "views/web_colours.h"

namespace qm::views {

namespace {

constexpr int32_t kSetColumnHelp = 1950;
constexpr int32_t kFirstColourShown = 80;
constexpr uint16_t kEnterKey = 13;
constexpr uint16_t kExecuteKey = 43;

// The file's text: UTF-16LE after a byte-order mark, else UTF-8.
std::u16string ReadHistoryText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != 0xFF || static_cast<uint8_t>(bytes[1]) != 0xFE)
    return platform::Utf8ToUtf16(bytes);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  return text;
}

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
    key = 0;
    ElCombo.AddTextToHistory();
    ModalResult = platform::mrOk;
  };
}

TFormSetColumnEdit::~TFormSetColumnEdit() { SaveHistory(); }

void TFormSetColumnEdit::LoadHistory(const std::string& folder) {
  fFilename = folder;
  if (!fFilename.empty() && fFilename.back() != '/') fFilename += '/';
  fFilename += kSetHistoryFileName;
  if (!platform::DriveAndFileExist(fFilename)) return;
  ElCombo.Items.SetText(ReadHistoryText(fFilename));
  // A closing line break leaves no empty entry behind.
  while (ElCombo.Items.Count() > 0 && ElCombo.Items[ElCombo.Items.Count() - 1].empty())
    ElCombo.Items.Delete(ElCombo.Items.Count() - 1);
}

void TFormSetColumnEdit::SaveHistory() const {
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
