// Reading the options stream in the layout of OptionsStreamVersion, with the
// conversions that bring older layouts to the current fields.
#include <string_view>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/options_stream_fields.h"

namespace qm::crashreport {
namespace {

// Every filter holds at least its counts and flags: the smallest size it
// can take in the stream, which bounds the count a stream can hold.
constexpr int64_t kSmallestFilter = 1 + 4 + 4 + 4;
// An older filter is two strings, and each takes at least its four-byte length.
constexpr int64_t kSmallestOldFilter = 4 + 4;

// Runs of "1" inserted, at 1-based positions and in this order, into the
// bits of an older ShowOptions to give the current 48 bits.
struct TShowInsertion {
  // Counts in the digits as already lengthened by the insertions before this one, so the order of
  // a table matters.
  int position;
  std::string_view ones;
};
// The 24 bits in use and the 24 ones inserted here make 48.
constexpr TShowInsertion kBefore500[] = {{5, "11"},  {10, "1"},     {13, "1111"},
                                         {23, "1111"}, {31, "111111"}, {42, "1111111"}};
// The 33 bits in use and the 15 ones inserted here make 48.
constexpr TShowInsertion kBefore6000[] = {{6, "1"},    {10, "1"},  {13, "1111"}, {23, "1111"},
                                          {34, "111"}, {41, "1"},  {48, "1"}};

// Writes the old bits as digits, lowest bit first, so that position p is bit p - 1, then inserts
// the runs and reads the digits back as members. With kBefore500, old bits 0 to 3 stay, bits 4 and
// 5 come out on, and old bit 4 moves to bit 6.
template <size_t N>
TShowOptions ConvertedShowOptions(uint64_t oldBits, int usedBits,
                                  const TShowInsertion (&insertions)[N]) {
  std::string digits;
  for (int i = 0; i < usedBits; ++i) digits += ((oldBits >> i) & 1) != 0 ? '1' : '0';
  for (const TShowInsertion& insertion : insertions)
    digits.insert(std::min(digits.size(), static_cast<size_t>(insertion.position - 1)),
                  insertion.ones);
  TShowOptions options;
  for (int i = 0; i < kShowOptionCount && i < static_cast<int>(digits.size()); ++i)
    options.Set(static_cast<TShowOption>(i), digits[static_cast<size_t>(i)] == '1');
  return options;
}

void ReadShowOptions(TOptionsFieldReader& r, uint16_t version, TShowOptions& field) {
  if (version >= 6000) {
    r.Set(field);
    return;
  }
  uint64_t bits = 0;
  // Whole bytes are read, 32 or 40 bits, but only the lowest 24 or 33 are converted. A short
  // stream leaves the field as it was.
  if (!r.Bits(bits, version < 500 ? 4 : 5)) return;
  field = version < 500 ? ConvertedShowOptions(bits, 24, kBefore500)
                        : ConvertedShowOptions(bits, 33, kBefore6000);
}

// A byte that switches one member of a set on (non-zero) or off.
template <typename TSet, typename TEnum>
void ReadMemberByte(TOptionsFieldReader& r, TSet& set, TEnum member) {
  uint8_t flag = 0;
  r.Byte(flag);
  // Without this test a failed read would look like a zero flag and switch the member off.
  if (r.Ok()) set.Set(member, flag != 0);
}

// Fills a filter from either layout. The older one stores only the two texts, so the remaining
// fields get fixed values or follow from the message.
void ReadFilter(TOptionsFieldReader& r, uint16_t version, TCrashExceptionFilter& filter) {
  if (version >= 6000) {
    r.Bool(filter.Active);
    r.String(filter.ExceptionClassName);
    r.String(filter.ExceptionMessage);
    r.Enum(filter.ExceptionType, TFilterExceptionType::fetUnhandled);
    r.Enum(filter.DialogType, TFilterDialogType::fdtCrashLog);
    r.Enum(filter.HandlerType, TFilterHandlerType::fhtCrashLog);
    r.Enum(filter.ActionType, TFilterActionType::fatRestart);
    return;
  }
  r.String(filter.ExceptionClassName);
  r.String(filter.ExceptionMessage);
  filter.Active = true;
  filter.ExceptionType = TFilterExceptionType::fetUnhandled;
  // An older filter with no message shows no dialog; one with a message shows it in a message box.
  filter.DialogType = filter.ExceptionMessage.empty() ? TFilterDialogType::fdtNone
                                                      : TFilterDialogType::fdtMessageBox;
  filter.HandlerType = TFilterHandlerType::fhtNone;
  filter.ActionType = TFilterActionType::fatNone;
}

}  // namespace

// Puts the bytes together lowest first: 0x34 then 0x12 gives 0x1234. The caller's bits change only
// when all the bytes were read.
bool TOptionsFieldReader::Bits(uint64_t& bits, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes && fOk; ++i) {
    uint8_t byte = 0;
    Byte(byte);
    value |= uint64_t{byte} << (8 * i);
  }
  if (fOk) bits = value;
  return fOk;
}

// The order of the reads is the stream's layout, so a field moved or left out shifts everything
// after it. Each version test picks the fields that layout holds. A field the layout lacks keeps
// its value unless a conversion sets it. After a failure the reads do nothing, but the plain
// statements between them still run, hence the many Ok tests.
bool TCrashModuleOptions::LoadFromStream(platform::TStream& stream) {
  const uint16_t V = OptionsStreamVersion();
  TSharedUpdate update(*this);
  TModuleOptionsValues& v = fValues;
  TOptionsFieldReader r(stream);
  uint8_t byte = 0;

  r.Bool(v.ActivateLog);
  r.Bool(v.ActivateHandle);
  r.Set(v.LogOptions);
  if (V < 500) {
    r.Byte(byte);
    // Below 450 the byte has the opposite sense, so a stored 1 becomes 0 and selects edtNone. Any
    // other outcome leaves the dialog type as it was.
    if (V < 450) byte = byte == 0 ? 1 : 0;
    if (r.Ok() && byte == 0) v.ExceptionDialogType = TExceptionDialogType::edtNone;
  }
  r.Bool(v.AppendLogs);
  if (V >= 450 && V < 500) {
    ReadMemberByte(r, v.CommonSendOptions, TCommonSendOption::sndSendEntireLog);
    ReadMemberByte(r, v.CommonSendOptions, TCommonSendOption::sndSendScreenshot);
    ReadMemberByte(r, v.CommonSendOptions, TCommonSendOption::sndShowSendDialog);
  }
  if (V >= 401) {
    r.Bool(v.SaveLogFile);
    byte = static_cast<uint8_t>(v.ForegroundTab);
    r.Byte(byte);
    // Has to come before the range check, which works on current ordinals.
    if (V < 6000 && byte == 3) byte = static_cast<uint8_t>(TForegroundType::ftCPU);
    if (r.Ok() && byte > static_cast<uint8_t>(TForegroundType::ftCPU)) r.Fail();
    if (r.Ok()) v.ForegroundTab = static_cast<TForegroundType>(byte);
  }
  if (V >= 403 && V < 500)
    ReadMemberByte(r, v.ExceptionDialogOptions, TExceptionDialogOption::edoUseCrashLogLookAndFeel);
  if (V >= 420) {
    r.Bool(v.FreezeActivate);
    r.Int32(v.FreezeTimeout);
    // Layouts 420 and 421 hold a value a thousand times larger: 60000 becomes 60. The Ok test
    // keeps a failed read from dividing the value already there.
    if (r.Ok() && V < 422) v.FreezeTimeout /= 1000;
  }
  // Kept aside until the end, because the loop over the customized texts could overwrite it.
  std::string oldFreezeMessage;
  if (V >= 420 && V < 6000) r.String(oldFreezeMessage);
  if (V >= 450) r.String(v.SMTPFrom);
  if (V >= 420) r.String(v.SMTPHost);
  if (V >= 450) r.UInt16(v.SMTPPort);
  if (V >= 421) {
    r.String(v.SMTPUserID);
    r.String(v.SMTPPassword);
    r.Enum(v.TerminateBtnOperation, TTerminateBtnOperation::tbRestart);
  }
  // Runs for every older layout, after the operation itself was read from 421 on: a zero byte
  // overrides that with tbNone, and a non-zero one changes nothing.
  if (V < 6000) {
    r.Byte(byte);
    if (r.Ok() && byte == 0) v.TerminateBtnOperation = TTerminateBtnOperation::tbNone;
  }
  r.Int32(v.ErrorsNumberToSave);
  // Keeps the count from being zero, also when the read failed and the old value was zero.
  if (v.ErrorsNumberToSave == 0) v.ErrorsNumberToSave = 1;
  r.Int32(v.ErrorsNumberToShowTerminateBtn);
  r.String(v.EMailAddresses);
  r.String(v.EMailSubject);
  // Older layouts hold only a yes or no, and the SMTP host decides which way of sending a yes
  // means. The host must therefore have been read by now.
  if (V < 450) {
    r.Byte(byte);
    if (r.Ok() && byte != 0)
      v.EMailSendMode = v.SMTPHost.empty() ? TEmailSendMode::esmEmailClient
                                           : TEmailSendMode::esmSMTPClient;
    else if (r.Ok()) v.EMailSendMode = TEmailSendMode::esmNoSend;
  } else {
    r.Enum(v.EMailSendMode, TEmailSendMode::esmSMTPServer);
  }
  ReadShowOptions(r, V, v.ShowOptions);
  // Read only to step over it; the value is not used.
  if (V < 450) r.Byte(byte);
  r.String(v.OutputPath);
  if (V >= 500) {
    r.Enum(v.WebSendMode, TWebSendMode::wsmBugTracker3);
    r.String(v.WebURL);
    r.String(v.WebUserID);
    r.String(v.WebPassword);
    r.Int32(v.WebPort);
    r.String(v.AttachedFiles);
    r.Set(v.CommonSendOptions);
    // Off after loading any layout from 500 up to 6000, whatever the stored bit was.
    if (V < 6000) v.CommonSendOptions.Exclude(TCommonSendOption::sndAddComputerNameInFileName);
    // Older layouts store one byte of this set, so members of ordinal 8 and above come out off.
    // The 0 asks for the full stored width.
    r.Set(v.ExceptionDialogOptions, V < 6000 ? 1 : 0);
    r.Int32(v.AutoCloseDialogSecs);
    r.String(v.SupportURL);
    r.String(v.HTMLLayout);
    r.Set(v.CallStackOptions);
    if (r.Ok() && V < 6000) v.CallStackOptions.Include(TCallStackOption::csoDoNotStoreProcNames);
    r.Set(v.BehaviourOptions, V < 6000 ? 1 : 0);
  }
  if (V >= 6000) r.Set(v.LeaksOptions);
  if (V >= 500) {
    r.Enum(v.AutoCrashOperation, TTerminateBtnOperation::tbRestart);
    r.Int32(v.AutoCrashNumber);
    r.Int32(v.AutoCrashMinutes);
  }
  if (V >= 6000) {
    r.Set(v.CompiledFileOptions);
    r.Enum(v.ExceptionDialogType, TExceptionDialogType::edtCrashLog);
    r.String(v.ProxyURL);
    r.String(v.ProxyUserID);
    r.String(v.ProxyPassword);
    r.UInt16(v.ProxyPort);
    // The order of this list is the order of the strings in the stream.
    for (std::string* text : {&v.TrakerUserID, &v.TrakerPassword, &v.TrakerAssignTo,
                              &v.TrakerProject, &v.TrakerCategory, &v.TrakerTrialID,
                              &v.ZipPassword})
      r.String(*text);
  }
  int32_t filterCount = 0;
  r.Int32(filterCount);
  const int64_t smallestFilter = V >= 6000 ? kSmallestFilter : kSmallestOldFilter;
  // Bounds the count by what the remaining bytes could hold: with 130 bytes left, a current layout
  // allows at most 10 filters.
  if (r.Ok() && (filterCount < 0 || filterCount > stream.Remaining() / smallestFilter)) r.Fail();
  // The old filters go only once the count is accepted. If a later filter is cut short, that one
  // is not added, but those read before it stay.
  if (r.Ok()) fFilters->Clear();
  for (int32_t i = 0; i < filterCount && r.Ok(); ++i) {
    TCrashExceptionFilter filter;
    ReadFilter(r, V, filter);
    if (r.Ok()) fFilters->Add(filter);
  }
  r.String(v.EMailMessage);
  std::string skipped;
  for (int i = 0; i < kMessageTypeCount; ++i) {
    // Older layouts have one more string ahead of this text; it is read and dropped so that the
    // following texts stay aligned.
    if (V < 6000 && i == MessageTypeIndex(TMessageType::mtLog_CmpTotalMemory)) r.String(skipped);
    if (StreamHasText(i, V)) r.String(v.CustomizedTexts[static_cast<size_t>(i)]);
  }
  if (V >= 6000) r.String(v.TextsCollection);
  // An empty old message leaves the customized text alone.
  if (!oldFreezeMessage.empty())
    v.CustomizedTexts[MessageTypeIndex(TMessageType::mtException_AntiFreeze)] = oldFreezeMessage;
  // False means that reading stopped partway; the fields read up to there stay loaded.
  return r.Ok();
}

}  // namespace qm::crashreport
