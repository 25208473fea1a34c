// Matching exceptions against the filter list.
#include "crashreport/capture/filters_match.h"

#include <algorithm>

#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {
namespace {

// Decides which filter applies to an exception by testing the active ones in list order and
// stopping at the first match. Ordinary exceptions must pass the handled-state test here and then
// the class test, while a TActiveXException is compared by the names it carries.
bool HandledStateQualifies(TFilterExceptionType type, bool handled) {
  switch (type) {
    case TFilterExceptionType::fetHandled: return handled;
    case TFilterExceptionType::fetUnhandled: return !handled;
    case TFilterExceptionType::fetAll: return true;
  }
  return false;
}

}  // namespace

TActiveXException::TActiveXException(std::string_view exceptionType, const std::string& message)
    : std::runtime_error(message), fParents(SplitLines(exceptionType)) {
  // The first name is also kept in fParents, so a filter can match the type itself. Without names
  // the type stays empty.
  if (!fParents.empty()) fExceptionType = fParents.front();
}

bool ExceptionFilterMatches(const void* exceptionObject, const TCrashExceptionFilter& filter,
                            bool handled) {
  // This branch returns before the handled state is looked at.
  if (IsObjectOfClass(exceptionObject, typeid(TActiveXException))) {
    const auto& parents = static_cast<const TActiveXException*>(exceptionObject)->FParents();
    return std::find(parents.begin(), parents.end(), filter.ExceptionClassName) != parents.end();
  }
  if (!HandledStateQualifies(filter.ExceptionType, handled)) return false;
  return IsObjectOfClassName(exceptionObject, filter.ExceptionClassName);
}

int FindMatchingExceptionFilter(const TCrashExceptionsFilters& filters,
                                const void* exceptionObject, bool handled) {
  for (int i = 0; i < filters.Count(); ++i) {
    const TCrashExceptionFilter& filter = *filters.GetItem(i);
    // For an unhandled ordinary exception and three filters naming its class, one inactive, one
    // fetHandled and one fetAll, the result is 2.
    if (filter.Active && ExceptionFilterMatches(exceptionObject, filter, handled)) return i;
  }
  return -1;
}

}  // namespace qm::crashreport
