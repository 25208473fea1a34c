// The "Search and Replace -- filenames" form.
#include "views/filename_replace_form.h"

#include "platform/rt/resources.h"
#include "views/help_request.h"
#include "views/placed_control.h"
#include "views/text_typeface_form.h"

namespace qm::views {

namespace {
constexpr int32_t kFilenameReplaceHelp = 1420;
}

TFormSearchAndReplaceFilename::TFormSearchAndReplaceFilename()
    : EditFind(Placed<platform::TEdit>(*this, u"path")),
      EditReplacement(Placed<platform::TEdit>(*this, u"replacement")),
      ElRadioGroup1(Placed<platform::TRadioGroup>(*this, u"replacement within")),
      ButtonOK(Placed<platform::TButton>(*this, u"OK")),
      ButtonCancel(Placed<platform::TButton>(*this, u"Cancel")),
      ButtonHelp(Placed<platform::TButton>(*this, u"Help")) {
  Caption = u"Search and Replace -- filenames";
  // The order matters: WithinPathOnly tests for index 0 and ElRadioGroup1Click for index 1.
  ElRadioGroup1.Items.Add(u"the path only");
  ElRadioGroup1.Items.Add(u"the filename only");
  ElRadioGroup1.SetItemIndex(0);
  ElRadioGroup1.OnClick = [this] { ElRadioGroup1Click(); };
  // OK only ends the dialog with this result. The file names change when ReplaceInFileNames is
  // called.
  ButtonOK.ModalResult = platform::mrOk;
  ButtonOK.Default = true;
  ButtonCancel.ModalResult = platform::mrCancel;
  ButtonCancel.Cancel = true;
  ButtonHelp.OnClick = [] { PostHelpRequest(kFilenameReplaceHelp); };
  // The label is worked out again at each showing, because the group may have been enabled or
  // disabled since the constructor ran, and that raises no click.
  OnShow = [this] {
    ElRadioGroup1Click();
    EditFind.SetFocus();
  };
  TakeTextSettingsTypeface(*this);
}

void TFormSearchAndReplaceFilename::ElRadioGroup1Click() {
  // A disabled group offers no choice, so the label then names path and filename together whatever
  // item is set. Otherwise index 1 gives the filename label and any other index the path label.
  const char* label = !ElRadioGroup1.Enabled                 ? "_QMPathAndFilename"
                      : ElRadioGroup1.ItemIndex() == 1 ? "_QMFilename"
                                                       : "_QMPathToTheFile";
  EditFind.Caption = platform::ResourceText(label);
}

int32_t TFormSearchAndReplaceFilename::ReplaceInFileNames(datamodel::TQMBaseDataClass& list) const {
  // Reads the edits and the radio group at the moment of the call, so the form must still exist
  // and hold the user's entries.
  return list.DoAFilenameSearchAndReplace(EditFind.Text(), EditReplacement.Text(), WithinPathOnly());
}

}  // namespace qm::views
