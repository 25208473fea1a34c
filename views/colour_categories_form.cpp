// The colour-categories dialog: its controls, their choices and its buttons.
#include "views/colour_categories_form.h"

#include <algorithm>

#include "platform/rt/resources.h"
#include "views/colour_category_texts.h"
#include "views/form_state.h"
#include "views/help_request.h"
#include "views/ini_colours.h"
#include "views/placed_control.h"
#include "views/recent_colour_categories.h"
#include "views/web_colours.h"

namespace qm::views {

namespace {

// Turns the state of the dialog's controls into colour categories and colours the current list by
// them. SetTheHeaders comes first: until it binds a list and fills the boxes, no condition has a
// column and finding or clearing does nothing. Changes to the conditions and their link pass
// through ConditionsChanged, which shows the boxes a test needs and rewrites the goal text.
// AddASearch gathers the same choices into a category; fCategories and CheckListBox1 hold the
// categories row for row, so adding and deleting touch both. ProcessTheConditions has fCategories
// colour the list and then calls OnListColoured.
constexpr int32_t kFirstColourChoice = 80;
// Long enough to come back to recent values, short enough to scan.
constexpr int32_t kMostHistoryItems = 20;

// Red is the lowest byte, then green, then blue. The weights add up to 100 and the sum is left
// undivided, as it serves only for comparing: pure green gives 255 * 59 = 15045, pure red 7650,
// white 25500.
int32_t Lightness(datamodel::TColor c) {
  return static_cast<int32_t>((c & 0xFF) * 30 + ((c >> 8) & 0xFF) * 59 + ((c >> 16) & 0xFF) * 11);
}

// A colour as a person reads it: its web name, else "#RRGGBB".
std::u16string ColourChoiceText(datamodel::TColor colour) {
  for (const TWebColour& named : WebColours())
    if (named.colour == static_cast<platform::TColor>(colour)) return named.name;
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text = u"#";
  // Starting from the low byte puts red first, so 0x0033FF is written as "#FF3300".
  for (const int shift : {0, 8, 16}) {
    const uint32_t part = (colour >> shift) & 0xFF;
    text += kDigits[part >> 4];
    text += kDigits[part & 0xF];
  }
  return text;
}

void ShowWhen(bool shown, std::initializer_list<platform::TControl*> controls) {
  for (platform::TControl* control : controls) control->Visible = shown;
}

}  // namespace

// Built once, at the first call. The colour box is filled in this order, so a row number there is
// an index here; ShowChoices and ChoicesFromControls both rely on that.
const std::vector<datamodel::TColor>& CategoryColourChoices() {
  static const std::vector<datamodel::TColor> colours = [] {
    std::vector<datamodel::TColor> all;
    // Steps of 0x33 give six levels a channel, 0 to 0xFF, so 6 * 6 * 6 = 216 colours.
    for (uint32_t r = 0; r <= 0xFF; r += 0x33)
      for (uint32_t g = 0; g <= 0xFF; g += 0x33)
        for (uint32_t b = 0; b <= 0xFF; b += 0x33) all.push_back(r | (g << 8) | (b << 16));
    // Stable, so colours of equal lightness keep the order in which they were made and a row
    // number means the same colour in each run.
    std::stable_sort(all.begin(), all.end(), [](auto a, auto b) { return Lightness(a) > Lightness(b); });
    return all;
  }();
  return colours;
}

// Defaults and handlers are set first and the settings file is read after them, so that restored
// states replace the defaults. The data-column and condition boxes are filled for a list only by
// SetTheHeaders.
TFormColourCategories::TFormColourCategories(std::string settings_file)
    : CheckListBox1(Named<TColourCategoryListBox>(*this, "CheckListBox1")),
      GvComboBoxDataColumn1(Named<platform::TComboBox>(*this, "GvComboBoxDataColumn1")),
      GvComboBoxDataColumn2(Named<platform::TComboBox>(*this, "GvComboBoxDataColumn2")),
      GvComboBoxCondition1(Named<platform::TComboBox>(*this, "GvComboBoxCondition1")),
      GvComboBoxCondition2(Named<platform::TComboBox>(*this, "GvComboBoxCondition2")),
      ElCombo1(Named<platform::TComboBox>(*this, "ElCombo1")),
      ElCombo2(Named<platform::TComboBox>(*this, "ElCombo2")),
      ElCombo1UpTo(Named<platform::TComboBox>(*this, "ElCombo1UpTo")),
      ElCombo2Upto(Named<platform::TComboBox>(*this, "ElCombo2Upto")),
      GvSpinEdit1(Named<platform::TSpinEdit>(*this, "GvSpinEdit1")),
      GvSpinEdit2(Named<platform::TSpinEdit>(*this, "GvSpinEdit2")),
      ElCombo2ndWord1(Named<platform::TComboBox>(*this, "ElCombo2ndWord1")),
      ElCombo2ndWord2(Named<platform::TComboBox>(*this, "ElCombo2ndWord2")),
      Label1(Named<platform::TLabel>(*this, "Label1", u"and")),
      Label2(Named<platform::TLabel>(*this, "Label2", u"and")),
      LabelWords1(Named<platform::TLabel>(*this, "LabelWords1", u"words of")),
      LabelWords2(Named<platform::TLabel>(*this, "LabelWords2", u"words of")),
      GvOfficeRadioGroup1(Named<platform::TRadioGroup>(*this, "GvOfficeRadioGroup1")),
      WebColourListBox1(Named<platform::TListBox>(*this, "WebColourListBox1")),
      LabelGoal(Named<platform::TLabel>(*this, "LabelGoal")),
      GvGlowButtonAdd(Named<platform::TButton>(*this, "GvGlowButtonAdd", u"Add a search")),
      GvGlowButtonDelete(Named<platform::TButton>(*this, "GvGlowButtonDelete", u"Delete")),
      ButtonOK(Named<platform::TButton>(*this, "ButtonOK", u"Find")),
      GvGlowButtonClear(Named<platform::TButton>(*this, "GvGlowButtonClear", u"Clear colours")),
      ButtonHelp(Named<platform::TButton>(*this, "ButtonHelp", u"Help")),
      fSettingsFile(std::move(settings_file)) {
  Caption = u"Colour categories";
  for (std::size_t n = 0; n < 2; ++n) {
    const TConditionControls c = Condition(n);
    c.column.Style = platform::TComboBoxStyle::csDropDownList;
    c.condition.Style = platform::TComboBoxStyle::csDropDownList;
    c.span.SetMinValue(kLeastWordSpan);
    c.span.SetMaxValue(kMostWordSpan);
    c.span.SetValue(kLeastWordSpan);
    for (platform::TComboBox* box : {&c.column, &c.condition}) box->OnSelect = [this] { ConditionsChanged(); };
    for (platform::TComboBox* box : {&c.value, &c.upper, &c.second_word}) {
      box->AutoHistory = true;
      box->MaxHistory = kMostHistoryItems;
    }
    for (platform::TCustomEdit* edit :
         std::initializer_list<platform::TCustomEdit*>{&c.value, &c.upper, &c.second_word, &c.span})
      edit->OnChange = [this] { ConditionsChanged(); };
  }
  for (const char16_t* link : {u"and", u"or", u"but not"}) GvOfficeRadioGroup1.Items.Add(link);
  GvOfficeRadioGroup1.Columns = 3;
  GvOfficeRadioGroup1.SetItemIndex(0);
  ShowConditionsInRows();
  GvOfficeRadioGroup1.OnClick = [this] { ConditionsChanged(); };
  for (datamodel::TColor colour : CategoryColourChoices())
    WebColourListBox1.Items.Add(ColourChoiceText(colour));
  WebColourListBox1.SetItemIndex(kFirstColourChoice);
  ButtonOK.Enabled = false;
  CheckListBox1.Categories = &fCategories;
  GvGlowButtonAdd.OnClick = [this] { AddASearch(); };
  GvGlowButtonDelete.OnClick = [this] { DeleteSelected(); };
  ButtonOK.OnClick = [this] { ProcessTheConditions(); };
  GvGlowButtonClear.OnClick = [this] { ClearColours(); };
  ButtonHelp.OnClick = [] { PostHelpRequest(kColourCategoriesHelp); };
  if (!fSettingsFile.empty()) {
    LoadFormFromIniFile(*this, fSettingsFile);
    // Starting from what the controls show now, a value the reader leaves alone is put back
    // unchanged.
    TCategoryChoices kept = ChoicesFromControls();
    if (ReadEarlierCategoryChoices(TMyIniFile(fSettingsFile), kept)) ShowChoices(kept);
  }
  CheckListBox1.OnClickCheck = [this] {
    for (int32_t i = 0; i < CheckListBox1.Items.Count(); ++i) fCategories.SetTicked(i, CheckListBox1.Checked(i));
    ButtonOK.Enabled = fCategories.AnyTicked();
  };
}

TFormColourCategories::~TFormColourCategories() {
  if (!fSettingsFile.empty()) SaveFormToIniFile(*this, fSettingsFile);
}

void TFormColourCategories::SetComponentStyle(TGvStyle style) {
  TGvStylableForm::SetComponentStyle(style);
  CheckListBox1.ComponentStyle = style;
}

void TFormColourCategories::ShowChoices(const TCategoryChoices& choices) {
  for (std::size_t n = 0; n < 2; ++n) {
    const TConditionControls c = Condition(n);
    const TConditionChoice& choice = choices.conditions[n];
    c.value.SetText(choice.typed);
    c.upper.SetText(choice.upper);
    c.span.SetValue(choice.span);
    c.second_word.SetText(choice.second_word);
  }
  GvOfficeRadioGroup1.SetItemIndex(choices.link_index);
  const auto& colours = CategoryColourChoices();
  const auto colour = std::find(colours.begin(), colours.end(), choices.colour);
  // A colour that is not among the 216 offered leaves the selected row as it was.
  if (colour != colours.end()) WebColourListBox1.SetItemIndex(static_cast<int32_t>(colour - colours.begin()));
}

void TFormColourCategories::ShowConditionsInRows() {
  const char16_t* const columns[] = {u"Data column 1", u"Data column 2"};
  const char16_t* const conditions[] = {u"Condition 1", u"Condition 2"};
  std::vector<platform::TControl*> order;
  for (std::size_t n = 0; n < 2; ++n) {
    const TConditionControls c = Condition(n);
    c.column.Caption = columns[n];
    c.condition.Caption = conditions[n];
    c.span.Caption = u"within";
    order.insert(order.end(),
                 {&c.column, &c.condition, &c.value, &c.and_label, &c.upper, &c.span, &c.words_label, &c.second_word});
    if (n == 0) order.push_back(&GvOfficeRadioGroup1);
  }
  order.insert(order.end(),
               {&WebColourListBox1, &LabelGoal, &GvGlowButtonAdd, &GvGlowButtonDelete, &ButtonOK, &GvGlowButtonClear, &ButtonHelp});
  // Placed again in this order, each goes to the end of the form's controls.
  for (platform::TControl* control : order) control->SetParent(this);
}

// The braces fill TConditionControls by position, so the order here must follow its fields; two
// boxes of the same type swapped by mistake would still compile. The members are references, which
// is why a const method can hand out controls that callers change.
TFormColourCategories::TConditionControls TFormColourCategories::Condition(std::size_t n) const {
  if (n == 0)
    return {GvComboBoxDataColumn1, GvComboBoxCondition1, ElCombo1,        ElCombo1UpTo,
            Label1,                GvSpinEdit1,          ElCombo2ndWord1, LabelWords1};
  return {GvComboBoxDataColumn2, GvComboBoxCondition2, ElCombo2,        ElCombo2Upto,
          Label2,                GvSpinEdit2,          ElCombo2ndWord2, LabelWords2};
}

// Keeps a pointer to list, which must outlive its use by the Find and clear buttons. Heading 0 and
// hidden headings are left out, so box rows and column numbers differ: with heading 2 of 1 to 3
// hidden, the box holds 1 and 3, and current_column 3 selects row 1. A current column that is not
// shown selects row 0.
void TFormColourCategories::SetTheHeaders(datamodel::TQMBaseDataClass& list, int32_t current_column) {
  fCurrentList = &list;
  int32_t chosen_column = 0;
  for (std::size_t n = 0; n < 2; ++n) {
    const TConditionControls c = Condition(n);
    c.column.Items.Clear();
    c.condition.Items.Clear();
    for (const std::u16string& choice : ConditionChoices()) c.condition.Items.Add(choice);
  }
  // The boxes are emptied before this, since their items hold plain pointers to these holders.
  fHolders.clear();
  const datamodel::TGridHeaderList& headings = list.GridHeadings();
  for (int32_t i = 1; i < headings.Count(); ++i) {
    const datamodel::grid_head_type32 heading = headings.GetHeading(i);
    if (!heading.visible) continue;
    // Held by unique_ptr so that each holder keeps its address while the vector grows; the items
    // of both boxes point at the same one.
    fHolders.push_back(std::make_unique<THeaderInfoRec>(THeaderInfoRec{heading.is_numeric, i}));
    for (std::size_t n = 0; n < 2; ++n) {
      const int index = Condition(n).column.Items.Add(heading.caption, fHolders.back().get());
      if (i == current_column) chosen_column = index;
    }
  }
  for (std::size_t n = 0; n < 2; ++n) {
    Condition(n).column.SetItemIndex(chosen_column);
    Condition(n).condition.SetItemIndex(0);
  }
  ConditionsChanged();
  // Set last, because ConditionsChanged has just written the goal text, which is empty while
  // condition 1 stands at 0.
  LabelGoal.Caption = platform::ResourceText("_QMColourCategoriesTip");
}

TConditionChoice TFormColourCategories::ChoiceOf(const TConditionControls& c) const {
  TConditionChoice choice;
  // Columns restored from the settings file carry no holder until
  // SetTheHeaders fills the box for a list.
  const int32_t column = c.column.ItemIndex();
  const void* holder = column >= 0 ? c.column.Items.Objects(column) : nullptr;
  if (holder != nullptr) {
    choice.column = *static_cast<const THeaderInfoRec*>(holder);
    choice.heading = c.column.Items[column];
  }
  // The row of the condition box is itself the test's code: 0 asks for no test, -1 means nothing
  // is selected.
  choice.how = c.condition.ItemIndex();
  choice.typed = c.value.Text();
  choice.upper = c.upper.Text();
  choice.span = c.span.Value();
  choice.second_word = c.second_word.Text();
  return choice;
}

TCategoryChoices TFormColourCategories::ChoicesFromControls() const {
  TCategoryChoices choices;
  for (std::size_t n = 0; n < 2; ++n) choices.conditions[n] = ChoiceOf(Condition(n));
  choices.link_index = GvOfficeRadioGroup1.ItemIndex();
  const int32_t colour = WebColourListBox1.ItemIndex();
  if (colour >= 0) choices.colour = CategoryColourChoices()[static_cast<std::size_t>(colour)];
  return choices;
}

// Hidden boxes keep their contents and ChoicesFromControls still gathers them; FillRecord later
// reads the upper value only for cc_between, and the span and second word only for the neighbour
// tests.
void TFormColourCategories::ConditionsChanged() {
  for (std::size_t n = 0; n < 2; ++n) {
    const TConditionControls c = Condition(n);
    const int32_t how = c.condition.ItemIndex();
    c.value.Visible = how > 0;
    ShowWhen(how == datamodel::cc_between, {&c.upper, &c.and_label});
    ShowWhen(how >= datamodel::cc_near_both_sides && how <= datamodel::cc_near_right_side,
             {&c.second_word, &c.words_label, &c.span});
  }
  LabelGoal.Caption = GoalDescription(ChoicesFromControls());
}

// A row is added only if fCategories takes the category, which keeps row i of the box and item i
// the same. The description is read from the back of the items, so Add has to append.
void TFormColourCategories::AddASearch() {
  if (fCategories.Add(BuildCategoryFromChoices(ChoicesFromControls()))) {
    const int index = CheckListBox1.Items.Add(fCategories.Items().back().description);
    CheckListBox1.SetChecked(index, true);
  }
  ButtonOK.Enabled = fCategories.AnyTicked();
}

void TFormColourCategories::DeleteSelected() {
  const int32_t index = CheckListBox1.ItemIndex();
  if (fCategories.Delete(index)) CheckListBox1.Items.Delete(index);
  ButtonOK.Enabled = fCategories.AnyTicked();
}

// Colours the list first and only then calls back, so that a grid redrawn by the callback shows
// the new colours.
void TFormColourCategories::ProcessTheConditions() {
  if (fCurrentList == nullptr) return;
  fCategories.Find(*fCurrentList);
  if (OnListColoured) OnListColoured();
}

// Works on the list alone: the categories and their ticks stay, so the same search can be run
// again. The callback is made only when the static ClearColours returns true.
void TFormColourCategories::ClearColours() {
  if (fCurrentList != nullptr && TColourCategoryItems::ClearColours(*fCurrentList) && OnListColoured)
    OnListColoured();
}

}  // namespace qm::views
