// Messages of the operating-system exceptions, built without allocation.
#include "crashreport/capture/intercept_exceptions.h"

#include <new>

namespace qm::crashreport {
namespace {

// Appends text to buffer (NUL-terminated, capacity size); async-signal-safe.
void Append(char* buffer, std::size_t size, const char* text) {
  std::size_t at = 0;
  // Stops at size - 1 at the latest, so a full buffer drops further text and keeps its terminator;
  // size must be at least 1.
  while (at + 1 < size && buffer[at] != '\0')
    ++at;
  while (at + 1 < size && *text != '\0')
    buffer[at++] = *text++;
  buffer[at] = '\0';
}

void AppendHex(char* buffer, std::size_t size, uintptr_t value) {
  char digits[2 + 2 * sizeof value + 1];
  digits[0] = '0';
  digits[1] = 'x';
  // Highest digit first at fixed width: with a 64-bit value, i = 0 shifts by 60 and i = 15 by 0,
  // so 0x1F ends in "1F" after 14 zeros.
  for (std::size_t i = 0; i < 2 * sizeof value; ++i)
    digits[2 + i] = "0123456789ABCDEF"[(value >> (4 * (2 * sizeof value - 1 - i))) & 0xF];
  digits[sizeof digits - 1] = '\0';
  Append(buffer, size, digits);
}

const char* SignalDescription(int signalNumber, int signalCode) {
  // Signal codes are numbered per signal, so the code counts only together with SIGFPE.
  if (signalNumber == SIGFPE && signalCode == FPE_INTDIV) return "Division by zero";
  switch (signalNumber) {
    case SIGSEGV: return "Access violation";
    case SIGBUS: return "Bus error";
    case SIGFPE: return "Arithmetic error";
    case SIGILL: return "Illegal instruction";
    case SIGABRT: return "Abnormal termination";
    case SIGTRAP: return "Trace trap";
    default: return "Signal";
  }
}

}  // namespace

// The empty initialiser of fMessage matters: Append looks for the terminator before it writes. The
// longest text, an access violation with two 64-bit addresses, takes 85 of the 160 bytes.
EExternal::EExternal(const TOsExceptionRecord& record) : fRecord(record), fMessage{} {
  Append(fMessage, sizeof fMessage, SignalDescription(record.SignalNumber, record.SignalCode));
  Append(fMessage, sizeof fMessage, " at address ");
  AppendHex(fMessage, sizeof fMessage, record.ExceptionAddress);
  if (record.SignalNumber == SIGSEGV || record.SignalNumber == SIGBUS) {
    Append(fMessage, sizeof fMessage, ". Access of address ");
    AppendHex(fMessage, sizeof fMessage, record.FaultAddress);
  }
  Append(fMessage, sizeof fMessage, ".");
}

EUnknownException::EUnknownException(std::string typeName)
    : fMessage("Exception of type " + (typeName.empty() ? std::string("unknown") : std::move(typeName)) + ".") {}

EExternal* MakeOsException(void* storage, const TOsExceptionRecord& record, bool stackOverflow) {
  // One check serves for the sibling classes too, as none of them adds a field to EExternal.
  static_assert(sizeof(EStackOverflow) <= kOsExceptionStorageSize);
  // Tested before the signal number, since an overflow that arrives as SIGSEGV would otherwise
  // become an EAccessViolation. The message still follows the signal.
  if (stackOverflow)
    return new (storage) EStackOverflow(record);
  switch (record.SignalNumber) {
    case SIGSEGV: return new (storage) EAccessViolation(record);
    case SIGFPE:
      if (record.SignalCode == FPE_INTDIV) return new (storage) EDivByZero(record);
      return new (storage) EMathError(record);
    case SIGILL: return new (storage) EPrivilege(record);
    default: return new (storage) EExternalException(record);
  }
}

// Each throw names its concrete class, because throwing through an EExternal reference would copy
// only the base part and miss handlers for EDivByZero.
void ThrowArithmeticException(const TOsExceptionRecord& record) {
  if (record.SignalCode == FPE_INTDIV)
    throw EDivByZero(record);
  throw EMathError(record);
}

}  // namespace qm::crashreport
