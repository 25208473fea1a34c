// The record factory and the loading of records with their continuation.
#include "gridxls/record_factory.h"

#include "gridxls/biff_fields.h"
#include "gridxls/cell_records.h"
#include "gridxls/chart_records.h"
#include "gridxls/col_info.h"
#include "gridxls/cond_format.h"
#include "gridxls/formula_record_cell.h"
#include "gridxls/hyperlink_records.h"
#include "gridxls/name_record.h"
#include "gridxls/note_record.h"
#include "gridxls/palette_record.h"
#include "gridxls/xf_records.h"
#include "gridxls/label_records.h"
#include "gridxls/record_lists.h"
#include "gridxls/setting_records.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// The data arrives by reference and is moved into the new record, so the caller's vector must not
// be read afterwards. A class used here needs a constructor that takes the id and the data.
template <class TRecord>
std::unique_ptr<TBaseRecord> Make(uint16_t aId, std::vector<uint8_t>& aData) {
  return std::make_unique<TRecord>(aId, std::move(aData));
}

// A header is four bytes: the id in bytes 0 and 1, the data size in bytes 2 and 3. When NextEof(3)
// reports the end of the stream, nothing is read and an EOF header of size 0 is made up, so
// callers meet the end as an ordinary record id and need no test of their own.
void ReadHeader(TOle2File& Workbook, TRecordHeader& Header) {
  if (Workbook.NextEof(3)) {
    Header = TRecordHeader{xlr::EOF_, 0};
    return;
  }
  uint8_t bytes[RecordHeaderSize];
  Workbook.ReadMem(bytes, RecordHeaderSize);
  Header.Id = GetWord(bytes, 0);
  Header.Size = GetWord(bytes, 2);
}

// Reads aSize bytes from the current position, so the stream must stand just behind the header
// that gave the size.
std::vector<uint8_t> ReadData(TOle2File& Workbook, uint16_t aSize) {
  std::vector<uint8_t> data(aSize);
  Workbook.ReadMem(data.data(), aSize);
  return data;
}

// Builds a chain rather than a flat list: each CONTINUE is hung on the one before it. A record
// followed by two of them becomes record, first, second, with the second owned through the first.
// Header must already hold the header that follows aRecord's data; on return it holds the first
// header that is not a CONTINUE, with its data still unread.
void LoadContinues(TOle2File& Workbook, TRecordHeader& Header, TBaseRecord& aRecord) {
  TBaseRecord* link = &aRecord;
  while (Header.Id == xlr::CONTINUE) {
    auto next = std::make_unique<TContinueRecord>(xlr::CONTINUE, ReadData(Workbook, Header.Size));
    // The plain pointer is taken before the move, which leaves next empty; it is needed as the
    // link for the following round.
    TContinueRecord* added = next.get();
    link->AddContinue(std::move(next));
    link = added;
    // The loop condition looks at this header, and its size tells the next round how much to read.
    ReadHeader(Workbook, Header);
  }
}

// The records a STRING may directly follow. SHRFMLA, ARRAY and TABLE are among them because they
// can stand between a formula and the STRING with its text result.
bool FollowsFormulaLike(uint16_t aId) {
  return aId == xlr::FORMULA || aId == xlr::SHRFMLA || aId == xlr::ARRAY || aId == xlr::TABLE;
}

// TABLE and ARRAY belong to the formula before them, a tool tip to the
// hyperlink before it and a STRING to a formula-like record; anywhere else
// they mark a damaged stream. They are read next as records of their own.
void CheckAttachment(uint16_t aPreviousId, uint16_t aNextId) {
  // Ids not named in the switch may follow any record, so belongs starts as true and just the
  // attached kinds can clear it. A HLINKTOOLTIP after a ROW, for example, raises ExcelFileInvalid.
  bool belongs = true;
  switch (aNextId) {
    case xlr::TABLE:
    case xlr::ARRAY: belongs = aPreviousId == xlr::FORMULA; break;
    case xlr::HLINKTOOLTIP: belongs = aPreviousId == xlr::HLINK; break;
    case xlr::STRING: belongs = FollowsFormulaLike(aPreviousId); break;
    default: break;
  }
  if (!belongs) RaiseXls(msg::ExcelFileInvalid);
}

}  // namespace

// The id alone picks the class; the data is handed over without being looked at here. aData is
// taken by value so that it can be moved on into the one record that is made.
std::unique_ptr<TBaseRecord> CreateRecord(uint16_t aId, std::vector<uint8_t> aData) {
  switch (aId) {
    // There is no return or break here: the case relies on RaiseXls throwing, or control would run
    // on into the EOF_ case.
    case xlr::FILEPASS: RaiseXls(msg::FilePasswordProtected);
    case xlr::EOF_: return Make<TEOFRecord>(aId, aData);
    case xlr::PRECISION: return Make<TPrecisionRecord>(aId, aData);
    case xlr::REFMODE: return Make<TRefModeRecord>(aId, aData);
    case xlr::HEADER: return Make<TPageHeaderRecord>(aId, aData);
    case xlr::FOOTER: return Make<TPageFooterRecord>(aId, aData);
    case xlr::DATEMODE: return Make<T1904Record>(aId, aData);
    // The four margins share one class, and the id passed along is what tells them apart. The same
    // holds for HCENTER and VCENTER below.
    case xlr::LEFTMARGIN:
    case xlr::RIGHTMARGIN:
    case xlr::TOPMARGIN:
    case xlr::BOTTOMMARGIN: return Make<TMarginRecord>(aId, aData);
    case xlr::PRINTGRIDLINES: return Make<TPrintGridLinesRecord>(aId, aData);
    case xlr::CONTINUE: return Make<TContinueRecord>(aId, aData);
    case xlr::WINDOW1: return Make<TWindow1Record>(aId, aData);
    case xlr::PANE: return Make<TPaneRecord>(aId, aData);
    case xlr::PLS: return Make<TPlsRecord>(aId, aData);
    case xlr::DEFCOLWIDTH: return Make<TDefColWidthRecord>(aId, aData);
    case xlr::OBJ: return Make<TObjRecord>(aId, aData);
    case xlr::TEMPLATE: return Make<TTemplateRecord>(aId, aData);
    case xlr::GUTS: return Make<TGutsRecord>(aId, aData);
    case xlr::WSBOOL: return Make<TWsBoolRecord>(aId, aData);
    case xlr::HCENTER:
    case xlr::VCENTER: return Make<TPrintCenteredRecord>(aId, aData);
    case xlr::BOUNDSHEET: return Make<TBoundSheetRecord>(aId, aData);
    case xlr::STANDARDWIDTH: return Make<TStandardWidthRecord>(aId, aData);
    case xlr::AUTOFILTERINFO: return Make<TAutoFilterInfoRecord>(aId, aData);
    case xlr::SCL: return Make<TSCLRecord>(aId, aData);
    case xlr::SETUP: return Make<TSetupRecord>(aId, aData);
    case xlr::OBPROJ: return Make<TObProjRecord>(aId, aData);
    case xlr::BOOKBOOL: return Make<TBookBoolRecord>(aId, aData);
    case xlr::MERGECELLS: return Make<TCellMergingRecord>(aId, aData);
    case xlr::SST: return Make<TSSTRecord>(aId, aData);
    case xlr::DVAL: return Make<TDValRecord>(aId, aData);
    case xlr::TXO: return Make<TTXORecord>(aId, aData);
    case xlr::NOTE: return Make<TNoteRecord>(aId, aData);
    case xlr::CF: return Make<TCFRecord>(aId, aData);
    case xlr::CHART_BEGIN: return Make<TBeginRecord>(aId, aData);
    case xlr::CHART_END: return Make<TEndRecord>(aId, aData);
    case xlr::BRAI: return Make<TChartAIRecord>(aId, aData);
    case xlr::HLINK: return Make<THLinkRecord>(aId, aData);
    case xlr::HLINKTOOLTIP: return Make<TScreenTipRecord>(aId, aData);
    case xlr::CODENAME: return Make<TCodeNameRecord>(aId, aData);
    case xlr::DIMENSIONS: return Make<TDimensionsRecord>(aId, aData);
    case xlr::ROW: return Make<TRowRecord>(aId, aData);
    case xlr::DEFAULTROWHEIGHT: return Make<TDefRowHeightRecord>(aId, aData);
    case xlr::WINDOW2: return Make<TWindow2Record>(aId, aData);
    case xlr::BOF: return Make<TBOFRecord>(aId, aData);
    case xlr::BLANK: return Make<TBlankRecord>(aId, aData);
    case xlr::NUMBER: return Make<TNumberRecord>(aId, aData);
    case xlr::RK: return Make<TRKRecord>(aId, aData);
    case xlr::BOOLERR: return Make<TBoolErrRecord>(aId, aData);
    case xlr::MULBLANK: return Make<TMulBlankRecord>(aId, aData);
    case xlr::MULRK: return Make<TMulRKRecord>(aId, aData);
    case xlr::LABELSST: return Make<TLabelSSTRecord>(aId, aData);
    case xlr::LABEL: return Make<TLabelRecord>(aId, aData);
    case xlr::RSTRING: return Make<TRStringRecord>(aId, aData);
    case xlr::FORMULA: return Make<TFormulaRecord>(aId, aData);
    case xlr::ARRAY: return Make<TArrayRecord>(aId, aData);
    case xlr::TABLE: return Make<TTableRecord>(aId, aData);
    case xlr::SHRFMLA: return Make<TShrFmlaRecord>(aId, aData);
    case xlr::NAME: return Make<TNameRecord>(aId, aData);
    case xlr::XF: return Make<TXFRecord>(aId, aData);
    case xlr::FONT: return Make<TFontRecord>(aId, aData);
    case xlr::FORMAT: return Make<TFormatRecord>(aId, aData);
    case xlr::PALETTE: return Make<TPaletteRecord>(aId, aData);
    case xlr::COLINFO: return Make<TColInfoRecord>(aId, aData);
    // INDEX, DBCELL and EXTSST hold stream positions of other data, which stop matching once
    // records are added or change size. The ids in this group get TIgnoreRecord instead of falling
    // to the default, which would keep them as plain records.
    case 0x00D7:  // DBCELL
    case 0x00ED:  // MSODRAWINGSELECTION
    case 0x00FF:  // EXTSST
    case 0x013D:  // TABID
    case 0x01C1:  // RECALCID
    case 0x020B:  // INDEX
    case 0x1060:  // FBI
      return Make<TIgnoreRecord>(aId, aData);
    // A new record class takes effect only once its id has a case above; until then its records
    // come out as plain TBaseRecord objects.
    default: return Make<TBaseRecord>(aId, aData);
  }
}

// Works one header ahead, because whether a record is continued shows only in the header after it.
// A caller reads the first header, then calls this repeatedly with the same Header, which each
// call leaves ready for the next.
std::unique_ptr<TBaseRecord> LoadRecord(TOle2File& Workbook, TRecordHeader& Header) {
  std::unique_ptr<TBaseRecord> record = CreateRecord(Header.Id, ReadData(Workbook, Header.Size));
  // The data must have been read by now, since the next header starts right behind it. This
  // overwrites Header, so the id of the record just made has to come from record->Id() below.
  ReadHeader(Workbook, Header);
  if (Header.Id == xlr::CONTINUE) LoadContinues(Workbook, Header, *record);
  else CheckAttachment(record->Id(), Header.Id);
  return record;
}

}  // namespace qm::gridxls
