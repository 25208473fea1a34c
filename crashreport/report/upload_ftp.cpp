// The FTP upload of the report's files (see upload_ftp.h).
#include "crashreport/report/upload_ftp.h"

#include <sys/stat.h>

#include "crashreport/report/http_errors.h"
#include "crashreport/report/http_multipart.h"
#include "crashreport/report/upload_ftp_session.h"

namespace qm::crashreport {

namespace {


// Uploads the report's files over one FTP session: FTPUploadFiles sums the sizes for the progress
// display, UploadAll connects, logs in, switches to binary and stores file after file, and the
// outcome becomes a code with its text. The first error ends the run, leaving the files already
// stored on the server. Files that do not exist add nothing to the total.
uint32_t TotalSizeOfExistingFiles(const std::vector<std::string>& files) {
  uint32_t total = 0;
  for (const std::string& file : files) {
    struct stat facts {};
    if (FileExists(file) && ::stat(file.c_str(), &facts) == 0) total += static_cast<uint32_t>(facts.st_size);
  }
  return total;
}

std::string WithoutClosingLineBreak(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

int32_t UploadAll(TFTPSession& session, const TFTPUploadTarget& target, const std::vector<std::string>& files,
                  const std::vector<std::string>& upload_names, const TUploadProgress& progress, uint32_t total) {
  if (progress) progress(TUploadProgressKind::kConnecting, total, 0);
  if (int32_t error = session.Connect(target.Host, target.Port)) return error;
  if (int32_t error = session.Login(target.User, target.Password)) return error;
  if (int32_t error = session.SetBinaryMode()) return error;
  if (progress) progress(TUploadProgressKind::kConnected, total, 0);
  for (size_t i = 0; i < files.size(); ++i) {
    std::string bytes;
    // An unreadable file is skipped without an error, so a result of 0 does not prove that each
    // listed file was sent. The index still advances, which keeps files and upload names paired.
    if (!ReadFileBytes(files[i], bytes)) continue;
    auto on_block = [&](size_t block) {
      if (progress) progress(TUploadProgressKind::kSending, total, static_cast<uint32_t>((block + 1) * kUploadBlock));
    };
    std::string remote = FTPRemoteName(target.Path, UploadNameAt(files, upload_names, i));
    if (int32_t error = session.Store(remote, bytes, kUploadBlock, on_block)) return error;
  }
  return 0;
}

}  // namespace

std::string FTPRemoteName(const std::string& Path, const std::string& UploadName) {
  std::string name = Path;
  // "reports" with the upload name "out/a.zip" gives "reports/a.zip". An empty Path gets no slash,
  // so the name stays relative to the login folder.
  if (!name.empty() && name.back() != '/') name += '/';
  return name + FileNameOfPath(UploadName);
}

int32_t FTPUploadFiles(const TFTPUploadTarget& Target, const std::vector<std::string>& Files,
                       const std::vector<std::string>& UploadNames, const TUploadProgress& Progress,
                       std::string& ErrorText) {
  ErrorText.clear();
  if (Files.empty()) return 0;
  TFTPSession session(Target.TimeoutMs);
  int32_t result = UploadAll(session, Target, Files, UploadNames, Progress, TotalSizeOfExistingFiles(Files));
  // Copied before Quit, because the reply to QUIT replaces the session's last response and the
  // server's reason would be lost.
  std::string last_response = WithoutClosingLineBreak(session.LastResponse());
  // After a transport failure there is nobody left to say goodbye to.
  if (result == 0 || result == kNetErrorExtended) session.Quit();
  // The server's reply is passed along just for kNetErrorExtended, where the server itself
  // refused. For other codes it could be an earlier, unrelated reply.
  if (result != 0) ErrorText = InternetErrorText(result, result == kNetErrorExtended ? last_response : "");
  return result;
}

}  // namespace qm::crashreport
