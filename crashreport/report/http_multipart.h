// The multipart/form-data body in which the crash-report library posts form
// fields and files, shared by the web forms and the report upload. Every
// Content-Disposition line ends with ";" after its last value: servers that
// take the library's uploads have always received it so.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

// Uploads send a file in blocks of this many bytes, with progress after
// each.
inline constexpr size_t kUploadBlock = 1024;

// 27 hyphens and the three numbers as four upper-case hexadecimal digits each.
std::string MultipartBoundary(uint16_t First, uint16_t Second, uint16_t Third);
// MultipartBoundary of three random numbers from 0 to 65534.
std::string RandomMultipartBoundary();

// "Content-Type: multipart/form-data; boundary=" and the boundary.
std::string MultipartContentTypeHeader(const std::string& Boundary);

std::string MultipartFieldPart(const std::string& Boundary, const std::string& Name, const std::string& Value);
std::string MultipartFilePart(const std::string& Boundary, const std::string& Name,
                              const std::string& FileName, const std::string& Bytes);
std::string MultipartEnd(const std::string& Boundary);

// The whole content of the file at Path; false when it cannot be read.
bool ReadFileBytes(const std::string& Path, std::string& Bytes);
// True when Path names an existing regular file.
bool FileExists(const std::string& Path);
// The name of Path without its folder.
std::string FileNameOfPath(const std::string& Path);

}  // namespace qm::crashreport
