// E-mailing the report by SMTP: to the configured mail server (with AUTH
// LOGIN when a user or password is set) or straight to each recipient's
// mail exchanger, one connection and one message per recipient. Progress
// goes to the send-progress dialog through TEmailContext; failures become
// the library's last error ("SMTP", eeEmailSMTPError) and never leave as
// exceptions.
//
// Credentials are sent only when the server asks for them (a 334 reply to
// AUTH LOGIN); a server that does not offer AUTH LOGIN (500, 502) is not
// sent them at all. The conversation log that error texts quote shows them
// hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crashreport/capture/options_texts.h"

namespace qm::crashreport {

// What the e-mail channel needs from the rest of the library; every hook
// may be left empty.
struct TEmailContext {
  // The send-progress dialog (all do nothing while no dialog is open).
  std::function<void(TMessageType Step)> ShowProgressStep;
  std::function<void(int Percent)> SetProgressPosition;
  std::function<void(int Current, int Count)> SetMessageCounters;
  std::function<void()> PumpProgressMessages;
  std::function<void()> CloseProgressDialog;
  // Whether a progress dialog is open to follow the sending of the message.
  bool ProgressDialogOpen = false;

  // The name of the local host for HELO/EHLO; the system's host name when empty.
  std::function<std::string()> LocalHostName;
  // The sender's name for a bare From address.
  std::string DefaultSenderName;
  // The name each attachment is sent under; the file's own name when empty.
  std::function<std::string(const std::string& File)> UploadFileName;
  // The date line's value; the current local time when empty.
  std::function<std::string()> MailDate;
  // The mail exchanger of a recipient (server mode); ResolveMX when empty.
  std::function<std::string(const std::string& Recipient, uint32_t Timeout)> ResolveMailExchanger;
  // Port of the mail exchangers in server mode.
  uint16_t ServerModePort = 25;

  uint32_t TimeoutMs = 30000;
};

// One SMTP connection and dialogue for one recipient.
bool SendSMTPMessage(const TEmailContext& Context, const std::string& From, const std::string& Host, uint16_t Port,
                     const std::string& User, const std::string& Password, const std::string& To,
                     const std::string& Subject, const std::string& Message, const std::vector<std::string>& Files,
                     const std::vector<std::string>& FileList);

// One message per recipient of Recipients ("," or ";" separated); true
// when any was accepted and no error stopped the loop. Subject and Message
// have their %NAME% variables expanded.
bool SendSMTPToRecipients(const TEmailContext& Context, bool ServerMode, const std::string& From, std::string Host,
                          uint16_t Port, std::string User, std::string Password, const std::string& Recipients,
                          const std::string& Subject, const std::string& Message,
                          const std::vector<std::string>& Files, const std::vector<std::string>& FileList);

// The system's host name, as HELO and EHLO give it.
std::string SystemHostName();

}  // namespace qm::crashreport
