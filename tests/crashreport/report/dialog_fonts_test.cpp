// The dialogs' font faces by character set and their pixel heights.
#include "crashreport/report/dialog_fonts.h"

#include <gtest/gtest.h>

namespace qm::crashreport {
namespace {

// Checks which faces and point size a character set gets, and how points become the negative pixel
// heights that Windows fonts use for character height.
TEST(DialogFonts, WesternCodePagesTakeTheSmallerFaces) {
  const TDialogFontFaces western = DialogFontFaces(kAnsiCharset);
  EXPECT_EQ(western.PointSize, 8);
  EXPECT_EQ(western.Caption, "Verdana");
  EXPECT_EQ(western.Fixed, "Lucida Console");
  EXPECT_EQ(western.List, "Tahoma");
  for (int32_t charset : {1, 128, 204, 238}) {
    const TDialogFontFaces other = DialogFontFaces(charset);
    EXPECT_EQ(other.PointSize, 10);
    EXPECT_EQ(other.Caption, "MS Sans Serif");
    EXPECT_EQ(other.Fixed, "Courier New");
    EXPECT_EQ(other.List, "Courier New");
  }
}

TEST(DialogFonts, HeightsFollowTheDisplayResolution) {
  struct TCase {
    int32_t points, dpi, height;
  };
  // The height is points times resolution over 72, rounded to the nearest pixel and negated: 8 *
  // 96 / 72 = 10.67 gives -11, 10 * 96 / 72 = 13.33 gives -13.
  for (const TCase& c : {TCase{8, 96, -11}, TCase{10, 96, -13}, TCase{8, 120, -13},
                         TCase{10, 144, -20}, TCase{8, 72, -8}}) {
    EXPECT_EQ(FontHeightForPoints(c.points, c.dpi), c.height) << c.points << "@" << c.dpi;
  }
}

}  // namespace
}  // namespace qm::crashreport
