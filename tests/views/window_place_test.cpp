// Where a kept window comes back: the place file's values read safely
// whatever they hold, a window put wholly inside the room on the screen at
// no less than its controls need, and the print preview opened from a
// damaged place file standing within the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/rt/files.h"
#include "platform/window/application.h"
#include "platform/window/screen.h"
#include "views/place_in_work_area.h"
#include "views/print_preview_form.h"
#include "views/window_place_file.h"

namespace qm::views {
namespace {

using platform::TRect;

// Tests how a saved window place becomes a place on the screen, first in its two steps and then in
// a real form. ReadWindowPlace turns the text of a place file into a rectangle or nothing, and
// PlaceInWorkArea moves and resizes a rectangle until it fits the room. The print preview is then
// opened on damaged files and measured against that same room and its own minimum size. The screen
// and the preview's static place settings outlast a test, so the fixture sets the work area
// beforehand and puts them all back afterwards.
constexpr TRect kWorkArea{0, 0, 1600, 1000};

class WindowPlaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(platform::PrivateTempFolder());
    platform::Screen().SetWorkArea(kWorkArea);
  }
  // A test that wrote no place file passes through here too: removing a file that is not there
  // returns false and raises no error. Without the resets below, a frame or a remembered place
  // would move the windows of the next test in this process.
  void TearDown() override {
    std::filesystem::remove(fFile);
    platform::Screen().SetWorkArea({0, 0, platform::Screen().Width(), platform::Screen().Height()});
    platform::Screen().SetWindowFrame({});
    TQMFormPrintPreview::KeepPlaceIn({});
    TQMFormPrintPreview::LastBounds() = {};
  }
  // Opening the stream empties the file, so no value of the previous case remains. The stream is a
  // temporary that closes at the end of the statement, so the text is on disk before the caller
  // reads it.
  void WritePlace(const std::string& values) { std::ofstream(fFile) << "[PrintPreview]\n" << values; }

  // The process number keeps test programs running side by side from writing over one another's
  // place file.
  const std::string fFile =
      platform::PrivateTempFolder() + "/window_place_" + std::to_string(getpid()) + ".ini";
};

struct TKeptPlace {
  const char* name;
  const char* values;
  // No value means that the file gives no usable place, which differs from an empty rectangle.
  std::optional<TRect> read;
};

// The size is cut to that of the work area, but the position is left alone, so a place may still
// reach past the edges. A place is refused when it has no positive size, is not made of numbers or
// lies wholly outside the work area.
TEST_F(WindowPlaceTest, AKeptPlaceIsReadWithinRangeAndNoLargerThanTheWorkArea) {
  // With Left=1 and Width=2147483647 the plain sum would overflow 32 bits; the width is first cut
  // to 1600, which gives a right edge of 1601. With Left=-2147483648 the cut width still ends far
  // left of 0, so nothing is read.
  const TKeptPlace cases[] = {
      {"AsLeft", "Left=100\nTop=50\nWidth=700\nHeight=500\n", TRect{100, 50, 800, 550}},
      {"PartlyOffTheScreen", "Left=1500\nTop=900\nWidth=700\nHeight=500\n", TRect{1500, 900, 2200, 1400}},
      {"LeftAtTheLargestNumber", "Left=2147483647\nTop=0\nWidth=1\nHeight=1\n", std::nullopt},
      {"TopAtTheLargestNumber", "Left=0\nTop=2147483647\nWidth=1\nHeight=1\n", std::nullopt},
      {"FarEdgesAtTheLargestNumber", "Left=1\nTop=1\nWidth=2147483647\nHeight=2147483647\n", TRect{1, 1, 1601, 1001}},
      {"LeftAtTheSmallestNumber", "Left=-2147483648\nTop=0\nWidth=2147483647\nHeight=10\n", std::nullopt},
      {"LargestSizeAWindowHas", "Left=0\nTop=0\nWidth=32767\nHeight=32767\n", TRect{0, 0, 1600, 1000}},
      {"LargerThanAPicture", "Left=10\nTop=20\nWidth=40000\nHeight=300\n", TRect{10, 20, 1610, 320}},
      {"NoWidth", "Left=10\nTop=20\nWidth=0\nHeight=300\n", std::nullopt},
      {"NegativeHeight", "Left=10\nTop=20\nWidth=300\nHeight=-5\n", std::nullopt},
      {"OffTheScreen", "Left=-5000\nTop=-5000\nWidth=500\nHeight=400\n", std::nullopt},
      {"NotNumbers", "Left=here\nTop=there\nWidth=wide\nHeight=high\n", std::nullopt},
  };
  for (const TKeptPlace& c : cases) {
    SCOPED_TRACE(c.name);
    WritePlace(c.values);
    EXPECT_EQ(ReadWindowPlace(fFile, u"PrintPreview", kWorkArea), c.read);
  }
  EXPECT_EQ(ReadWindowPlace(fFile, u"Elsewhere", kWorkArea), std::nullopt);
}

struct TPlacing {
  const char* name;
  TRect place;
  TRect room;
  // The least width and height the controls need; it gives way where the room itself is smaller.
  platform::TTextSize minimum;
  TRect placed;
};

// The size is settled before the position: raised to the minimum, cut to the room, then the
// rectangle is shifted by no more than it overhangs. In TooLowDown the bottom edge 1015 is 40
// below 975, so the top goes from 175 to 135 and the height stays 840. In SmallerThanItsControls
// the top left corner stays at 200, 100 while 300 by 200 grows to 600 by 300.
TEST_F(WindowPlaceTest, AWindowIsPutWhollyInsideTheRoomAtNoLessThanItsControlsNeed) {
  const TPlacing cases[] = {
      {"AlreadyInside", {100, 50, 800, 550}, {0, 0, 1600, 975}, {600, 300}, {100, 50, 800, 550}},
      // Beside the main window, as tall as it was made, on a screen of
      // 1000 pixels with a frame of 25 around it.
      {"TooLowDown", {579, 175, 1600, 1015}, {0, 0, 1600, 975}, {600, 300}, {579, 135, 1600, 975}},
      {"OffTheLeftAndTop", {-300, -40, 400, 460}, {0, 0, 1600, 975}, {600, 300}, {0, 0, 700, 500}},
      {"LargerThanTheRoom", {0, 0, 32767, 32767}, {0, 0, 1600, 975}, {600, 300}, {0, 0, 1600, 975}},
      {"SmallerThanItsControls", {200, 100, 500, 300}, {0, 0, 1600, 975}, {600, 300}, {200, 100, 800, 400}},
      {"ControlsLargerThanTheRoom", {200, 100, 500, 300}, {0, 0, 640, 455}, {800, 600}, {0, 0, 640, 455}},
      {"RoomNotAtTheOrigin", {0, 0, 300, 200}, {1600, 30, 2880, 800}, {100, 100}, {1600, 30, 1900, 230}},
  };
  for (const TPlacing& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceInWorkArea(c.place, c.room, c.minimum), c.placed);
  }
}

TEST_F(WindowPlaceTest, TheRoomForWindowsLeavesTheDesktopsFrameInside) {
  // The frame's sides come off the size and not the origin: 1600 - 1 - 1 = 1598 wide and 1000 - 20
  // - 5 = 975 high, still starting at 0, 0.
  platform::Screen().SetWindowFrame({1, 20, 1, 5});
  EXPECT_EQ(platform::Screen().RoomForWindows(), (TRect{0, 0, 1598, 975}));
  // Negative sides count as zero; taken as they are, they would make the room larger than the work
  // area.
  platform::Screen().SetWindowFrame({-3, -3, -3, -3});
  EXPECT_EQ(platform::Screen().RoomForWindows(), kWorkArea);
}

// Each damaged place file: the preview still opens within the screen, its
// frame too, no smaller than its controls need.
TEST_F(WindowPlaceTest, ThePrintPreviewOpensWithinTheScreenWhateverItsPlaceFileHolds) {
  platform::Screen().SetWindowFrame({1, 20, 1, 5});
  const TRect room = platform::Screen().RoomForWindows();
  TQMFormPrintPreview::KeepPlaceIn(fFile);
  platform::TApplication application;
  platform::TForm& main_window = application.CreateForm<platform::TForm>();
  main_window.SetBounds(0, 160, 560, 700);
  main_window.Show();
  TQMPrinter_rec rec = DefaultPrinterRec();
  for (const char* values : {"Left=2147483647\nTop=0\nWidth=1\nHeight=1\n", "Left=0\nTop=0\nWidth=32767\nHeight=32767\n",
                             "Left=10\nTop=20\nWidth=40000\nHeight=300\n", "Left=579\nTop=175\nWidth=1021\nHeight=840\n",
                             "Left=100\nTop=100\nWidth=300\nHeight=200\n", "Left=-400\nTop=900\nWidth=800\nHeight=600\n"}) {
    SCOPED_TRACE(values);
    WritePlace(values);
    // The last bounds are static and would carry over from the preview of the previous round, so
    // they are cleared before the next one is made, leaving the file as the source of the place.
    TQMFormPrintPreview::LastBounds() = {};  // a new run
    TQMFormPrintPreview preview(rec, nullptr);
    preview.Show();
    // The limits are checked rather than exact places, since the six files lead to different ones.
    // The fourth, for example, asks for a right edge of 579 + 1021 = 1600 and a bottom edge of
    // 1015, both beyond the room of 1598 by 975.
    const TRect bounds = preview.BoundsRect();
    EXPECT_GE(bounds.Left, room.Left);
    EXPECT_GE(bounds.Top, room.Top);
    EXPECT_LE(bounds.Right, room.Right);
    EXPECT_LE(bounds.Bottom, room.Bottom);
    EXPECT_GE(bounds.Width(), preview.MinimumSize().cx);
    EXPECT_GE(bounds.Height(), preview.MinimumSize().cy);
    preview.Hide();
  }
  main_window.Hide();
}

// The smallest preview still shows its whole row of buttons, and the
// header and footer with their "Show" boxes.
TEST_F(WindowPlaceTest, ThePrintPreviewsMinimumSizeHoldsItsControls) {
  TQMPrinter_rec rec = DefaultPrinterRec();
  TQMFormPrintPreview preview(rec, nullptr);
  const platform::TTextSize minimum = preview.MinimumSize();
  preview.SetBounds(0, 0, minimum.cx, minimum.cy);
  for (int i = 0; i < preview.ControlCount(); ++i) {
    const platform::TControl& control = preview.Controls(i);
    SCOPED_TRACE(control.Name);
    EXPECT_LE(control.Left() + control.Width(), minimum.cx);
  }
  // A control's Top counts from its parent, so the tops of the page control and the page are added
  // up here to measure the groups below from the top of the form.
  const int32_t header_footer_top = preview.GvPageControl1.Top() + preview.PageHeaderFooter.Top();
  for (const platform::TControl* shown : {&preview.CheckBoxHeader, &preview.CheckBoxFooter}) {
    const platform::TControl& group = *shown->Parent();
    EXPECT_LE(group.Left() + shown->Left() + shown->Width(), minimum.cx);
    // The bottom of the whole group is measured, not just that of its box, so the header and
    // footer areas must fit as well.
    EXPECT_LE(header_footer_top + group.Top() + group.Height(), minimum.cy);
  }
}

}  // namespace
}  // namespace qm::views
