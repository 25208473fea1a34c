// Places for the controls that no code has placed, and a size for the form
// that no code has sized: a form whose maker gave only its controls and
// their order still shows every control at a size a person can use, the
// same on the screen and in a picture of it.
//
// A control is the layout's to place while its bounds are empty (no width
// and no height) and for as long as no code sets them. Such controls, when
// shown, stand in index order, left to right in rows
// of a readable width, below those already placed; the buttons that close
// the list stand in a row of their own at the bottom. An edit, list or
// spin box with a caption gets that caption as a label on its left. A panel's or a tab sheet's own unplaced
// controls are laid out first, so that the panel is as large as they need.
#pragma once

#include "platform/ui/graphics.h"
#include "platform/window/control.h"

namespace qm::platform {

class TForm;

// The size the control needs to show its caption or contents at a usable
// size: a button its caption or picture, an edit some twenty characters, a
// panel the controls that stand on it.
TTextSize NaturalSize(TControl& control);

// How far right and down the container's shown children reach, in its
// own coordinates.
TTextSize ShownChildrenExtent(const TControl& container);

// Gives every shown control of container's tree that is the layout's to
// place a place and a size, again each time: as controls show and hide,
// the others close up.
void LayOutControls(TControl& container);

// Lays out the form's controls, then makes the form large enough to hold
// every shown control the layout placed: a form no code sized takes its
// size from its controls, and none is smaller than its laid-out controls
// need. Controls the code placed are the code's to fit.
void FitFormToControls(TForm& form);

}  // namespace qm::platform
