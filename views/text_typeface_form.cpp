// The text settings' typeface on a form.
#include "views/text_typeface_form.h"

#include "platform/toolhub/toolhub.h"
#include "views/form_typefaces.h"

namespace qm::views {

void TakeTextSettingsTypeface(platform::TComponent& form) {
  platform::textsett_rec32 settings;
  platform::GetTextSettings(settings);
  SetTypefacesOfForm(form, settings.Typeface());
}

}  // namespace qm::views
