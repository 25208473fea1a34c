// The workbook reader's handlers of the globals substream: encryption, the
// sheet list, fonts, number formats, cell formats, the palette and shared
// strings.
#include <algorithm>
#include <string>

#include "xlswriter/biff_stream.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_font.h"
#include "xlswriter/xls_palette.h"
#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_reader_filepass.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

namespace {

// The low two bits of a sheet's options: 0 visible, 1 hidden, 2 hidden so
// that users cannot show it.
constexpr uint16_t kSheetVisibilityBits = 0x0003;

}  // namespace

void TXLSReader::ReadFilePass(TReaderBody& ABody) {
  const TFilePass filePass = ParseFilePass(ABody.Bytes(ABody.Remaining()));
  if (filePass.Kind == TFilePassKind::fpOtherEncryption)
    throw Exception("Error: data is protected, and this encryption type not supported.");
  if (filePass.Kind == TFilePassKind::fpStrongRC4) throw Exception("Error: strong encryption not supported.");
  TMD5Digest keyDigest;
  if (!OpenFilePass(filePass, FPassword, keyDigest))
    throw Exception("Error: file is protected, and password is invalid!");
  FBIFFStream->SetBIFF8Encryption(keyDigest);
}

void TXLSReader::ReadBoundSheet(TReaderBody& ABody) {
  ABody.Skip(4);
  const uint16_t options = ABody.U16();
  const uint8_t length = ABody.U8();
  const bool wide = (ABody.U8() & k16BitCharacters) != 0;
  const std::u16string name = ABody.Characters(length, wide);
  TSheet& sheet = FWorkbook.Sheets().Add(name);
  FLinkTable.LocalDocument().AddSheetName(name);
  if ((options & kSheetVisibilityBits) != 0) sheet.SetVisible(false);
}

void TXLSReader::ReadFont(TReaderBody& ABody) {
  TVirtualFontTable& fonts = FWorkbook.FontTable();
  // The default fonts give way to the file's only once one of its fonts
  // has been read whole: a damaged first record must not leave no font.
  TFontData font = fonts.ClearBuffer();
  if (!RecordToFontData(ABody.Bytes(ABody.Remaining()), font)) RaiseRecordNotProcessed();
  // Formats read before the first font point into the default fonts, which
  // the file's fonts would replace under them.
  if (!FFontRecordsExist && FXFRecordsExist) RaiseRecordNotProcessed();
  if (!FFontRecordsExist) {
    fonts.Clear();
    FFontRecordsExist = true;
  }
  fonts.ClearBuffer() = font;
  fonts.SaveChangedBufferWithDuplicates();
}

void TXLSReader::ReadFormat(TReaderBody& ABody) {
  const uint16_t formatId = ABody.U16();
  const uint16_t length = ABody.U16();
  const bool wide = (ABody.U8() & k16BitCharacters) != 0;
  FWorkbook.FormatStrings().AddFormatAndIfmt(ABody.Characters(length, wide), formatId);
}

void TXLSReader::ReadXF(TReaderBody& ABody) {
  TVirtualXFTable& xfs = FWorkbook.XFTable();
  // As with the fonts: the default formats stay until one XF reads whole.
  TXFData xf = xfs.ClearBuffer();
  if (!RecordToXFData(ABody.Bytes(ABody.Remaining()), xf)) RaiseRecordNotProcessed();
  if (xf.FontIndex > kMissingFileFontIndex - 1) --xf.FontIndex;
  // A font the file does not hold would fail every later use of the
  // format; the default font stands in for it.
  if (xf.FontIndex >= FWorkbook.FontTable().Count()) xf.FontIndex = 0;
  const int formatPosition = FWorkbook.FormatStrings().IndexOfIfmt(xf.FormatIndex);
  xf.FormatIndex = static_cast<uint16_t>(formatPosition < 0 ? 0 : formatPosition);
  if (!FXFRecordsExist) {
    xfs.Clear();
    FXFRecordsExist = true;
  }
  xfs.ClearBuffer() = xf;
  xfs.SaveChangedBufferWithDuplicates();
}

void TXLSReader::ReadPalette(TReaderBody& ABody) {
  TXLPalette& palette = FWorkbook.Palette();
  // Colours past the palette's own entries have no index to name them.
  const int count = std::min<int>(ABody.U16(), palette.ColorCount());
  for (int i = 0; i < count; ++i) {
    const TColor red = ABody.U8();
    const TColor green = ABody.U8();
    const TColor blue = ABody.U8();
    ABody.Skip(1);
    palette.SetColor(i, red | (green << 8) | (blue << 16));
  }
}

void TXLSReader::ReadSST() {
  TContinuedReader strings = ReadContinued();
  // The counts of the table are not trusted: the strings are read until
  // the records end.
  strings.Skip(8);
  while (!strings.AtEnd()) FSST.push_back(strings.ReadString());
}

}  // namespace qm::xlswriter
