// TPCProgressBar: a progress bar of two ranges: range 1 is the whole (what
// makes 100%), range 2 the part done. The bar may show a text of its own
// (WithText) and the percentage done (WithPercent).
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/control.h"

namespace qm::platform {

class TPCProgressBar : public TControl {
public:
  // Range 1 or 2; any other number changes nothing. Negative values
  // count as 0.
  void SetRangePos(int32_t range, int64_t position);
  int64_t RangePos(int32_t range) const;
  void SetText(std::u16string text) override { fText = std::move(text); }
  std::u16string Text() const override { return fText; }
  void SetWithText(bool with_text) { fWithText = with_text; }
  bool WithText() const { return fWithText; }
  void SetWithPercent(bool with_percent) { fWithPercent = with_percent; }
  bool WithPercent() const { return fWithPercent; }

  // The part done in whole percent, 0 .. 100; 0 while the whole is 0.
  int32_t Percent() const;
  // What the bar shows: the text and/or the percentage ("50%"); no
  // percentage while the whole is 0 (no work under way).
  std::u16string ShownText() const;

protected:
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  int64_t fWhole = 100;
  int64_t fDone = 0;
  std::u16string fText;
  bool fWithText = false;
  bool fWithPercent = true;
};

}  // namespace qm::platform
