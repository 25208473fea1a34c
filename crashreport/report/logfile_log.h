// TLogFile: the multi-report crash log (".clf"). The file is the reports one
// after another, each followed by four CR LF pairs; the object holds them
// oldest first, appends, deletes, finds and edits reports and their items by
// item ID ("2.7"), and saves the whole log.
//
// Saving writes a new file beside the log and renames it over the log, so a
// failed save leaves the earlier log whole. A log opened for writing holds
// the lock of its folder until it is destroyed: a second process waits, and
// then loads the log with the first one's reports in it. Text between
// separators that is no report is not counted as one, but is written back
// where it stood.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/report/logfile_lock.h"

namespace qm::crashreport {

// The run of line breaks that ends every report in the file.
inline constexpr std::string_view kLogSeparator = "\r\n\r\n\r\n\r\n";

class TLogFile {
 public:
  // Expands the variables of FileName and moves it into the library's
  // per-user folder when it cannot be used where it is (FileName() tells
  // the place). Loads the log when the file exists; a missing file gives an
  // empty log that the first Save creates. Throws std::system_error when the file
  // exists but cannot be read. A ReadOnly log refuses to overwrite the file
  // it was loaded from.
  TLogFile(const std::string& FileName, bool ReadOnly);
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;
  ~TLogFile();

  // Adds a report as given, first dropping the oldest so that at most MaxNum
  // remain. -1 (or any lower value) keeps all; 0 counts as 1.
  void Append(std::string_view Log, int32_t MaxNum);
  // Throws std::out_of_range for a number that is not a report's.
  void DeleteItem(int32_t ItemNumber);
  void Clear();

  // The newest report holding, for some j, item IDs[j] with value Values[j];
  // -1 when none does. Pairs beyond the shorter list are ignored.
  int32_t FindItem(const std::vector<std::string>& IDs, const std::vector<std::string>& Values) const;
  // Empty for a report number out of range or a missing item.
  std::string GetItemValue(std::string_view ID, int32_t ItemNumber) const;
  // Replaces the item's value, or adds the item with Caption at the end of
  // its section; does nothing for a report number out of range.
  void SetItemValue(std::string_view ID, std::string_view Value, std::string_view Caption,
                    int32_t ItemNumber);

  // Writes the whole log; false, with LastError set and the file as it was,
  // when that fails.
  bool Save();

  // Every report followed by CR LF (each report text ends in three CR LF).
  std::string Text() const;
  int32_t Count() const;
  // The stored text of one report, its three closing CR LF included.
  const std::string& Report(int32_t ItemNumber) const;

  // The XML form of every report (see xmllog_convert.h), and that form
  // written to a file; false when the file cannot be written.
  std::string XML() const;
  bool SaveXMLCopy(const std::string& FileName) const;

  // Decrypts scrambled call-stack names in the XML form.
  const std::string& Password() const { return FPassword; }
  void SetPassword(std::string value) { FPassword = std::move(value); }

  const std::string& FileName() const { return FFileName; }
  const std::string& LastError() const { return fLastError; }

 private:
  struct TLogEntry {
    std::string Text;  // ends with three CR LF pairs
    bool IsReport = true;
  };

  void LoadFromFile();
  void SplitReports(std::string_view text);
  std::string FileText() const;
  // Index into FList of report ItemNumber; FList.size() when out of range.
  std::size_t EntryIndex(int32_t ItemNumber) const;

  std::string FFileName;
  std::vector<TLogEntry> FList;
  std::string FPassword;
  bool fLoadedReadOnly = false;  // loaded from a file that must not be written
  std::unique_ptr<TLogFolderLock> fLock;
  std::string fLastError;
};

}  // namespace qm::crashreport
