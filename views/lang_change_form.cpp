// The "Change language" form.
#include "views/lang_change_form.h"

#include <algorithm>

#include "platform/services/controller_link.h"
#include "platform/toolhub/toolhub.h"
#include "views/help_request.h"
#include "views/placed_control.h"
#include "views/text_typeface_form.h"

namespace qm::views {

namespace {
// Lets the user pick a language and hands the choice to the controller. SetAlternatives fills the
// drop-down list and preselects the text settings' language, EnableChange ties the button to the
// selection, and a click posts the chosen index, not the name. That index counts the names in the
// order they were given, with empty ones left out.
constexpr int32_t kLangChangeHelp = 5390;
}

TFormLangChange::TFormLangChange()
    : ComboBoxLanguages(Named<platform::TComboBox>(*this, "ComboBoxLanguages")),
      EditCurrent(Named<platform::TEdit>(*this, "EditCurrent")),
      ElPopupButtonChange(Named<platform::TButton>(*this, "ElPopupButtonChange", u"Change")),
      ButtonHelp(Named<platform::TButton>(*this, "ButtonHelp", u"Help")) {
  Caption = u"Change language";
  ComboBoxLanguages.Style = platform::TComboBoxStyle::csDropDownList;
  ComboBoxLanguages.OnSelect = [this] { EnableChange(); };
  EditCurrent.ReadOnly = true;
  ElPopupButtonChange.ModalResult = platform::mrOk;
  ElPopupButtonChange.OnClick = [this] { ElPopupButtonChangeClick(); };
  ButtonHelp.OnClick = [] { PostHelpRequest(kLangChangeHelp); };
  TakeTextSettingsTypeface(*this);
  EnableChange();
}

void TFormLangChange::SetAlternatives(const std::u16string& names) {
  ComboBoxLanguages.Items.Clear();
  std::size_t start = 0;
  while (start <= names.size()) {
    // Without a further tab, find gives npos and min turns it into the text's length. For "A\tB"
    // the cuts are 0 to 1 and 2 to 3; start then becomes 4, past the length of 3, and the loop
    // ends.
    const std::size_t tab = std::min(names.find(u'\t', start), names.size());
    if (tab > start) ComboBoxLanguages.Items.Add(names.substr(start, tab - start));
    start = tab + 1;
  }
  platform::textsett_rec32 settings;
  platform::GetTextSettings(settings);
  const std::u16string current = settings.LanguageName();
  int32_t chosen = -1;
  for (int32_t i = 0; i < ComboBoxLanguages.Items.Count() && chosen < 0; ++i)
    if (ComboBoxLanguages.Items[i] == current) chosen = i;
  ComboBoxLanguages.SetItemIndex(chosen);
  // The selection was set by code, so the button is brought into line here without relying on
  // OnSelect.
  EnableChange();
}

void TFormLangChange::SetCurrentLangTo(const std::u16string& name) { EditCurrent.SetText(name); }

void TFormLangChange::EnableChange() { ElPopupButtonChange.Enabled = ComboBoxLanguages.ItemIndex() >= 0; }

bool TFormLangChange::ElPopupButtonChangeClick() {
  const int32_t chosen = ComboBoxLanguages.ItemIndex();
  if (chosen < 0) return false;
  return platform::PostValueRequestToController(kChangeLanguageRequest, chosen);
}

}  // namespace qm::views
