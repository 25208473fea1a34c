// The filter a file chooser shows first: the one the dialog asks for,
// unless it hides the proposed file (the last file opened, say a batch's
// zip), which is then shown under the first filter that shows it, never
// with the filter's box left blank.
#include "platform/gtk/file_chooser_filters.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

TEST(FileChooserFilters, TheProposedFileStandsUnderAFilterThatShowsIt) {
  const fs::path folder = fs::temp_directory_path() / ("qm-filters-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const char* name : {"speech.qkw", "batch.zip", "NOTES.TXT", "readme"}) std::ofstream(folder / name) << "x";
  const std::u16string filter =
      u"Key words files (*.qkw;*.kdb)|*.qkw;*.kdb|Batch files (*.zip)|*.zip|Texts (*.txt)|*.txt";
  const std::vector<GtkFileFilter*> filters = gtk::FiltersOf(filter);
  ASSERT_EQ(filters.size(), 3u);
  struct TCase {
    const char* file;  // in the folder; empty: none proposed
    int32_t asked;
    int shown;  // index of the filter shown first, -1 for none
  };
  const TCase cases[] = {
      {"", 1, 0},            {"speech.qkw", 1, 0},   {"batch.zip", 1, 1}, {"NOTES.TXT", 1, 2},
      {"readme", 1, 0},      {"missing.zip", 1, 0},  {"batch.zip", 2, 1}, {"speech.qkw", 3, 0},
      {"batch.zip", 0, 1},   {"", 4, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", filter " + std::to_string(c.asked) + " asked");
    const std::string proposed = *c.file ? (folder / c.file).string() : std::string();
    GtkFileFilter* shown = gtk::FilterShowingFile(filters, c.asked, proposed);
    EXPECT_EQ(shown, c.shown < 0 ? nullptr : filters[c.shown]);
  }
  for (GtkFileFilter* made : filters) g_object_unref(g_object_ref_sink(made));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qm::platform::testing
