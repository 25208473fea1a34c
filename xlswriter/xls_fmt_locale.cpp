// The fixed locale record of the value formatter.
#include "xlswriter/xls_fmt_locale.h"

namespace qm::xlswriter {

// Supplies the locale record, built on the first call and then shared by reference with later
// callers.
const TFmtLocaleSettings& FmtLocale() {
  // The values are matched to the fields by position, so their order must follow
  // TFmtLocaleSettings. The closing 2, 0, 0 give two decimals, $1.50 and ($1.50).
  static const TFmtLocaleSettings kSettings = {
      u'.',
      u',',
      u'/',
      u':',
      u"m/d/yyyy",
      u"dddd, mmmm d, yyyy",
      u"h:nn AMPM",
      u"h:nn:ss AMPM",
      u"AM",
      u"PM",
      {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
      {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October",
       u"November", u"December"},
      {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
      {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
      u"$",
      2,
      0,
      0,
  };
  return kSettings;
}

}  // namespace qm::xlswriter
