// Drawing the items of the colour-categories list.
#include "views/colour_category_list_box.h"

#include "views/word_wrapped.h"

namespace qm::views {

namespace {

// Paints one category per item in layers: background, tick box, wrapped text with its count line,
// and last the colour swatch. The categories come through the Categories pointer, which the box
// reads but does not change, and an index past their count falls back to the plain check-list
// drawing.
constexpr int32_t kTextIndent = 5;

}  // namespace

// Wrapped descriptions take differing numbers of lines, so the items cannot share one height.
TColourCategoryListBox::TColourCategoryListBox() { Style = platform::TListBoxStyle::lbOwnerDrawVariable; }

void TColourCategoryListBox::PaintItem(platform::TCanvas& canvas, int32_t index, const platform::TRect& rect,
                                       platform::TOwnerDrawState state) {
  if (Categories == nullptr || index >= Categories->Count()) {
    TCheckListBox::PaintItem(canvas, index, rect, state);
    return;
  }
  const TColourCategoryItem& item = Categories->Items()[static_cast<std::size_t>(index)];
  const bool highlighted = (state & (platform::odSelected | platform::odFocused)) != 0;
  const platform::TColor back =
      highlighted ? StyleSelectionColour(ComponentStyle) : StyleBackgroundColour(ComponentStyle);
  const platform::TColor ink =
      highlighted ? StyleSelectionTextColour(ComponentStyle) : StyleTextColour(ComponentStyle);
  canvas.Brush.Color = back;
  canvas.FillRect(rect);

  canvas.Pen.Color = ink;
  const platform::TRect box{rect.Left + 2, rect.Top + 2, rect.Left + kCheckWidth - 2, rect.Top + kCheckWidth - 2};
  canvas.Rectangle(box);
  // The tick is read from the box's own checked state, not from the item's ticked flag. Its mark
  // is a 6 pixel square centred in the 12 pixel box.
  if (Checked(index)) {
    canvas.Brush.Color = ink;
    canvas.FillRect({box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3});
  }

  // A ticked item has left the brush in the ink colour, so the background colour is put back
  // before the text is drawn.
  canvas.Brush.Color = back;
  canvas.Font.Color = ink;
  const int32_t text_width = CategoryTextAreaWidth(Width(), kCheckWidth);
  const int32_t line_height = canvas.TextExtent(u"Xg").cy;
  int32_t y = rect.Top;
  std::vector<std::u16string> lines = WrappedLines(canvas, item.description, text_width);
  if (const std::u16string count = FoundCountLine(item); !count.empty()) lines.push_back(count);
  for (const std::u16string& line : lines) {
    canvas.TextOut(rect.Left + kCheckWidth + kTextIndent, y, line);
    y += line_height;
  }

  canvas.Brush.Color = item.holder.data[datamodel::cct_FIRST].colour;
  canvas.FillRect({rect.Right - kSwatchWidth, rect.Top, rect.Right, rect.Bottom});
}

}  // namespace qm::views
