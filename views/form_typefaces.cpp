// Giving controls the text language's typeface.
#include "views/form_typefaces.h"

#include <algorithm>

#include "platform/toolhub/toolhub.h"
#include "platform/window/combo_box.h"
#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/memo.h"
#include "platform/window/rich_edit.h"
#include "platform/window/screen.h"
#include "platform/window/spin_edit.h"

namespace qm::views {

namespace {

using namespace platform;

// Gives a component and all that it owns the face of a typeface record. SetTypefacesOfAllForms
// hands each form to SetTypefacesOfForm, which starts the recursive SetTypefaceOf, where the kind
// of control decides what changes. Face and colour are set together by SetFontFromTypeface; memos
// and rich edits get a size as well.
constexpr int32_t kSmallestTextSize = 8;

void SetTypefaceOf(TComponent& component, const TTypefaceRec& typeface) {
  auto face = [&](TFont& font) { SetFontFromTypeface(font, typeface.FaceName()); };
  auto* spin = dynamic_cast<TSpinEdit*>(&component);
  if (spin != nullptr && spin->Tag != 0) {
    spin->SetValue(typeface.PointSize());
  } else if (auto* label = dynamic_cast<TLabel*>(&component)) {
    label->Transparent = true;
    face(label->Font);
  } else if (dynamic_cast<TMemo*>(&component) != nullptr || dynamic_cast<TRichEdit*>(&component) != nullptr) {
    auto& font = static_cast<TControl&>(component).Font;
    face(font);
    // A typeface of 6 points gives 8 here, one of 12 gives 12.
    font.Size = std::max<int32_t>(kSmallestTextSize, typeface.PointSize());
  } else if (auto* edit = dynamic_cast<TCustomEdit*>(&component)) {
    face(edit->Font);  // edits and combo boxes
  }
  // Stands outside the chain of kinds, so the components owned by a control that matched are
  // visited too.
  for (int i = 0; i < component.ComponentCount(); ++i) SetTypefaceOf(component.Components(i), typeface);
}

TColor TextColour() {
  TColoursAndTypefacesRec colours;
  GetDefaultColoursAndTypefaces(colours);
  return colours.TextColour();
}

}  // namespace

void SetFontFromTypeface(TFont& font, const std::u16string& name) {
  // The colour is fetched anew at each call, so changed settings are picked up the next time a
  // face is set.
  font.Color = TextColour();
  font.Name = name;
}

void SetTypefacesOfForm(TComponent& component, const TTypefaceRec& typeface) {
  SetTypefaceOf(component, typeface);
}

void SetTypefacesOfAllForms(const TTypefaceRec& typeface) {
  for (TForm* form : Screen().Forms()) SetTypefacesOfForm(*form, typeface);
}

}  // namespace qm::views
