// Writing the sheet's text outputs to streams and files.
#include "xlswriter/xls_writer_txt_file.h"

#include <exception>

#include "platform/rt/files.h"
#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

void WriteTextBytes(platform::TStream& AStream, std::string_view ABytes) {
  if (!AStream.Write(ABytes.data(), ABytes.size())) throw Exception("Stream write error");
}

void SaveTextFile(const std::string& AFileName, const std::function<void(platform::TStream&)>& AWrite) {
  // The writer's exception is held across the atomic save, which removes
  // its temporary file only when told of the failure by its result.
  std::exception_ptr failure;
  const bool saved = platform::SaveFileAtomically(AFileName, [&](platform::TStream& AStream) {
    try {
      AWrite(AStream);
      return true;
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  });
  if (failure) std::rethrow_exception(failure);
  if (!saved) throw Exception("Cannot create file \"" + AFileName + "\"");
}

}  // namespace qm::xlswriter
