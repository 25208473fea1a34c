// The options stream: the current layout round trip, the string form, older
// layouts and their conversions, and malformed streams.
#include <gtest/gtest.h>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/options_stream.h"

namespace qm::crashreport {
namespace {

// Builds streams field by field, as the post-build step and older releases
// wrote them.
class TStreamBuilder {
public:
  TStreamBuilder& Byte(uint8_t v) { fBytes.push_back(v); return *this; }
  TStreamBuilder& Int32(int32_t v) { return Raw(static_cast<uint32_t>(v), 4); }
  TStreamBuilder& UInt16(uint16_t v) { return Raw(v, 2); }
  TStreamBuilder& Raw(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  TStreamBuilder& String(const std::string& s) {
    Int32(static_cast<int32_t>(s.size()));
    for (char c : s) Byte(static_cast<uint8_t>(c ^ kOptionsStringKey));
    return *this;
  }
  TStreamBuilder& Strings(int n) {
    for (int i = 0; i < n; ++i) String("");
    return *this;
  }
  std::vector<uint8_t> fBytes;
};

// Values an older stream carries in the tests below.
struct TOldValues {
  uint8_t dialogFlag = 1, foregroundTab = 0, terminateFlag = 1, emailMode = 0;
  int32_t freezeTimeout = 60;
  std::string freezeMessage, smtpHost, smtpUser = "user";
  uint64_t showBits = 0;
  std::vector<std::pair<std::string, std::string>> filters;
};

std::vector<uint8_t> OldStream(uint16_t V, const TOldValues& o) {
  TStreamBuilder b;
  b.Byte(1).Byte(1).Byte(0x30);
  if (V < 500) b.Byte(o.dialogFlag);
  b.Byte(0);
  if (V >= 450 && V < 500) b.Byte(1).Byte(0).Byte(1);
  if (V >= 401) b.Byte(1).Byte(o.foregroundTab);
  if (V >= 403 && V < 500) b.Byte(1);
  if (V >= 420) b.Byte(0).Int32(o.freezeTimeout);
  if (V >= 420) b.String(o.freezeMessage);
  if (V >= 450) b.String("from@x");
  if (V >= 420) b.String(o.smtpHost);
  if (V >= 450) b.UInt16(2525);
  if (V >= 421) b.String(o.smtpUser).String("pw").Byte(1);
  b.Byte(o.terminateFlag);
  b.Int32(7).Int32(4).String("to@x").String("subject").Byte(o.emailMode);
  b.Raw(o.showBits, V < 500 ? 4 : 5);
  if (V < 450) b.Byte(0);
  b.String("/out");
  if (V >= 500) {
    b.Byte(1).String("http://x").String("wu").String("wp").Int32(80).String("files");
    b.UInt16(0x3FF).Byte(0x0F).Int32(5).String("support").String("layout").Byte(0x01).Byte(0x01);
    b.Byte(2).Int32(20).Int32(3);
  }
  b.Int32(static_cast<int32_t>(o.filters.size()));
  for (const auto& [cls, message] : o.filters) b.String(cls).String(message);
  b.String("body");
  for (int i = 0; i < kMessageTypeCount; ++i) {
    if (i == MessageTypeIndex(TMessageType::mtLog_CmpTotalMemory)) b.String("skipped");
    if (StreamHasText(i, V)) b.String("T" + std::to_string(i));
  }
  return b.fBytes;
}

class OptionsStream : public ::testing::Test {
protected:
  void TearDown() override { SetOptionsStreamVersion(kLibraryVersion); }

  static bool Load(TCrashModuleOptions& options, uint16_t version, std::vector<uint8_t> bytes) {
    SetOptionsStreamVersion(version);
    platform::TMemoryStream stream(std::move(bytes));
    return options.LoadFromStream(stream);
  }
  static std::vector<uint8_t> Saved(const TCrashModuleOptions& options) {
    platform::TMemoryStream stream;
    EXPECT_TRUE(options.SaveToStream(stream));
    return stream.Bytes();
  }
};

void SetEveryStoredField(TCrashModuleOptions& o) {
  o.SetActivateLog(true);
  o.SetActivateHandle(false);
  o.SetLogOptions(TLogOptions::FromBits(0x2D));
  o.SetAppendLogs(true);
  o.SetSaveLogFile(false);
  o.SetForegroundTab(TForegroundType::ftAssembler);
  o.SetFreezeActivate(true);
  o.SetFreezeTimeout(-5);
  o.SetSMTPFrom("from@example.org");
  o.SetSMTPHost("smtp.example.org");
  o.SetSMTPPort(587);
  o.SetSMTPUserID("smtp-user");
  o.SetSMTPPassword("smtp-password");
  o.SetTerminateBtnOperation(TTerminateBtnOperation::tbTerminate);
  o.SetErrorsNumberToSave(100);
  o.SetErrorsNumberToShowTerminateBtn(9);
  o.SetEMailAddresses("a@x;b@x");
  o.SetEMailSubject("Subject");
  o.SetEMailSendMode(TEmailSendMode::esmSMTPServer);
  o.SetShowOptions(TShowOptions::FromBits(0xA5A5A5A5A5A5));
  o.SetOutputPath("%HOME%/logs");
  o.SetWebSendMode(TWebSendMode::wsmBugTracker3);
  o.SetWebURL("https://tracker.example.org");
  o.SetWebUserID("web-user");
  o.SetWebPassword("web-password");
  o.SetWebPort(8443);
  o.SetAttachedFiles("a.txt;b.txt");
  o.SetCommonSendOptions(TCommonSendOptions::FromBits(0x3FF));
  o.SetExceptionDialogOptions(TExceptionDialogOptions::FromBits(0x2AA));
  o.SetAutoCloseDialogSecs(30);
  o.SetSupportURL("https://support.example.org");
  o.SetHTMLLayout("<p><%HTML_TAG%></p>");
  o.SetCallStackOptions(TCallStackOptions::FromBits(0x11));
  o.SetBehaviourOptions(TBehaviourOptions::FromBits(0x1FF));
  o.SetAutoCrashOperation(TTerminateBtnOperation::tbNone);
  o.SetAutoCrashNumber(50);
  o.SetAutoCrashMinutes(7);
  o.SetCompiledFileOptions(TCompiledFileOptions{TCompiledFileOption::cfoUseCL7});
  o.SetExceptionDialogType(TExceptionDialogType::edtCrashLog);
  o.SetProxyURL("proxy.example.org");
  o.SetProxyUserID("proxy-user");
  o.SetProxyPassword("proxy-password");
  o.SetProxyPort(3128);
  o.SetTrakerUserID("tu");
  o.SetTrakerPassword("tp");
  o.SetTrakerAssignTo("ta");
  o.SetTrakerProject("tj");
  o.SetTrakerCategory("tc");
  o.SetTrakerTrialID("tt");
  o.SetZipPassword("zip");
  o.ExceptionsFilters().Add({false, "EConvertError", "Bad number", TFilterExceptionType::fetHandled,
                             TFilterDialogType::fdtMSClassic, TFilterHandlerType::fhtRTL,
                             TFilterActionType::fatRestart});
  o.ExceptionsFilters().Add({});
  o.SetEMailMessage("line 1\r\nline 2\r\n");
  for (int i = 0; i < kMessageTypeCount; ++i)
    o.SetCustomizedTexts(static_cast<TMessageType>(i), "text \xC3\xA9 " + std::to_string(i));
  o.SetTextsCollection("Deutsch");
}

TEST_F(OptionsStream, RoundTripRestoresEveryStoredField) {
  TCrashModuleOptions source("");
  SetEveryStoredField(source);
  TCrashModuleOptions target("");
  ASSERT_TRUE(Load(target, kLibraryVersion, Saved(source)));
  EXPECT_TRUE(target.Values() == source.Values());
  ASSERT_EQ(target.ExceptionsFilters().Count(), 2);
  EXPECT_EQ(*target.ExceptionsFilters().GetItem(0), *source.ExceptionsFilters().GetItem(0));
  EXPECT_EQ(*target.ExceptionsFilters().GetItem(1), *source.ExceptionsFilters().GetItem(1));
}

TEST_F(OptionsStream, DefaultsRoundTrip) {
  TCrashModuleOptions source(""), target("");
  target.SetOutputPath("/changed");
  ASSERT_TRUE(Load(target, kLibraryVersion, Saved(source)));
  EXPECT_TRUE(target.Values() == source.Values());
}

TEST_F(OptionsStream, NotStoredFieldsStay) {
  TCrashModuleOptions source(""), target("");
  source.SetActive(false);
  source.SetReproduceText("clicked twice");
  source.SetForcedTerminateBtnOperation(TTerminateBtnOperation::tbRestart);
  ASSERT_TRUE(Load(target, kLibraryVersion, Saved(source)));
  EXPECT_TRUE(target.Active());
  EXPECT_EQ(target.ReproduceText(), "");
  EXPECT_EQ(target.ForcedTerminateBtnOperation(), TTerminateBtnOperation::tbNone);
}

struct TStringCase {
  std::string written, read;
};

TEST_F(OptionsStream, StringsLoseOnlyALoneFinalLineBreak) {
  const TStringCase cases[] = {
      {"one line\r\n", "one line"}, {"two\r\nlines\r\n", "two\r\nlines\r\n"},
      {"\r\n", ""},                 {"x", "x"},
      {"", ""},                     {"a\r\nb", "a\r\nb"},
  };
  for (const TStringCase& c : cases) {
    platform::TMemoryStream stream;
    ASSERT_TRUE(WriteOptionsString(stream, c.written));
    stream.Seek(0);
    std::string read = "unchanged";
    ASSERT_TRUE(ReadOptionsString(stream, read));
    EXPECT_EQ(read, c.read);
  }
}

TEST_F(OptionsStream, StringBytesAreKeyed) {
  platform::TMemoryStream stream;
  ASSERT_TRUE(WriteOptionsString(stream, "A"));
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{1, 0, 0, 0, 'A' ^ kOptionsStringKey}));
}

TEST_F(OptionsStream, Version421) {
  TOldValues old;
  old.freezeTimeout = 30000;
  old.freezeMessage = "Frozen!";
  TCrashModuleOptions options("");
  ASSERT_TRUE(Load(options, 421, OldStream(421, old)));
  EXPECT_EQ(options.FreezeTimeout(), 30);
  EXPECT_EQ(options.SMTPFrom(), TCrashModuleOptions("").SMTPFrom());
  EXPECT_EQ(options.SMTPPort(), 25);
  EXPECT_EQ(options.SMTPUserID(), "user");
  EXPECT_EQ(options.SMTPPassword(), "pw");
  EXPECT_EQ(options.TerminateBtnOperation(), TTerminateBtnOperation::tbTerminate);
  EXPECT_EQ(options.GetCustomizedTexts(TMessageType::mtException_AntiFreeze), "Frozen!");
  EXPECT_EQ(options.ErrorsNumberToSave(), 7);
  EXPECT_EQ(options.OutputPath(), "/out");
  EXPECT_EQ(options.EMailMessage(), "body");
  // the extra byte after LogOptions is inverted below 450: 1 means no dialog
  EXPECT_EQ(options.ExceptionDialogType(), TExceptionDialogType::edtNone);
}

struct TMailModeCase {
  uint8_t stored;
  const char* host;
  TEmailSendMode mode;
};

TEST_F(OptionsStream, Version440MailModes) {
  const TMailModeCase cases[] = {
      {1, "smtp.example.org", TEmailSendMode::esmSMTPClient},
      {1, "", TEmailSendMode::esmEmailClient},
      {0, "smtp.example.org", TEmailSendMode::esmNoSend},
  };
  for (const TMailModeCase& c : cases) {
    TOldValues old;
    old.emailMode = c.stored;
    old.smtpHost = c.host;
    TCrashModuleOptions options("");
    ASSERT_TRUE(Load(options, 440, OldStream(440, old)));
    EXPECT_EQ(options.EMailSendMode(), c.mode);
    EXPECT_EQ(options.SMTPHost(), c.host);
  }
}

TEST_F(OptionsStream, Version4xxSendFlagsAndTerminateByte) {
  TOldValues old;
  old.terminateFlag = 0;
  old.dialogFlag = 0;
  TCrashModuleOptions options("");
  ASSERT_TRUE(Load(options, 460, OldStream(460, old)));
  EXPECT_TRUE(options.CommonSendOptions().Contains(TCommonSendOption::sndSendEntireLog));
  EXPECT_FALSE(options.CommonSendOptions().Contains(TCommonSendOption::sndSendScreenshot));
  EXPECT_TRUE(options.CommonSendOptions().Contains(TCommonSendOption::sndShowSendDialog));
  EXPECT_TRUE(options.ExceptionDialogOptions().Contains(
      TExceptionDialogOption::edoUseCrashLogLookAndFeel));
  EXPECT_EQ(options.TerminateBtnOperation(), TTerminateBtnOperation::tbNone);
  EXPECT_EQ(options.ExceptionDialogType(), TExceptionDialogType::edtNone);
  EXPECT_EQ(options.SMTPFrom(), "from@x");
  EXPECT_EQ(options.SMTPPort(), 2525);
}

TEST_F(OptionsStream, Version5xxFiltersTabsAndSets) {
  TOldValues old;
  old.foregroundTab = 3;
  old.filters = {{"EConvertError", "Not a number"}, {"EAbort", ""}};
  TCrashModuleOptions options("");
  options.ExceptionsFilters().Add({});
  ASSERT_TRUE(Load(options, 550, OldStream(550, old)));
  EXPECT_EQ(options.ForegroundTab(), TForegroundType::ftCPU);
  ASSERT_EQ(options.ExceptionsFilters().Count(), 2);
  const TCrashExceptionFilter withMessage{true, "EConvertError", "Not a number",
                                          TFilterExceptionType::fetUnhandled,
                                          TFilterDialogType::fdtMessageBox,
                                          TFilterHandlerType::fhtNone, TFilterActionType::fatNone};
  EXPECT_EQ(*options.ExceptionsFilters().GetItem(0), withMessage);
  EXPECT_EQ(options.ExceptionsFilters().GetItem(1)->DialogType, TFilterDialogType::fdtNone);
  EXPECT_FALSE(options.CommonSendOptions().Contains(TCommonSendOption::sndAddComputerNameInFileName));
  EXPECT_EQ(options.ExceptionDialogOptions().Bits(), 0x0Fu);
  EXPECT_EQ(options.CallStackOptions().Bits(), 0x11u);
  EXPECT_EQ(options.BehaviourOptions().Bits(), 0x01u);
  EXPECT_EQ(options.WebSendMode(), TWebSendMode::wsmHTTP);
  EXPECT_EQ(options.AutoCrashNumber(), 20);
  EXPECT_EQ(options.TextsCollection(), "English");
}

// The report items an older layout stored; every other item is switched on.
TEST_F(OptionsStream, OlderShowOptionsMapToTheCurrentItems) {
  using enum TShowOption;
  const std::vector<TShowOption> before500 = {
      soAppStartDate, soAppName, soAppVersionNumber, soAppParameters, soExcDate, soExcAddress,
      soExcModuleName, soExcType, soExcMessage, soUserID, soUserName, soUserEmail,
      soUserPrivileges, soUserCompany, soActCtlsFormClass, soCmpTotalMemory, soCmpFreeMemory,
      soCmpTotalDisk, soCmpFreeDisk, soOSType, soOSBuildN, soOSUpdate, soOSLanguage, soOSCharset};
  const std::vector<TShowOption> before6000 = {
      soAppStartDate, soAppName, soAppVersionNumber, soAppParameters, soAppCompilationDate,
      soExcDate, soExcAddress, soExcModuleName, soExcType, soExcMessage, soUserID, soUserName,
      soUserEmail, soUserPrivileges, soUserCompany, soActCtlsFormClass, soCmpTotalMemory,
      soCmpFreeMemory, soCmpTotalDisk, soCmpFreeDisk, soCmpSysUpTime, soCmpProcessor,
      soCmpDisplayMode, soOSType, soOSBuildN, soOSUpdate, soOSLanguage, soNetIP, soNetSubmask,
      soNetGateway, soNetDNS1, soNetDNS2, soNetDHCP};
  const std::pair<uint16_t, const std::vector<TShowOption>*> layouts[] = {{480, &before500},
                                                                          {550, &before6000}};
  for (const auto& [version, fed] : layouts) {
    for (size_t bit = 0; bit < fed->size(); ++bit) {
      TOldValues old;
      old.showBits = ((uint64_t{1} << fed->size()) - 1) & ~(uint64_t{1} << bit);
      TCrashModuleOptions options("");
      ASSERT_TRUE(Load(options, version, OldStream(version, old)));
      for (int item = 0; item < kShowOptionCount; ++item)
        EXPECT_EQ(options.ShowOptions().Contains(static_cast<TShowOption>(item)),
                  static_cast<TShowOption>(item) != (*fed)[bit])
            << version << " bit " << bit << " item " << item;
    }
  }
}

TEST_F(OptionsStream, TextsOfEachVersion) {
  const uint16_t versions[] = {400, 420, 421, 450, 500, 5999, 6000};
  for (uint16_t V : versions) {
    TCrashModuleOptions options("");
    std::vector<uint8_t> bytes;
    if (V >= 6000) {
      TCrashModuleOptions source("");
      for (int i = 0; i < kMessageTypeCount; ++i)
        source.SetCustomizedTexts(static_cast<TMessageType>(i), "T" + std::to_string(i));
      bytes = Saved(source);
    } else {
      bytes = OldStream(V, {});
    }
    ASSERT_TRUE(Load(options, V, bytes)) << V;
    for (int i = 0; i < kMessageTypeCount; ++i) {
      const auto type = static_cast<TMessageType>(i);
      const std::string expected = StreamHasText(i, V) ? "T" + std::to_string(i)
                                                       : std::string(DefaultCustomizedText(type));
      EXPECT_EQ(options.GetCustomizedTexts(type), expected) << V << " text " << i;
    }
  }
  EXPECT_FALSE(StreamHasText(17, 500));
  EXPECT_TRUE(StreamHasText(17, 499));
  EXPECT_TRUE(StreamHasText(18, 6000));
  for (int i = 0; i < kMessageTypeCount; ++i) EXPECT_TRUE(StreamHasText(i, 6000)) << i;
}

TEST_F(OptionsStream, ACutStreamKeepsWhatItHadAndSaysSo) {
  TCrashModuleOptions source("");
  SetEveryStoredField(source);
  const std::vector<uint8_t> whole = Saved(source);
  for (size_t length = 0; length < whole.size(); ++length) {
    TCrashModuleOptions target("");
    EXPECT_FALSE(Load(target, kLibraryVersion,
                      std::vector<uint8_t>(whole.begin(), whole.begin() + length)))
        << length;
    if (length == 0) {
      EXPECT_TRUE(target.Values() == TCrashModuleOptions("").Values());
    }
  }
  TCrashModuleOptions target("");
  ASSERT_FALSE(Load(target, kLibraryVersion, std::vector<uint8_t>(whole.begin(), whole.begin() + 40)));
  EXPECT_TRUE(target.ActivateLog());
  EXPECT_EQ(target.FreezeTimeout(), -5);
  EXPECT_EQ(target.SMTPFrom(), "from@example.org");
  EXPECT_EQ(target.SMTPHost(), "");
}

// The offset of the filter count in a stream of the options: it is followed
// by EMailMessage, the customized texts and TextsCollection.
size_t FilterCountOffset(const TCrashModuleOptions& options, size_t streamSize) {
  platform::TMemoryStream tail;
  WriteOptionsString(tail, options.EMailMessage());
  for (int i = 0; i < kMessageTypeCount; ++i)
    WriteOptionsString(tail, options.GetCustomizedTexts(static_cast<TMessageType>(i)));
  WriteOptionsString(tail, options.TextsCollection());
  return streamSize - static_cast<size_t>(tail.Size()) - 4;
}

struct TMalformedCase {
  const char* what;
  size_t offset;  // where the bytes are replaced
  std::vector<uint8_t> bytes;
};

TEST_F(OptionsStream, MalformedStreamsAreRefused) {
  TCrashModuleOptions source("");
  source.SetSMTPFrom("");
  const std::vector<uint8_t> whole = Saved(source);
  // Layout of defaults: 7 one-byte fields, FreezeTimeout, then SMTPFrom's length at 11.
  const size_t smtpFromLength = 11;
  const size_t foregroundTab = 5;
  const TMalformedCase cases[] = {
      {"string longer than the stream", smtpFromLength, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"string a little too long", smtpFromLength,
       {static_cast<uint8_t>(whole.size()), static_cast<uint8_t>(whole.size() >> 8), 0, 0}},
      {"enumeration out of range", foregroundTab, {6}},
  };
  for (const TMalformedCase& c : cases) {
    std::vector<uint8_t> bytes = whole;
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    TCrashModuleOptions target("");
    target.SetOutputPath("/kept");
    EXPECT_FALSE(Load(target, kLibraryVersion, bytes)) << c.what;
    EXPECT_EQ(target.OutputPath(), "/kept") << c.what;
    EXPECT_EQ(target.ForegroundTab(), TForegroundType::ftGeneral) << c.what;
  }
}

TEST_F(OptionsStream, ImpossibleFilterCountsAreRefused) {
  const TCrashModuleOptions source("");
  const std::vector<uint8_t> whole = Saved(source);
  const size_t at = FilterCountOffset(source, whole.size());
  ASSERT_EQ(whole[at], 0);
  const int32_t counts[] = {-1, 0x7FFFFFFF, 1000};
  for (int32_t count : counts) {
    std::vector<uint8_t> bytes = whole;
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(count >> (8 * i));
    TCrashModuleOptions withCount("");
    withCount.ExceptionsFilters().Add({});
    EXPECT_FALSE(Load(withCount, kLibraryVersion, bytes)) << count;
    EXPECT_EQ(withCount.ExceptionsFilters().Count(), 1) << count;
  }
}

TEST_F(OptionsStream, NegativeStringLengthsReadAsEmpty) {
  platform::TMemoryStream stream;
  ASSERT_TRUE(platform::WriteInt32(stream, -7));
  ASSERT_TRUE(platform::WriteByte(stream, 'x'));
  stream.Seek(0);
  std::string text = "old";
  ASSERT_TRUE(ReadOptionsString(stream, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(stream.Position(), 4);
}

}  // namespace
}  // namespace qm::crashreport
