// TMemo: an edit of several lines. Lines and Text are the same text seen
// two ways (Text joins the lines with line feeds), and changing either
// fires OnChange once. Enter types a line break. With WordWrap a line too
// long for the box goes on in the next row of the picture; Lines keeps it
// whole. Each row is set across the box by Alignment (a right-aligned
// row ends at the box's right edge).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/alignment.h"
#include "platform/window/edit.h"
#include "platform/window/string_list.h"

namespace qm::platform {

class TMemo : public TCustomEdit {
public:
  TMemo();

  // Its OnChange belongs to the memo, which keeps Text in step with it.
  TStrings Lines;
  bool WordWrap = true;
  TAlignment Alignment = TAlignment::taLeftJustify;

protected:
  bool AcceptsCharacter(char16_t key) const override;
  void DoKeyPress(char16_t& key) override;
  void TextStored() override;
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  bool fCopyingText = false;
};

// The rows a line takes in a box width wide: broken after the last space
// that fits, or inside a word longer than the width; a line that fits
// (and an empty one) is one row. width() measures a text.
std::vector<std::u16string> WrapLine(const std::u16string& line, int32_t width,
                                     const std::function<int32_t(const std::u16string&)>& measure);

}  // namespace qm::platform
