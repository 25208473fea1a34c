// TCustomEdit, TEdit: a box of text the user types into. The caret and
// the selection are SelStart (0-based, in UTF-16 units) and SelLength;
// typing replaces the selection. Text set by the program clears Modified;
// what the user types (and SelText replaced) sets it. OnChange follows
// every change of the text, whoever made it. MaxLength (0: no limit) caps
// what the user can type, not what the program sets. A dead key of the
// global list (dead_keys.h) is typed together with the character after it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window/control.h"

namespace qm::platform {

class TCustomEdit : public TControl {
public:
  TCustomEdit();

  std::u16string Text() const override { return fText; }
  void SetText(std::u16string text) override;

  int32_t SelStart() const { return fSelStart; }
  // Moves the caret there (clamped to the text) with nothing selected.
  void SetSelStart(int32_t start);
  int32_t SelLength() const { return fSelLength; }
  // Clamped to the text after the caret.
  void SetSelLength(int32_t length);
  std::u16string SelText() const;
  // Replaces the selection (MaxLength not applied); the caret ends after
  // the new text.
  void SetSelText(const std::u16string& text);
  void SelectAll();

  bool Modified = false;
  bool ReadOnly = false;
  int32_t MaxLength = 0;
  std::function<void()> OnChange;

protected:
  // Whether typing the character inserts it (an edit takes no line breaks).
  virtual bool AcceptsCharacter(char16_t key) const;
  // The text changed; what a subclass keeps beside it follows it here.
  virtual void TextStored() {}
  void DoKeyPress(char16_t& key) override;
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  void Paint(TCanvas& canvas, const TRect& area) override;
  // Stores the text with the caret kept inside it, then TextStored and
  // (when notify) OnChange.
  void StoreText(std::u16string text, bool notify = true);

private:
  // What the user typed: the selection replaced within MaxLength.
  void TypeText(std::u16string text);
  void DeleteAround(bool before_caret);

  std::u16string fText;
  int32_t fSelStart = 0;
  int32_t fSelLength = 0;
  // A dead key typed last, waiting for the character it goes with.
  char16_t fPendingDeadKey = 0;
};

class TEdit : public TCustomEdit {};

}  // namespace qm::platform
