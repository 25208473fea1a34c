// TSpinEdit: an edit for a whole number with up and down arrows. Value
// keeps within MinValue .. MaxValue unless the two are equal (then there
// are no bounds); text that is not a number reads as MinValue. Up and
// Down keys step by Increment.
#pragma once

#include <cstdint>

#include "platform/window/edit.h"

namespace qm::platform {

class TSpinEdit : public TCustomEdit {
public:
  TSpinEdit();

  int32_t Value() const;
  void SetValue(int32_t value);
  int32_t MinValue() const { return fMinValue; }
  int32_t MaxValue() const { return fMaxValue; }
  // The value is brought inside the new bounds.
  void SetMinValue(int32_t value);
  void SetMaxValue(int32_t value);
  int32_t Increment = 1;

protected:
  bool AcceptsCharacter(char16_t key) const override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

private:
  int32_t Bounded(int64_t value) const;

  int32_t fMinValue = 0;
  int32_t fMaxValue = 0;
};

}  // namespace qm::platform
