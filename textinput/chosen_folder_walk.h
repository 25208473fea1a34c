// TPeruseDir: the folder walker that fills a set of chosen texts. It reports
// the files of a folder that match a mask (and, when asked, the matching
// members of the zip archives among them) to a file handler, and walks
// sub-folders for a folder handler. Entries come in name order, so a walk
// gives the same set every time. Symbolic links to folders are not followed,
// so a link cycle cannot make the walk endless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rt/datetime.h"

namespace qm::textinput {

// One file the walker found.
struct TPeruseFound {
  platform::TDateTime time_stamp = 0;
  int64_t size = 0;
  // 1-based member number within an archive; 0 for a plain file.
  int32_t zip_member = 0;
  // A plain file's name; for a member, archive path + "/" + member name.
  std::string name;
};

class TPeruseDir {
public:
  using TFolderHandler = std::function<void(const std::string& folder)>;
  using TFileHandler = std::function<bool(const TPeruseFound& found, bool within_zip)>;
  using TZipReadHandler = std::function<void(int32_t member, int32_t members)>;

  // mask: shell wildcards, several separated by ";"; "*.*" and "*" take
  // every file. Letter case is ignored, as users type masks either way.
  TPeruseDir(std::string mask, bool within_zips);

  // Reports every matching file directly in folder (archives' members
  // instead of the archives when within_zips), while keep_going holds.
  void HandleAllFilesIn(const std::string& folder);
  // Calls the folder handler for every sub-folder below folder, depth first.
  void ProcessAllSubDirectories(const std::string& folder);

  bool keep_going = true;
  TFolderHandler OnFolder;
  TFileHandler OnFoundFile;
  TZipReadHandler OnZipRead;

private:
  bool Matches(const std::string& name) const;
  void HandleZipMembers(const std::string& archive, platform::TDateTime time_stamp);

  std::string fMask;
  bool fWithinZips;
};

}  // namespace qm::textinput
