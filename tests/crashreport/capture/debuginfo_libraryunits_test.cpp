// The library's own units: the list holds every source file of the
// library's folders as a path below the source folder, and a unit named by
// a path that ends in one of them is hidden, unless the library reports an
// error of its own; a file of another folder that shares a name is not.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "crashreport/capture/debuginfo_libraryunits.h"

namespace qm::crashreport {
namespace {

std::vector<std::string> SourceFilesOfTheLibrarysFolders() {
  const std::filesystem::path root = std::filesystem::path(QM_TEST_DATA_DIR).parent_path().parent_path();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "crashreport")) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
      files.push_back(entry.path().lexically_relative(root).generic_string());
  }
  std::sort(files.begin(), files.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return files;
}

TEST(LibraryUnitNames, AreTheSourceFilesOfTheLibrarysFolders) {
  EXPECT_EQ(LibraryUnitNames(), nullptr);
  BuildLibraryUnitNames();
  ASSERT_NE(LibraryUnitNames(), nullptr);
  EXPECT_EQ(*LibraryUnitNames(), SourceFilesOfTheLibrarysFolders());
  FreeLibraryUnitNames();
  EXPECT_EQ(LibraryUnitNames(), nullptr);
}

TEST(LibraryUnitFilter, HidesUnitsWhosePathEndsInALibraryFile) {
  BuildLibraryUnitNames();
  struct Case {
    const char* unit;
    bool hidden;
  };
  const Case cases[] = {
      {"/work/build/crashreport/capture/lists_crashthread.cpp", true},
      {"/home/me/src/build/../crashreport/report/zip_writer.cpp", true},
      {"crashreport/capture/lists_crashthread.h", true},
      {"D:\\src\\crashreport/capture/Lists_CrashThread.cpp", true},
      {"/home/me/src/platform/zip/zip_writer.cpp", false},  // the same name in another folder
      {"zip_writer.cpp", false},                             // which folder's, nobody can tell
      {"/home/me/src/tests/crashreport/capture/stack_scan_test.cpp", false},
      {"/home/me/src/mycrashreport/capture/lists_crashthread.cpp", false},
      {"", false},
  };
  TCLLibraryUnitFilter filter = CurrentLibraryUnitFilter();
  for (const Case& c : cases) EXPECT_EQ(filter.Hides(c.unit), c.hidden) << c.unit;
  filter.ShowLibraryUnits = true;
  for (const Case& c : cases) EXPECT_FALSE(filter.Hides(c.unit)) << c.unit;
  FreeLibraryUnitNames();
  EXPECT_FALSE(CurrentLibraryUnitFilter().Hides(cases[0].unit));
}

}  // namespace
}  // namespace qm::crashreport
