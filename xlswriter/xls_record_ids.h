// The identifiers of the BIFF8 records the workbook writer emits and the
// reader handles: one table for both directions.
#pragma once

#include <cstdint>

namespace qm::xlswriter {

// Names the 16-bit type numbers that stand at the head of each BIFF8 record. The file format fixes
// the values, so changing one breaks reading and writing alike. The list ascends by number, which
// makes a duplicate easy to spot when an entry is added.
inline constexpr uint16_t kRecordFORMULA = 0x0006;
// Closes the substream that a BOF record opened, so it occurs once for the workbook globals and
// again for each sheet.
inline constexpr uint16_t kRecordEOF = 0x000A;
inline constexpr uint16_t kRecordPROTECT = 0x0012;
inline constexpr uint16_t kRecordPASSWORD = 0x0013;
inline constexpr uint16_t kRecordHEADER = 0x0014;
inline constexpr uint16_t kRecordFOOTER = 0x0015;
// Formulas that point to other sheets hold an index into this record's list, whose entries in turn
// refer to SUPBOOK records by position.
inline constexpr uint16_t kRecordEXTERNSHEET = 0x0017;
inline constexpr uint16_t kRecordNAME = 0x0018;
inline constexpr uint16_t kRecordWINDOWPROTECT = 0x0019;
inline constexpr uint16_t kRecordVERTICALPAGEBREAKS = 0x001A;
inline constexpr uint16_t kRecordHORIZONTALPAGEBREAKS = 0x001B;
inline constexpr uint16_t kRecordNOTE = 0x001C;
// Tells the 1900 date system from the 1904 one; DateOfSerial counts in the 1900 system.
inline constexpr uint16_t kRecordDATEMODE = 0x0022;
inline constexpr uint16_t kRecordEXTERNNAME = 0x0023;
inline constexpr uint16_t kRecordLEFTMARGIN = 0x0026;
inline constexpr uint16_t kRecordRIGHTMARGIN = 0x0027;
inline constexpr uint16_t kRecordTOPMARGIN = 0x0028;
inline constexpr uint16_t kRecordBOTTOMMARGIN = 0x0029;
inline constexpr uint16_t kRecordPRINTHEADERS = 0x002A;
inline constexpr uint16_t kRecordPRINTGRIDLINES = 0x002B;
// Marks an encrypted stream: the record bodies after it must be decrypted before their fields mean
// anything.
inline constexpr uint16_t kRecordFILEPASS = 0x002F;
// Fonts are addressed by their order in the file, and index 4 is left out of the count, so a
// font's number in the file can differ from its position in a table.
inline constexpr uint16_t kRecordFONT = 0x0031;
// Carries on the body of the record before it when that exceeds the BIFF8 limit of 8224 bytes; it
// has no meaning alone.
inline constexpr uint16_t kRecordCONTINUE = 0x003C;
inline constexpr uint16_t kRecordWINDOW1 = 0x003D;
inline constexpr uint16_t kRecordPANE = 0x0041;
inline constexpr uint16_t kRecordOBJ = 0x005D;
inline constexpr uint16_t kRecordOBJPROTECT = 0x0063;
inline constexpr uint16_t kRecordCOLINFO = 0x007D;
inline constexpr uint16_t kRecordGUTS = 0x0080;
inline constexpr uint16_t kRecordWSBOOL = 0x0081;
inline constexpr uint16_t kRecordHCENTER = 0x0083;
inline constexpr uint16_t kRecordVCENTER = 0x0084;
// Holds the stream position of its sheet's BOF record, which a writer knows only once the sizes of
// the records before that sheet are settled.
inline constexpr uint16_t kRecordBOUNDSHEET = 0x0085;
inline constexpr uint16_t kRecordCOUNTRY = 0x008C;
inline constexpr uint16_t kRecordHIDEOBJ = 0x008D;
inline constexpr uint16_t kRecordPALETTE = 0x0092;
inline constexpr uint16_t kRecordSCL = 0x00A0;
inline constexpr uint16_t kRecordSETUP = 0x00A1;
// Packs neighbouring cells of one row, each with its own format index and RK number, so one record
// yields several cells.
inline constexpr uint16_t kRecordMULRK = 0x00BD;
inline constexpr uint16_t kRecordMULBLANK = 0x00BE;
inline constexpr uint16_t kRecordMMS = 0x00C1;
inline constexpr uint16_t kRecordSCENPROTECT = 0x00DD;
// Cells name their format by the position of its XF record, so the order of these records must not
// change on its own.
inline constexpr uint16_t kRecordXF = 0x00E0;
inline constexpr uint16_t kRecordINTERFACEHDR = 0x00E1;
inline constexpr uint16_t kRecordINTERFACEEND = 0x00E2;
inline constexpr uint16_t kRecordMERGEDCELLS = 0x00E5;
inline constexpr uint16_t kRecordMSODRAWINGGROUP = 0x00EB;
inline constexpr uint16_t kRecordMSODRAWING = 0x00EC;
// Stores the strings shared by the workbook's cells; a LABELSST cell holds just an index into it.
inline constexpr uint16_t kRecordSST = 0x00FC;
inline constexpr uint16_t kRecordLABELSST = 0x00FD;
inline constexpr uint16_t kRecordEXTSST = 0x00FF;
inline constexpr uint16_t kRecordTABID = 0x013D;
inline constexpr uint16_t kRecordDSF = 0x0161;
inline constexpr uint16_t kRecordSUPBOOK = 0x01AE;
inline constexpr uint16_t kRecordDVAL = 0x01B2;
// The text and its formatting runs follow in CONTINUE records.
inline constexpr uint16_t kRecordTXO = 0x01B6;
inline constexpr uint16_t kRecordHLINK = 0x01B8;
inline constexpr uint16_t kRecordDV = 0x01BE;
inline constexpr uint16_t kRecordEXCEL9FILE = 0x01C0;
inline constexpr uint16_t kRecordRECALCID = 0x01C1;
inline constexpr uint16_t kRecordDIMENSIONS = 0x0200;
inline constexpr uint16_t kRecordBLANK = 0x0201;
inline constexpr uint16_t kRecordNUMBER = 0x0203;
inline constexpr uint16_t kRecordLABEL = 0x0204;
inline constexpr uint16_t kRecordBOOLERR = 0x0205;
// Follows a FORMULA record whose result is text, since the formula record itself has no room for
// the string.
inline constexpr uint16_t kRecordSTRING = 0x0207;
inline constexpr uint16_t kRecordROW = 0x0208;
inline constexpr uint16_t kRecordINDEX = 0x020B;
inline constexpr uint16_t kRecordDEFAULTROWHEIGHT = 0x0225;
inline constexpr uint16_t kRecordWINDOW2 = 0x023E;
inline constexpr uint16_t kRecordRK = 0x027E;
inline constexpr uint16_t kRecordSTYLE = 0x0293;
inline constexpr uint16_t kRecordFORMAT = 0x041E;
inline constexpr uint16_t kRecordSHRFMLA = 0x04BC;
inline constexpr uint16_t kRecordBOF = 0x0809;
inline constexpr uint16_t kRecordFEATHEADR = 0x0867;

}  // namespace qm::xlswriter
