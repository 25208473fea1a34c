// The word list's column headings as a holder starts: column 1 as wide as
// the settings say and the default columns of the settings, unless the user
// customised the heading set, whose columns then stay as the user chose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "datamodel/grid_headings.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {
namespace {

class WordlistHolderHeadings : public ::testing::Test {
protected:
  void SetUp() override {
    platform::UseSettingsInMemory();
    fOldFolder = platform::Global_user_ReadWrite_folder;
    fFolder = std::filesystem::temp_directory_path() / ("qm-headings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(fFolder);
    platform::Global_user_ReadWrite_folder = fFolder.string();
    // Column 3 hidden by default.
    platform::TDefaultColumns columns{};
    columns.fill(1);
    columns[3] = 0;
    platform::SetDefaultColumns(static_cast<int32_t>(platform::current_tool_var), columns);
  }
  void TearDown() override {
    platform::Global_user_ReadWrite_folder = fOldFolder;
    std::filesystem::remove_all(fFolder);
  }

  struct TNewLook {
    int32_t column1_width;
    bool column3_shown;
  };
  static TNewLook LookOfANewHolder() {
    T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false, nullptr);
    const datamodel::TGridHeaderList& headings = holder.Words().GridHeadings();
    return {headings.GetHeading(1).width, headings.GetHeading(3).visible};
  }

  std::filesystem::path fFolder;
  std::string fOldFolder;
};

TEST_F(WordlistHolderHeadings, SettingsShapeANewListUnlessTheUserCustomisedTheSet) {
  // 1,200 units of a 600-unit printer: two inches of a 96-pixel screen.
  platform::TPrinterInfoRec printer;
  platform::GetPrinterInfo(printer);
  printer.SetUnitsPerInch(600);
  platform::SetPrinterInfo(printer);
  platform::SetBaseHeadingsWidth(static_cast<int32_t>(platform::current_tool_var), 1200);
  const TNewLook standard = LookOfANewHolder();
  EXPECT_EQ(standard.column1_width, 192);
  EXPECT_FALSE(standard.column3_shown) << "the settings' default columns";

  datamodel::TGridHeaderList customised(platform::list_type::WordList);
  customised.LoadStandardSet(platform::list_type::WordList);
  customised.SetVisible(3, true);
  customised.SetColumnWidth(1, 77);
  ASSERT_TRUE(customised.SaveAsCustomised(platform::list_type::WordList));
  const TNewLook users = LookOfANewHolder();
  EXPECT_EQ(users.column1_width, 77);
  EXPECT_TRUE(users.column3_shown) << "the user's own set";
}

}  // namespace
}  // namespace qm::wordlists
