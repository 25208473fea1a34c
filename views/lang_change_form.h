// TFormLangChange: the user picks one of the favourite languages; "Change"
// asks the suite's controller to change the list's language to it. The
// button stays disabled until a language is picked, so no request names a
// language that is not there.
#pragma once

#include <string>

#include "platform/window/button.h"
#include "platform/window/combo_box.h"
#include "platform/window/edit.h"
#include "views/stylable_form.h"

namespace qm::views {

// The controller's code for a change of the list's language.
inline constexpr int32_t kChangeLanguageRequest = 1230;

class TFormLangChange : public TGvStylableForm {
public:
  TFormLangChange();

  platform::TComboBox& ComboBoxLanguages;
  platform::TEdit& EditCurrent;
  platform::TButton& ElPopupButtonChange;
  platform::TButton& ButtonHelp;

  // names: language names separated by tabs; the text settings' language
  // is chosen when it is among them.
  void SetAlternatives(const std::u16string& names);
  void SetCurrentLangTo(const std::u16string& name);
  // False when no language is chosen or the controller cannot be asked.
  bool ElPopupButtonChangeClick();

private:
  void EnableChange();
};

}  // namespace qm::views
