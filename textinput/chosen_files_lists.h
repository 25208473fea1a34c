// The parts a set of chosen texts is made of: a holder per text (which owns
// the text's jump list), the list of holders in the set's order, the list of
// folders (each folder once; a text names its folder by line number), the
// note lines and the running totals. Each part reads and writes its own
// section of the chosen-texts file; a reader never keeps half of a section.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rt/stream.h"
#include "textinput/chosen_file_records.h"

namespace qm::textinput {

class TChosenFileHolder {
public:
  // Keeps a copy of D and shares D's jump list; when D has none, the holder
  // makes an empty one, so every holder has a jump list.
  explicit TChosenFileHolder(const TChosenFile_BaseRec& D);

  // The stored form: 64 record bytes with the folder index as -|index| - 1
  // and the record version raised to at least 2 (the raised version stays),
  // then the short name and the jump list. True only when all of it moved.
  bool SaveToStream(platform::TStream& s);
  // Reads that form. The holder changes only when all of it was read and
  // the stored folder index has the negative form.
  bool ReadFromStream(platform::TStream& s);

  TChosenFile_BaseRec data;
};

class TChosenFilesList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  // The caller keeps index within 0..Count()-1.
  TChosenFileHolder& operator[](int32_t index) { return *fItems[static_cast<std::size_t>(index)]; }
  const TChosenFileHolder& operator[](int32_t index) const {
    return *fItems[static_cast<std::size_t>(index)];
  }

  // The index of the new entry.
  int32_t Add(std::unique_ptr<TChosenFileHolder> holder);
  void Delete(int32_t index);
  void Exchange(int32_t a, int32_t b);
  void Clear();
  // Keeps the entries whose flag is false, in their order.
  void RemoveFlagged(const std::vector<bool>& flagged);

  // A copy of entry i's record; an all-zero record outside 0..Count()-1.
  TChosenFile_BaseRec GetFileRec(int32_t i) const;
  // The positions of the entries with this size and short name, in the
  // list's order: a look-up that stays quick however many texts are
  // chosen. It relies on no entry's size or name changing in place.
  const std::vector<int32_t>& WithSizeAndName(int64_t size, const std::string& short_name);
  // Every entry's jump positions into ascending order.
  void SortTheJumps();

  // int32 count, then each holder's stored form.
  bool SaveToStream(platform::TStream& s);
  // Appends the entries read. Nothing is appended unless every entry was
  // read whole; a count that the stream cannot hold is refused.
  bool LoadFromStream(platform::TStream& s);

  // The record sorting compares entries against.
  TChosenFile_BaseRec base;

private:
  // Any change but appending moves entries: the look-up is made again.
  void ForgetPositions();

  std::vector<std::unique_ptr<TChosenFileHolder>> fItems;
  // Entries 0..fPositionsKnown-1 by size and name ("size/name").
  std::unordered_map<std::string, std::vector<int32_t>> fPositions;
  std::size_t fPositionsKnown = 0;
};

// Lines of text with the stored form of the chosen-texts file: int32 n, the
// number of UTF-16 units of the lines each followed by CR LF, then those
// units (or n bytes of 8-bit text in the oldest layout).
class TChosenLines {
public:
  int32_t Count() const { return static_cast<int32_t>(fLines.size()); }
  const std::u16string& operator[](int32_t index) const {
    return fLines[static_cast<std::size_t>(index)];
  }
  void Add(std::u16string line) { fLines.push_back(std::move(line)); }
  void Clear() { fLines.clear(); }
  const std::vector<std::u16string>& Lines() const { return fLines; }

  // The lines, each followed by CR LF.
  std::u16string Text() const;
  bool SaveToStream(platform::TStream& s) const;
  // With n <= 0 the lines stay as they were. Otherwise the text, trimmed of
  // blanks and control characters at both ends, replaces the lines (split at
  // CR, LF or CR LF). False, with the lines unchanged, when n exceeds what
  // the stream holds or the text did not all come.
  bool ReadFromStream(platform::TStream& s, bool sixteen_bit = true);

protected:
  std::vector<std::u16string> fLines;
};

// Folder names without trailing delimiter; a folder's index is its line.
class TChosenFoldersList : public TChosenLines {
public:
  // The first line equal to folder, or -1. Case counts: on this system two
  // folders whose names differ only in case are two folders.
  int32_t IndexOf(std::string_view folder) const;
  // The folder of a line as a file-system path; empty outside the list.
  std::string Folder(int32_t index) const;
  // Index of the appended line.
  int32_t AddFolder(std::string_view folder);
};

// Note lines kept with the set.
class TChosenNotesList : public TChosenLines {};

class TExtraStats {
public:
  // The version is first raised to at least 2, which stays.
  bool SaveToStream(platform::TStream& s);
  bool LoadFromStream(platform::TStream& s) { return ReadExtraStatsRecord(s, data); }

  TFileInfoExtraStatsRec data;
};

}  // namespace qm::textinput
