// The options stream in a file.
#include "crashreport/capture/options_module.h"
#include "platform/rt/files.h"

namespace qm::crashreport {

bool TCrashModuleOptions::SaveToFile(const std::string& fileName) const {
  // The result of SaveToStream is handed on, so the file writer learns of a failed save.
  return platform::SaveFileAtomically(fileName,
                                      [this](platform::TStream& out) { return SaveToStream(out); });
}

// The caller sets the stream version beforehand. An unreadable file leaves the options untouched.
bool TCrashModuleOptions::LoadFromFile(const std::string& fileName) {
  platform::TMemoryStream stream;
  if (!stream.LoadFromFile(fileName)) return false;
  return LoadFromStream(stream);
}

}  // namespace qm::crashreport
