// The program's main window, made and joined as the program makes it, with
// a small key-word list opened into it, for the tests that drive the
// window's grids, dialogs and pages through its commands.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "datamodel/heading_sets.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/globals.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "tests/app/app_test_support.h"

namespace qm::app::testing {

using keywords::T_WholeKeywordsHolder;
using platform::list_type;

// Grid columns of the key-word list, as its standard headings give them.
inline constexpr int32_t kWordCol = 1;
inline constexpr int32_t kSetCol = 10;

struct TFixtureWord {
  const char16_t* word;
  int32_t freq;
  int32_t ref_freq;
  float keyness;
  int32_t texts;
};

// Each column orders these differently from its neighbours.
inline constexpr std::array<TFixtureWord, 5> kWords{{
    {u"WHALE", 40, 10, 90.5f, 3},
    {u"ANCHOR", 12, 2, 30.25f, 1},
    {u"MAST", 25, 30, 12.0f, 2},
    {u"BOSUN", 8, 1, 45.0f, 4},
    {u"KRAKEN", 60, 90, 5.5f, 5},
}};

class MainWindowGrids : public ::testing::Test {
protected:
  // The window's message loop runs on the clock given: a test may stand
  // still or let time pass as it needs.
  explicit MainWindowGrids(platform::TClock& clock = platform::SystemClock()) : app(clock) {
    ::setenv("QM_OUT", scope.folder.c_str(), 1);
    platform::current_tool_var = platform::tool_type::KeyWordsTool;
    // As the program makes it: the window on the application, with its jobs.
    window = &app.CreateForm<REzuzOdeZadaz>(module);
    window->StoredFile.filename = SavedKeyWords();
    EXPECT_TRUE(window->Jobs().OpenFileAndShow(list_type::KeyWords));
    window->Show();
  }
  ~MainWindowGrids() override { ::unsetenv("QM_OUT"); }

  std::string SavedKeyWords() {
    T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
    keywords::TKeyWordList& kws = *holder.KWs();
    for (const TFixtureWord& w : kWords) {
      keywords::TKeyword_entry_rec rec;
      rec.freq_text = w.freq;
      rec.freq_ref = w.ref_freq;
      rec.keyness = w.keyness;
      rec.n_files = w.texts;
      rec.word = datamodel::MakeStoredWord(w.word, kws.OperatingInUnicode(), kws.Codepage);
      kws.Add(std::make_unique<keywords::TKeyWordEntry>(&kws, rec, kws.OperatingInUnicode()));
    }
    kws.SetGridHeadings(
        datamodel::NewStandardGridHeaderList(list_type::KeyWords, platform::TTimeLinePlotbase{}, false));
    EXPECT_TRUE(holder.SaveToFile(scope.Path("fixture.qkw"), 0, 0));
    return holder.SavedFilename();
  }

  views::TQMGvStringGrid& KeyWordGrid() { return *window->GridForListType(1); }
  keywords::TKeyWordList& KeyWords() { return *window->Data()->KWs(); }
  int32_t FirstDataRow() { return KeyWordGrid().FixedRows(); }

  // A menu command as the menu gives it; what it posts to the grid is run.
  void Command(int32_t number) {
    window->HandleMenuCommand(number);
    app.ProcessMessages();
  }

  void ClickHeading(views::TQMGvStringGrid& grid, int32_t col) {
    const platform::TRect r = grid.CellRect(col, grid.FixedRows() - 1);
    const int32_t x = (r.Left + r.Right) / 2;
    const int32_t y = (r.Top + r.Bottom) / 2;
    grid.MouseDown(platform::TMouseButton::mbLeft, {}, x, y);
    grid.MouseUp(platform::TMouseButton::mbLeft, {}, x, y);
  }

  std::vector<std::u16string> ColumnTexts(int32_t col) {
    std::vector<std::u16string> texts;
    for (int32_t row = 1; row <= KeyWords().Count(); ++row)
      texts.push_back(KeyWordGrid().GetADrawgridDataRec(col, row, true).text);
    return texts;
  }
  std::vector<float> ColumnValues(int32_t col) {
    std::vector<float> values;
    for (int32_t row = 1; row <= KeyWords().Count(); ++row)
      values.push_back(KeyWordGrid().GetADrawgridDataRec(col, row, false).value);
    return values;
  }

  TProgramTestScope scope;
  platform::TApplication app;
  TDataModuleQuillmark module{{2, false, false}};
  REzuzOdeZadaz* window = nullptr;
};

}  // namespace qm::app::testing
