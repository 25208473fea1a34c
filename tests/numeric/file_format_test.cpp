// The file formats: the text file of all four containers, the matrix XML
// dialect, the binary matrix file and the sparse text format, each written
// and read back, and malformed files refused cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "numeric/errors.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "tests/numeric/byte_stream.h"
#include "tests/numeric/matrix_helpers.h"
#include "tests/numeric/temp_dir.h"

namespace qm::numeric {
namespace {

using testing::RowsOf;
using testing::SetRows;
using testing::TByteStream;
using TRows = testing::TRows;

class TextFormat : public testing::TempDirTest {};

TEST_F(TextFormat, VectorPrecisionSelectsTheNumberForm) {
  TVector v(nullptr);
  v.Resize(2);
  v.SetElem(1, 1.5);
  v.SetElem(2, -0.25);
  // A precision of 3 gives three decimals. Below, the reversed range 2 to 1 is written as 1 to 2,
  // and -7 gives two decimals, while -1 selects the scientific form with a blank before a positive
  // number.
  ASSERT_TRUE(v.StoreOnFile(1, 2, 3, Path("v3.txt")));
  EXPECT_EQ(ReadFile("v3.txt"), "1 2\r\n1.500\r\n-0.250\r\n");
  ASSERT_TRUE(v.StoreOnFile(2, 1, -7, Path("v2.txt")));
  EXPECT_EQ(ReadFile("v2.txt"), "1 2\r\n1.50\r\n-0.25\r\n");
  ASSERT_TRUE(v.StoreOnFile(0, 0, -1, Path("sci.txt")));  // (0, 0) is element 1 alone
  EXPECT_EQ(ReadFile("sci.txt"), "1 1\r\n 1.500000E+00\r\n");
}

TEST_F(TextFormat, EveryContainerRoundTrips) {
  TVector v(nullptr);
  v.Resize(3);
  v.SetElem(1, 1.0 / 3.0);
  v.SetElem(3, -2e-5);
  // The range is cut to the elements that exist, 1 to 3. The precision -2 must keep every bit,
  // since 1/3 is compared for exact equality after the way through text.
  ASSERT_TRUE(v.StoreOnFile(-4, 99, -2, Path("v.txt")));
  TVector vBack(nullptr);
  // The second argument lets the vector grow from its initial size to the size in the file.
  ASSERT_TRUE(vBack.LoadFromFile(Path("v.txt"), true));
  ASSERT_EQ(vBack.NrOfElem(), 3);
  EXPECT_EQ(vBack.GetElem(1), 1.0 / 3.0);
  EXPECT_EQ(vBack.GetElem(3), -2e-5);

  TIntVector iv(nullptr);
  iv.Resize(2);
  iv.SetElem(2, -17);
  ASSERT_TRUE(iv.StoreOnFile(1, 2, Path("iv.txt")));
  TIntVector ivBack(nullptr);
  ASSERT_TRUE(ivBack.LoadFromFile(Path("iv.txt"), true));
  EXPECT_EQ(ivBack.GetElem(2), -17);

  TMatrix m(nullptr);
  SetRows(m, {{1.5, -2}, {1e-3, 123456.789}});
  // Four zeros select the whole matrix, unlike (0, 0) for a vector, which is element 1 alone.
  ASSERT_TRUE(m.StoreOnFile(0, 0, 0, 0, Path("m.txt")));
  EXPECT_EQ(ReadFile("m.txt").substr(0, 10), "1 2\r\n1 2\r\n");
  TMatrix mBack(nullptr);
  ASSERT_TRUE(mBack.LoadFromFile(Path("m.txt"), true));
  const TRows rows = RowsOf(mBack);
  EXPECT_EQ(rows[0], (std::vector<double>{1.5, -2}));
  // This form has no precision argument and is not held to full accuracy, so the large value is
  // compared within 1e-3.
  EXPECT_NEAR(rows[1][1], 123456.789, 1e-3);

  TIntMatrix im(nullptr);
  im.Resize(2, 1);
  im.SetElem(2, 1, 99);
  ASSERT_TRUE(im.StoreOnFile(0, 0, 0, 0, Path("im.txt")));
  // For 2 columns and 1 row the header gives the rows first and the columns second, the reverse of
  // the order in Resize. Each value is followed by a blank, the last one in a row included.
  EXPECT_EQ(ReadFile("im.txt"), "1 1\r\n1 2\r\n0 99 \r\n");
  TIntMatrix imBack(nullptr);
  ASSERT_TRUE(imBack.LoadFromFile(Path("im.txt"), true));
  EXPECT_EQ(imBack.GetElem(2, 1), 99);
}

TEST_F(TextFormat, IntegerVectorsRoundTheRealsTheyRead) {
  WriteFile("r.txt", "1 3\n2.5\n-3.7\nnonsense\n");
  TIntVector v(nullptr);
  v.Resize(3);
  // The 8 marks elements the file does not set. The vector already has the 3 elements needed, so
  // it can be loaded without leave to grow.
  v.Fill(8);
  ASSERT_TRUE(v.LoadFromFile(Path("r.txt"), false));
  EXPECT_EQ(v.GetElem(1), 2);  // half to even
  EXPECT_EQ(v.GetElem(2), -4);
  EXPECT_EQ(v.GetElem(3), 8);  // an element that cannot be read is skipped
}

TEST_F(TextFormat, MalformedFilesAreRefused) {
  // A header needs two numbers, the first not above the second and neither out of range, and the
  // file must be long enough for the elements it declares.
  const struct {
    const char* content;
    bool adjust;
  } cases[] = {
      {"", true},
      {"one two\r\n1\r\n", true},
      {"1\r\n", true},
      {"3 1\r\n1\r\n2\r\n3\r\n", true},
      {"1 2000000000\r\n1\r\n", true},   // far more elements than the file holds
      {"-5 2\r\n1\r\n2\r\n", true},
      {"1 3\r\n1\r\n2\r\n3\r\n", false},  // the vector is too small and may not grow
  };
  for (const auto& c : cases) {
    WriteFile("bad.txt", c.content);
    TVector v(nullptr);
    v.Resize(2);
    v.Fill(4.0);
    EXPECT_FALSE(v.LoadFromFile(Path("bad.txt"), c.adjust)) << c.content;
    // Size and contents must both survive a refusal, so the header has to be judged before the
    // vector is resized or filled.
    EXPECT_EQ(v.NrOfElem(), 2) << c.content;
    EXPECT_EQ(v.GetElem(2), 4.0) << c.content;
  }
  TMatrix m(nullptr);
  // 50000 by 50000 is 2.5e9 elements, more than an int32_t can count and far more than this file
  // holds.
  WriteFile("bad.txt", "1 50000\r\n1 50000\r\n1 \r\n");
  EXPECT_FALSE(m.LoadFromFile(Path("bad.txt"), true));
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_FALSE(m.LoadFromFile(Path("missing.txt"), true));
}

TEST_F(TextFormat, AFileThatCannotBeWrittenIsReported) {
  TVector v(nullptr);
  // A missing folder is not created. The text writers report the failure by their result, whereas
  // SaveBinary and SaveAsXMLFile raise EFileError.
  EXPECT_FALSE(v.StoreOnFile(0, 0, 2, Path("no/such/folder/v.txt")));
  TMatrix m(nullptr);
  EXPECT_FALSE(m.StoreOnFile(0, 0, 0, 0, Path("no/such/folder/m.txt")));
}

TEST_F(TextFormat, SavingReplacesTheOldFileWhole) {
  // The old contents are much longer than the new, so any part left over would show up in the
  // comparison.
  WriteFile("v.txt", std::string(1000, 'x'));
  TIntVector v(nullptr);
  ASSERT_TRUE(v.StoreOnFile(0, 0, Path("v.txt")));
  EXPECT_EQ(ReadFile("v.txt"), "1 1\r\n0\r\n");
}

class XMLFormat : public testing::TempDirTest {};

TEST_F(XMLFormat, WritesOnlyTheNonZeroCells) {
  TMatrix m(nullptr);
  m.Resize(2, 2);
  m.SetElem(2, 1, 4.5);
  TByteStream stream;
  // The second argument asks for the XML declaration and the comment in front. Without them
  // several matrices can follow one another in one stream.
  ASSERT_TRUE(m.WriteToXMLStream(stream, true, "MyID"));
  EXPECT_EQ(stream.Text(),
            "<?xml version=\"1.0\"?>\r\n"
            "\r\n"
            "<!-- TMatrix / NumLib Suite -->\r\n"
            "<matrix sig=\"NumLibSuite\" vers=\"6.0\" dim=\"2\" id=\"MyID\">\r\n"
            "<numcols>2</numcols>\r\n"
            "<numrows>2</numrows>\r\n"
            "<cell ix=\"2\" iy=\"1\">4.5</cell>\r\n"
            "</matrix>\r\n");
  TMatrix back(nullptr);
  stream.Seek(0);
  // An empty identifier accepts the first matrix found. Cells left out of the file must read back
  // as 0.
  ASSERT_TRUE(back.ReadFromXMLStream(stream, ""));
  EXPECT_EQ(RowsOf(back), (TRows{{0, 4.5}, {0, 0}}));
  // The file keeps the identifier as it was given, but reading it back turns it into lower case.
  EXPECT_EQ(back.DataID(), "myid");
}

TEST_F(XMLFormat, FindsTheMatrixWithTheWantedIdentifier) {
  TMatrix c(nullptr), b(nullptr);
  SetRows(c, {{1}});
  SetRows(b, {{2, 3}});
  TByteStream stream;
  ASSERT_TRUE(c.WriteToXMLStream(stream, false, "c"));
  ASSERT_TRUE(b.WriteToXMLStream(stream, false, "b"));
  TMatrix found(nullptr);
  stream.Seek(0);
  // The search passes over the matrix "c" and compares identifiers without regard to case.
  ASSERT_TRUE(found.ReadFromXMLStream(stream, "B"));
  EXPECT_EQ(RowsOf(found), (TRows{{2, 3}}));
  TMatrix missing(nullptr);
  stream.Seek(0);
  EXPECT_FALSE(missing.ReadFromXMLStream(stream, "d"));
  // With no match in the stream the matrix keeps the single column it was created with.
  EXPECT_EQ(missing.NrOfColumns(), 1);
}

TEST_F(XMLFormat, CellValuesAreScannedWithAFullStop) {
  const std::string text =
      "<matrix sig=\"NumLibSuite\" dim=\"2\" id=\"x\">\n<numcols>2</numcols><numrows>1</numrows>\n"
      "<cell ix=\"1\" iy=\"1\">1.5E3</cell><cell ix=\"2\" iy=\"1\">1,5</cell>\n</matrix>\n";
  TByteStream stream(text);
  TMatrix m(nullptr);
  ASSERT_TRUE(m.ReadFromXMLStream(stream, ""));
  // Scanning "1,5" stops at the comma and leaves 1; the cell is accepted and the rest of its text
  // is ignored.
  EXPECT_EQ(RowsOf(m), (TRows{{1500, 1}}));
}

TEST_F(XMLFormat, ValuesKeepFifteenDigits) {
  TMatrix m(nullptr);
  SetRows(m, {{1.0 / 3.0, -2.5e-300}, {1e20, 0.1}});
  TByteStream stream;
  ASSERT_TRUE(m.WriteToXMLStream(stream, false, ""));
  TMatrix back(nullptr);
  stream.Seek(0);
  ASSERT_TRUE(back.ReadFromXMLStream(stream, ""));
  const TRows rows = RowsOf(back);
  EXPECT_NEAR(rows[0][0], 1.0 / 3.0, 1e-15);
  // An absolute tolerance would accept anything near 1e-300, so the ratio is compared. Decimal
  // values short enough for fifteen digits, such as 0.1, come back exactly.
  EXPECT_NEAR(rows[0][1] / -2.5e-300, 1.0, 1e-14);
  EXPECT_EQ(rows[1][0], 1e20);
  EXPECT_EQ(rows[1][1], 0.1);
}

TEST_F(XMLFormat, IntegerMatricesOfBothFormsRoundTripThroughFiles) {
  TIntMatrix sparse(nullptr, CreateSparse, 2);
  sparse.SetElem(3, 1, -4);
  sparse.SetElem(1, 2, 5);
  sparse.SetDataID("Counts");
  // The identifier passed here is empty, so the matrix's own one, "Counts", goes into the file;
  // loading it as "counts" below depends on that.
  sparse.SaveAsXMLFile(Path("m.xml"), "");
  EXPECT_NE(ReadFile("m.xml").find("<!-- TIntMatrix / NumLib Suite -->"), std::string::npos);
  // The cell in row 1 has to come before the cell in row 2, although its column number is higher.
  EXPECT_LT(ReadFile("m.xml").find("ix=\"3\" iy=\"1\""), ReadFile("m.xml").find("ix=\"1\" iy=\"2\""));
  TIntMatrix dense(nullptr);
  ASSERT_TRUE(dense.LoadFromXMLFile(Path("m.xml"), "counts"));
  // The dense matrix takes its size from the counts in the file, which follow from the highest
  // column, 3, and the highest row, 2, among the sparse entries.
  EXPECT_EQ(dense.NrOfColumns(), 3);
  EXPECT_EQ(dense.NrOfRows(), 2);
  EXPECT_EQ(dense.GetElem(3, 1), -4);
  EXPECT_EQ(dense.GetElem(1, 2), 5);

  // The stream variants work on streams the caller has opened. This time a dense matrix is written
  // and a sparse one reads it.
  std::ostringstream out;
  ASSERT_TRUE(dense.WriteToOpenXMLFile(out, false, "again"));
  std::istringstream in(out.str());
  TIntMatrix again(nullptr, CreateSparse, 1);
  ASSERT_TRUE(again.ReadFromOpenXMLFile(in, "again"));
  EXPECT_EQ(again.GetElem(1, 2), 5);
  EXPECT_FALSE(again.LoadFromXMLFile(Path("missing.xml"), ""));
  // Loading a missing file gives false, but failing to save raises an exception, so callers handle
  // the two directions differently.
  EXPECT_THROW(dense.SaveAsXMLFile(Path("no/such/folder/m.xml"), ""), EFileError);
}

TEST_F(XMLFormat, MalformedInputLeavesCountsAndStorageInStep) {
  // cols and rows are the counts expected after the failure. Acceptable counts read before the
  // fault stay in force, so "cut off" ends at 3 by 2 and "an unknown tag" at 2 columns with the
  // initial single row. Counts that are too large, such as 8192 * 8191 = 67100672 cells for a file
  // of a few lines, must leave the matrix at 1 by 1.
  const struct {
    const char* what;
    const char* text;
    int32_t cols, rows;
  } cases[] = {
      {"no header", "<numcols>4</numcols>\n", 1, 1},
      {"wrong dimension", "<matrix sig=\"NumLibSuite\" dim=\"3\">\n</matrix>\n", 1, 1},
      {"cut off after a cell",
       "<matrix sig=\"NumLibSuite\" dim=\"2\">\n<numcols>3</numcols><numrows>2</numrows><cell ix=\"3\" iy=\"2\">7</cell>",
       3, 2},
      {"counts but no cell", "<matrix sig=\"NumLibSuite\" dim=\"2\">\n<numcols>2</numcols><numrows>4</numrows>", 2, 4},
      {"absurd counts",
       "<matrix sig=\"NumLibSuite\" dim=\"2\">\n<numcols>2000000000</numcols><numrows>2000000000</numrows>"
       "<cell ix=\"1\" iy=\"1\">1</cell></matrix>",
       1, 1},
      {"counts a tiny file cannot hold",
       "<matrix sig=\"NumLibSuite\" dim=\"2\">\n<numcols>8192</numcols><numrows>8191</numrows></matrix>", 1, 1},
      {"an unknown tag", "<matrix sig=\"NumLibSuite\" dim=\"2\">\n<numcols>2</numcols><bogus>1</bogus></matrix>", 2, 1},
  };
  for (const auto& c : cases) {
    TByteStream stream(std::string(c.text));
    TMatrix m(nullptr);
    EXPECT_FALSE(m.ReadFromXMLStream(stream, "")) << c.what;
    EXPECT_EQ(m.NrOfColumns(), c.cols) << c.what;
    EXPECT_EQ(m.NrOfRows(), c.rows) << c.what;
    // Every cell the counts admit can be written and read.
    m.SetElem(c.cols, c.rows, 1.0);
    // Had the counts been changed without the storage, the highest cell would be the first to fall
    // outside it; hence the write and read at exactly that place.
    EXPECT_EQ(m.GetElem(c.cols, c.rows), c.cols > 0 && c.rows > 0 ? 1.0 : 0.0) << c.what;
  }
}

class BinaryFormat : public testing::TempDirTest {};

TEST_F(BinaryFormat, WritesRecordsOf4096Bytes) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 2, 3}, {4, 5, -0.0}});
  m.SetDataID("Freq");
  m.SaveBinary(Path("m.bin"));
  const std::string bytes = ReadFile("m.bin");
  // The header takes one record and the data at least one more. The six elements need only 48
  // bytes, but the record is filled up to 4096.
  ASSERT_EQ(bytes.size(), 8192u);
  // The columns come first and then the rows, as 32-bit numbers with the lowest byte first,
  // followed by eight bytes that must be zero. The identifier starts at byte 16 with its length.
  EXPECT_EQ(bytes.substr(0, 16), std::string("\x03\0\0\0\x02\0\0\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(bytes.substr(16, 5), std::string("\x04" "Freq"));
  double second = 0;  // column 1, row 2
  // The data begins with the second record. Its second value is 4, from column 1 and row 2, so the
  // elements are stored column by column.
  std::memcpy(&second, bytes.data() + 4096 + 8, 8);
  EXPECT_EQ(second, 4.0);

  int32_t cols = 0, rows = 0;
  std::string id;
  EXPECT_TRUE(m.ReadBinaryHeader(Path("m.bin"), cols, rows, id));
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(id, "Freq");

  TMatrix back(nullptr);
  back.LoadBinary(Path("m.bin"));
  EXPECT_EQ(RowsOf(back), RowsOf(m));
  // -0.0 equals 0.0 in the comparison above, so only the sign bit shows that it was kept. The
  // identifier also keeps its capitals, unlike in the XML form.
  EXPECT_TRUE(std::signbit(back.GetElem(3, 2)));
  EXPECT_EQ(back.DataID(), "Freq");
}

TEST_F(BinaryFormat, RecordCountFollowsTheElements) {
  TMatrix m(nullptr);
  m.Resize(0, 0);
  m.SaveBinary(Path("empty.bin"));
  // Even without elements one data record is written, so the file has the same size as for a small
  // matrix.
  EXPECT_EQ(ReadFile("empty.bin").size(), 8192u);
  // 600 elements of 8 bytes are 4800 bytes, and a record holds 512 elements. With the header that
  // makes three records.
  m.Resize(30, 20);  // 600 elements: two data records
  m.Fill(2.0);
  m.SaveBinary(Path("big.bin"));
  EXPECT_EQ(ReadFile("big.bin").size(), 3u * 4096u);
  TMatrix back(nullptr);
  back.LoadBinary(Path("big.bin"));
  EXPECT_EQ(back.Sum(0, 0, 0, 0), 1200.0);
}

TEST_F(BinaryFormat, MalformedFilesRaiseAndChangeNothing) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 2}, {3, 4}});
  m.SaveBinary(Path("good.bin"));
  std::string bytes = ReadFile("good.bin");

  std::string reserved = bytes;
  // Byte 9 lies among the eight zero bytes behind the counts; any other value there marks the file
  // as being in the wrong format.
  reserved[9] = 1;
  WriteFile("reserved.bin", reserved);
  TMatrix target(nullptr);
  target.SetName("T");
  try {
    target.LoadBinary(Path("reserved.bin"));
    FAIL();
  } catch (const ENumLibMatrixError& e) {
    EXPECT_STREQ(e.what(), "Component \"T\": binary matrix data has wrong format");
  }
  int32_t cols, rows;
  std::string id;
  // For the same wrong format the header reader returns false where LoadBinary raises. A file too
  // short to hold the header raises in both, as "tiny.bin" shows below.
  EXPECT_FALSE(target.ReadBinaryHeader(Path("reserved.bin"), cols, rows, id));

  std::string huge = bytes;
  huge[3] = 0x7F;  // 2^31 - 254 columns in a file of one data record
  WriteFile("huge.bin", huge);
  EXPECT_THROW(target.LoadBinary(Path("huge.bin")), EFileError);
  std::string endless = bytes;  // 2^31 - 1 columns of no row: no element, and no file that small
  endless.replace(0, 8, std::string("\xFF\xFF\xFF\x7F\0\0\0\0", 8));
  WriteFile("endless.bin", endless);
  EXPECT_THROW(target.LoadBinary(Path("endless.bin")), EFileError);
  std::string negative = bytes;
  // Byte 7 is the highest byte of the row count, so 0xFF makes the count negative. That is a
  // format error, unlike counts that are merely too large for the file, which raise EFileError.
  negative[7] = static_cast<char>(0xFF);
  WriteFile("negative.bin", negative);
  EXPECT_THROW(target.LoadBinary(Path("negative.bin")), ENumLibMatrixError);
  // The header is whole, but the 2 by 2 matrix needs 32 bytes of data and only 20 are left.
  WriteFile("short.bin", bytes.substr(0, 4096 + 20));
  EXPECT_THROW(target.LoadBinary(Path("short.bin")), EFileError);
  WriteFile("tiny.bin", bytes.substr(0, 100));
  EXPECT_THROW(target.LoadBinary(Path("tiny.bin")), EFileError);
  EXPECT_THROW(target.ReadBinaryHeader(Path("tiny.bin"), cols, rows, id), EFileError);
  EXPECT_THROW(target.LoadBinary(Path("missing.bin")), EFileError);
  EXPECT_THROW(m.SaveBinary(Path("no/such/folder/m.bin")), EFileError);
  // The same target went through every failed load, so this shows that none of them resized it.
  EXPECT_EQ(target.NrOfColumns(), 1);
  EXPECT_EQ(target.NrOfRows(), 1);
}

class SparseFormat : public testing::TempDirTest {};

TEST_F(SparseFormat, WritesTheHeaderAndOneLinePerEntry) {
  TIntMatrix m(nullptr, CreateSparse, 4);
  m.SetElem(1, 2, 5);
  m.SetElem(3, 1, -4);
  ASSERT_TRUE(m.StoreSparseMat(Path("s.txt")));
  // The header holds the number of entries and the box around them; the text behind each // is for
  // human readers and has to be passed over on loading. An entry reads [column,row]=value.
  EXPECT_EQ(ReadFile("s.txt"),
            "NumLib_sparse_matrix\r\n"
            "     2     // number of elements in sparse matrix\r\n"
            "     1      3   // lowest and highest column\r\n"
            "     1      2   // lowest and highest row\r\n"
            "[1,2]=5\r\n"
            "[3,1]=-4\r\n");
  TIntMatrix back(nullptr, CreateSparse, 1);
  ASSERT_TRUE(back.LoadSparseMat(Path("s.txt")));
  EXPECT_EQ(back.GetElem(1, 2), 5);
  EXPECT_EQ(back.GetElem(3, 1), -4);
  EXPECT_EQ(back.SparseNumElem(), 2);
}

TEST_F(SparseFormat, AnEmptyListWritesItsEmptyBox) {
  TIntMatrix m(nullptr, CreateSparse, 4);
  ASSERT_TRUE(m.StoreSparseMat(Path("e.txt")));
  // With no entry to narrow it, the box keeps its starting values, the lowest column at the
  // largest int32_t and the highest at 1. The loader must accept such a reversed box.
  EXPECT_NE(ReadFile("e.txt").find("2147483647      1   // lowest and highest column"), std::string::npos);
  TIntMatrix back(nullptr, CreateSparse, 1);
  EXPECT_TRUE(back.LoadSparseMat(Path("e.txt")));
}

TEST_F(SparseFormat, ADenseMatrixIsNotWrittenAsSparse) {
  TIntMatrix m(nullptr);
  EXPECT_FALSE(m.StoreSparseMat(Path("d.txt")));
  // The call returns false and yet writes a file with this message, so the existence of the file
  // does not mean success.
  EXPECT_EQ(ReadFile("d.txt"), "this matrix is not a sparse matrix\r\n");
}

TEST_F(SparseFormat, EntryLinesMustMatchTheDeclaredCount) {
  const std::string head = "numlib_SPARSE_matrix\n     2\n     1      3\n     1      2\n";
  // The format name is matched without regard to case, and the remarks behind the numbers may be
  // missing. stored counts the entries kept after the call: a failed load keeps those read up to
  // the fault, and a surplus line is stored as well, giving 3. Callers must therefore not use the
  // contents after false.
  const struct {
    const char* what;
    std::string text;
    bool result;
    int32_t stored;
  } cases[] = {
      {"exact", head + "[1,2]=5\n[3,1]=-4\n", true, 2},
      {"one line more", head + "[1,2]=5\n[3,1]=-4\n[2,2]=1\n", false, 3},
      {"one line less", head + "[1,2]=5\n", false, 1},
      {"a line without =", head + "[1,2]=5\n[3,1]\n", false, 1},
      {"not the format", "matrix\n     2\n", false, 0},
      {"empty", "", false, 0},
  };
  for (const auto& c : cases) {
    WriteFile("c.txt", c.text);
    // A new matrix for each case keeps the entries of one file out of the count for the next.
    TIntMatrix m(nullptr, CreateSparse, 1);
    EXPECT_EQ(m.LoadSparseMat(Path("c.txt")), c.result) << c.what;
    EXPECT_EQ(m.SparseNumElem(), c.stored) << c.what;
  }
  TIntMatrix m(nullptr, CreateSparse, 1);
  EXPECT_FALSE(m.LoadSparseMat(Path("missing.txt")));
}

}  // namespace
}  // namespace qm::numeric
