// The SMTP dialogue of the e-mail channel (see email_smtp.h).
#include "crashreport/report/email_smtp.h"

#include <unistd.h>

#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/capture/utils_time.h"
#include "crashreport/capture/utils_variables.h"
#include "crashreport/report/base64.h"
#include "crashreport/report/email_message.h"
#include "crashreport/report/net_dns.h"
#include "crashreport/report/net_posix.h"
#include "crashreport/report/smtp_client.h"
#include "platform/rt/datetime.h"

namespace qm::crashreport {

namespace {

// Passed as the logged form of the user and password lines, which are plain base64 and could be
// decoded by anyone reading the log.
constexpr const char* kHiddenCredentials = "<credentials hidden>";

void Show(const TEmailContext& context, TMessageType step) {
  if (context.ShowProgressStep) context.ShowProgressStep(step);
}

// One command with its accepted reply codes, the dialog's messages pumped
// before and after.
void SMTPStep(const TEmailContext& context, TCrashClientSMTP& client, const std::string& command, TSMTPCodes codes,
              const std::string& logged_as = {}) {
  if (context.PumpProgressMessages) context.PumpProgressMessages();
  client.SendCommand(command, codes, logged_as);
  if (context.PumpProgressMessages) context.PumpProgressMessages();
}

void SendGreeting(const TEmailContext& context, TCrashClientSMTP& client, const std::string& user,
                  const std::string& password, const std::string& envelope) {
  std::string host = context.LocalHostName ? context.LocalHostName() : SystemHostName();
  Show(context, TMessageType::mtSendDialog_Connected);
  // One of the two being set is enough to try a login; AUTH is an extension, so that branch greets
  // with EHLO instead of HELO.
  if (user.empty() && password.empty()) {
    SMTPStep(context, client, "HELO " + host, {250});
    SMTPStep(context, client, "RSET", {250});
  } else {
    SMTPStep(context, client, "EHLO " + host, {250});
    SMTPStep(context, client, "RSET", {250});
    // Codes 500 and 502 are accepted here so that a server without this login still gets to MAIL
    // FROM; the reply code then decides whether the login goes on.
    SMTPStep(context, client, "AUTH LOGIN", {334, 500, 502});
    if (client.LastReplyCode() == 334) {
      // The order is fixed by AUTH LOGIN: the user name is answered by another 334, and the
      // password by 235 when the login succeeds.
      SMTPStep(context, client, Base64EncodeString(user), {334}, kHiddenCredentials);
      SMTPStep(context, client, Base64EncodeString(password), {235}, kHiddenCredentials);
    }
  }
  SMTPStep(context, client, "MAIL FROM:<" + envelope + ">", {250});
}

}  // namespace

std::string SystemHostName() {
  // The array is zeroed and gethostname is told of one byte less, so the name stays terminated
  // even when it is cut to fit.
  char name[251] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

bool SendSMTPMessage(const TEmailContext& Context, const std::string& From, const std::string& Host, uint16_t Port,
                     const std::string& User, const std::string& Password, const std::string& To,
                     const std::string& Subject, const std::string& Message, const std::vector<std::string>& Files,
                     const std::vector<std::string>& FileList) {
  try {
    Show(Context, TMessageType::mtSendDialog_Connecting);
    TCrashClientSMTP client(Host, Port, Context.TimeoutMs);
    client.Open();
    TMailMessage mail;
    mail.FromText = SMTPFromText(From, Context.DefaultSenderName);
    // The address goes into the RCPT TO command as well as the message, where a line break would
    // start a new command.
    mail.To = FlattenControlChars(To);
    mail.Subject = Subject;
    mail.Text = Message;
    mail.AttachmentParts = AllAttachmentParts(FileList, Files, Context.UploadFileName);
    SendGreeting(Context, client, User, Password, EnvelopeAddress(mail.FromText));

    Show(Context, TMessageType::mtSendDialog_Sending);
    mail.Date = Context.MailDate ? Context.MailDate() : DateTimeToRFC822(platform::Now());
    mail.Tick = netos::MonotonicMilliseconds();
    // Built before RCPT TO, so an error while composing the text cannot leave the server waiting
    // in the middle of DATA.
    std::string data = SMTPDataText(mail);
    // 251 also means accepted: the server will forward the mail for a user who is not local.
    SMTPStep(Context, client, "RCPT TO:<" + mail.To + ">", {250, 251});
    SMTPStep(Context, client, "DATA", {354});
    // The callback is set only now, so the short commands before it do not move the progress bar.
    if (Context.ProgressDialogOpen && Context.SetProgressPosition) {
      client.SetOnSent([&](TCrashClientSocket&, int32_t sent, int32_t total) {
        // The product is widened because sent * 100 passes the 32-bit range from 21,474,837 bytes
        // on. For example, 30,000,000 of 40,000,000 bytes gives 75; a total of zero shows 100.
        Context.SetProgressPosition(total > 0 ? static_cast<int>(int64_t{sent} * 100 / total) : 100);
      });
    }
    // The text already ends with the line ".", so the whole message goes out as one command with a
    // single reply.
    SMTPStep(Context, client, data, {250});
    client.SetOnSent({});
    return true;
  } catch (...) {
    SetLastLibraryErrorFromException(TCrashLogErrorCode::eeEmailSMTPError, "SMTP");
    return false;
  }
}

bool SendSMTPToRecipients(const TEmailContext& Context, bool ServerMode, const std::string& From, std::string Host,
                          uint16_t Port, std::string User, std::string Password, const std::string& Recipients,
                          const std::string& Subject, const std::string& Message,
                          const std::vector<std::string>& Files, const std::vector<std::string>& FileList) {
  bool result = false;
  // The configured port belongs to the configured server and is not used for mail exchangers.
  if (ServerMode) Port = Context.ServerModePort;
  // Expanded once before the loop, so each recipient gets the same subject and message.
  std::string subject = ExpandVariables(Subject);
  std::string message = ExpandVariables(Message);
  std::vector<std::string> recipients = SplitRecipients(Recipients);
  try {
    for (size_t i = 0; i < recipients.size(); ++i) {
      if (Context.SetProgressPosition) Context.SetProgressPosition(0);
      if (Context.SetMessageCounters)
        Context.SetMessageCounters(static_cast<int>(i + 1), static_cast<int>(recipients.size()));
      if (ServerMode) {
        Show(Context, TMessageType::mtSendDialog_Resolving);
        if (Context.ResolveMailExchanger) {
          Host = Context.ResolveMailExchanger(recipients[i], 30000);
        } else {
          ResolveMX(recipients[i], 30000, Host);
        }
        // The configured credentials are not meant for a recipient's mail exchanger. With both
        // empty, the greeting takes the HELO branch and tries no login.
        User.clear();
        Password.clear();
      }
      // A failed message returns false instead of throwing, so the loop goes on to the next
      // recipient; with three recipients and one failure the result is still true.
      if (SendSMTPMessage(Context, From, Host, Port, User, Password, recipients[i], subject, message, Files,
                          FileList))
        result = true;
    }
  } catch (...) {
    // An exception from a hook or the resolver ends the loop and makes the result false, even if
    // earlier messages were accepted.
    result = false;
    SetLastLibraryErrorFromException(TCrashLogErrorCode::eeEmailSMTPError, "SMTP");
  }
  // Reached after success, failure and an empty recipients list alike, so the dialog does not stay
  // open.
  if (Context.CloseProgressDialog) Context.CloseProgressDialog();
  return result;
}

}  // namespace qm::crashreport
