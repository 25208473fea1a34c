// Ctrl+End on a key-word list longer than the window shows, on a screen, as
// a person presses it: the status bar names the list's last row, and the
// grid scrolls that row's cell into view whole, above the bar that scrolls
// the columns (it stood under the bar, out of sight).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "datamodel/heading_sets.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWords = 55;
// The word cell of the grid's first row, from the main window's top left
// (below its menu, tool bar and page tabs).
constexpr int kWordCellX = 100, kFirstRowMiddle = 111;

// A key-words file of kWords words, saved as whales.qkw (a name the
// window's title pattern knows), keyness falling row by row.
std::string SavedLongKeyWordList(const fs::path& file) {
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
  keywords::TKeyWordList& kws = *holder.KWs();
  for (int i = 0; i < kWords; ++i) {
    keywords::TKeyword_entry_rec rec;
    rec.freq_text = 10 + i;
    rec.keyness = static_cast<float>(1000 - i);
    rec.n_files = 1;
    rec.word = datamodel::MakeStoredWord(u"WHALE" + Utf8ToUtf16(std::to_string(i + 1)), kws.OperatingInUnicode(),
                                         kws.Codepage);
    kws.Add(std::make_unique<keywords::TKeyWordEntry>(&kws, rec, kws.OperatingInUnicode()));
  }
  kws.SetGridHeadings(datamodel::NewStandardGridHeaderList(list_type::KeyWords, TTimeLinePlotbase{}, false));
  EXPECT_TRUE(holder.SaveToFile(file.string(), 0, 0));
  return holder.SavedFilename();
}

// The box of the pixels of one colour in a picture; empty when none.
struct TColourBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Found() const { return right >= left; }
  int Height() const { return bottom - top + 1; }
};

TColourBox BoxOf(const TBitmap& picture, TColor colour) {
  TColourBox box{picture.Width(), picture.Height(), -1, -1};
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != colour) continue;
      box.left = std::min(box.left, static_cast<int>(x));
      box.top = std::min(box.top, static_cast<int>(y));
      box.right = std::max(box.right, static_cast<int>(x));
      box.bottom = std::max(box.bottom, static_cast<int>(y));
    }
  return box;
}

TEST_F(ProgramOnScreen, CtrlEndShowsTheLastRowWholeAboveTheColumnsBar) {
  const std::string list = SavedLongKeyWordList(fFolder / "whales.qkw");
  std::ofstream(fFolder / "run.qmscript") << "wait-idle\n";
  TProgramRun program(fScreen, fFolder, {list},
                      {{"QM_SCRIPT", (fFolder / "run.qmscript").string()}, {"QM_OUT", fFolder.string()}});
  const std::string main = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(main.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(program.WaitForErrors("script done", kWindowMs)) << program.Errors();

  // The first row's word cell, clicked, takes the chosen cell's colour: a
  // cell of the grid's rows whole.
  ASSERT_TRUE(fScreen.Click(main, kWordCellX, kFirstRowMiddle, false));
  ASSERT_TRUE(program.WaitForErrors("panel 1: \"Row 1\"", kWindowMs)) << program.Errors();
  TColor chosen = 0;
  TColourBox first;
  ASSERT_TRUE(fScreen.WaitForPicture(
      fFolder / "first-row.png",
      [&](const fs::path& png) {
        if (!fScreen.WindowPicture(main, png)) return false;
        const TBitmap picture = ReadPng(png.string());
        chosen = picture.Pixel(kWordCellX, kFirstRowMiddle);
        first = BoxOf(picture, chosen);
        return first.Found() && first.top <= kFirstRowMiddle && first.bottom >= kFirstRowMiddle;
      },
      kWindowMs))
      << "the first row's cell is not shown chosen";
  KeepPicture(fFolder / "first-row.png");

  ASSERT_TRUE(fScreen.PressKeys(main, "ctrl+End"));
  ASSERT_TRUE(program.WaitForErrors("panel 1: \"Row " + std::to_string(kWords) + "\"", kWindowMs))
      << program.Errors();
  // The last row's cell chosen, as high as the first row's was: nothing
  // covers it.
  TColourBox last;
  const bool whole = fScreen.WaitForPicture(
      fFolder / "last-row.png",
      [&](const fs::path& png) {
        if (!fScreen.WindowPicture(main, png)) return false;
        last = BoxOf(ReadPng(png.string()), chosen);
        return last.Found() && last.top > first.bottom && last.Height() == first.Height();
      },
      kWindowMs);
  KeepPicture(fFolder / "last-row.png");
  EXPECT_TRUE(whole) << "the chosen cell of the last row shows " << (last.Found() ? last.Height() : 0)
                     << " pixels high of " << first.Height() << "; the program said: " << program.Errors();
  ExpectCleanExit(program, main);
}

}  // namespace
}  // namespace qm::platform::testing
