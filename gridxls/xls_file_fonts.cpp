// TGxXLSFile: the workbook's fonts by BIFF font index. Index 4 has never
// been stored in BIFF8 files, so the indexes above it sit one position
// lower in the list.
#include "gridxls/font_records.h"
#include "gridxls/xls_file.h"

namespace qm::gridxls {

namespace {

constexpr int32_t UnusedFontIndex = 4;

int32_t FontPosition(int32_t Index, int32_t Count) {
  const int32_t position = Index == UnusedFontIndex ? 0 : Index > UnusedFontIndex ? Index - 1 : Index;
  return position >= 0 && position < Count ? position : 0;
}

}  // namespace

int32_t TGxXLSFile::FontListCount() { return Model().Globals().Fonts().Count() + 1; }

TGxFont TGxXLSFile::GetFontList(int32_t Index) {
  TFontRecordList& fonts = Model().Globals().Fonts();
  return fonts.Items(FontPosition(Index, fonts.Count()))->GxFont();
}

void TGxXLSFile::SetFontList(int32_t Index, const TGxFont& Font) {
  if (Index == UnusedFontIndex) return;
  TFontRecordList& fonts = Model().Globals().Fonts();
  fonts.SetItems(FontPosition(Index, fonts.Count()), TFontRecord::CreateFromGxFont(Font));
}

int32_t TGxXLSFile::AddFont(const TGxFont& Font) { return Model().Globals().Fonts().AddFont(Font); }

}  // namespace qm::gridxls
