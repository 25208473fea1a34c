// The walk over a linker's detailed map file (the module's name with the
// extension ".map"): the segment-class table, the detailed segment map, the
// publics by name and by value, and the "Line numbers for" sections. The
// parser hands every row to an overridable operation; TCLMapScanner
// (mapfile_scanner.h) keeps the rows it needs.
//
// The whole map stays in memory and rows carry pointers into it
// (TCLMapString) instead of copied names. The text is untrusted: every scan
// stops at its end.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

// "SSSS:OOOOOOOO" in the map: a hexadecimal segment and offset.
struct TCLMapAddress {
  uint16_t Segment = 0;
  int32_t Offset = 0;
};

// A position inside the loaded map text; nullptr for none.
using TCLMapString = const char*;

class TCLAbstractMapParser {
public:
  // Loads the whole file when it exists; a missing file leaves no stream, an
  // unreadable one an empty stream.
  explicit TCLAbstractMapParser(const std::string& MapFileName);
  virtual ~TCLAbstractMapParser() = default;
  TCLAbstractMapParser(const TCLAbstractMapParser&) = delete;
  TCLAbstractMapParser& operator=(const TCLAbstractMapParser&) = delete;

  // Walks the text and calls the row operations. Does nothing without a stream.
  void Parse();

  // For a pointer at "(": the characters after it up to ")" or CR; otherwise
  // the characters up to the first CR, blank or "(". Empty for nullptr.
  static std::string MapStringToStr(TCLMapString MapString);
  // The bare file name (no folder, no extension) of a "path=value" string.
  static std::string MapStringToFileName(TCLMapString MapString);

  bool HasStream() const { return fHasStream; }
  const std::string& Stream() const { return fText; }
  bool LinkerBug() const { return FLinkerBug; }
  std::string LinkerBugUnitName() const { return MapStringToStr(FLinkerBugUnitName); }

protected:
  virtual void ClassTableRow(const TCLMapAddress& Address, int32_t Len, TCLMapString SectionName,
                             TCLMapString GroupName) = 0;
  virtual void SegmentRow(const TCLMapAddress& Address, int32_t Len, TCLMapString GroupName,
                          TCLMapString UnitName) = 0;
  virtual void PublicByNameRow(const TCLMapAddress& Address, TCLMapString Name) = 0;
  virtual void PublicByValueRow(const TCLMapAddress& Address, TCLMapString Name) = 0;
  virtual void LineUnitRow(TCLMapString UnitName, TCLMapString UnitFileName) = 0;
  virtual void LineNumberRow(int32_t LineNumber, const TCLMapAddress& Address) = 0;

private:
  bool fHasStream = false;
  std::string fText;  // NUL-terminated by std::string, which bounds the static scans
  bool FLinkerBug = false;
  TCLMapString FLinkerBugUnitName = nullptr;
  TCLMapString FLastUnitName = nullptr;
  TCLMapString FLastUnitFileName = nullptr;
};

}  // namespace qm::crashreport
