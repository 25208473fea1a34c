// The program's resource strings: English texts looked up by the identifier
// the calling code names ("_QMFailedToReadX", "QMWarning", ...). Texts may
// hold Format directives; FormatResource fills them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rt/format.h"

namespace qm::platform {

bool HasResource(std::string_view id);
// The text of id; an unknown identifier gives the identifier itself in
// brackets, so the fault shows on screen instead of an empty message.
std::u16string ResourceText(std::string_view id);
std::u16string FormatResource(std::string_view id, std::initializer_list<TFormatArg> args);

}  // namespace qm::platform
