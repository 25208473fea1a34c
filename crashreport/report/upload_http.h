// Uploading the report's files to a script on the developer's web server: a
// multipart POST of the custom fields and of each existing file as
// "el_upload_file_<i>", where i is the file's position in the list, so that
// the server can tell which of the expected files arrived.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm::crashreport {

// The proxy of every upload (from the options); none when Server is empty.
struct TUploadProxy {
  std::string Server;
  uint16_t Port = 8080;
  std::string UserName;
  std::string Password;
};

enum class TUploadProgressKind { kConnecting = 0, kConnected = 1, kSending = 2 };
// Progress of an upload: the step, the bytes to send and the bytes sent.
using TUploadProgress = std::function<void(TUploadProgressKind Kind, uint32_t Total, uint32_t Done)>;

// The result of an upload: 0 success, a transfer error code (http_errors.h),
// or the HTTP status of a reply other than 200 (kStatusNotANumber when the
// status could not be read as a number).
inline constexpr int32_t kStatusNotANumber = 2147483647;

struct THTTPUploadTarget {
  std::string Host;
  std::string Path;
  std::string User;
  std::string Password;
  uint16_t Port = 80;
  bool UseHTTPS = false;
  TUploadProxy Proxy;
  uint32_t TimeoutMs = 30000;
  // The only certificate authorities trusted for https; the system's when empty.
  std::string CAFile;
  // The boundary of the body; a random one when empty.
  std::string Boundary;
};

// Posts the files of Files that exist, under their UploadNames (the file's
// own name when UploadNames has no entry for it), after the "name=value"
// lines of CustomFields. Redirects are not followed: only 200 is success.
// ErrorText is the status text of a refused reply or the text of a
// transfer error.
int32_t HTTPUploadFiles(const THTTPUploadTarget& Target, const std::vector<std::string>& Files,
                        const std::vector<std::string>& UploadNames, const std::vector<std::string>& CustomFields,
                        const TUploadProgress& Progress, std::string& ErrorText);

// The body HTTPUploadFiles sends.
std::string UploadBody(const std::string& Boundary, const std::vector<std::string>& Files,
                       const std::vector<std::string>& UploadNames, const std::vector<std::string>& CustomFields);

// UploadNames[i], or the file's own name when the list is shorter.
std::string UploadNameAt(const std::vector<std::string>& Files, const std::vector<std::string>& UploadNames,
                         size_t i);

}  // namespace qm::crashreport
