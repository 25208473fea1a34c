// TFormChooseClipboardFormat: the small dialog in which the user decides
// what a copy of grid rows puts on the clipboard (a picture, editable
// text, the row-number column, the heading row) and how many characters
// of each line the text keeps. It edits the suite's shared clipboard
// record and leaves every byte it does not own as it found it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/window/check_box.h"
#include "platform/window/panel.h"
#include "platform/window/spin_edit.h"
#include "views/clipboard_settings.h"
#include "views/glow_button.h"
#include "views/stylable_form.h"

namespace qm::views {

class TFormChooseClipboardFormat : public TGvStylableForm {
public:
  // Check boxes of the "Include" group, in the order they are shown.
  enum IncludeBox : int32_t { kPicture = 0, kText = 1, kNumberColumn = 2, kHeadingRow = 3 };
  static constexpr int32_t kHelpContext = 1570;

  // Reads the shared settings and shows them.
  TFormChooseClipboardFormat();

  platform::TPanel& GvOfficeCheckGroupIncludes;
  std::array<platform::TCheckBox*, 4> Includes{};
  platform::TSpinEdit& ElSpinEdit1;
  TGlowButton& GvGlowButtonOK;
  TGlowButton& GvGlowButtonHelp;

  // The record as the dialog holds it (the settings read when created).
  const TQMClipboardSettings& cl() const { return fCl; }

  // The character count may only be chosen while text is copied.
  void GvOfficeCheckGroupIncludesItemClick();
  // Writes the count and the record back to the shared settings.
  void GvGlowButtonOKClick();
  void GvGlowButtonHelpClick();

private:
  void ShowRecord();

  TQMClipboardSettings fCl;
};

}  // namespace qm::views
