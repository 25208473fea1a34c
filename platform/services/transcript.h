// The transcript of a run: lines for the person who watches the program
// without a screen (what a dialog asked and was answered, what the status
// bar said, which file would have been opened). They go to standard error,
// and to the sink the window layer's script driver installs while it runs.
#pragma once

#include <functional>
#include <string>

namespace qm::platform {

using TTranscriptSink = std::function<void(const std::string& line)>;

// Installs a sink (an empty one restores standard error) and returns the
// previous one.
TTranscriptSink SetTranscriptSink(TTranscriptSink sink);

void WriteTranscriptLine(const std::string& line);

// Whether windows can be shown: $DISPLAY or $WAYLAND_DISPLAY is set and
// $QM_PLATFORM is not "headless".
bool ScreenAvailable();

}  // namespace qm::platform
