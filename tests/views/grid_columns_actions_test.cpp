// The columns commands of a list grid: 29 shows the program's one columns
// dialog for the grid and tells the owner; 52 offers a new column only
// when the owner can make one.
#include "views/grid_columns_actions.h"

#include <gtest/gtest.h>

#include "fake_list.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/window/message_loop.h"
#include "platform/services/message_numbers.h"
#include "views/columns_dialog.h"
#include "views/list_grid.h"

namespace qm::views {
namespace {

using testing::TFakeList;

TEST(GridColumnsActionsTest, TheColumnsCommandShowsTheDialogAndTellsTheOwner) {
  platform::TFakeClock clock;
  platform::TApplication application{clock};
  TFakeList list;
  list.AddEntry(u"alpha", 10);
  TQMGvStringGrid grid;
  grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
  InstallColumnsDialogActions(grid, false);
  int32_t layouts = 0;
  grid.On_Layout = [&layouts](TQMGvStringGrid&) { ++layouts; };
  auto command = [&grid](int32_t n) {
    platform::TMessageLoop::Send(grid.Handle(), platform::QM_GRID_COMMAND,
                                 static_cast<uintptr_t>(n) + platform::kGridCommandOffset);
  };

  command(52);  // no new-column events: nothing to offer
  EXPECT_EQ(layouts, 0);
  command(29);
  ASSERT_NE(FormColumns, nullptr);
  EXPECT_TRUE(FormColumns->Visible);
  EXPECT_EQ(layouts, 1);
  FormColumns->Hide();
}

}  // namespace
}  // namespace qm::views
