// What a component does to take a style of its own. A control or a
// styler component that answers IGvStyle is given the style as a form
// applies it; a styler keeps the style it was given for the menus,
// status bars, panels and pagers it dresses. A pop-up menu may be given
// the form's menu styler, which dresses it when it opens.
#pragma once

#include "platform/window/component.h"
#include "platform/window/menus.h"
#include "views/component_styles.h"

namespace qm::views {

class IGvStyle {
public:
  virtual ~IGvStyle() = default;
  virtual void SetComponentStyle(TGvStyle style) = 0;
};

class TGvStyler : public platform::TComponent, public IGvStyle {
public:
  void SetComponentStyle(TGvStyle style) override { fStyle = style; }
  TGvStyle Style() const { return fStyle; }

private:
  TGvStyle fStyle = kNoComponentStyle;
};

// The styler of a form's menus: the form hands it to its pop-up menu.
class TGvMenuOfficeStyler : public TGvStyler {};

class TGvPopupMenu : public platform::TPopupMenu {
public:
  TGvMenuOfficeStyler* MenuStyler = nullptr;  // not owned
};

}  // namespace qm::views
