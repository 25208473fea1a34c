// The engine's exception classes and the raise helper of its message table.
#include "gridxls/xls_messages.h"

#include "platform/rt/utf.h"

namespace qm::gridxls {

Exception::Exception(std::u16string message)
    : std::runtime_error(platform::Utf16ToUtf8(message)), fMessage(std::move(message)) {}

ETokenException::ETokenException(int32_t token)
    : EExcelException(platform::Format(msg::BadToken, {int64_t{token}})), fToken(token) {}

void RaiseXls(std::u16string_view pattern, std::initializer_list<platform::TFormatArg> args) {
  throw Exception(platform::Format(pattern, args));
}

}  // namespace qm::gridxls
