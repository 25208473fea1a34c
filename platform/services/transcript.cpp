// The transcript's sink and the screen test.
#include "platform/services/transcript.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace qm::platform {

namespace {

// Sends each transcript line to one sink shared by the whole process, standard error until another
// is installed. The stored sink is never empty, since SetTranscriptSink puts this function in
// place of an empty one.
void WriteToStandardError(const std::string& line) { std::cerr << line << '\n' << std::flush; }

TTranscriptSink& InstalledSink() {
  static TTranscriptSink sink = WriteToStandardError;
  return sink;
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

TTranscriptSink SetTranscriptSink(TTranscriptSink sink) {
  if (!sink) sink = WriteToStandardError;
  // After the swap the parameter holds the previous sink, which is what gets returned.
  InstalledSink().swap(sink);
  return sink;
}

void WriteTranscriptLine(const std::string& line) {
  // A copy: a sink may replace itself.
  const TTranscriptSink sink = InstalledSink();
  sink(line);
}

bool ScreenAvailable() {
  const char* platform = std::getenv("QM_PLATFORM");
  // Headless wins even when a display is set; a display variable set to nothing counts as unset.
  if (platform != nullptr && std::string_view(platform) == "headless") return false;
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

}  // namespace qm::platform
