// The record stream of a workbook save: BIFF8 records (u16 identifier,
// u16 body length, body, all little-endian) appended to a byte buffer.
//
// The whole stream is built in memory before it goes into the compound
// file, so that a save that fails part way never reaches the target, and so
// that sheet offsets can be patched and the stream encrypted in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::xlswriter {

// The records the writer emits.
enum class TBiffRecordId : uint16_t {
  FORMULA = 0x0006,
  EOFRecord = 0x000A,  // EOF, a name the C library takes as a macro
  PROTECT = 0x0012,
  PASSWORD = 0x0013,
  HEADER = 0x0014,
  FOOTER = 0x0015,
  EXTERNSHEET = 0x0017,
  NAME = 0x0018,
  WINDOWPROTECT = 0x0019,
  VERTICALPAGEBREAKS = 0x001A,
  HORIZONTALPAGEBREAKS = 0x001B,
  DATEMODE = 0x0022,
  EXTERNNAME = 0x0023,
  LEFTMARGIN = 0x0026,
  RIGHTMARGIN = 0x0027,
  TOPMARGIN = 0x0028,
  BOTTOMMARGIN = 0x0029,
  PRINTHEADERS = 0x002A,
  PRINTGRIDLINES = 0x002B,
  FILEPASS = 0x002F,
  FONT = 0x0031,
  CONTINUE = 0x003C,
  WINDOW1 = 0x003D,
  PANE = 0x0041,
  OBJPROTECT = 0x0063,
  COLINFO = 0x007D,
  GUTS = 0x0080,
  WSBOOL = 0x0081,
  HCENTER = 0x0083,
  VCENTER = 0x0084,
  BOUNDSHEET = 0x0085,
  COUNTRY = 0x008C,
  HIDEOBJ = 0x008D,
  PALETTE = 0x0092,
  SCL = 0x00A0,
  SETUP = 0x00A1,
  MMS = 0x00C1,
  SCENPROTECT = 0x00DD,
  XF = 0x00E0,
  INTERFACEHDR = 0x00E1,
  INTERFACEEND = 0x00E2,
  MERGEDCELLS = 0x00E5,
  MSODRAWINGGROUP = 0x00EB,
  SST = 0x00FC,
  LABELSST = 0x00FD,
  EXTSST = 0x00FF,
  TABID = 0x013D,
  DSF = 0x0161,
  SUPBOOK = 0x01AE,
  DVAL = 0x01B2,
  HLINK = 0x01B8,
  DV = 0x01BE,
  EXCEL9FILE = 0x01C0,
  RECALCID = 0x01C1,
  DIMENSIONS = 0x0200,
  BLANK = 0x0201,
  NUMBER = 0x0203,
  BOOLERR = 0x0205,
  STRING = 0x0207,
  ROW = 0x0208,
  INDEX = 0x020B,
  DEFAULTROWHEIGHT = 0x0225,
  WINDOW2 = 0x023E,
  STYLE = 0x0293,
  FORMAT = 0x041E,
  BOF = 0x0809,
  FEATHEADR = 0x0867,
};

// The longest record body the format allows; longer data goes on in
// CONTINUE records.
inline constexpr size_t kMaxRecordBodySize = 8224;
// Every record starts with its identifier and its body length.
inline constexpr size_t kRecordHeaderSize = 4;

class TBiffRecordWriter {
 public:
  // A whole record at the end of the stream. A body longer than kMaxRecordBodySize throws
  // Exception: no reader could take it, and the stream is left as it was.
  void WriteRecord(TBiffRecordId AId, std::string_view ABody);
  // Records made elsewhere, each complete with its header.
  void WriteRecords(std::string_view ARecords) { FBytes.append(ARecords); }
  // A record whose body is one u16.
  void WriteWordRecord(TBiffRecordId AId, uint16_t AValue);

  // The bytes written so far: the stream offset of the next byte.
  int64_t BytesWrote() const { return static_cast<int64_t>(FBytes.size()); }
  // Overwrites four bytes written earlier (sheet offsets).
  void PatchDWord(int64_t AOffset, uint32_t AValue);

  const std::string& Bytes() const { return FBytes; }
  std::string& Bytes() { return FBytes; }

 private:
  std::string FBytes;
};

// Body helpers beside the u8/u16/u32 appenders of xls_fmt_bytes.h.
void AppendF64(std::string& ABody, double AValue);
// The UTF-16LE bytes of AText.
void AppendUTF16LE(std::string& ABody, std::u16string_view AText);

}  // namespace qm::xlswriter
