// Loading, saving and looking up the settings held in memory.
#include "platform/toolhub/toolhub_state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/toolhub/defaults.h"
#include "platform/toolhub/record_fields.h"
#include "platform/toolhub/setting_line.h"
#include "platform/toolhub/settings_files.h"

namespace qm::platform {

namespace {

// Exact, case-sensitive match: "TRUE", "yes" or an empty text give no value, and the caller
// decides what that means.
std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

// The whole text must be the number. from_chars skips no blanks and takes no leading plus sign, so
// "12" gives 12, while "12 ", "+12", "12x" and an empty text give nothing. A number too large for
// 64 bits sets ec and is refused too, rather than being clipped.
std::optional<int64_t> ParseInt(std::string_view text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

// Decides whether a value read from the scalar file may be used. Both ends of an Int's range are
// allowed: with least 1 and most 10, "1" and "10" pass and "11" does not. Any text is valid for a
// Text setting.
bool IsValidScalarValue(const TScalarDefault& setting, std::string_view text) {
  switch (setting.kind) {
    case TScalarKind::Bool:
      return ParseBool(text).has_value();
    case TScalarKind::Int: {
      std::optional<int64_t> v = ParseInt(text);
      return v && *v >= setting.least && *v <= setting.most;
    }
    case TScalarKind::Text:
      return true;
  }
  return false;
}

namespace {

// Holds the settings folder's lock while one change is read, merged and
// written, so that copies of the program running side by side never write
// a file made from a text another copy has replaced meanwhile: each change
// is made to what the last one wrote. The lock is the system's (flock on
// the folder itself) and goes with the process, a crash too.
class TFolderLock {
public:
  // O_CLOEXEC keeps the handle out of programs started by this one; an inherited copy would hold
  // the lock after this object has closed its own.
  explicit TFolderLock(const std::string& folder) : fHandle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // flock waits here while another copy of the program holds the lock. A signal can end that
    // wait early with EINTR, so the call is repeated.
    if (fHandle >= 0)
      while (::flock(fHandle, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~TFolderLock() {
    // Closing the handle is also what releases the lock.
    if (fHandle >= 0) ::close(fHandle);
  }
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

private:
  int fHandle;
};

// "MenuItemChecked.tag80" gives "MenuItemChecked"; a key without a dot comes back whole, since
// find then returns npos.
std::string_view BaseName(std::string_view key) { return key.substr(0, key.find('.')); }

// For names written in the program itself, where an unknown one is a programming mistake and
// throws. Names read from a file go through FindScalarDefault instead, because an unknown one
// there is allowed.
const TScalarDefault& KnownScalar(std::string_view name) {
  const TScalarDefault* d = FindScalarDefault(name);
  if (d == nullptr) throw std::logic_error("unknown setting " + std::string(name));
  return *d;
}

// Joins the name and the first count qualifiers with dots: "MenuItemChecked" and {"tag80"} give
// "MenuItemChecked.tag80" for count 1 and the bare name for count 0. count must not exceed the
// number of qualifiers, as the iterator is not checked.
std::string QualifiedKey(std::string_view name, std::initializer_list<std::string> qualifiers,
                         std::size_t count) {
  std::string key(name);
  auto it = qualifiers.begin();
  for (std::size_t i = 0; i < count; ++i, ++it) key += "." + *it;
  return key;
}

}  // namespace

TToolhubState::TToolhubState(std::string folder) : fFolder(std::move(folder)) {
  ResetToDefaults();
}

std::string TToolhubState::Path(std::string_view fileName) const {
  return (std::filesystem::path(fFolder) / fileName).string();
}

void TToolhubState::ResetToDefaults() {
  // Each record is emptied before FillDefaults runs, so a field that FillDefaults leaves alone
  // does not keep its old value.
  std::apply([](auto&... rec) { ((rec = {}, FillDefaults(rec)), ...); }, fRecords);
  // The map holds only values that differ from "not set"; with no entry, Lookup answers from the
  // table of defaults.
  fScalars.clear();
  // The status bar (item 80) and the main tool bar (item 81) show until
  // the user hides them.
  for (const char* tag : {"tag80", "tag81"}) Store("MenuItemChecked", "true", {tag});
  fProgress = {};
}

// first is the size of fMessages before a step began; what the step added from there on is copied,
// so a problem appears in both lists.
void TToolhubState::NoteProblemsSince(std::size_t first) {
  fProblems.insert(fProblems.end(), fMessages.begin() + static_cast<std::ptrdiff_t>(first), fMessages.end());
}

void TToolhubState::Load() {
  fMessages.clear();
  fProblems.clear();
  // Defaults go in before anything is read, so each later step that gives up on a file or value
  // can simply return and leave them standing.
  ResetToDefaults();
  if (InMemoryOnly()) return;
  std::error_code ec;
  // The error_code form does not throw; a folder that cannot be examined counts as absent. The
  // message goes to fMessages alone and is not counted as a problem.
  if (!std::filesystem::is_directory(fFolder, ec)) {
    fMessages.push_back("no settings are saved in " + fFolder + " yet; using the defaults");
    return;
  }
  std::apply([this](auto&... rec) { (LoadRecord(rec), ...); }, fRecords);
  LoadScalars();
}

// contents is ready for parsing only when the result is Read; for the other results a message has
// already been added.
TFileReadResult TToolhubState::ReadSettingsFile(const std::string& path, std::string& contents) {
  std::string error;
  const TFileReadResult read = ReadWholeFile(path, contents, error);
  switch (read) {
    case TFileReadResult::Missing:
      fMessages.push_back(path + " is missing; using the defaults");
      break;
    case TFileReadResult::Failed:
      fMessages.push_back(error + "; using the defaults");
      break;
    case TFileReadResult::Read:
      contents = SettingsTextAsUtf8(std::move(contents));
      break;
  }
  return read;
}

template <class TRecord>
void TToolhubState::LoadRecord(TRecord& rec) {
  const std::string path = Path(TRecord::kFileName);
  std::string contents;
  const std::size_t first = fMessages.size();
  const TFileReadResult read = ReadSettingsFile(path, contents);
  if (read != TFileReadResult::Read) {
    const bool missing = read == TFileReadResult::Missing;
    // Say fMessages was empty, so first is 0: a missing text file adds message 0, and an earlier
    // binary file beside it adds message 1. Only message 1 is then copied to the problems.
    ReportEarlierBinaryFile(path);
    // The missing file's own message is no problem; an unreadable file or
    // an earlier binary one is.
    if (!missing) NoteProblemsSince(first);
    else if (fMessages.size() > first + 1) NoteProblemsSince(first + 1);
    return;
  }
  // On a NUL character rec is not assigned, so it keeps the defaults that Load put there.
  if (contents.find('\0') != std::string::npos)
    fMessages.push_back(path + " is not a text file; using the defaults");
  else
    rec = ParseRecordText<TRecord>(contents, path, fMessages);
  NoteProblemsSince(first);
}

// Looks only for a file of the same name ending in .dat and never opens it. LoadRecord calls this
// only when the text file gave nothing.
void TToolhubState::ReportEarlierBinaryFile(const std::string& text_path) {
  const std::string binary_path = std::filesystem::path(text_path).replace_extension(".dat").string();
  std::error_code ec;
  if (std::filesystem::exists(binary_path, ec))
    fMessages.push_back(binary_path + " holds settings in the binary form of an earlier version; it is ignored (" +
                        text_path + " is read and written instead)");
}

void TToolhubState::LoadScalars() {
  const std::string path = Path(kScalarFileName);
  std::string contents;
  const std::size_t first = fMessages.size();
  const TFileReadResult read = ReadSettingsFile(path, contents);
  if (read != TFileReadResult::Read) {
    // A missing file is no problem; one that could not be read is.
    if (read == TFileReadResult::Failed) NoteProblemsSince(first);
    return;
  }
  for (auto& [key, value] : ParseScalarFile(contents, path, fMessages)) {
    // The definition is found by the name before the first dot, so all qualified forms of a
    // setting share one kind and range.
    const TScalarDefault* d = FindScalarDefault(BaseName(key));
    // Names this version does not know are kept for the version that wrote them.
    if (d != nullptr && !d->persistent) continue;
    if (d != nullptr && !IsValidScalarValue(*d, value)) {
      fMessages.push_back(path + ": \"" + value + "\" is not a valid value of " + key +
                          "; using the default");
      // The key gets no new entry, so Lookup falls back to what is already stored or to the
      // default.
      continue;
    }
    // Assigning matters here: ResetToDefaults has already stored "true" for tag80 and tag81, and a
    // plain insert would ignore a "false" from the file.
    fScalars.insert_or_assign(key, std::move(value));
  }
  NoteProblemsSince(first);
}

bool TToolhubState::Save() {
  fMessages.clear();
  if (InMemoryOnly()) {
    fMessages.push_back("the settings are held in memory only; nothing was saved");
    return false;
  }
  bool ok = true;
  // SaveRecord stands before "&& ok" so that it runs even after an earlier failure; the other way
  // round, the first failed record would stop the rest from being written. SaveScalars below is
  // placed first for the same reason.
  std::apply([&](const auto&... rec) { ((ok = SaveRecord(rec) && ok), ...); }, fRecords);
  return SaveScalars() && ok;
}

template <class TRecord>
bool TToolhubState::SaveRecord(const TRecord& rec) {
  std::string error;
  if (WriteFileAtomically(Path(TRecord::kFileName), FormatRecordText(rec), error)) return true;
  fMessages.push_back(error);
  return false;
}

bool TToolhubState::SaveScalars() {
  TScalarMap kept;
  for (const auto& [key, value] : fScalars) {
    const TScalarDefault* d = FindScalarDefault(BaseName(key));
    // Unknown names are written back as they were loaded; known settings marked as not persistent
    // are left out.
    if (d == nullptr || d->persistent) kept.emplace(key, value);
  }
  std::string error;
  if (WriteFileAtomically(Path(kScalarFileName), FormatScalarFile(kept), error)) return true;
  fMessages.push_back(error);
  return false;
}

// The shared path of KeepField and KeepScalar: read the file, pass its text to rewrite, and write
// what comes back. rewrite gets a null pointer when the file does not exist and must then return a
// whole new file.
bool TToolhubState::RewriteFile(std::string_view fileName,
                                const std::function<std::string(const std::string*)>& rewrite) {
  fMessages.clear();
  if (InMemoryOnly()) {
    fMessages.push_back("the settings are held in memory only; nothing was saved");
    return false;
  }
  std::string error;
  // Must come before the lock, which opens the folder itself.
  if (!EnsureSettingsFolder(fFolder, error)) {
    fMessages.push_back(error);
    return false;
  }
  // Taken before the read and held until the function returns, so no other holder can change the
  // file between the read and the write.
  const TFolderLock lock(fFolder);
  const std::string path = Path(fileName);
  std::string contents;
  const TFileReadResult read = ReadWholeFile(path, contents, error);
  // An unreadable file must not be handled like a missing one, or rewrite would replace it with a
  // fresh file of defaults.
  if (read == TFileReadResult::Failed) {
    fMessages.push_back(error);
    return false;
  }
  if (read == TFileReadResult::Read) contents = SettingsTextAsUtf8(std::move(contents));
  if (WriteFileAtomically(path, rewrite(read == TFileReadResult::Read ? &contents : nullptr), error)) return true;
  fMessages.push_back(error);
  return false;
}

template <class TRecord>
bool TToolhubState::KeepField(std::string_view field_name) {
  const TRecordTextForm<TRecord>& form = TextFormOf<TRecord>();
  const auto field = std::ranges::find(form.fields, field_name, &TRecordField<TRecord>::name);
  if (field == form.fields.end()) throw std::logic_error("unknown setting " + std::string(field_name));
  // Formatted from the record in memory before the file is touched; the same text serves both the
  // new file and the changed line.
  const std::string value = field->format(Record<TRecord>());
  return RewriteFile(TRecord::kFileName, [&](const std::string* present) {
    TRecord defaults{};
    FillDefaults(defaults);
    // The new file is built from defaults plus this one field, so other unsaved changes in memory
    // do not slip into it.
    if (present == nullptr) {
      TRecord fresh = defaults;
      std::string ignored;
      field->parse(fresh, value, ignored);
      return FormatRecordText(fresh);
    }
    return WithSettingLine(*present, field->name, field->name + " = " + value,
                           SettingsFieldText(field->name, field->meaning, field->format(defaults), value));
  });
}

// The template's body is in this source file, so each record type used from elsewhere needs an
// instantiation like this one or the program will not link.
template bool TToolhubState::KeepField<QM_keywords_settings_type32>(std::string_view field_name);

bool TToolhubState::KeepScalar(std::string_view name, std::initializer_list<std::string> qualifiers) {
  KnownScalar(name);
  const std::string key = QualifiedKey(name, qualifiers, qualifiers.size());
  // The value may come from a less qualified key or the default, yet it is written under the full
  // key.
  const std::string value = Lookup(name, qualifiers);
  return RewriteFile(kScalarFileName, [&](const std::string* present) {
    if (present == nullptr) return FormatScalarFile({{key, value}});
    const std::string line = ScalarLine(key, value);
    return WithSettingLine(*present, key, line, line + "\n");
  });
}

std::string TToolhubState::Lookup(std::string_view name,
                                  std::initializer_list<std::string> qualifiers) const {
  const TScalarDefault& d = KnownScalar(name);
  // Tries the most specific key first and drops one qualifier per round: for qualifiers {a, b} it
  // looks up name.a.b, name.a, then name. The test lowers n before the body uses it, so the
  // unsigned counter ends cleanly after 0, and a name without qualifiers gets one round.
  for (std::size_t n = qualifiers.size() + 1; n-- > 0;) {
    auto it = fScalars.find(QualifiedKey(name, qualifiers, n));
    if (it != fScalars.end()) return it->second;
  }
  return std::string(d.value);
}

// Stores under the full key only, so setting one tool or tag leaves the others and the general
// value unchanged.
void TToolhubState::Store(std::string_view name, std::string value,
                          std::initializer_list<std::string> qualifiers) {
  KnownScalar(name);
  fScalars.insert_or_assign(QualifiedKey(name, qualifiers, qualifiers.size()), std::move(value));
}

// The argument of value_or is worked out on every call, so the setting's default must itself read
// as a boolean, even when a stored value is found. GetInt needs a whole-number default in the same
// way.
bool TToolhubState::GetBool(std::string_view name,
                            std::initializer_list<std::string> qualifiers) const {
  return ParseBool(Lookup(name, qualifiers))
      .value_or(*ParseBool(KnownScalar(name).value));
}

int64_t TToolhubState::GetInt(std::string_view name,
                              std::initializer_list<std::string> qualifiers) const {
  return ParseInt(Lookup(name, qualifiers)).value_or(*ParseInt(KnownScalar(name).value));
}

std::string TToolhubState::GetText(std::string_view name,
                                   std::initializer_list<std::string> qualifiers) const {
  return Lookup(name, qualifiers);
}

// Writes the words that ParseBool reads back; the forms "1" and "0" come only from a file or from
// SetText.
void TToolhubState::SetBool(std::string_view name, bool v,
                            std::initializer_list<std::string> qualifiers) {
  Store(name, v ? "true" : "false", qualifiers);
}

void TToolhubState::SetInt(std::string_view name, int64_t v,
                           std::initializer_list<std::string> qualifiers) {
  Store(name, std::to_string(v), qualifiers);
}

void TToolhubState::SetText(std::string_view name, std::string_view v,
                            std::initializer_list<std::string> qualifiers) {
  Store(name, std::string(v), qualifiers);
}

}  // namespace qm::platform
