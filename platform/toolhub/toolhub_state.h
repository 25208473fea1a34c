// The settings held in memory: every record and every scalar that was set,
// with loading from and saving to one settings folder. toolhub.cpp gives it
// the names the tools call; tests may build their own instance.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/toolhub/defaults.h"
#include "platform/toolhub/records.h"
#include "platform/toolhub/settings_files.h"
#include "platform/toolhub/scalar_file.h"

namespace qm::platform {

// The records kept in the settings folder, one file each.
using TStoredRecords =
    std::tuple<textsett_rec32, QM_keywords_settings_type32, TConcSettingsRec32,
               TWordlistIndexSettingsRec, TKWDBSettingsRec, TColoursAndTypefacesRec,
               TPlotSettingsRec, TPrinterInfoRec, TRulerAndPlotColoursRec,
               TClipboardSettingsRec, TWordCloudSettingsRec, TMovingWindowSettingsRec,
               DetConsistSettings, TCollocateScriptSettingsRec, TMutual_info_settings32,
               TTextSelectAtAllList, TTextSelectWithinList>;

// Whether text is a value the setting may hold (Int values within range).
bool IsValidScalarValue(const TScalarDefault& setting, std::string_view text);

class TToolhubState {
public:
  static constexpr const char* kScalarFileName = "settings.txt";

  // Starts from the defaults; call Load() to read the folder. An empty
  // folder keeps the settings in memory only: nothing is read or written.
  explicit TToolhubState(std::string folder);

  const std::string& Folder() const { return fFolder; }
  bool InMemoryOnly() const { return fFolder.empty(); }

  // Reads every file of the folder; what is missing or damaged keeps its
  // default and adds a message.
  void Load();
  // Writes every record and the scalar file (see SaveSettings in toolhub.h).
  bool Save();
  void ResetToDefaults();
  // Writes one setting, as it is in memory, into its file, rewriting only
  // the line that sets it (setting_line.h); a missing file is written whole
  // with that setting alone changed from its default. False, with the
  // reason in Messages(), when the file cannot be read or written or the
  // settings are held in memory only. KeepField knows the fields of the
  // key-word settings.
  template <class TRecord>
  bool KeepField(std::string_view field_name);
  bool KeepScalar(std::string_view name, std::initializer_list<std::string> qualifiers = {});
  const std::vector<std::string>& Messages() const { return fMessages; }
  // The messages about files that exist but could not be used whole
  // (damaged values, unknown names, unreadable or binary files): what a
  // person who edited a file needs to hear. A missing file is not one.
  const std::vector<std::string>& Problems() const { return fProblems; }

  template <class TRecord>
  TRecord& Record() { return std::get<TRecord>(fRecords); }

  // Scalars by name and qualifiers ("kind2", "tool0", ...): the most
  // qualified value that is set, else the table default of the name.
  bool GetBool(std::string_view name, std::initializer_list<std::string> qualifiers = {}) const;
  int64_t GetInt(std::string_view name, std::initializer_list<std::string> qualifiers = {}) const;
  std::string GetText(std::string_view name,
                      std::initializer_list<std::string> qualifiers = {}) const;
  void SetBool(std::string_view name, bool v, std::initializer_list<std::string> qualifiers = {});
  void SetInt(std::string_view name, int64_t v, std::initializer_list<std::string> qualifiers = {});
  void SetText(std::string_view name, std::string_view v,
               std::initializer_list<std::string> qualifiers = {});

  // The progress block is only ever held, never saved.
  TProgressParamsRec& ProgressParams() { return fProgress; }

private:
  std::string Path(std::string_view fileName) const;
  // The whole file at path into contents, as UTF-8; the reason among the
  // messages when it is missing or cannot be read.
  TFileReadResult ReadSettingsFile(const std::string& path, std::string& contents);
  template <class TRecord>
  void LoadRecord(TRecord& rec);
  // A record file of an earlier version (the record's bytes, under the
  // same name ending ".dat") beside a missing text file is named in a
  // message and otherwise left alone.
  void ReportEarlierBinaryFile(const std::string& text_path);
  // Adds the messages from first on to the problems too.
  void NoteProblemsSince(std::size_t first);
  template <class TRecord>
  bool SaveRecord(const TRecord& rec);
  void LoadScalars();
  bool SaveScalars();
  // Writes the text made from the file's present text (or from nothing
  // when it is missing) into the file named fileName.
  bool RewriteFile(std::string_view fileName, const std::function<std::string(const std::string*)>& rewrite);
  std::string Lookup(std::string_view name, std::initializer_list<std::string> qualifiers) const;
  void Store(std::string_view name, std::string value,
             std::initializer_list<std::string> qualifiers);

  std::string fFolder;
  TStoredRecords fRecords;
  TScalarMap fScalars;  // only the values that were set or read
  TProgressParamsRec fProgress;
  std::vector<std::string> fMessages;
  std::vector<std::string> fProblems;
};

}  // namespace qm::platform
