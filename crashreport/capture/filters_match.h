// Finding the filter that applies to an exception: the first active filter,
// in list order, whose class is the exception's class or one of its
// ancestors (names compared ignoring case and surrounding blanks) and whose
// exception type accepts the exception's handled state. Exceptions that
// crossed a safecall boundary (TActiveXException) are matched against the
// class names they carry instead, exactly, whatever the handled state.
//
// An exception object is the address of a thrown C++ object of polymorphic
// class (single inheritance, as every exception class of the program); a
// pointer that is not a valid object never matches.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/capture/filters_list.h"

namespace qm::crashreport {

// An error reported through a safecall boundary. exceptionType holds the
// class name of the exception raised on the far side and the names of its
// ancestors, one per line; reports show the first as the exception's type.
class TActiveXException : public std::runtime_error {
public:
  TActiveXException(std::string_view exceptionType, const std::string& message);

  const std::string& FExceptionType() const { return fExceptionType; }
  const std::vector<std::string>& FParents() const { return fParents; }

private:
  std::string fExceptionType;
  std::vector<std::string> fParents;
};

bool ExceptionFilterMatches(const void* exceptionObject, const TCrashExceptionFilter& filter,
                            bool handled);
// The index of the first active matching filter; -1 when none matches.
int FindMatchingExceptionFilter(const TCrashExceptionsFilters& filters,
                                const void* exceptionObject, bool handled);

}  // namespace qm::crashreport
