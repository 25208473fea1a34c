// Looking through the desktop's own files for a way to open a text file.
#include "platform/services/desktop_text_opener.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace qm::platform {

namespace {

namespace fs = std::filesystem;

// Looks for one sign that a text file can be opened and stops at the first it finds. CanOpenText
// asks the environment, then looks for known programs on PATH, and only then reads the desktop's
// lists: TextHandlers gathers the entries named for kTextType, and Runs checks them until one can
// start. Environment values come through the caller's lookup, and nothing is cached, so each call
// looks afresh.
constexpr std::string_view kTextType = "text/plain";

// What the opener tries when the desktop names no program for the type.
constexpr std::array<const char*, 2> kFallbackViewers{"run-mailcap", "mimeopen"};
// Their order does not affect the answer, since one hit is enough. The size must match the names:
// with fewer names the rest would be null pointers, from which OnPath's argument cannot be made.
constexpr std::array<const char*, 16> kBrowsers{
    "x-www-browser", "firefox", "iceweasel", "seamonkey", "mozilla", "epiphany", "konqueror", "chromium",
    "chromium-browser", "google-chrome", "www-browser", "links2", "elinks", "links", "lynx", "w3m"};
// A desktop session opens files its own way.
constexpr std::array<const char*, 4> kSessionVariables{"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                                       "GNOME_DESKTOP_SESSION_ID"};

// Empty parts are dropped, so the closing ";" of a list such as "a.desktop;b.desktop;" adds no
// entry.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

class TDesktopFiles {
public:
  explicit TDesktopFiles(const TEnvironmentLookup& environment) : fEnvironment(environment) {}

  bool CanOpenText() const {
    for (const char* variable : kSessionVariables)
      if (!fEnvironment(variable).empty()) return true;
    if (!fEnvironment("BROWSER").empty()) return true;
    for (const char* program : kFallbackViewers)
      if (OnPath(program)) return true;
    for (const char* program : kBrowsers)
      if (OnPath(program)) return true;
    for (const std::string& id : TextHandlers())
      if (Runs(id)) return true;
    return false;
  }

private:
  // An empty variable counts as not set, since the lookup gives an empty string for both.
  std::string Or(const char* variable, const std::string& otherwise) const {
    const std::string value = fEnvironment(variable);
    return value.empty() ? otherwise : value;
  }

  bool OnPath(const std::string& program) const {
    // A name with a slash is a path already and is not looked for on PATH.
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    for (const std::string& folder : Split(fEnvironment("PATH"), ':'))
      if (access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    return false;
  }

  std::vector<std::string> ApplicationFolders() const {
    // The person's own folder stands first, and Runs depends on that order: the first folder that
    // has an entry decides.
    std::vector<std::string> folders{Or("XDG_DATA_HOME", fEnvironment("HOME") + "/.local/share")};
    for (const std::string& folder : Split(Or("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
      folders.push_back(folder);
    for (std::string& folder : folders) folder = (fs::path(folder) / "applications").string();
    return folders;
  }

  // The desktop entries named for text/plain in any list but the removed
  // associations.
  std::vector<std::string> TextHandlers() const {
    std::vector<std::string> lists{(fs::path(Or("XDG_CONFIG_HOME", fEnvironment("HOME") + "/.config")) /
                                    "mimeapps.list").string()};
    for (const std::string& folder : Split(Or("XDG_CONFIG_DIRS", "/etc/xdg"), ':'))
      lists.push_back((fs::path(folder) / "mimeapps.list").string());
    for (const std::string& folder : ApplicationFolders())
      for (const char* name : {"mimeapps.list", "defaults.list", "mimeinfo.cache"})
        lists.push_back((fs::path(folder) / name).string());
    std::vector<std::string> ids;
    for (const std::string& list : lists) {
      std::ifstream in(list);
      bool removed = false;
      for (std::string line; std::getline(in, line);) {
        // Each group heading sets the flag anew, so the entries of a group after the removed ones
        // count again.
        if (line.starts_with('[')) removed = line.starts_with("[Removed Associations]");
        const std::size_t equals = line.find('=');
        if (removed || equals == std::string::npos || std::string_view(line).substr(0, equals) != kTextType) continue;
        for (const std::string& id : Split(line.substr(equals + 1), ';')) ids.push_back(id);
      }
    }
    return ids;
  }

  // The entry is there, its program too, and a terminal when it needs one.
  bool Runs(const std::string& id) const {
    for (const std::string& folder : ApplicationFolders()) {
      std::ifstream in(fs::path(folder) / id);
      if (!in) continue;
      std::string program;
      bool terminal = false;
      for (std::string line; std::getline(in, line);) {
        // The first program found counts; further Exec lines, such as those of an entry's extra
        // actions, are passed over.
        if (line.starts_with("Exec=") && program.empty()) program = FirstProgram(line.substr(5));
        if (line == "Terminal=true") terminal = true;
      }
      // An Exec line read otherwise than here is left to the opener.
      if (program.empty()) return true;
      // This settles the entry: a copy of it in a later folder is not tried when this one's
      // program is missing.
      if (!OnPath(program)) return false;
      return !terminal || !fEnvironment("TERMINAL").empty() || OnPath("x-terminal-emulator");
    }
    return false;
  }

  // The program an Exec line starts: its first word, past "env" and its
  // settings; empty when quoting makes it uncertain.
  static std::string FirstProgram(const std::string& exec) {
    if (exec.find('"') != std::string::npos || exec.find('\'') != std::string::npos) return {};
    const std::vector<std::string> words = Split(exec, ' ');
    std::size_t at = 0;
    // "env LANG=C viewer %F" gives "viewer"; "env LANG=C" alone gives nothing, which Runs takes as
    // a yes.
    if (at < words.size() && words[at] == "env")
      for (++at; at < words.size() && words[at].find('=') != std::string::npos;) ++at;
    return at < words.size() ? words[at] : std::string();
  }

  // A reference, so the lookup must outlive this object.
  const TEnvironmentLookup& fEnvironment;
};

}  // namespace

bool DesktopCanOpenTextFiles(const TEnvironmentLookup& environment) {
  return TDesktopFiles(environment).CanOpenText();
}

bool DesktopCanOpenTextFiles() {
  return DesktopCanOpenTextFiles([](const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, and a std::string cannot be built from null.
    return value != nullptr ? std::string(value) : std::string();
  });
}

}  // namespace qm::platform
