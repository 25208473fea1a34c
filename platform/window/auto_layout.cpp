// Laying out the controls no code placed, and fitting forms to them.
#include "platform/window/auto_layout.h"

#include <algorithm>
#include <typeinfo>

#include "platform/ui/image.h"
#include "platform/ui/metafile.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/combo_box.h"
#include "platform/window/draw_grid.h"
#include "platform/window/edit.h"
#include "platform/window/file_name_edits.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/list_box.h"
#include "platform/window/memo.h"
#include "platform/window/menus.h"
#include "platform/window/page_control.h"
#include "platform/window/panel.h"
#include "platform/window/progress_bar.h"
#include "platform/window/radio_group.h"
#include "platform/window/rich_edit.h"
#include "platform/window/spin_edit.h"
#include "platform/window/status_bar.h"

namespace qm::platform {

namespace {

// The space between controls and around them.
constexpr int32_t kGap = 8;
// Room at the top of a group with a title, for the title.
constexpr int32_t kGroupTitle = 22;
// A row goes no further right than this.
constexpr int32_t kWidestRow = 640;
// What the screen's widgets need around their text.
constexpr int32_t kButtonPadding = 24;
constexpr int32_t kGlyphPadding = 12;
constexpr int32_t kMarkWidth = 28;
constexpr int32_t kFieldHeight = 26;
constexpr int32_t kChoiceHeight = 24;
constexpr int32_t kLabelGap = 6;

// The caption of a field the layout shows on the field's left; it shows
// and hides with the field.
class TFieldCaption final : public TLabel {
public:
  explicit TFieldCaption(const TControl& field) : fField(field.Handle()) {}
  TControl* Field() const { return dynamic_cast<TControl*>(FindWindowTarget(fField)); }

private:
  TWindowHandle fField;
};

TTextSize TextSize(const std::u16string& text, const TFont& font) {
  // Measured on a picture of its own: the sizes are those of the
  // painting, and the screen's widgets need no less.
  static TImage measure(1, 1);
  TCanvas& canvas = measure.Canvas();
  canvas.Font = font;
  TTextSize size = canvas.TextExtent(text.empty() ? u"Xg" : text);
  if (text.empty()) size.cx = 0;
  return size;
}

std::u16string OneLine(std::u16string text) {
  std::replace(text.begin(), text.end(), u'\r', u' ');
  std::replace(text.begin(), text.end(), u'\n', u' ');
  return text;
}

bool Unplaced(const TControl& control) { return control.Width() == 0 && control.Height() == 0; }

// A control whose place is the layout's to give. Pages are placed by
// their page control, captions with their fields.
bool Flowed(const TControl& control) {
  return (Unplaced(control) || control.PlacedByLayout()) && dynamic_cast<const TTabSheet*>(&control) == nullptr &&
         dynamic_cast<const TFieldCaption*>(&control) == nullptr;
}

// A field whose caption is not shown by the field itself.
bool ShowsNoCaption(const TControl& control) {
  return dynamic_cast<const TCustomEdit*>(&control) != nullptr || dynamic_cast<const TListBox*>(&control) != nullptr;
}

// The first of the buttons that close the container's shown, flowed
// controls: they stand in a row of their own, below the rest.
int ClosingButtons(const TControl& container) {
  int first = container.ControlCount();
  for (int i = container.ControlCount() - 1; i >= 0; --i) {
    const TControl& child = container.Controls(i);
    if (!Flowed(child) || !child.Visible) continue;
    if (dynamic_cast<const TButton*>(&child) == nullptr) break;
    first = i;
  }
  return first;
}

int32_t FirstRowTop(const TControl& container) {
  const bool titled = !container.Caption.empty() && (dynamic_cast<const TPanel*>(&container) != nullptr ||
                                                      dynamic_cast<const TRadioGroup*>(&container) != nullptr);
  return titled ? kGroupTitle : kGap;
}

TTextSize GroupSize(TControl& container) {
  const TTextSize extent = ShownChildrenExtent(container);
  const int32_t title = TextSize(StripHotkey(container.Caption), container.Font).cx + 2 * kGap;
  return {std::max(extent.cx + kGap, title), std::max(extent.cy + kGap, FirstRowTop(container) + kGap)};
}

TTextSize PagesSize(TPageControl& pages) {
  TTextSize size{200, 100};
  int32_t tabs = 0;
  for (int i = 0; i < pages.PageCount(); ++i) {
    TTabSheet& page = pages.Pages(i);
    const TTextSize content = ShownChildrenExtent(page);
    size.cx = std::max(size.cx, content.cx + kGap);
    size.cy = std::max(size.cy, content.cy + kGap);
    tabs += TextSize(StripHotkey(page.Caption), page.Font).cx + 2 * kGap;
  }
  return {std::max(size.cx, tabs), size.cy + TPageControl::kTabHeight + kGap};
}

// Wide enough for the longest item (a file name, say), within reason.
int32_t ItemsWidth(const TStrings& items, const TFont& font, int32_t least) {
  constexpr int32_t kWidestList = 600;
  constexpr int32_t kScrollBarRoom = 28;
  int32_t widest = 0;
  for (int i = 0; i < items.Count(); ++i) widest = std::max(widest, TextSize(items[i], font).cx);
  return std::clamp(widest + kScrollBarRoom, least, kWidestList);
}

TTextSize RadioGroupSize(TRadioGroup& group) {
  const int32_t columns = std::max(1, group.Columns);
  int32_t widest = 0;
  for (int i = 0; i < group.Items.Count(); ++i)
    widest = std::max(widest, TextSize(StripHotkey(group.Items[i]), group.Font).cx);
  const int32_t rows = (group.Items.Count() + columns - 1) / columns;
  const int32_t title = TextSize(StripHotkey(group.Caption), group.Font).cx + 2 * kGap;
  return {std::max({120, title, columns * (widest + kMarkWidth + kGap) + kGap}),
          kGroupTitle + rows * kChoiceHeight + kGap};
}

// The label of the field's caption, made the first time it is asked for,
// and saying the field's caption as it is now.
TFieldCaption& CaptionLabelOf(TControl& container, TControl& field) {
  TFieldCaption* label = nullptr;
  for (int i = 0; i < container.ControlCount() && label == nullptr; ++i) {
    auto* caption = dynamic_cast<TFieldCaption*>(&container.Controls(i));
    if (caption != nullptr && caption->Field() == &field) label = caption;
  }
  if (label == nullptr) {
    label = &container.Create<TFieldCaption>(field);
    label->SetParent(&container);
    label->Transparent = true;
  }
  label->Caption = OneLine(field.Caption);
  label->Font = field.Font;
  return *label;
}

void FlowChildren(TControl& container) {
  const int count = container.ControlCount();
  int32_t top = FirstRowTop(container);
  bool any_flowed = false;
  for (int i = 0; i < count; ++i) {
    const TControl& child = container.Controls(i);
    if (!child.Visible || dynamic_cast<const TTabSheet*>(&child) != nullptr ||
        dynamic_cast<const TFieldCaption*>(&child) != nullptr)
      continue;
    if (Flowed(child)) any_flowed = true;
    else top = std::max(top, child.Top() + child.Height() + kGap);
  }
  if (!any_flowed) return;
  const int closing_buttons = ClosingButtons(container);
  int32_t x = kGap;
  int32_t row_height = 0;
  bool row_started = false;
  for (int i = 0; i < count; ++i) {
    TControl& child = container.Controls(i);
    if (!Flowed(child) || !child.Visible) continue;
    const TTextSize size = NaturalSize(child);
    TFieldCaption* label =
        ShowsNoCaption(child) && !child.Caption.empty() ? &CaptionLabelOf(container, child) : nullptr;
    const TTextSize label_size = label != nullptr ? NaturalSize(*label) : TTextSize{};
    const int32_t label_width = label != nullptr ? label_size.cx + kLabelGap : 0;
    if (row_started && (x + label_width + size.cx > kWidestRow || i == closing_buttons)) {
      top += row_height + kGap;
      x = kGap;
      row_height = 0;
    }
    if (label != nullptr) {
      label->SetLayoutBounds(x, top + std::max(0, (size.cy - label_size.cy) / 2), label_size.cx, label_size.cy);
      x += label_width;
      row_height = std::max(row_height, label_size.cy);
    }
    child.SetLayoutBounds(x, top, size.cx, size.cy);
    x += size.cx + kGap;
    row_height = std::max(row_height, size.cy);
    row_started = true;
  }
}

void ShowCaptionsWithTheirFields(TControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    auto* caption = dynamic_cast<TFieldCaption*>(&container.Controls(i));
    if (caption == nullptr) continue;
    const TControl* field = caption->Field();
    caption->Visible = field != nullptr && field->Visible;
  }
}

}  // namespace

TTextSize ShownChildrenExtent(const TControl& container) {
  TTextSize extent;
  for (int i = 0; i < container.ControlCount(); ++i) {
    const TControl& child = container.Controls(i);
    if (!child.Visible) continue;
    extent.cx = std::max(extent.cx, child.Left() + child.Width());
    extent.cy = std::max(extent.cy, child.Top() + child.Height());
  }
  return extent;
}

TTextSize NaturalSize(TControl& control) {
  const std::u16string caption = OneLine(StripHotkey(control.Caption));
  const TTextSize text = TextSize(caption, control.Font);
  if (auto* pages = dynamic_cast<TPageControl*>(&control)) return PagesSize(*pages);
  if (auto* group = dynamic_cast<TRadioGroup*>(&control)) return RadioGroupSize(*group);
  if (control.ControlCount() > 0) return GroupSize(control);
  if (auto* button = dynamic_cast<TButton*>(&control)) {
    if (const TMetafile* glyph = button->Glyph())
      return {glyph->Width() + kGlyphPadding, std::max(kFieldHeight, glyph->Height() + kGlyphPadding)};
    return {std::max(80, text.cx + kButtonPadding), std::max(kFieldHeight, text.cy + 10)};
  }
  if (dynamic_cast<TCheckBox*>(&control) != nullptr || dynamic_cast<TRadioButton*>(&control) != nullptr)
    return {text.cx + kMarkWidth + kGap, std::max(kChoiceHeight, text.cy + 4)};
  if (dynamic_cast<TLabel*>(&control) != nullptr) return {text.cx + 4, text.cy + 4};
  if (dynamic_cast<TSpinEdit*>(&control) != nullptr) return {100, kFieldHeight};
  if (dynamic_cast<TMemo*>(&control) != nullptr) return {360, 120};
  if (auto* combo = dynamic_cast<TComboBox*>(&control)) return {ItemsWidth(combo->Items, combo->Font, 240), kFieldHeight};
  // Name edits are edits that want the room of a path.
  if (dynamic_cast<TFileNameEdit*>(&control) != nullptr || dynamic_cast<TFolderNameEdit*>(&control) != nullptr)
    return {360, kFieldHeight};
  if (dynamic_cast<TCustomEdit*>(&control) != nullptr) return {240, kFieldHeight};
  if (auto* list = dynamic_cast<TListBox*>(&control)) return {ItemsWidth(list->Items, list->Font, 240), 160};
  if (dynamic_cast<TRichEdit*>(&control) != nullptr || dynamic_cast<TDrawGrid*>(&control) != nullptr)
    return {480, 280};
  if (dynamic_cast<TPCProgressBar*>(&control) != nullptr) return {240, 20};
  if (dynamic_cast<TStatusBar*>(&control) != nullptr) return {360, 24};
  if (dynamic_cast<TPanel*>(&control) != nullptr)
    return {std::max(120, text.cx + 2 * kGap), std::max(kFieldHeight, text.cy + kGap)};
  return {std::max(100, text.cx + 2 * kGap), std::max(kFieldHeight, text.cy + kGap)};
}

void LayOutControls(TControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl& child = container.Controls(i);
    if (auto* pages = dynamic_cast<TPageControl*>(&child)) {
      for (int p = 0; p < pages->PageCount(); ++p) LayOutControls(pages->Pages(p));
    } else if (child.ControlCount() > 0) {
      LayOutControls(child);
    }
  }
  ShowCaptionsWithTheirFields(container);
  if (dynamic_cast<TPageControl*>(&container) == nullptr) FlowChildren(container);
}

void FitFormToControls(TForm& form) {
  LayOutControls(form);
  // Where the code placed the controls it sized the form for them (and a
  // person may make it smaller); a form no code sized holds them all.
  const bool sized = form.Width() > 0 && form.Height() > 0;
  TTextSize extent;
  for (int i = 0; i < form.ControlCount(); ++i) {
    const TControl& child = form.Controls(i);
    if (!child.Visible || (sized && !child.PlacedByLayout())) continue;
    extent.cx = std::max(extent.cx, child.Left() + child.Width());
    extent.cy = std::max(extent.cy, child.Top() + child.Height());
  }
  const int32_t width = std::max(form.Width(), extent.cx + kGap);
  const int32_t height = std::max(form.Height(), extent.cy + kGap);
  if (width != form.Width() || height != form.Height()) form.SetBounds(form.Left(), form.Top(), width, height);
}

}  // namespace qm::platform
