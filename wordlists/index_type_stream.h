// TTypeFileStream: the .types file of an index. After the header, a table of
// n int32 offsets (at 61 + 4 x t, the place of type t's record), then every
// type record in ascending type order (24 bytes and the word), then the
// index's grid headings and notes.
#pragma once

#include <cstdint>
#include <map>

#include "datamodel/grid_headings.h"
#include "datamodel/notes_list.h"
#include "wordlists/index_file_stream.h"
#include "wordlists/index_records.h"

namespace qm::wordlists {

// Types keyed by their number, as the type tree holds them.
using TTypesByNumber = std::map<uint32_t, TIndexTypeRec>;

class TTypeFileStream : public TIndexFileStream {
public:
  TTypeFileStream();

  // Opens the file; a file being created gets the standard headings.
  bool OpenTypes(const std::string& filename, TIndexOpenMode Mode);

  datamodel::TGridHeaderList fGridHeadings;
  datamodel::TQuillmarkStringlist fNotes;
  int64_t fGridHeadingsStart = 0;
  int32_t fTypeEntries = 0;

  enum class TTypeRead : uint8_t { Read, Absent, Failed };
  // Type t into rec. Absent when the table has no record for t or the record
  // there is not t's; Failed on a short or impossible read.
  TTypeRead ReadType(uint32_t t, TIndexTypeRec& rec);
  // The headings and notes from the current position; the position before
  // them becomes fGridHeadingsStart.
  bool ReadHeadingsAndNotes();

  // Rewrites the whole file: header with fTypeEntries, the offset table,
  // every type of ATree below fTypeEntries, then headings and notes.
  bool WriteAllData(const TTypesByNumber& ATree);
  // Rewrites only the headings and notes at fGridHeadingsStart.
  bool WriteHeadingsAndNotes();
  // Empties the file; it is rewritten whole at the next save.
  bool Truncate() { return TruncateAt(0); }
};

}  // namespace qm::wordlists
