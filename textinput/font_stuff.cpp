// The start-up record of the system's default language.
#include "textinput/font_stuff.h"

#include "platform/rt/log.h"
#include "platform/text/languages.h"

namespace qm::textinput {

TFontStuff::TFontStuff() : fSystemDefaultLCID(platform::SystemDefaultLCID()) {}

TFontStuff::~TFontStuff() { platform::LogUnitQuit("font_stuff"); }

TFontStuff& FontStuff() {
  static TFontStuff record;
  return record;
}

}  // namespace qm::textinput
