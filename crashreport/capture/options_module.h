// A module's options: every switch that decides what happens to an exception
// raised in that module (whether it is handled, its filters, the report's
// content, the dialog, the log file's place, sending, termination and
// restart) and the 158 customized texts every caption and message is taken
// from. Each module known to the library owns one; the objects the library
// creates at run time are TCrashModuleOptionsEx.
//
// Every setter stores its value and calls OptionsChanged, which publishes the
// options to the other modules of the process when they are the options of
// the module this library runs in and no bulk update is in progress.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "crashreport/capture/filters_list.h"
#include "crashreport/capture/options_enums.h"
#include "crashreport/capture/options_texts.h"
#include "crashreport/capture/utils_modules.h"
#include "platform/rt/stream.h"

namespace qm::crashreport {

// A value that cannot be converted or assigned.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The page template of web-application error output: the report goes where
// "<%HTML_TAG%>" stands.
std::string DefaultHTMLLayout();

// The fields that SetToDefaultOptions resets and Assign copies, with their
// defaults.
struct TModuleOptionsValues {
  // General and module
  bool ActivateHandle = true;
  bool ActivateLog = false;
  bool FreezeActivate = false;
  int32_t FreezeTimeout = 60;
  std::string TextsCollection = "English";
  TCompiledFileOptions CompiledFileOptions{TCompiledFileOption::cfoReduceFileSize};
  std::string ReproduceText;
  // Report and log file
  TShowOptions ShowOptions = TShowOptions::FromBits(~uint64_t{0});
  TLogOptions LogOptions{TLogOption::loSaveModulesAndProcessesSections,
                         TLogOption::loSaveAssemblerAndCPUSections};
  bool SaveLogFile = true;
  int32_t ErrorsNumberToSave = 32;
  std::string OutputPath;
  TCallStackOptions CallStackOptions{TCallStackOption::csoShowDLLs, TCallStackOption::csoShowPackages,
                                     TCallStackOption::csoShowRuntimeThreads,
                                     TCallStackOption::csoShowWindowsThreads};
  TBehaviourOptions BehaviourOptions{TBehaviourOption::boUseMainModuleOptions,
                                     TBehaviourOption::boCopyLogInCaseOfError,
                                     TBehaviourOption::boHandleSafeCallExceptions};
  TLeaksOptions LeaksOptions{TLeaksOption::loGroupsSonLeaks, TLeaksOption::loHideRuntimeLeaks,
                             TLeaksOption::loFreeAllLeaks, TLeaksOption::loCatchLeaksExceptions};
  // Dialogs
  TExceptionDialogType ExceptionDialogType = TExceptionDialogType::edtMSClassic;
  TExceptionDialogOptions ExceptionDialogOptions{
      TExceptionDialogOption::edoSendErrorReportChecked,
      TExceptionDialogOption::edoAttachScreenshotChecked,
      TExceptionDialogOption::edoShowCopyToClipOption, TExceptionDialogOption::edoShowDetailsButton,
      TExceptionDialogOption::edoShowSendErrorReportOption,
      TExceptionDialogOption::edoShowAttachScreenshotOption};
  TForegroundType ForegroundTab = TForegroundType::ftGeneral;
  int32_t AutoCloseDialogSecs = 0;
  std::string SupportURL;
  std::string HTMLLayout = DefaultHTMLLayout();
  TTerminateBtnOperation TerminateBtnOperation = TTerminateBtnOperation::tbRestart;
  int32_t ErrorsNumberToShowTerminateBtn = 3;
  TTerminateBtnOperation AutoCrashOperation = TTerminateBtnOperation::tbRestart;
  int32_t AutoCrashNumber = 10;
  int32_t AutoCrashMinutes = 1;
  // Sending
  TCommonSendOptions CommonSendOptions{TCommonSendOption::sndShowSendDialog,
                                       TCommonSendOption::sndSendScreenshot,
                                       TCommonSendOption::sndSendLastHTMLPage};
  TEmailSendMode EMailSendMode = TEmailSendMode::esmNoSend;
  std::string EMailAddresses, EMailSubject, EMailMessage;
  bool AppendLogs = false;
  std::string SMTPFrom = "crashreport@localhost";
  std::string SMTPHost;
  uint16_t SMTPPort = 25;
  std::string SMTPUserID, SMTPPassword;
  TWebSendMode WebSendMode = TWebSendMode::wsmNoSend;
  std::string WebURL;
  int32_t WebPort = 0;
  std::string WebUserID, WebPassword;
  std::string AttachedFiles;
  std::string ZipPassword;
  std::string ProxyURL;
  uint16_t ProxyPort = 8080;
  std::string ProxyUserID, ProxyPassword;
  std::string TrakerUserID, TrakerPassword, TrakerAssignTo, TrakerProject, TrakerCategory,
      TrakerTrialID;
  TCustomizedTexts CustomizedTexts = DefaultCustomizedTexts();

  friend bool operator==(const TModuleOptionsValues&, const TModuleOptionsValues&) = default;
};

// The computer's name as it may stand in a file name: at most 15
// characters, each of  " * / : < > ? \ |  replaced by "_".
std::string ComputerNameForFileName(std::string_view computerName);

class TCrashModuleOptions {
public:
  explicit TCrashModuleOptions(std::string_view moduleName);
  virtual ~TCrashModuleOptions();
  TCrashModuleOptions(const TCrashModuleOptions&) = delete;
  TCrashModuleOptions& operator=(const TCrashModuleOptions&) = delete;

  // Copies everything but ModuleName, ModuleHandle and Active; publishes
  // once. EConvertError for a null source.
  virtual void Assign(const TCrashModuleOptions* source);
  // Back to the defaults; ModuleName, ModuleHandle and
  // ForcedTerminateBtnOperation stay. Publishes once.
  virtual void SetToDefaultOptions();

  // The options stream (every stored field; see options_stream.h). Loading
  // reads the layout of OptionsStreamVersion and returns false when the
  // stream ends early or holds an impossible count; the fields read before
  // that keep their new values, the others their old ones.
  virtual bool SaveToStream(platform::TStream& stream) const;
  virtual bool LoadFromStream(platform::TStream& stream);
  // The stream in a file, saved atomically. False when the file cannot be
  // written or opened; the options are then unchanged.
  virtual bool SaveToFile(const std::string& fileName) const;
  virtual bool LoadFromFile(const std::string& fileName);
  // The customized texts alone, as a settings file (see options_texts_file.h).
  bool SaveCustomizedTextsToFile(const std::string& fileName);
  bool LoadCustomizedTextsFromFile(const std::string& fileName);
  // Sharing with the other modules of the process; nothing here.
  virtual void StoreSharedData() {}
  virtual void LoadSharedData() {}

  void BeginSharedUpdate() { ++fSharedData; }
  void EndSharedUpdate() { --fSharedData; }
  void OptionsChanged();

  // The customized texts: as stored, and with their variables expanded (the
  // form every caption and message is shown in).
  const std::string& GetCustomizedTexts(TMessageType index) const;
  void SetCustomizedTexts(TMessageType index, std::string value);
  std::string GetExpandedCustomizedText(TMessageType index) const;

  // Where an output file of that name is written: OutputPath itself when it
  // names a ".clf" file, else OutputPath (or, when empty, the file name's
  // folder, or the executable's folder for a bare name) and the file name.
  // The folders are created, and a path that cannot be written moves into
  // the per-user folder's sub-folder named after the executable.
  std::string OutputFile(std::string_view fileName) const;
  // The log file: baseFile (or ModuleName without ".vshost") with the
  // extension ".clf", placed by OutputFile, with "_" and the computer name
  // before the extension when loAddComputerNameInLogFileName is set.
  std::string OutputLogFile(std::string_view baseFile) const;

  // The stored fields at once, for the stream and for comparisons.
  const TModuleOptionsValues& Values() const { return fValues; }

  // General and module
  bool Active() const { return fActive; }
  virtual void SetActive(bool value);
  const std::string& ModuleName() const { return fModuleName; }
  TModuleHandle ModuleHandle() const { return fModuleHandle; }
  bool ActivateHandle() const { return fValues.ActivateHandle; }
  void SetActivateHandle(bool v) { Change(&TFields::ActivateHandle, v); }
  bool ActivateLog() const { return fValues.ActivateLog; }
  void SetActivateLog(bool v) { Change(&TFields::ActivateLog, v); }
  bool FreezeActivate() const { return fValues.FreezeActivate; }
  virtual void SetFreezeActivate(bool value);
  int32_t FreezeTimeout() const { return fValues.FreezeTimeout; }
  void SetFreezeTimeout(int32_t v) { Change(&TFields::FreezeTimeout, v); }
  const std::string& TextsCollection() const { return fValues.TextsCollection; }
  void SetTextsCollection(std::string v) { Change(&TFields::TextsCollection, std::move(v)); }
  TCompiledFileOptions CompiledFileOptions() const { return fValues.CompiledFileOptions; }
  void SetCompiledFileOptions(TCompiledFileOptions v) { Change(&TFields::CompiledFileOptions, v); }
  TCrashExceptionsFilters& ExceptionsFilters() const { return *fFilters; }
  // Takes ownership of the list.
  void SetExceptionsFilters(std::unique_ptr<TCrashExceptionsFilters> filters);
  const std::string& ReproduceText() const { return fValues.ReproduceText; }
  void SetReproduceText(std::string v) { Change(&TFields::ReproduceText, std::move(v)); }

  // Report and log file
  TShowOptions ShowOptions() const { return fValues.ShowOptions; }
  void SetShowOptions(TShowOptions v) { Change(&TFields::ShowOptions, v); }
  TLogOptions LogOptions() const { return fValues.LogOptions; }
  void SetLogOptions(TLogOptions v) { Change(&TFields::LogOptions, v); }
  bool SaveLogFile() const { return fValues.SaveLogFile; }
  void SetSaveLogFile(bool v) { Change(&TFields::SaveLogFile, v); }
  int32_t ErrorsNumberToSave() const { return fValues.ErrorsNumberToSave; }
  // 0 is stored as 1.
  void SetErrorsNumberToSave(int32_t v) { Change(&TFields::ErrorsNumberToSave, v == 0 ? 1 : v); }
  const std::string& OutputPath() const { return fValues.OutputPath; }
  void SetOutputPath(std::string v) { Change(&TFields::OutputPath, std::move(v)); }
  TCallStackOptions CallStackOptions() const { return fValues.CallStackOptions; }
  void SetCallStackOptions(TCallStackOptions v) { Change(&TFields::CallStackOptions, v); }
  TBehaviourOptions BehaviourOptions() const { return fValues.BehaviourOptions; }
  void SetBehaviourOptions(TBehaviourOptions v) { Change(&TFields::BehaviourOptions, v); }
  TLeaksOptions LeaksOptions() const { return fValues.LeaksOptions; }

  // Dialogs
  TExceptionDialogType ExceptionDialogType() const { return fValues.ExceptionDialogType; }
  void SetExceptionDialogType(TExceptionDialogType v) { Change(&TFields::ExceptionDialogType, v); }
  TExceptionDialogOptions ExceptionDialogOptions() const { return fValues.ExceptionDialogOptions; }
  void SetExceptionDialogOptions(TExceptionDialogOptions v) {
    Change(&TFields::ExceptionDialogOptions, v);
  }
  TForegroundType ForegroundTab() const { return fValues.ForegroundTab; }
  void SetForegroundTab(TForegroundType v) { Change(&TFields::ForegroundTab, v); }
  int32_t AutoCloseDialogSecs() const { return fValues.AutoCloseDialogSecs; }
  void SetAutoCloseDialogSecs(int32_t v) { Change(&TFields::AutoCloseDialogSecs, v); }
  const std::string& SupportURL() const { return fValues.SupportURL; }
  void SetSupportURL(std::string v) { Change(&TFields::SupportURL, std::move(v)); }
  const std::string& HTMLLayout() const { return fValues.HTMLLayout; }
  void SetHTMLLayout(std::string v) { Change(&TFields::HTMLLayout, std::move(v)); }
  TTerminateBtnOperation TerminateBtnOperation() const { return fValues.TerminateBtnOperation; }
  // A forced operation other than tbNone follows the new value.
  void SetTerminateBtnOperation(TTerminateBtnOperation value);
  TTerminateBtnOperation ForcedTerminateBtnOperation() const {
    return fForcedTerminateBtnOperation;
  }
  // Sets both the forced and the plain operation.
  void SetForcedTerminateBtnOperation(TTerminateBtnOperation value);
  int32_t ErrorsNumberToShowTerminateBtn() const { return fValues.ErrorsNumberToShowTerminateBtn; }
  void SetErrorsNumberToShowTerminateBtn(int32_t v) {
    Change(&TFields::ErrorsNumberToShowTerminateBtn, v);
  }
  TTerminateBtnOperation AutoCrashOperation() const { return fValues.AutoCrashOperation; }
  void SetAutoCrashOperation(TTerminateBtnOperation v) { Change(&TFields::AutoCrashOperation, v); }
  int32_t AutoCrashNumber() const { return fValues.AutoCrashNumber; }
  void SetAutoCrashNumber(int32_t v) { Change(&TFields::AutoCrashNumber, v); }
  int32_t AutoCrashMinutes() const { return fValues.AutoCrashMinutes; }
  void SetAutoCrashMinutes(int32_t v) { Change(&TFields::AutoCrashMinutes, v); }

  // Sending
  TCommonSendOptions CommonSendOptions() const { return fValues.CommonSendOptions; }
  void SetCommonSendOptions(TCommonSendOptions v) { Change(&TFields::CommonSendOptions, v); }
  TEmailSendMode EMailSendMode() const { return fValues.EMailSendMode; }
  void SetEMailSendMode(TEmailSendMode v) { Change(&TFields::EMailSendMode, v); }
  const std::string& EMailAddresses() const { return fValues.EMailAddresses; }
  void SetEMailAddresses(std::string v) { Change(&TFields::EMailAddresses, std::move(v)); }
  const std::string& EMailSubject() const { return fValues.EMailSubject; }
  void SetEMailSubject(std::string v) { Change(&TFields::EMailSubject, std::move(v)); }
  const std::string& EMailMessage() const { return fValues.EMailMessage; }
  void SetEMailMessage(std::string v) { Change(&TFields::EMailMessage, std::move(v)); }
  bool AppendLogs() const { return fValues.AppendLogs; }
  void SetAppendLogs(bool v) { Change(&TFields::AppendLogs, v); }
  const std::string& SMTPFrom() const { return fValues.SMTPFrom; }
  void SetSMTPFrom(std::string v) { Change(&TFields::SMTPFrom, std::move(v)); }
  const std::string& SMTPHost() const { return fValues.SMTPHost; }
  void SetSMTPHost(std::string v) { Change(&TFields::SMTPHost, std::move(v)); }
  uint16_t SMTPPort() const { return fValues.SMTPPort; }
  void SetSMTPPort(uint16_t v) { Change(&TFields::SMTPPort, v); }
  const std::string& SMTPUserID() const { return fValues.SMTPUserID; }
  void SetSMTPUserID(std::string v) { Change(&TFields::SMTPUserID, std::move(v)); }
  const std::string& SMTPPassword() const { return fValues.SMTPPassword; }
  void SetSMTPPassword(std::string v) { Change(&TFields::SMTPPassword, std::move(v)); }
  TWebSendMode WebSendMode() const { return fValues.WebSendMode; }
  void SetWebSendMode(TWebSendMode v) { Change(&TFields::WebSendMode, v); }
  const std::string& WebURL() const { return fValues.WebURL; }
  void SetWebURL(std::string v) { Change(&TFields::WebURL, std::move(v)); }
  int32_t WebPort() const { return fValues.WebPort; }
  void SetWebPort(int32_t v) { Change(&TFields::WebPort, v); }
  const std::string& WebUserID() const { return fValues.WebUserID; }
  void SetWebUserID(std::string v) { Change(&TFields::WebUserID, std::move(v)); }
  const std::string& WebPassword() const { return fValues.WebPassword; }
  void SetWebPassword(std::string v) { Change(&TFields::WebPassword, std::move(v)); }
  const std::string& AttachedFiles() const { return fValues.AttachedFiles; }
  void SetAttachedFiles(std::string v) { Change(&TFields::AttachedFiles, std::move(v)); }
  const std::string& ZipPassword() const { return fValues.ZipPassword; }
  void SetZipPassword(std::string v) { Change(&TFields::ZipPassword, std::move(v)); }
  const std::string& ProxyURL() const { return fValues.ProxyURL; }
  void SetProxyURL(std::string v) { Change(&TFields::ProxyURL, std::move(v)); }
  uint16_t ProxyPort() const { return fValues.ProxyPort; }
  void SetProxyPort(uint16_t v) { Change(&TFields::ProxyPort, v); }
  const std::string& ProxyUserID() const { return fValues.ProxyUserID; }
  void SetProxyUserID(std::string v) { Change(&TFields::ProxyUserID, std::move(v)); }
  const std::string& ProxyPassword() const { return fValues.ProxyPassword; }
  void SetProxyPassword(std::string v) { Change(&TFields::ProxyPassword, std::move(v)); }
  const std::string& TrakerUserID() const { return fValues.TrakerUserID; }
  void SetTrakerUserID(std::string v) { Change(&TFields::TrakerUserID, std::move(v)); }
  const std::string& TrakerPassword() const { return fValues.TrakerPassword; }
  void SetTrakerPassword(std::string v) { Change(&TFields::TrakerPassword, std::move(v)); }
  const std::string& TrakerAssignTo() const { return fValues.TrakerAssignTo; }
  void SetTrakerAssignTo(std::string v) { Change(&TFields::TrakerAssignTo, std::move(v)); }
  const std::string& TrakerProject() const { return fValues.TrakerProject; }
  void SetTrakerProject(std::string v) { Change(&TFields::TrakerProject, std::move(v)); }
  const std::string& TrakerCategory() const { return fValues.TrakerCategory; }
  void SetTrakerCategory(std::string v) { Change(&TFields::TrakerCategory, std::move(v)); }
  const std::string& TrakerTrialID() const { return fValues.TrakerTrialID; }
  void SetTrakerTrialID(std::string v) { Change(&TFields::TrakerTrialID, std::move(v)); }

  // Commands of the development environment's build events; copied by
  // Assign and by nothing else.
  const std::string& PreBuildEvent() const { return fPreBuildEvent; }
  void SetPreBuildEvent(std::string v) { ChangeOwn(fPreBuildEvent, std::move(v)); }
  const std::string& PostSuccessfulBuildEvent() const { return fPostSuccessfulBuildEvent; }
  void SetPostSuccessfulBuildEvent(std::string v) {
    ChangeOwn(fPostSuccessfulBuildEvent, std::move(v));
  }
  const std::string& PostFailureBuildEvent() const { return fPostFailureBuildEvent; }
  void SetPostFailureBuildEvent(std::string v) { ChangeOwn(fPostFailureBuildEvent, std::move(v)); }

protected:
  // Direct access for the stream and texts-file readers, which bracket
  // their work with one shared update of their own.
  TModuleOptionsValues& MutableValues() { return fValues; }
  void StoreActive(bool value) { ChangeOwn(fActive, value); }
  void StoreFreezeActivate(bool value) { Change(&TFields::FreezeActivate, value); }

private:
  using TFields = TModuleOptionsValues;

  template <typename T>
  void Change(T TFields::*field, T value) {
    fValues.*field = std::move(value);
    OptionsChanged();
  }
  template <typename T>
  void ChangeOwn(T& field, T value) {
    field = std::move(value);
    OptionsChanged();
  }

  std::string fModuleName;
  TModuleHandle fModuleHandle;
  bool fActive = true;
  TTerminateBtnOperation fForcedTerminateBtnOperation = TTerminateBtnOperation::tbNone;
  std::string fPreBuildEvent, fPostSuccessfulBuildEvent, fPostFailureBuildEvent;
  TModuleOptionsValues fValues;
  std::unique_ptr<TCrashExceptionsFilters> fFilters;
  // Above 0 while a bulk update is in progress: setters do not publish.
  int32_t fSharedData = 0;
};

// Brackets a bulk update: nothing publishes while it lives; at its end the
// options publish once, also when the update failed part-way.
class TSharedUpdate {
public:
  explicit TSharedUpdate(TCrashModuleOptions& options) : fOptions(options) {
    fOptions.BeginSharedUpdate();
  }
  ~TSharedUpdate() {
    fOptions.EndSharedUpdate();
    fOptions.OptionsChanged();
  }
  TSharedUpdate(const TSharedUpdate&) = delete;
  TSharedUpdate& operator=(const TSharedUpdate&) = delete;

private:
  TCrashModuleOptions& fOptions;
};

}  // namespace qm::crashreport
