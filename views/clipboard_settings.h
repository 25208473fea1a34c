// TQMClipboardSettings: what a copy from a grid puts on the clipboard. The
// record is the suite's shared 24-byte clipboard block; a grid reads only
// its first four bytes, the rest belongs to the chooser that fills it.
#pragma once

#include "platform/toolhub/records.h"

namespace qm::views {

struct TQMClipboardSettings : platform::TClipboardSettingsRec {
  // Everything wanted, as a grid starts.
  TQMClipboardSettings() { bytes.fill(1); }

  bool ClipboardInclude_Text() const { return GetBool(0); }
  void SetClipboardInclude_Text(bool v) { SetBool(0, v); }
  bool ClipboardInclude_Image() const { return GetBool(1); }
  void SetClipboardInclude_Image(bool v) { SetBool(1, v); }
  bool IncludeHeadings() const { return GetBool(2); }
  void SetIncludeHeadings(bool v) { SetBool(2, v); }
  bool IncludeRowNumbers() const { return GetBool(3); }
  void SetIncludeRowNumbers(bool v) { SetBool(3, v); }

  // A record that asks for neither text nor picture was never set by the
  // user: a copy then takes everything, as a grid starts.
  bool AsksForSomething() const { return ClipboardInclude_Text() || ClipboardInclude_Image(); }
};

// The suite's shared clipboard settings, or everything when they were
// never set.
TQMClipboardSettings SharedClipboardSettings();

}  // namespace qm::views
