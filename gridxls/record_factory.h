// The record factory: reads one record of the Workbook stream with the
// CONTINUE records that follow it, and makes the object of the class its id
// selects. Ids without a class of their own give a plain TBaseRecord, which
// is written back byte for byte.
#pragma once

#include <memory>
#include <vector>

#include "gridxls/base_record.h"
#include "gridxls/ole2_file.h"

namespace qm::gridxls {

// A record of the class the id selects, holding aData. FILEPASS raises
// "File is password protected": encrypted workbooks are not read.
std::unique_ptr<TBaseRecord> CreateRecord(uint16_t aId, std::vector<uint8_t> aData);

// On entry Header holds the header just read and the stream stands at the
// record's data; on return Header holds the next record's header, or
// (EOF, 0) at the end of the stream, and the stream stands at its data.
std::unique_ptr<TBaseRecord> LoadRecord(TOle2File& Workbook, TRecordHeader& Header);

}  // namespace qm::gridxls
