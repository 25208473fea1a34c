// What the program notes of the system's fonts and language as it starts:
// the system's default language. The character sets of the installed fonts,
// which only matter where fonts are chosen by character set, are not
// gathered here: fontconfig chooses by the characters a text holds.
#pragma once

#include <cstdint>

namespace qm::textinput {

class TFontStuff {
public:
  // Notes the system's default language.
  TFontStuff();
  // Logs "quit font_stuff, " (when logging is on).
  ~TFontStuff();
  TFontStuff(const TFontStuff&) = delete;
  TFontStuff& operator=(const TFontStuff&) = delete;

  uint32_t SystemDefaultLCID() const { return fSystemDefaultLCID; }

private:
  uint32_t fSystemDefaultLCID;
};

// The program's record, made at start-up (or on first use).
TFontStuff& FontStuff();

}  // namespace qm::textinput
