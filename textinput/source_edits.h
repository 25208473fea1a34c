// Writing edits back into source texts: a marker element inserted at a hit,
// or the spaces of a multi-word search word joined at a hit, each logged in
// a UTF-16 edit log. The concordance decides what goes where; these routines
// only change files.
//
// Edits are made safe the same way throughout:
//   - a text is edited only when its unedited copy "<name>.original" exists,
//     which BackUpSourceTextOnce makes before the first edit of a run;
//   - positions are byte offsets in the file, and the bytes written are in the
//     file's own encoding (8-bit code page, UTF-8, UTF-16 in either order), so
//     an edit touches only its own span and later byte offsets move by exactly
//     the bytes reported;
//   - the edited text is written beside the file and renamed over it once
//     complete, so a failed write leaves the text as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::textinput {

enum class TModifySourceTexts : uint8_t { mst_none, mst_set, mst_search_word, mst_undo };

// The current local date and time as "yyyymmddhhnn".
std::u16string EditTimeStamp();

// text as an empty element: "<ut_" in front unless it begins with "<", and
// "/>" after it unless it ends with ">".
std::u16string MakeEditMarkerTag(const std::u16string& text);

// The word the edit log writes for each kind: "", "SET", "SEARCHWORD", "UNDO".
std::u16string EditKindWord(TModifySourceTexts kind);

// The name the unedited text is kept under.
std::string SourceTextBackupName(const std::string& fileName);
bool HasSourceTextBackup(const std::string& fileName);

// Copies the text to its backup name the first time a run meets it (the
// names met so far are in backedUp). An existing backup is never replaced:
// it holds the text as it was before any edit. True when the backup exists
// afterwards; a name whose backup failed stays out of backedUp, so the next
// edit tries again. An empty name does nothing and gives false.
bool BackUpSourceTextOnce(const std::string& fileName, std::vector<std::string>& backedUp);

// Makes markerText a marker element (MakeEditMarkerTag) and inserts it into
// the file at bytePosition, which must be the start of a character (or the
// end of the text). codePage encodes the marker when the file is 8-bit
// text. Result: the number of bytes inserted, which is what every later byte
// offset of the text moves by; 0 when nothing was inserted (no backup, an
// archive, document or read-only text, a position outside the text or inside
// a character, or a failed write).
int32_t InsertEditMarkerIntoSourceText(const std::string& fileName, std::u16string& markerText,
                                       int64_t bytePosition, uint32_t codePage);

// Joins the words of the span of length characters (UTF-16 units of the
// decoded text) that starts at bytePosition: every space of the span that is
// not inside a tag ("<" opens the inside of a tag, ">" closes it, tracked
// from the start of the span) becomes joiningCharacter. The joining
// character must take as many bytes as a space in the file's encoding, so the
// text keeps its length and no byte offset moves. oldSpan receives the span
// as it was; on any failure it is empty, the result is false and the file is
// unchanged (the same conditions as for InsertEditMarkerIntoSourceText).
bool JoinSpacesInSourceText(const std::string& fileName, char16_t joiningCharacter, int64_t bytePosition,
                            std::u16string& oldSpan, int32_t length, uint32_t codePage);

// Where the edit log is kept: "source text edits.txt" in the user's
// read-write folder; empty while that folder is unknown.
std::string SourceTextEditLogPath();

// Appends one TAB-separated line about an edit to the log at logPath (a
// UTF-16 text; the lines already there are kept as they are) and makes, in
// marker, the marker element that names the edit: initials, or "_" when
// there are none, followed by the line's number in the log. The line: the
// initials (or the user's login name), time stamp, file name, marker, kind
// word and byte position, each followed by a TAB; then for mst_set two empty
// fields and the element text as a marker element, for mst_search_word the
// element text (the span as it was) and the search word, each followed by a
// TAB; then a final TAB. TABs and line breaks inside a field become spaces
// so that every edit keeps one line. False when the log cannot be read or
// written (the marker is made all the same).
bool AddSourceTextEditLogLine(const std::string& logPath, const std::u16string& elementText,
                              const std::string& fileName, const std::u16string& initials,
                              std::u16string& marker, TModifySourceTexts kind, int64_t bytePosition,
                              const std::u16string& searchWord, const std::u16string& timeStamp);

}  // namespace qm::textinput
