// The typeface of the current text language on a form's controls, so that
// words typed or shown in that language are drawn in a face that has
// their letters. By kind: edits and combo boxes take the face; labels
// take it and become transparent; memos and rich edits take it at 8
// points or more; a spin edit with a non-zero Tag shows the typeface's
// point size as its value. Every component below the one given is
// handled, to any depth.
#pragma once

#include <string>

#include "platform/toolhub/records.h"
#include "platform/ui/graphics.h"
#include "platform/window/component.h"

namespace qm::views {

// The face name, in the text colour of the suite's colour settings; the
// size stays.
void SetFontFromTypeface(platform::TFont& font, const std::u16string& name);

void SetTypefacesOfForm(platform::TComponent& component, const platform::TTypefaceRec& typeface);
// Every form that exists (the dialogs are kept by their users, not by the
// application object).
void SetTypefacesOfAllForms(const platform::TTypefaceRec& typeface);

}  // namespace qm::views
