// TFormSetColumnEdit: the small box in which the user types the text (or
// drops a colour) that is written into the set column of the selected
// rows. What was typed before is offered again: the history is kept in a
// file in the user's folder between runs.
#pragma once

#include <string>

#include "platform/window/button.h"
#include "platform/window/combo_box.h"
#include "platform/window/list_box.h"
#include "views/stylable_form.h"

namespace qm::views {

inline constexpr const char* kSetHistoryFileName = "set_history.txt";

class TFormSetColumnEdit : public TGvStylableForm {
public:
  TFormSetColumnEdit();
  // The history goes to its file.
  ~TFormSetColumnEdit() override;

  platform::TListBox& ListBoxColours;
  platform::TComboBox& ElCombo;
  platform::TButton& ButtonOK;
  platform::TButton& ButtonHelp;
  platform::TButton& ButtonCancel;

  // The history file in folder (with or without a closing slash); its
  // lines become the combo box's list when it exists.
  void LoadHistory(const std::string& folder);
  // Before every showing: no colour dropped yet, the box in the style's
  // background.
  void ClearColourChanged();
  // A drag from the colour list onto the box: only that list's items are
  // accepted; the dropped colour colours the box.
  bool ElComboDragOver(const platform::TControl& source) const;
  void ElComboDragDrop(const platform::TControl& source);

  const std::string& Filename() const { return fFilename; }
  bool ColourChanged = false;

private:
  void SaveHistory() const;

  std::string fFilename;
};

}  // namespace qm::views
