// A font whose every character has the same width and every line the same
// height, so that a test can work out by hand where a layout puts things.
#pragma once

#include <cstdint>
#include <string_view>

#include "crashreport/report/facts_text_measure.h"

namespace qm::crashreport::testing {

class TFixedFont final : public TFontMetrics {
public:
  TFixedFont(int32_t characterWidth, int32_t lineHeight)
      : fCharacterWidth(characterWidth), fLineHeight(lineHeight) {}
  TTextExtent Extent(std::string_view text) override {
    return {static_cast<int32_t>(text.size()) * fCharacterWidth, fLineHeight};
  }

private:
  int32_t fCharacterWidth;
  int32_t fLineHeight;
};

}  // namespace qm::crashreport::testing
