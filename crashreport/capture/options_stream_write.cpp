// The options stream in the current layout.
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/options_stream_fields.h"

namespace qm::crashreport {

// Writes the option values field by field through one TOptionsFieldWriter, then the exception
// filters, the e-mail message and the customized texts. The order and the width of these calls are
// the stream's layout, so moving, adding or retyping one changes the format for whatever reads it.
// The object itself is not changed.
bool TCrashModuleOptions::SaveToStream(platform::TStream& stream) const {
  const TModuleOptionsValues& v = fValues;
  TOptionsFieldWriter w(stream);
  w.Bool(v.ActivateLog);
  w.Bool(v.ActivateHandle);
  w.Set(v.LogOptions);
  w.Bool(v.AppendLogs);
  w.Bool(v.SaveLogFile);
  w.Enum(v.ForegroundTab);
  w.Bool(v.FreezeActivate);
  w.Int32(v.FreezeTimeout);
  w.String(v.SMTPFrom);
  w.String(v.SMTPHost);
  w.UInt16(v.SMTPPort);
  w.String(v.SMTPUserID);
  w.String(v.SMTPPassword);
  w.Enum(v.TerminateBtnOperation);
  w.Int32(v.ErrorsNumberToSave);
  w.Int32(v.ErrorsNumberToShowTerminateBtn);
  w.String(v.EMailAddresses);
  w.String(v.EMailSubject);
  w.Enum(v.EMailSendMode);
  w.Set(v.ShowOptions);
  w.String(v.OutputPath);
  w.Enum(v.WebSendMode);
  w.String(v.WebURL);
  w.String(v.WebUserID);
  w.String(v.WebPassword);
  // This port takes an Int32, while the SMTP and proxy ports take a UInt16; the widths are part of
  // the layout.
  w.Int32(v.WebPort);
  w.String(v.AttachedFiles);
  w.Set(v.CommonSendOptions);
  w.Set(v.ExceptionDialogOptions);
  w.Int32(v.AutoCloseDialogSecs);
  w.String(v.SupportURL);
  w.String(v.HTMLLayout);
  w.Set(v.CallStackOptions);
  w.Set(v.BehaviourOptions);
  w.Set(v.LeaksOptions);
  w.Enum(v.AutoCrashOperation);
  w.Int32(v.AutoCrashNumber);
  w.Int32(v.AutoCrashMinutes);
  w.Set(v.CompiledFileOptions);
  w.Enum(v.ExceptionDialogType);
  w.String(v.ProxyURL);
  w.String(v.ProxyUserID);
  w.String(v.ProxyPassword);
  w.UInt16(v.ProxyPort);
  for (const std::string* text : {&v.TrakerUserID, &v.TrakerPassword, &v.TrakerAssignTo,
                                  &v.TrakerProject, &v.TrakerCategory, &v.TrakerTrialID,
                                  &v.ZipPassword})
    w.String(*text);
  // The count goes before the records because nothing marks their end. With no filters a 0 is
  // written and the message follows at once.
  w.Int32(fFilters->Count());
  for (int i = 0; i < fFilters->Count(); ++i) {
    const TCrashExceptionFilter& filter = *fFilters->GetItem(i);
    w.Bool(filter.Active);
    w.String(filter.ExceptionClassName);
    w.String(filter.ExceptionMessage);
    w.Enum(filter.ExceptionType);
    w.Enum(filter.DialogType);
    w.Enum(filter.HandlerType);
    w.Enum(filter.ActionType);
  }
  w.String(v.EMailMessage);
  // Texts go out in index order, 0 to 157, with no StreamHasText test, since this layout holds
  // them all.
  for (const std::string& text : v.CustomizedTexts) w.String(text);
  w.String(v.TextsCollection);
  // No call above is checked by itself; success is asked of the writer once, at the end.
  return w.Ok();
}

}  // namespace qm::crashreport
