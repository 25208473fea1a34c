// What the save-as, columns and colour-categories dialogs post to the main
// window: help on their topics, and the formula box's focus.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/window/application.h"
#include "views/colour_categories_form.h"
#include "views/columns_dialog.h"
#include "views/help_request.h"
#include "views/save_as_dialog.h"

namespace qm::views {
namespace {

using TPosted = std::pair<uint32_t, uintptr_t>;

TEST(DialogRequests, HelpTopicsAndFormulaFocusReachTheMainWindow) {
  platform::TApplication application;
  platform::TForm& main_form = application.CreateForm<platform::TForm>();
  std::vector<TPosted> posted;
  for (const uint32_t msg : {QM_HELP_REQUEST, TFormColumns::QM_FORMULA_FOCUS}) {
    main_form.SetMessageHandler(msg, [&posted](platform::TMessage& m) { posted.emplace_back(m.Msg, m.WParam); });
  }
  TSaveAsTxtDlgFeb2012 save_as;
  TFormColumns columns;
  TFormColourCategories colours("");
  save_as.HelpButton.Click();
  columns.HelpButton.Click();
  columns.ComputeHelpButton.Click();
  columns.CalculatorEnter();
  columns.CalculatorExit();
  colours.ButtonHelp.Click();
  application.ProcessMessages();
  EXPECT_EQ(posted, (std::vector<TPosted>{{QM_HELP_REQUEST, 1360},
                                          {QM_HELP_REQUEST, 1320},
                                          {QM_HELP_REQUEST, 1270},
                                          {TFormColumns::QM_FORMULA_FOCUS, 1},
                                          {TFormColumns::QM_FORMULA_FOCUS, 0},
                                          {QM_HELP_REQUEST, 5610}}));
}

}  // namespace
}  // namespace qm::views
