// Preparing a list window's controls: labels at any depth turn transparent
// and file-name edits take the suite's folder view.
#include "views/prepare_form_controls.h"

#include <gtest/gtest.h>

#include "platform/toolhub/toolhub.h"
#include "platform/window/file_name_edits.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/panel.h"

namespace qm::views {
namespace {

// Builds small windows with controls nested in panels, runs PrepareFormControls once on each and
// checks that the change reached the nested ones. The window creates all the controls, while
// SetParent decides the nesting, so it must be set before the call.
TEST(PrepareFormControls, LabelsInsidePanelsBecomeTransparent) {
  platform::TForm window;
  auto& top_label = window.Create<platform::TLabel>();
  top_label.SetParent(&window);
  auto& outer = window.Create<platform::TPanel>();
  outer.SetParent(&window);
  auto& inner = window.Create<platform::TPanel>();
  inner.SetParent(&outer);
  auto& deep_label = window.Create<platform::TLabel>();
  deep_label.SetParent(&inner);

  PrepareFormControls(window);
  EXPECT_TRUE(top_label.Transparent);
  EXPECT_TRUE(deep_label.Transparent);
}

TEST(PrepareFormControls, FileNameEditsAtAnyDepthTakeTheSuitesFolderView) {
  platform::TForm window;
  auto& panel = window.Create<platform::TPanel>();
  panel.SetParent(&window);
  auto& edit = window.Create<platform::TFileNameEdit>();
  edit.SetParent(&panel);
  // Sets a starting value that the call must replace; an edit that was passed over would still
  // hold 99.
  edit.Dialog().FolderView = 99;
  PrepareFormControls(window);
  EXPECT_EQ(edit.Dialog().FolderView, platform::GetOpenAndSaveDialogOption());
}

}  // namespace
}  // namespace qm::views
