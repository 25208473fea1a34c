// Exception filters: an ordered list per module's options. A filter names an
// exception class (matching it and every class derived from it) and says
// which dialog to show, which handler takes the exception, what to do with
// the process afterwards, and optionally which message to show instead of
// the exception's own. The list owns its records; every change tells the
// owning options object, which publishes it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::crashreport {

class TCrashModuleOptions;

enum class TFilterExceptionType : uint8_t { fetAll, fetHandled, fetUnhandled };
enum class TFilterDialogType : uint8_t {
  fdtNone, fdtUnchanged, fdtMessageBox, fdtMSClassic, fdtCrashLog,
};
enum class TFilterHandlerType : uint8_t { fhtNone, fhtRTL, fhtCrashLog };
enum class TFilterActionType : uint8_t { fatNone, fatTerminate, fatRestart };

struct TCrashExceptionFilter {
  bool Active = true;
  std::string ExceptionClassName;
  // Shown instead of the exception's message when not empty; may hold
  // variables.
  std::string ExceptionMessage;
  TFilterExceptionType ExceptionType = TFilterExceptionType::fetAll;
  TFilterDialogType DialogType = TFilterDialogType::fdtUnchanged;
  TFilterHandlerType HandlerType = TFilterHandlerType::fhtCrashLog;
  TFilterActionType ActionType = TFilterActionType::fatNone;

  friend bool operator==(const TCrashExceptionFilter&, const TCrashExceptionFilter&) = default;
};

// An index outside a list.
class EListError : public std::out_of_range {
public:
  explicit EListError(int index);
};

class TCrashExceptionsFilters {
public:
  // owner may be null for a list that belongs to no options object yet.
  explicit TCrashExceptionsFilters(TCrashModuleOptions* owner);
  TCrashExceptionsFilters(const TCrashExceptionsFilters&) = delete;
  TCrashExceptionsFilters& operator=(const TCrashExceptionsFilters&) = delete;

  int Count() const { return static_cast<int>(fItems.size()); }
  // The record at index; EListError outside the list.
  TCrashExceptionFilter* GetItem(int index) const;

  int Add(const TCrashExceptionFilter& item);
  // index may be Count() to append; EListError otherwise outside the list.
  void Insert(int index, const TCrashExceptionFilter& item);
  // EListError outside the list, before anything is removed.
  void Delete(int index);
  void Clear();
  // Independent copies of the source's records.
  void Assign(const TCrashExceptionsFilters& source);

  TCrashModuleOptions* Owner() const { return fOwner; }
  void SetOwner(TCrashModuleOptions* owner) { fOwner = owner; }

private:
  void Changed();

  TCrashModuleOptions* fOwner;
  std::vector<std::unique_ptr<TCrashExceptionFilter>> fItems;
};

}  // namespace qm::crashreport
