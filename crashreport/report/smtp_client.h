// TCrashClientSMTP: the crash-report library's SMTP client socket. It checks
// the greeting and the code of every reply; any refusal throws the
// conversation log as an ECrashSocketError (see net_client_socket.h).
//
// A reply is complete once its last line ("ddd " or "ddd" alone) has
// arrived, so a reply does not have to wait for the quiet second, and a
// reply split by a slow server is still read as one.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "crashreport/report/net_client_socket.h"

namespace qm::crashreport {

using TSMTPCodes = std::initializer_list<uint16_t>;

// The number formed by the decimal digits at the very start of Reply, or -1
// when it does not start with a digit (a run too long for a reply code
// gives a value no code list holds).
int64_t SMTPReplyCode(const std::string& Reply);

// True when Reply ends with the last line of an SMTP reply.
bool IsCompleteSMTPReply(const std::string& Reply);

class TCrashClientSMTP : public TCrashClientSocket {
 public:
  TCrashClientSMTP(std::string Host, uint16_t Port, uint32_t Timeout)
      : TCrashClientSocket(std::move(Host), Port, /*TCP=*/true, Timeout) {}

  // Connects and expects the greeting 220.
  void Open() override;
  // Reads one reply ("Socket timeout." when none comes) and tells whether
  // its code is one of Codes.
  bool GetText(TSMTPCodes Codes);
  // Sends one command line (CR LF added when missing) and checks the
  // reply's code; false only for an empty command, otherwise true or thrown.
  // LoggedAs, when not empty, stands for the command in the conversation
  // log, so that credentials never reach an error text.
  bool SendCommand(const std::string& Command, TSMTPCodes Codes, const std::string& LoggedAs = {});
  // The code of the last reply read (-1 when it had none).
  int64_t LastReplyCode() const { return FLastReplyCode; }

 protected:
  bool IsReplyComplete(const std::string& Reply) const override;

 private:
  int64_t FLastReplyCode = -1;
};

}  // namespace qm::crashreport
