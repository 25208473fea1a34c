// Uploading the report's files into a folder of an FTP server: passive
// mode, binary transfers, one file per existing entry of the list, named
// after its upload name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crashreport/report/upload_http.h"

namespace qm::crashreport {

struct TFTPUploadTarget {
  std::string Host;
  std::string Path;  // the folder below the login folder; empty for the login folder itself
  std::string User;
  std::string Password;
  uint16_t Port = 21;
  uint32_t TimeoutMs = 30000;
};

// The remote name of a file: Path, "/" unless Path is empty or ends with
// one, and the upload name without its folder.
std::string FTPRemoteName(const std::string& Path, const std::string& UploadName);

// 0 on success (also for an empty Files list, which sends nothing) or a
// transfer error code; ErrorText is then the server's last reply or the
// code's text.
int32_t FTPUploadFiles(const TFTPUploadTarget& Target, const std::vector<std::string>& Files,
                       const std::vector<std::string>& UploadNames, const TUploadProgress& Progress,
                       std::string& ErrorText);

}  // namespace qm::crashreport
