// Saving through the facade: what a save may change, the library-wide
// settings, progress, encrypted saves, and failed saves that must leave the
// previous file as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "writer_test_support.h"
#include "xlswriter/cfile_error.h"
#include "xlswriter/xls_crypto.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter::testing {
namespace {

// Fixture for tests about the target file. ExistingTarget() must run before
// ExpectOnlyThePreviousFile(), because it fills FPreviousBytes, which the later check compares
// against.
class FacadeSave : public TWriterFolderTest {
 protected:
  // A target that already holds a good workbook.
  std::string ExistingTarget() {
    const std::string path = PathOf("previous.xls");
    TXLSFile previous;
    previous.Workbook().Sheets().GetItem(0).Cells().GetItem(0, 0)->SetValue(u"keep me");
    previous.SaveAs(WidePathOf("previous.xls"));
    // The bytes are taken from disk after a real save. An empty result fails here, since two empty
    // strings would compare equal later and hide a lost file.
    FPreviousBytes = ReadFile(path);
    EXPECT_FALSE(FPreviousBytes.empty());
    return path;
  }
  // Expects the target to be byte for byte what ExistingTarget() saved and to be the one regular
  // file directly in FFolder. A test that saves a second file into the folder must do so after
  // this call, or the count of 1 fails.
  void ExpectOnlyThePreviousFile(const std::string& APath) {
    EXPECT_EQ(ReadFile(APath), FPreviousBytes);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FFolder)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
  }

  std::string FPreviousBytes;
};

TEST_F(FacadeSave, ClearedWorkbookRaisesNoSheetsAndKeepsThePreviousFile) {
  const std::string path = ExistingTarget();
  TXLSFile file;
  file.Clear();
  // A try block is used instead of EXPECT_THROW because both the error code and the message are
  // checked. ADD_FAILURE() covers the case where nothing is thrown.
  try {
    file.SaveAs(platform::Utf8ToUtf16(path));
    ADD_FAILURE() << "no EXLSError";
  } catch (const EXLSError& e) {
    EXPECT_EQ(e.ErrorCode(), TXLSErrorCode::EXLS_NOSHEETS);
    EXPECT_STREQ(e.what(), "There are no sheets in the workbook.");
  }
  ExpectOnlyThePreviousFile(path);

  // Checked before and after the save, so that the second check speaks for this save alone: with
  // no earlier file at the target, a refused save must not leave a new one.
  EXPECT_FALSE(std::filesystem::exists(PathOf("new.xls")));
  EXPECT_THROW(file.SaveAs(WidePathOf("new.xls")), EXLSError);
  EXPECT_FALSE(std::filesystem::exists(PathOf("new.xls")));
}

TEST_F(FacadeSave, ClearedWorkbookSavesOnceASheetIsAdded) {
  const std::string missing = PythonMissingReason("xlrd");
  if (!missing.empty()) GTEST_SKIP() << missing;
  TXLSFile file;
  file.Clear();
  // Clear() removed the sheets, so this Add supplies the one sheet in the listing below.
  TSheet& sheet = file.Workbook().Sheets().Add(u"Fresh");
  sheet.Cells().GetItem(1, 1)->SetValue(u"after clear");
  sheet.Cells().GetItem(1, 1)->SetFontBold(true);
  file.SaveAs(WidePathOf("fresh.xls"));
  int exitCode = 0;
  const std::string listing = RunPython(XlrdListingScript(), PathOf("fresh.xls"), exitCode);
  ASSERT_EQ(exitCode, 0) << listing;
  // The sheet is listed as selected although the test never selects it, and weight 700 is the bold
  // set above.
  EXPECT_EQ(listing,
            "sheets ['Fresh']\nsheet 'Fresh' selected\n"
            "1 1 1 'after clear' weight 700 align 0 fill 0 64 bottom 0 0 format 'General'\n");
}

TEST_F(FacadeSave, TooLongPasswordFailsBeforeTheTargetIsTouched) {
  const std::string path = ExistingTarget();
  TXLSFile file;
  try {
    // The password has 16 characters, one more than the limit of 15 named in the message.
    file.SaveAsProtected(platform::Utf8ToUtf16(path), u"sixteen chars!!!");
    // Reached when the password was accepted. The EXLSError handler stands before the one for
    // Exception, so that an EXLSError is reported as the wrong type instead of having its message
    // compared.
    ADD_FAILURE() << "no Exception";
  } catch (const EXLSError&) {
    ADD_FAILURE() << "the wrong exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "File protection password must have 0-15 characters.");
  }
  ExpectOnlyThePreviousFile(path);
}

TEST_F(FacadeSave, FailureWhileWritingKeepsThePreviousFileAndTheFacadeSavesAgain) {
  const std::string path = ExistingTarget();
  TXLSFile file;
  // A defined name longer than its record allows fails half way through
  // the globals.
  TRange& range = file.Workbook().Sheets().GetItem(0).Ranges().AddFromA1Ref("A1:B2");
  // A NAME record counts its characters in one byte, so 255 is the most it can hold and 300 cannot
  // be written. The save has already begun by then, unlike the password case, which fails before
  // any writing.
  range.SetName(std::u16string(300, u'n'));
  EXPECT_THROW(file.SaveAs(platform::Utf8ToUtf16(path)), EXLSError);
  ExpectOnlyThePreviousFile(path);

  // The same facade is used again with a valid name: a save that broke off must leave nothing
  // behind in the workbook that stops the next one. Bytes that differ from the old ones show that
  // the target was really replaced.
  range.SetName(u"Short");
  file.SaveAs(platform::Utf8ToUtf16(path));
  EXPECT_NE(ReadFile(path), FPreviousBytes);
}

TEST_F(FacadeSave, SaveAsIsSaveAsProtectedWithoutPassword) {
  TXLSFile file;
  file.Workbook().Sheets().GetItem(0).Cells().GetItem(3, 3)->SetValue(u"same");
  file.SaveAs(WidePathOf("plain.xls"));
  file.SaveAsProtected(WidePathOf("empty password.xls"), u"");
  // Whole files are compared, so two saves of one unchanged workbook must give identical bytes,
  // whatever the file is called.
  EXPECT_EQ(ReadFile(PathOf("plain.xls")), ReadFile(PathOf("empty password.xls")));
  // A save to memory gives the same Workbook stream as a save to a file. This holds because the
  // workbook is not protected; a protected one is encrypted in files but not in this memory save.
  EXPECT_EQ(WorkbookStreamOf(ReadFile(PathOf("plain.xls"))), WorkbookStreamOf(SaveToBytes(file)));
}

TEST_F(FacadeSave, MissingFolderRaisesCreateDocfile) {
  TXLSFile file;
  try {
    // The folder is not created on demand. The failure comes from the compound file layer, so it
    // is an ECFileError and not an EXLSError.
    file.SaveAs(WidePathOf("no such folder/out.xls"));
    ADD_FAILURE() << "no ECFileError";
  } catch (const ECFileError& e) {
    EXPECT_EQ(e.ErrorCode(), TCFileErrorCode::ECFILE_CREATE_DOCFILE);
  }
}

TEST_F(FacadeSave, SaveSelectsTheFirstSheetAndClearsTheLinkTableAfterwards) {
  TXLSFile file;
  TWorkbook& book = file.Workbook();
  // Deselects the first sheet by hand, so that its selection after the save can only come from the
  // save.
  book.Sheets().GetItem(0).SetSelected(false);
  book.Sheets().Add(u"Other");
  file.SaveAs(WidePathOf("out.xls"));
  EXPECT_TRUE(book.Sheets().GetItem(0).Selected());
  EXPECT_FALSE(book.Sheets().GetItem(1).Selected());
  // The save fills the link table for its own use and empties it again, so both counts must be
  // back at 0 once it returns.
  EXPECT_EQ(book.LinkTable().LocalDocument().SheetsCount(), 0);
  EXPECT_EQ(book.LinkTable().ItemsCount(), 0);
  // A second save registers everything again.
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  // An EXTERNSHEET body is a 2-byte count followed by 6 bytes for each entry. Two sheets give 2 +
  // 6 * 2 = 14 bytes, so the second save has registered both sheets anew.
  EXPECT_EQ(FindRecord(records, kRecordEXTERNSHEET)->Body.size(), 2u + 6 * 2);
}

TEST_F(FacadeSave, SheetsWhoseNamesLookAlikeIn8BitTextKeepTheirOwnNames) {
  SetXLSCodePage(1252);
  TXLSFile file;
  TWorkbook& book = file.Workbook();
  book.Sheets().GetItem(0).SetName(u"\u0416");  // both become "?" in code page 1252
  book.Sheets().Add(u"\u0411");
  for (int32_t s = 0; s < 2; ++s) {
    TRange& range = book.Sheets().GetItem(s).Ranges().AddFromA1Ref("A1:B2");
    // Both ranges share one name, so the two NAME records can be told apart by their sheet number
    // alone.
    range.SetName(u"Area");
  }
  const std::vector<std::string> names = BodiesOf(ParseRecords(WorkbookStreamOf(SaveToBytes(file))), kRecordNAME);
  ASSERT_EQ(names.size(), 2u);
  // Offset 8 of a NAME body holds the 1-based number of the sheet that owns the name. One name on
  // each sheet gives 1 + 2 = 3 in either order; if both were assigned to the first sheet, the sum
  // would be 2.
  EXPECT_EQ(U16At(names[0], 8) + U16At(names[1], 8), 1 + 2) << "one name per sheet";
}

TEST(FacadeSettings, EveryNewFacadeResetsTheLibraryWideSettings) {
  TXLSFile first;
  first.SetCodePage(1257);
  first.SetListSeparator(';');
  // These checks must run before the second facade is built, because its constructor puts the
  // library-wide values back to 1252 and a comma.
  EXPECT_EQ(XLSCodePage(), 1257);
  EXPECT_EQ(XLSListSeparator(), ';');
  TXLSFile second;
  EXPECT_EQ(second.CodePage(), 1252);
  EXPECT_EQ(second.ListSeparator(), ',');
  EXPECT_EQ(XLSCodePage(), 1252);
  EXPECT_EQ(XLSListSeparator(), ',');
  // The first facade keeps the code page it was given, even though the library-wide value has
  // moved on. A facade's own setting and the global one can therefore differ.
  EXPECT_EQ(first.CodePage(), 1257);
}

TEST(FacadeProgress, ReportsZeroFirstThenMarksThenCellsThenOne) {
  TXLSFile file;
  TCells& cells = file.Workbook().Sheets().GetItem(0).Cells();
  // Four cells, one to a row, so that the cell part of the progress has four steps.
  for (uint16_t r = 0; r < 4; ++r) cells.GetItem(r, 0)->SetValue(static_cast<double>(r));
  std::vector<double> rates;
  file.SetOnProgress([&rates](double ARate) { rates.push_back(ARate); });
  SaveToBytes(file);
  // The first four values are fixed marks. The cells then share the span from 0.1 to 0.9, each
  // adding 0.8 / 4 = 0.2, which gives 0.3, 0.5, 0.7 and 0.9. The final 1 marks a finished save.
  const std::vector<double> expected = {0, 0.05, 0.06, 0.1, 0.3, 0.5, 0.7, 0.9, 1};
  ASSERT_EQ(rates.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(rates[i], expected[i], 1e-12) << "report " << i;

  rates.clear();
  file.Clear();
  EXPECT_THROW(SaveToBytes(file), EXLSError);
  // Reports made before the failure are allowed, but 1 is kept for a save that succeeded.
  for (double rate : rates) EXPECT_LT(rate, 1) << "a failed save reported completion";
}

// Decrypts an encrypted record stream with the password of its FILEPASS;
// the records as they were before encryption.
std::vector<TRecord> DecryptedRecords(const std::string& AStream, std::u16string_view APassword) {
  std::vector<TRecord> records = ParseRecords(AStream);
  // The stream is filled to the end of its block with encrypted zeros,
  // which can read as records: the stream ends at its last EOF.
  while (!records.empty() && records.back().Id != kRecordEOF) records.pop_back();
  const TRecord* filePass = FindRecord(records, kRecordFILEPASS);
  // ASSERT macros need a function that returns void, so a missing FILEPASS is recorded here and
  // the records are returned still encrypted.
  EXPECT_NE(filePass, nullptr);
  if (filePass == nullptr) return records;
  const auto* bytes = reinterpret_cast<const uint8_t*>(filePass->Body.data());
  TMD5Digest digest;
  // The FILEPASS body has 6 leading bytes and then three 16-byte fields at 6, 22 and 38, which
  // makes 54 bytes in all. The check also fills the digest that the block keys below are made
  // from, so it must come before the loop.
  EXPECT_TRUE(CheckFilePassword(APassword, std::span<const uint8_t, 16>(bytes + 6, 16),
                                std::span<const uint8_t, 16>(bytes + 22, 16),
                                std::span<const uint8_t, 16>(bytes + 38, 16), digest));
  // Encrypting zeros yields the bare key stream, since x ^ 0 is x. XORing that mask into a body
  // then undoes the encryption.
  std::array<uint8_t, kCryptBlockSize> zeros{};
  std::array<uint8_t, kCryptBlockSize> mask{};
  TRC4Key key{};
  // The first three records, BOF, FILEPASS and INTERFACEHDR, are stored plain. Later BOF records
  // are plain too and are skipped inside the loop.
  for (size_t i = 3; i < records.size(); ++i) {
    if (records[i].Id == kRecordBOF) continue;
    // The first 4 bytes of a BOUNDSHEET, the position of its sheet, are not encrypted.
    const size_t plain = records[i].Id == kRecordBOUNDSHEET ? 4 : 0;
    for (size_t b = plain; b < records[i].Body.size(); ++b) {
      // The key stream runs with the position in the whole stream, so the 4-byte record headers
      // and the plain bytes use it up as well. With blocks of 1024 bytes, byte 2 of a record at
      // 1018 lies at 1018 + 4 + 2 = 1024, which is block 1, mask byte 0. The block is worked out
      // for each byte because a body may cross a border.
      const size_t offset = static_cast<size_t>(records[i].Offset) + 4 + b;
      CryptBlock(zeros, mask, static_cast<uint32_t>(offset / kCryptBlockSize), digest, key);
      records[i].Body[b] = static_cast<char>(records[i].Body[b] ^ mask[offset % kCryptBlockSize]);
    }
  }
  return records;
}

TEST_F(FacadeSave, ProtectedWorkbookIsEncryptedWithTheDefaultPasswordOnlyInFiles) {
  TXLSFile file;
  file.Workbook().Protect("lock");
  file.Workbook().Sheets().GetItem(0).Cells().GetItem(1, 1)->SetValue(u"hidden text");
  file.Workbook().Sheets().Add(u"Second");

  // The reference for all comparisons below: protected, but saved to memory without a password,
  // and therefore without a FILEPASS.
  const std::vector<TRecord> plain = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  EXPECT_EQ(FindRecord(plain, kRecordFILEPASS), nullptr);

  file.SaveAs(WidePathOf("protected.xls"));
  const std::string stream = WorkbookStreamOf(ReadFile(PathOf("protected.xls")));
  EXPECT_EQ(stream.size() % 1024, 0u);
  const std::vector<TRecord> encrypted = ParseRecords(stream);
  ASSERT_GT(encrypted.size(), 3u);
  EXPECT_EQ(encrypted[0].Body, plain[0].Body);
  // FILEPASS comes directly after the first BOF and moves the records behind it one place on, so
  // encrypted[2] matches plain[1].
  EXPECT_EQ(encrypted[1].Id, kRecordFILEPASS);
  EXPECT_EQ(encrypted[1].Body.size(), 54u);
  EXPECT_EQ(encrypted[2].Body, plain[1].Body);  // INTERFACEHDR
  // Every sheet's BOF stays plain, so that readers find the sheets.
  EXPECT_EQ(BodiesOf(encrypted, kRecordBOF), BodiesOf(plain, kRecordBOF));
  // The search text is "hidden" in UTF-16. Its length is passed because the text contains zeros;
  // the 12 bytes include the literal's closing zero as the high byte of the "n".
  EXPECT_EQ(stream.find("h\0i\0d\0d\0e\0n", 0, 12), std::string::npos);
  for (const TRecord& record : encrypted)
    if (record.Id == kRecordBOUNDSHEET) {
      // The offset is read from the body without decrypting it. It equals the start of a parsed
      // record only if those 4 bytes were left plain.
      const TRecord* sheetBOF = nullptr;
      for (const TRecord& candidate : encrypted)
        if (candidate.Offset == U32At(record.Body, 0)) sheetBOF = &candidate;
      EXPECT_NE(sheetBOF, nullptr) << "BOUNDSHEET offset not plain";
    }

  std::vector<TRecord> decrypted = DecryptedRecords(stream, kDefaultEncryptionPassword);
  // With FILEPASS taken out, both lists line up index by index.
  decrypted.erase(decrypted.begin() + 1);  // FILEPASS
  ASSERT_EQ(decrypted.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(decrypted[i].Id, plain[i].Id) << "record " << i;
    // Sheet offsets differ by the FILEPASS record.
    const size_t from = plain[i].Id == kRecordBOUNDSHEET ? 4 : 0;
    EXPECT_EQ(decrypted[i].Body.substr(from), plain[i].Body.substr(from)) << "record " << i;
  }
}

TEST_F(FacadeSave, PasswordOfTheCallerEncryptsFilesAndStreams) {
  TXLSFile file;
  file.Workbook().Sheets().GetItem(0).Cells().GetItem(0, 0)->SetValue(7.0);
  platform::TMemoryStream memory;
  // Puts 4 bytes ahead of the workbook: the save must start at the stream's current position and
  // leave what is already there.
  memory.Write("head", 4);
  file.SaveToStreamProtected(memory, u"pass");
  // Drops those 4 bytes, so that the compound file starts at 0 again for the parser.
  const std::string bytes(memory.Bytes().begin() + 4, memory.Bytes().end());
  EXPECT_EQ(std::string(memory.Bytes().begin(), memory.Bytes().begin() + 4), "head");
  const std::vector<TRecord> records = DecryptedRecords(WorkbookStreamOf(bytes), u"pass");
  const TRecord* number = FindRecord(records, kRecordNUMBER);
  ASSERT_NE(number, nullptr);
  // A NUMBER body has row, column and format index in 2 bytes each, so its double starts at offset
  // 6.
  EXPECT_EQ(F64At(number->Body, 6), 7.0);

  file.SaveAsProtected(WidePathOf("pass.xls"), u"pass");
  const std::vector<TRecord> fromFile = ParseRecords(WorkbookStreamOf(ReadFile(PathOf("pass.xls"))));
  const auto* filePass = reinterpret_cast<const uint8_t*>(FindRecord(fromFile, kRecordFILEPASS)->Body.data());
  TMD5Digest digest;
  // The password check must also be able to say no; otherwise its success in DecryptedRecords()
  // would prove nothing.
  EXPECT_FALSE(CheckFilePassword(u"wrong", std::span<const uint8_t, 16>(filePass + 6, 16),
                                 std::span<const uint8_t, 16>(filePass + 22, 16),
                                 std::span<const uint8_t, 16>(filePass + 38, 16), digest));
}

}  // namespace
}  // namespace qm::xlswriter::testing
