// Drawing and sorting the small tables of the styled column list box.
#include "views/styled_column_listbox.h"
#include "views/text_edits.h"

#include <algorithm>

namespace qm::views {

using platform::ColorToRGB;
using platform::TCanvas;
using platform::TRect;

namespace {

constexpr char16_t kUpArrow = u'\u02C4';
constexpr char16_t kDownArrow = u'\u02C5';
constexpr int32_t kNumberRightGap = 10;
constexpr int32_t kArrowOffset = 20;
constexpr int32_t kCaptionIndent = 5;
constexpr int32_t kDividerOffset = 4;
const std::u16string kEllipsis = u"...";

// Starts with one empty part, so the result is never empty and back() is valid even for an empty
// text. Neighbouring tabs give empty parts: a, tab, tab, b yields three parts, the middle one
// empty.
std::vector<std::u16string> CutAtTabs(const std::u16string& text) {
  std::vector<std::u16string> parts(1);
  for (const char16_t c : text) {
    if (c == u'\t') parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

}  // namespace

// Decides whether DrawColumnText sets a text to the right. One leading sign is allowed, and a
// comma or point only between two digits: -1,234.5 passes, while .5, 5. and a lone sign fail.
// Grouping is not checked, so 1.2.3 passes as well.
bool IsANumber(std::u16string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (IsAsciiDigit(text[i])) continue;
    const bool between_digits = (text[i] == u',' || text[i] == u'.') && i > 0 && IsAsciiDigit(text[i - 1]) &&
                                i + 1 < text.size() && IsAsciiDigit(text[i + 1]);
    if (!between_digits) return false;
  }
  return true;
}

// Drops one character at a time from the end and measures again with the canvas's current font,
// which must therefore be set beforehand. With every character 10 wide, abcdef in a width of 50
// becomes ab... after three longer attempts. Where even the dots are too wide, they are returned
// all the same.
std::u16string ShortenedToWidth(TCanvas& canvas, const std::u16string& text, int32_t width) {
  if (canvas.TextExtent(text).cx <= width) return text;
  for (std::size_t keep = text.size(); keep-- > 0;) {
    std::u16string shortened = text.substr(0, keep) + kEllipsis;
    if (canvas.TextExtent(shortened).cx <= width) return shortened;
  }
  return kEllipsis;
}

// A virtual call in a constructor runs this class's own version, so an override in a derived class
// is not reached here.
TStyledColumnListbox::TStyledColumnListbox() { SetComponentStyle(0); }

void TStyledColumnListbox::SetComponentStyle(TGvStyle style) {
  TextColour = StyleTextColour(style);
  BackgroundColour = StyleBackgroundColour(style);
  Color = BackgroundColour;
  SelectedColour = StyleSelectionColour(style);
  SelectedTextColour = StyleSelectionTextColour(style);
}

// The header's handlers capture this list, so they are taken off before it goes. The header must
// still exist at that moment, or have been detached earlier.
TStyledColumnListbox::~TStyledColumnListbox() { SetHeaderControl(nullptr); }

void TStyledColumnListbox::SetColumnWidths(int32_t w) { fColumnWidths = w; }

bool TStyledColumnListbox::SortAscending(int32_t column) const {
  return column >= 0 && column < kSortableColumns && fSortAscending[static_cast<std::size_t>(column)];
}

// Releases the former header before taking the new one, so that a header no longer in use cannot
// call back into this list. Passing the same header again is fine: its handlers are cleared and
// then set anew.
void TStyledColumnListbox::SetHeaderControl(THeaderControl* header) {
  if (FHeaderControl != nullptr) {
    FHeaderControl->OnDrawSection = nullptr;
    FHeaderControl->OnResize = nullptr;
    FHeaderControl->OnSectionResize = nullptr;
    FHeaderControl->OnSectionClick = nullptr;
  }
  FHeaderControl = header;
  if (header == nullptr) return;
  // Applies to the sections present now; DrawHeaderSection relies on this style being set for a
  // section to be drawn by the list.
  for (THeaderSection& section : header->Sections) section.Style = THeaderSectionStyle::hsOwnerDraw;
  header->OnDrawSection = [this](THeaderControl& h, int32_t section, const TRect& rect, TCanvas& canvas) {
    DrawHeaderSection(h, section, rect, canvas);
  };
  header->OnResize = [this] { TakeColumnWidthFromHeader(); };
  header->OnSectionResize = [this](THeaderControl&, int32_t) { TakeColumnWidthFromHeader(); };
  header->OnSectionClick = [this](THeaderControl&, int32_t section) { SortColumnClicked(section); };
}

void TStyledColumnListbox::TakeColumnWidthFromHeader() {
  // The first section's width serves for all columns of the list, whichever section was resized.
  if (FHeaderControl != nullptr && !FHeaderControl->Sections.empty())
    SetColumnWidths(FHeaderControl->Sections.front().Width);
}

void TStyledColumnListbox::SetStringData(const TArrayOfStrings& sdata, THeaderControl* AHeaderControl,
                                         int32_t current) {
  // The list is emptied before the arguments are tested, so a bad index or a null header leaves it
  // empty, with the earlier header and stored sets kept.
  Items.clear();
  if (current < 0 || current >= static_cast<int32_t>(sdata.size()) || AHeaderControl == nullptr) return;
  SetHeaderControl(AHeaderControl);
  fCurrentStrings = sdata;
  ShowSet(current);
}

void TStyledColumnListbox::SetCurrentStringSet(int32_t i) {
  // Unlike SetStringData, a bad index here leaves the rows on show as they are.
  if (i < 0 || i >= static_cast<int32_t>(fCurrentStrings.size())) return;
  ShowSet(i);
}

void TStyledColumnListbox::ShowSet(int32_t i) {
  fCurrentStringSet = i;
  // Items holds a copy of the stored set, which is why SortColumnClicked has to write the sorted
  // rows back.
  Items = fCurrentStrings[static_cast<std::size_t>(i)];
}

void TStyledColumnListbox::SortColumnClicked(int32_t section) {
  if (!OnSortTheColumn || section < 0 || section >= kSortableColumns) return;
  // Without a sort handler, or beyond the sortable columns, the click is ignored and the marked
  // column does not move.
  fCurrentSortColumn = section;
  bool& ascending = fSortAscending[static_cast<std::size_t>(section)];
  OnSortTheColumn(*this, section, ascending);
  // The set on show keeps its rows in their new order.
  if (fCurrentStringSet >= 0 && fCurrentStringSet < static_cast<int32_t>(fCurrentStrings.size()))
    fCurrentStrings[static_cast<std::size_t>(fCurrentStringSet)] = Items;
  // Flipped only after the handler has used it, so the next click on this column sorts the other
  // way. Each column keeps a direction of its own.
  ascending = !ascending;
}

int32_t TStyledColumnListbox::ItemsShown() const {
  // Whole rows only: a height of 100 with rows of 16 shows 6. An item height of 0 counts every row
  // as shown, which avoids dividing by zero and leaves nothing to scroll.
  return ItemHeight > 0 ? Height() / ItemHeight : static_cast<int32_t>(Items.size());
}

int32_t TStyledColumnListbox::TopRow() const {
  // With 20 rows and 6 in view the top row stays within 0 to 14. The inner max matters when the
  // rows are fewer than fit, since std::clamp needs an upper bound not below the lower. Clamping
  // on each read keeps a stored row valid after the items or the height change.
  return std::clamp(fTopRow, 0, std::max(0, static_cast<int32_t>(Items.size()) - ItemsShown()));
}

platform::TRowsInView TStyledColumnListbox::RowsInView() const {
  return {TopRow(), static_cast<int32_t>(Items.size()), ItemsShown()};
}

void TStyledColumnListbox::ScrollToRow(int32_t row) {
  fTopRow = row;
  // TopRow reads fTopRow, so the raw value is stored first and then replaced by its clamped form.
  // Callers may therefore pass rows out of range.
  fTopRow = TopRow();
}

void TStyledColumnListbox::DoKeyDown(uint16_t& key, platform::TShiftState) {
  const int32_t top = TopRow();
  switch (key) {
    case platform::VK_UP: ScrollToRow(top - 1); break;
    case platform::VK_DOWN: ScrollToRow(top + 1); break;
    // A page is at least one row, so the key still moves in a list lower than a single row.
    case platform::VK_PRIOR: ScrollToRow(top - std::max(1, ItemsShown())); break;
    case platform::VK_NEXT: ScrollToRow(top + std::max(1, ItemsShown())); break;
    case platform::VK_HOME: ScrollToRow(0); break;
    // One past the last row is clamped back to the last full page.
    case platform::VK_END: ScrollToRow(static_cast<int32_t>(Items.size())); break;
    default: return;
  }
  // A zero key tells the caller that it was used; other keys have returned above and keep their
  // value.
  key = 0;
}

void TStyledColumnListbox::Paint(TCanvas& canvas, const TRect& area) {
  // The fills below use Color, so it is brought back to the list's background before each
  // painting.
  Color = BackgroundColour;
  if (Items.empty()) return platform::TControl::Paint(canvas, area);
  // The items stop short of the screen's bar; the strip under it wears the
  // list's colour.
  const int32_t right = std::max(area.Left, area.Right - RightEdgeCover);
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Brush.Color = ColorToRGB(Color);
  // Empty when RightEdgeCover is 0, because right then equals the area's own edge.
  canvas.FillRect({right, area.Top, area.Right, area.Bottom});
  for (int32_t i = TopRow(); i < static_cast<int32_t>(Items.size()); ++i) {
    const int32_t top = area.Top + (i - TopRow()) * ItemHeight;
    const TRect rect{area.Left, top, right, top + ItemHeight};
    // Rows that start below the area are not drawn; one that begins inside it is drawn even if it
    // is cut off.
    if (rect.Top >= area.Bottom) break;
    DrawItem(canvas, i, rect, i == ItemIndex);
    const bool last = i + 1 == static_cast<int32_t>(Items.size());
    // The row drawings cover only their own rectangles, so the space under the last row is filled
    // here, or older pixels would remain.
    if (last && rect.Bottom < area.Bottom) {
      canvas.Brush.Style = platform::TBrushStyle::bsSolid;
      canvas.Brush.Color = ColorToRGB(Color);
      canvas.FillRect({rect.Left, rect.Bottom, rect.Right, area.Bottom});
    }
  }
}

void TStyledColumnListbox::DrawItem(TCanvas& canvas, int32_t index, const TRect& rect, bool selected) {
  if (index < 0 || index >= static_cast<int32_t>(Items.size())) return;
  std::u16string text = Items[static_cast<std::size_t>(index)];
  if (OnConvertItemText) text = OnConvertItemText(*this, index, text);
  // A handler takes over the whole drawing of the row, background and selection colours included.
  if (OnDrawItem) return OnDrawItem(*this, index, rect, selected);
  // Set before any measuring, since both the shortening and the right alignment depend on the
  // font's widths.
  canvas.Font = Font;
  canvas.Font.Color = ColorToRGB(selected ? SelectedTextColour : TextColour);
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Brush.Color = ColorToRGB(selected ? SelectedColour : BackgroundColour);
  canvas.FillRect(rect);
  // With a clear brush the text is written over the row's fill without a background of its own.
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  const std::vector<std::u16string> parts = CutAtTabs(text);
  int32_t left = rect.Left;
  // Every part but the last is cut to the column width. At a width of 100, three parts start at 0,
  // 100 and 200 from the row's left edge, and the last runs unshortened towards the row's end.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    DrawColumnText(canvas, ShortenedToWidth(canvas, parts[i], fColumnWidths), left, left + fColumnWidths, rect.Top);
    left += fColumnWidths;
  }
  DrawColumnText(canvas, parts.back(), left, rect.Right, rect.Top);
}

void TStyledColumnListbox::DrawColumnText(TCanvas& canvas, const std::u16string& text, int32_t left, int32_t right,
                                          int32_t top) {
  // Numbers end 10 pixels before the column's right edge so that their last digits line up: with
  // the edge at 200 and a text 30 wide, x is 160. Other texts start at the left edge.
  const int32_t x = IsANumber(text) ? right - kNumberRightGap - canvas.TextExtent(text).cx : left;
  canvas.TextOut(x, top, text);
}

void TStyledColumnListbox::DrawHeaderSection(THeaderControl& header, int32_t section, const TRect& rect,
                                             TCanvas& canvas) {
  // This colour is used again at the end, for the divider.
  canvas.Pen.Color = platform::clWhite;
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Brush.Color = ColorToRGB(StyleHeaderColour(CurrentComponentStyle()));
  canvas.FillRect(rect);
  canvas.Font = header.Font;
  canvas.Font.Color = ColorToRGB(StyleHeaderTextColour(CurrentComponentStyle()));
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  // A section number outside the header's list gets an empty caption, so the background is still
  // painted.
  const std::u16string caption =
      section >= 0 && section < static_cast<int32_t>(header.Sections.size())
          ? header.Sections[static_cast<std::size_t>(section)].Text
          : std::u16string();
  int32_t reference_x = 0;
  if (section == 0) {
    canvas.TextOut(rect.Left + (rect.Width() - canvas.TextExtent(caption).cx) / 2, rect.Top, caption);
    reference_x = rect.Right;
  } else {
    canvas.TextOut(rect.Left + kCaptionIndent, rect.Top, caption);
    // Gives the header's right edge in the coordinates of rect. If rect starts at 0 for a section
    // that begins at 100 in a header 300 wide, the edge is at 200; if rect uses the header's own
    // coordinates, the two left edges cancel and it is 300.
    reference_x = rect.Left - header.SectionRect(section).Left + header.Width();
  }
  if (section == fCurrentSortColumn)
    canvas.TextOut(reference_x - kArrowOffset, rect.Top, std::u16string(1, SortAscending(section) ? kUpArrow : kDownArrow));
  if (section == 0) {
    canvas.Brush.Color = canvas.Pen.Color;
    // The divider is one pixel wide and stands 4 pixels inside the section's right edge, one pixel
    // short at top and bottom: for an edge at 100 it covers 96 to 97.
    canvas.FillRect({reference_x - kDividerOffset, rect.Top + 1, reference_x - kDividerOffset + 1, rect.Bottom - 1});
  }
}

}  // namespace qm::views
