// The documented defaults of every setting: what a first run, or a run whose
// settings files are missing or damaged, works with.
//
// The defaults that decide key-word results:
//   text language English (LCID 1033), code page 1252;
//   word symbols: the apostrophes ' and U+2019, allowed only inside a word;
//   hyphens do not separate words ("-" joins the word symbols);
//   numbers are not included in word lists;
//   markup between "<" and ">" is ignored;
//   key words by log-likelihood, maximum p 0.000001, minimum frequency 3,
//   500 key words wanted, negative key words kept, a word must be key in at
//   least 5% of the texts of a multi-text word list.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/toolhub/records.h"

namespace qm::platform {

// Records without defaults of their own start zero-filled.
template <class TRecord>
void FillDefaults(TRecord&) {}

void FillDefaults(textsett_rec32& rec);
void FillDefaults(QM_keywords_settings_type32& rec);
void FillDefaults(TConcSettingsRec32& rec);
void FillDefaults(TMutual_info_settings32& rec);
void FillDefaults(TWordlistIndexSettingsRec& rec);
void FillDefaults(TKWDBSettingsRec& rec);
void FillDefaults(TColoursAndTypefacesRec& rec);
void FillDefaults(TPrinterInfoRec& rec);
void FillDefaults(TRulerAndPlotColoursRec& rec);
void FillDefaults(TWordCloudSettingsRec& rec);
void FillDefaults(TMovingWindowSettingsRec& rec);
void FillDefaults(DetConsistSettings& rec);
void FillDefaults(TCollocateScriptSettingsRec& rec);

// The scalar settings, by the name they have in the scalar file. A per-tool
// or per-item value is stored as "<name>.<qualifier>" and falls back to
// "<name>".
enum class TScalarKind { Bool, Int, Text };

struct TScalarDefault {
  std::string_view name;
  TScalarKind kind;
  std::string_view value;  // as written in the scalar file
  bool persistent;         // false: a value of the running session only
  int64_t least = 0;       // the range a stored Int value must lie in
  int64_t most = 0;
};

// Null when the name is not a known setting.
const TScalarDefault* FindScalarDefault(std::string_view name);
// Every known scalar setting, sorted by name.
std::span<const TScalarDefault> ScalarDefaults();

}  // namespace qm::platform
