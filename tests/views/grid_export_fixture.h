// A small list bound to a list grid, the export choices of all its rows
// and columns, a private folder for the files, and the outside readers
// (python3 with its xml module and xlrd, unrtf) the exports are read
// back with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_list.h"
#include "platform/services/message_numbers.h"
#include "views/grid_export_walk.h"

namespace qm::views::testing {

// A test posts this to a modal dialog so that it answers from inside its loop.
inline constexpr uint32_t kAnswerMessage = platform::WM_USER + 20;

// Runs /usr/bin/python3 on the script with the arguments; its output.
std::string RunPython(const std::string& script, const std::vector<std::string>& arguments);
// Empty when python3 can import the module, else why not.
std::string PythonModuleMissing(const std::string& module);
// The output of a shell command.
std::string CommandOutput(const std::string& command);

class GridExportTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Binds the list (shown, or the fake list), shows the header lines and
  // chooses every row (heading row first) and column.
  void Bind(const std::vector<std::u16string>& headerLines = {},
            platform::list_type type = platform::list_type::NoList, datamodel::TQMBaseDataClass* shown = nullptr);
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }
  static std::string FileText(const std::string& path);

  TFakeList list;
  TQMGvStringGrid grid;
  TQMExportSettings settings;
  std::filesystem::path folder;
};

}  // namespace qm::views::testing
