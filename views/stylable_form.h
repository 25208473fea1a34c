// TGvStylableForm: the form every dialog and the main window derive from.
// When it is activated after the suite's style changed, it dresses itself
// and its controls in the new style once: its menu is held still while
// that happens, its stylers get the style, and each control is coloured
// by its kind (panels, memos, rich edits, list boxes, check-list boxes and
// status bars from the style's colour table; controls with a look of
// their own through IGvStyle). A form that is never activated keeps the
// colours it was made with.
#pragma once

#include "platform/window/form.h"
#include "views/component_styles.h"
#include "views/style_hooks.h"

namespace qm::views {

class TGvStylableForm : public platform::TForm, public IGvStyle {
public:
  // OnActivate is ActivateVizorer; a derived form with a handler of its
  // own calls ActivateVizorer from it.
  TGvStylableForm();

  // Nothing while the form is hidden or already shows the current style.
  void ActivateVizorer();
  // The form's colour: the style's background. Derived forms add theirs.
  void SetComponentStyle(TGvStyle style) override;

  // The style last applied; kNoComponentStyle until the first.
  TGvStyle currentStyle() const { return fCurrentStyle; }

protected:
  // Stands the form beside other (see place_beside.h) when other is
  // visible, within the screen's work area.
  void PlaceBesideForm(const platform::TForm& other);
  // The same beside the application's main window, when there is one
  // other than this form.
  void PlaceBesideMainForm();

private:
  void ApplyStyleToForm(TGvStyle style);

  TGvStyle fCurrentStyle = kNoComponentStyle;
};

}  // namespace qm::views
