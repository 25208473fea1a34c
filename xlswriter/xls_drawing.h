// The drawings of a workbook save: the pictures and comment boxes of every
// sheet turned into office drawing data (TMSOData), and the BIFF records
// that carry it.
//
// The workbook writer calls, in this order:
//   TMSOData Drawings;
//   PrepareDrawings(Workbook, Drawings);            // before the globals:
//                                                   // comment runs add fonts
//   WriteDrawingGroupRecords(Drawings, Records);    // in the globals, before
//                                                   // RECALCID
//   WriteSheetDrawingRecords(Drawings, s, Records); // in sheet s, after its
//                                                   // cells, before WINDOW2
// A workbook without pictures and comments writes no byte through them.
#pragma once

#include <cstdint>

namespace qm::xlswriter {

class TBiffRecordWriter;
class TMSOData;
class TWorkbook;

// Registers every sheet's pictures, then every sheet's comments, with
// anchors walked over the sheet's row heights and column widths, and
// numbers the shapes. Throws what TMSOData::AddBLIPData throws for a
// picture that cannot be read.
void PrepareDrawings(TWorkbook& AWorkbook, TMSOData& AData);

// MSODRAWINGGROUP with the drawing group data, the part beyond one record
// in CONTINUE records; nothing when there is no shape.
void WriteDrawingGroupRecords(const TMSOData& AData, TBiffRecordWriter& ARecords);

// The drawing records of one sheet; nothing for a sheet without shapes.
void WriteSheetDrawingRecords(const TMSOData& AData, int32_t ASheetIndex, TBiffRecordWriter& ARecords);

}  // namespace qm::xlswriter
