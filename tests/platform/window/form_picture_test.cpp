// A picture of a form: the form's colour, its visible controls at their
// places (children inside their parents), nothing of hidden ones.
#include <gtest/gtest.h>

#include "platform/window/form.h"
#include "platform/window/system_colours.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform {
namespace {

using testing::ReadPng;
using testing::TScratchFolder;

constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

TEST(FormPictureTest, ThePngShowsTheFormWithItsVisibleControls) {
  TForm form;
  form.SetBounds(300, 200, 120, 80);  // the form's place on the screen does not matter
  auto& panel = form.Create<TControl>();
  panel.SetParent(&form);
  panel.SetBounds(10, 10, 60, 40);
  panel.Color = clRed;
  auto& inner = form.Create<TControl>();
  inner.SetParent(&panel);
  inner.SetBounds(5, 5, 10, 10);
  inner.Color = kGreen;
  auto& hidden = form.Create<TControl>();
  hidden.SetParent(&form);
  hidden.SetBounds(80, 10, 20, 20);
  hidden.Color = kBlue;
  hidden.Visible = false;

  TScratchFolder folder;
  const std::string path = folder.File("form.png");
  ASSERT_TRUE(form.PaintToImage()->SaveToPng(path));
  const TBitmap back = ReadPng(path);
  ASSERT_EQ(back.Width(), 120);
  ASSERT_EQ(back.Height(), 80);
  EXPECT_EQ(back.Pixel(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(back.Pixel(10, 10), clRed);
  EXPECT_EQ(back.Pixel(69, 49), clRed);
  EXPECT_EQ(back.Pixel(70, 50), ColorToRGB(clBtnFace));
  EXPECT_EQ(back.Pixel(15, 15), kGreen);
  EXPECT_EQ(back.Pixel(24, 24), kGreen);
  EXPECT_EQ(back.Pixel(25, 25), clRed);
  EXPECT_EQ(back.Pixel(85, 15), ColorToRGB(clBtnFace));
}

}  // namespace
}  // namespace qm::platform
