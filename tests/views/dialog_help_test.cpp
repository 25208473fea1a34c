// What the save-as, columns and colour-categories dialogs post to the main
// window: help on their topics, and the formula box's focus.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/services/message_numbers.h"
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
  // One handler serves both messages and records number and parameter in order of arrival, so a
  // single comparison checks topics, focus changes and their sequence.
  for (const uint32_t msg : {platform::QM_HELP_CONTEXT, platform::QM_FORMULA_FOCUS}) {
    main_form.SetMessageHandler(msg, [&posted](platform::TMessage& m) { posted.emplace_back(m.Msg, m.WParam); });
  }
  TSaveAsTxtDlgFeb2012 save_as;
  TFormColumns columns;
  TFormColourCategories colours("");
  save_as.HelpButton.Click();
  columns.HelpButton.Click();
  // The columns dialog has two help topics: 1320 for the dialog itself and 1270 for its compute
  // part.
  columns.ComputeHelpButton.Click();
  // Entering the formula box posts 1 and leaving it posts 0, under the same message number.
  columns.CalculatorEnter();
  columns.CalculatorExit();
  colours.ButtonHelp.Click();
  // Posted messages wait in the queue until this call hands them to the handlers, so the
  // comparison has to come after it.
  application.ProcessMessages();
  EXPECT_EQ(posted, (std::vector<TPosted>{{platform::QM_HELP_CONTEXT, 1360},
                                          {platform::QM_HELP_CONTEXT, 1320},
                                          {platform::QM_HELP_CONTEXT, 1270},
                                          {platform::QM_FORMULA_FOCUS, 1},
                                          {platform::QM_FORMULA_FOCUS, 0},
                                          {platform::QM_HELP_CONTEXT, 5610}}));
}

}  // namespace
}  // namespace qm::views
