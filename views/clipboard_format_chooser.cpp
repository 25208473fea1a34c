// The clipboard-format chooser: the shared record's first four bytes
// shown as check boxes and written back from them.
#include "views/clipboard_format_chooser.h"

#include <utility>

#include "platform/toolhub/toolhub.h"
#include "views/form_typefaces.h"
#include "views/help_request.h"
#include "views/placed_control.h"

namespace qm::views {
namespace {

// Images of the shared OK-and-help image list.
constexpr int32_t kOkImage = 1;
constexpr int32_t kHelpImage = 0;

constexpr int32_t kFewestCharacters = 20;
constexpr int32_t kMostCharacters = 100000;
constexpr int32_t kCharacterStep = 10;
constexpr int32_t kDesignCharacters = 80;

// Which byte of the record each check box stands for.
constexpr std::pair<int32_t, std::size_t> kBoxBytes[] = {
    {TFormChooseClipboardFormat::kText, 0},
    {TFormChooseClipboardFormat::kPicture, 1},
    {TFormChooseClipboardFormat::kHeadingRow, 2},
    {TFormChooseClipboardFormat::kNumberColumn, 3},
};

// A true byte stored by another tool of the suite need not be 1; one the
// user did not change is left as it stands, so OK alone rewrites nothing.
void KeepOrSet(TQMClipboardSettings& record, std::size_t offset, bool checked) {
  if (record.GetBool(offset) != checked) record.SetBool(offset, checked);
}

}  // namespace

TFormChooseClipboardFormat::TFormChooseClipboardFormat()
    : GvOfficeCheckGroupIncludes(Placed<platform::TPanel>(*this, u"Include")),
      ElSpinEdit1(Placed<platform::TSpinEdit>(*this)),
      GvGlowButtonOK(Placed<TGlowButton>(*this, u"OK")),
      GvGlowButtonHelp(Placed<TGlowButton>(*this, u"Help")) {
  Caption = u"Choose Clipboard Format";
  const char16_t* captions[] = {u"picture of selected area", u"editable text", u"number column", u"heading row"};
  for (int32_t i = 0; i < 4; ++i) {
    Includes[i] = &Placed<platform::TCheckBox>(GvOfficeCheckGroupIncludes, captions[i]);
    Includes[i]->OnClick = [this] { GvOfficeCheckGroupIncludesItemClick(); };
  }
  ElSpinEdit1.SetMinValue(kFewestCharacters);
  ElSpinEdit1.SetMaxValue(kMostCharacters);
  ElSpinEdit1.Increment = kCharacterStep;
  ElSpinEdit1.SetValue(kDesignCharacters);
  GvGlowButtonOK.ModalResult = platform::mrOk;
  GvGlowButtonOK.ImageIndex = kOkImage;
  GvGlowButtonOK.OnClick = [this] { GvGlowButtonOKClick(); };
  GvGlowButtonHelp.ImageIndex = kHelpImage;
  GvGlowButtonHelp.OnClick = [this] { GvGlowButtonHelpClick(); };

  SetTypefacesOfForm(*this, platform::SharedTextSettings().Typeface());
  platform::GetClipboardSettings(fCl);
  ElSpinEdit1.SetValue(platform::GetConcSaveRecCharactersForTextOnly());
  ShowRecord();
}

void TFormChooseClipboardFormat::ShowRecord() {
  for (const auto& [box, offset] : kBoxBytes) Includes[box]->SetChecked(fCl.GetBool(offset));
  GvOfficeCheckGroupIncludesItemClick();
}

void TFormChooseClipboardFormat::GvOfficeCheckGroupIncludesItemClick() {
  ElSpinEdit1.Enabled = Includes[kText]->Checked();
}

void TFormChooseClipboardFormat::GvGlowButtonOKClick() {
  platform::SetConcSaveRecCharactersForTextOnly(ElSpinEdit1.Value());
  for (const auto& [box, offset] : kBoxBytes) KeepOrSet(fCl, offset, Includes[box]->Checked());
  platform::SetClipboardSettings(fCl);
}

void TFormChooseClipboardFormat::GvGlowButtonHelpClick() { PostHelpRequest(kHelpContext); }

}  // namespace qm::views
