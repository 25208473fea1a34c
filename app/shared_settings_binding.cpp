// The shared settings bound at start-up.
#include "app/shared_settings_binding.h"

#include "platform/rt/log.h"
#include "platform/rt/tool_programs.h"
#include "platform/toolhub/shared_colours.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

void BindSharedSettings(platform::tool_type tool) {
  platform::SetCurrentTool(tool);
  platform::SetupToolhubSharing(static_cast<int32_t>(tool));
  // The reset has to follow the set-up of sharing and precede the lines below, so that the log
  // file name and the colours are read from the settings as reset. It needs both conditions: the
  // controller tool and no shell window.
  if (tool == platform::tool_type::Controller && platform::GetShellWnd() == 0) platform::SetAllDefaults();
  platform::SetLogFilename(platform::GetLogFilename());
  platform::GetDefaultColoursAndTypefaces(platform::global_colours_and_typefaces);
}

void UnbindSharedSettings() { platform::AddToLogFile(std::string_view("quit TEXTBUF"), true); }

}  // namespace qm::app
