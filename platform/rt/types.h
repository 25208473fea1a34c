// The small enumerations that every tool shares: list types, tool numbers,
// batch modes, three-state answers, where progress is shown, and the period
// basis of dates. Their numeric values are stored in files and settings, so
// they never change.
#pragma once

#include <cstdint>

namespace qm::platform {

// A list's kind. The value is a byte in list streams, headings and file
// headers; values without a name here are still carried through unchanged.
enum class list_type : uint8_t {
  WordList = 0,
  KeyWords = 1,
  KeyWordsDatabase = 2,
  ConsistencyRelations = 3,
  DetailedConsistency = 4,
  Collocates = 5,
  Concordance = 10,
  KeyWordsPlot = 11,
  ConcordancePlot = 12,
  ConcordanceClusters = 13,
  Patterns = 14,
  Associates = 15,
  Clumps = 16,
  FileNames = 17,
  KeyWordLinks = 18,
  Statistics = 19,
  TimeLine = 20,
  Aligner = 21,
  Texts = 22,
  WordListIndex = 23,
  KeyWordClusters = 24,
  NoList = 25,
  Notes = 26,
  RichText = 27,
  MutualInformation = 28,
  Chargrams = 33,
};

// Tables indexed by list type have this many slots (0..42).
inline constexpr int kListTypeSlots = 43;

inline constexpr int ListTypeIndex(list_type t) { return static_cast<int>(t); }

// The suite's tools by number; the number travels in settings calls, file
// checks and controller messages.
enum class tool_type : uint8_t {
  WordListTool = 0,
  ConcordanceTool = 1,
  KeyWordsTool = 2,
  Controller = 4,
};

inline constexpr int kToolSlots = 12;

// 0 not in a batch; 1 one result file per text; 2 one file per folder with
// every text's results; 3 one file per folder with one merged result.
enum class TBatchMode : uint8_t {
  NotInBatch = 0,
  OnePerText = 1,
  OnePerFolderIndividual = 2,
  OnePerFolderAmalgamated = 3,
};

enum class TtriBool : uint8_t { tbFalse = 0, tbTrue = 1, tbUnknown = 2 };

// Whether progress is shown by the controller program or by the tool itself.
enum class TShellOrTool : uint8_t { AtShell = 0, AtTool = 1 };

// The period a date is read at, in time lines and dated columns.
enum class TTimeLinePlotbase : uint8_t {
  Year = 0,
  Month = 1,
  Day = 2,
  Hour = 3,
  Minute = 4,
  Second = 5,
};

// The procedure byte of the key-word settings: 0 chi-square with Yates'
// correction; 1, and every other value, log-likelihood.
enum class keyness_procedure_type : uint8_t { chi_square = 0, log_likelihood = 1 };

}  // namespace qm::platform
