// The grid spreadsheet engine's message table and exception classes.
//
// Every error text the engine raises, and the few fixed words it writes into
// files, live here so that all parts of the engine use the same wording.
// Texts are patterns for Format: %s a text, %d a signed integer, %x an
// integer in upper-case hexadecimal, %2x the same padded to two characters.
// Some texts carry their historical spelling; files and callers compare
// them as they stand, so they are kept.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rt/format.h"

namespace qm::gridxls {

// The general failure of the engine: every message of the table below is
// raised as one of these, carrying the formatted text.
class Exception : public std::runtime_error {
 public:
  // The base class is initialised before the member, so the UTF-8 copy for what() is made while
  // message still holds its text; only then is the text moved into fMessage.
  explicit Exception(std::u16string message);
  // The reference points into the exception object, so a handler that needs the text after it ends
  // must copy it.
  const std::u16string& Message() const { return fMessage; }

 private:
  std::u16string fMessage;
};

// The engine's own exception class; only the formula token walker raises
// its descendant.
class EExcelException : public Exception {
 public:
  using Exception::Exception;
};

// A handler for this class must stand before those for EExcelException and Exception, which would
// catch it too. RaiseXls throws a plain Exception, so texts raised through it reach neither of the
// two derived handlers.
class ETokenException : public EExcelException {
 public:
  // Builds its text from msg::BadToken, with the token widened to int64_t for Format. Token 31
  // reads "Token Id: 0x1F is not supported".
  explicit ETokenException(int32_t token);
  int32_t Token() const { return fToken; }

 private:
  // Kept as a number so that a handler need not parse it back out of the hexadecimal text.
  int32_t fToken;
};

// Formats a message pattern and raises it as Exception.
[[noreturn]] void RaiseXls(std::u16string_view pattern, std::initializer_list<platform::TFormatArg> args = {});

namespace msg {

// Fixed words.
inline constexpr std::u16string_view WorkbookStreamName = u"Workbook";
// The views in this table refer to string literals, which live as long as the program, so a view
// may be kept without copying its text.
inline constexpr std::u16string_view ReferencesMissing = u"References must not be nil";
// Holds no placeholder, so Format has nowhere to put a number; any sheet number has to be appended
// to this stem.
inline constexpr std::u16string_view NewSheetNameStart = u"Sheet";
// The error texts include their punctuation, and comparisons need the whole text. They can't be
// recognised by their last character: most end in "!", but #NAME? ends in "?" and #N/A in a
// letter.
inline constexpr std::u16string_view ErrorTextNull = u"#NULL!";
inline constexpr std::u16string_view ErrorTextDiv0 = u"#DIV/0!";
inline constexpr std::u16string_view ErrorTextValue = u"#VALUE!";
inline constexpr std::u16string_view ErrorTextRef = u"#REF!";
inline constexpr std::u16string_view ErrorTextName = u"#NAME?";
inline constexpr std::u16string_view ErrorTextNum = u"#NUM!";
inline constexpr std::u16string_view ErrorTextNA = u"#N/A";

// The compound file and the record layer.
inline constexpr std::u16string_view FileInvalid = u"The file \"%s\" is invalid";
// Without placeholders, a text like this is raised with the default empty argument list of
// RaiseXls.
inline constexpr std::u16string_view ExcelFileInvalid = u"Error reading Excel records. File invalid";
inline constexpr std::u16string_view InvalidOleOperation = u"Invalid OLE Stream operation on stream: \"%s\"";
// The number is the count of bytes still wanted, not a position in the stream.
inline constexpr std::u16string_view EndOfStream = u"End of stream reached with %d bytes left to read";
inline constexpr std::u16string_view CantReadProperties = u"GridXls can't read the properties of this file.";
inline constexpr std::u16string_view NewStreamIOError = u"New Stream IO Error";
inline constexpr std::u16string_view ErrorReadingRecord = u"Error reading record";
// The "0x" belongs to the pattern and %x adds only the digits, so ID 2057 reads "0x809".
inline constexpr std::u16string_view InvalidRecordId = u"Record with ID 0x%x is invalid";
inline constexpr std::u16string_view MoreThanOneContinue = u"Trying to add more than one CONTINUE record to the same record";
inline constexpr std::u16string_view FilePasswordProtected = u"File is password protected";
inline constexpr std::u16string_view InvalidExcelVersion = u"Template file is saved with an invalid Excel version";
// The count comes first and the maximum second. Both are integers, so swapped arguments would
// still format and only the sentence would be wrong: 300 and 255 must read "300 out of a maximum
// of 255".
inline constexpr std::u16string_view TooManyEntries = u"Too many entries for this kind of record (%d out of a maximum of %d)";
inline constexpr std::u16string_view SectionNotLoaded = u"A section of the workbook is not loaded";
// The row is printed as it is passed; nothing here turns a 0-based row into a 1-based one.
inline constexpr std::u16string_view MissingRowRecord = u"Missing ROW Record for row %d";
inline constexpr std::u16string_view StrLenLengthInvalid = u"StrLenLength should be 1 or 2";
inline constexpr std::u16string_view InvalidStringRecord = u"Invalid String record";
inline constexpr std::u16string_view ErrorInMarginRecord = u"Error in Margin Record";
inline constexpr std::u16string_view ErrorInSetupRecord = u"Error in Setup Record";
// %d is signed, so an index of -1 shows as -1 and not as a huge number.
inline constexpr std::u16string_view ListIndexOutOfBounds = u"List index out of bounds (%d)";

// Sheets, cells and names.
inline constexpr std::u16string_view CantDeleteSheetWithMacros = u"Can't delete a sheet on a file containing macros";
inline constexpr std::u16string_view InvalidSheet = u"Invalid sheet: %s";
inline constexpr std::u16string_view DuplicatedSheetName = u"Sheet name already exists: %s";
inline constexpr std::u16string_view InvalidNamedRange = u"Invalid named range: \"%s\"";
// Takes the rejected number, then the lowest and the highest allowed: 0, 1 and 3 give "Sheet
// number "0" invalid. Must be between 1 and 3".
inline constexpr std::u16string_view InvalidSheetNumber = u"Sheet number \"%d\" invalid. Must be between %d and %d";
inline constexpr std::u16string_view InvalidInsertAndCopyRowsArguments = u"Ivalid arguments to call InsertAndCopyRows";
inline constexpr std::u16string_view NoVisibleSheetSelected = u"To save this file, you must select a visible sheet";
inline constexpr std::u16string_view NoVisibleSheets = u"There are not visible sheets on the file";
inline constexpr std::u16string_view InvalidRow = u"Invalid Row (%d)";
inline constexpr std::u16string_view InvalidColumn = u"Invalid Column (%d)";
inline constexpr std::u16string_view InvalidCellValue = u"Invalid cell value: \"%s\"";
// The code is a %s, so it must be passed as text even where the caller holds a number.
inline constexpr std::u16string_view InvalidCellErrorCode = u"Invalid cell error code: \"%s\"";
inline constexpr std::u16string_view SharedFormulaNotFound = u"Can't find Shared Formula";
// The arguments mix kinds: index, property name, lower bound, upper bound. The name has to stay
// second, since it is the only %s.
inline constexpr std::u16string_view PropertyIndexOutOfRange = u"The index \"%d\" of the property \"%s\" is not in the range %d-%d";
inline constexpr std::u16string_view TooManyPageBreaks = u"Too many manual Page breaks for this sheet";
inline constexpr std::u16string_view CantWriteToFile = u"Can't write to file \"%s\". Check it is not in use by another user";

// Formulas.
inline constexpr std::u16string_view BadToken = u"Error reading formula, Token Id: 0x%2x is not supported";
// Row and column print in decimal and the token in hexadecimal, so 3, 2 and 31 end in "0x1F".
inline constexpr std::u16string_view UnsupportedFormula = u"Formula at Row %d, column %d is not supported. Token Id: 0x%2x";
inline constexpr std::u16string_view BadNameFormula = u"Error in Worksheet name: \"%s\". Token Id: 0x%2x";
inline constexpr std::u16string_view BadConditionalFormatToken = u"Bad Conditional format. Token Id: 0x%2x";
inline constexpr std::u16string_view BadChartFormula = u"Error in Chart formula. Token Id: 0x%2x";
inline constexpr std::u16string_view InvalidConditionalFormat = u"Invalid conditional format record";
inline constexpr std::u16string_view StringExpected = u"String expected";
inline constexpr std::u16string_view UnexpectedEndOfFormula = u"Unexpected end of formula: \"%s\"";
// The character is passed as a text of its own, not as a character code; the position and the
// whole formula follow.
inline constexpr std::u16string_view UnexpectedChar = u"Unexpected char \"%s\" at pos %d on formula: \"%s\"";
inline constexpr std::u16string_view UnterminatedString = u"Unterminated string on formula: \"%s\"";
inline constexpr std::u16string_view MissingParenthesis = u"Missing closing parentheses on formula: \"%s\"";
inline constexpr std::u16string_view FormulaTooLong = u"Formula too long: \"%s\"";
// Here and in FunctionNotFound the name comes before the formula. Both are texts, so Format can't
// tell if they are swapped.
inline constexpr std::u16string_view UnexpectedIdentifier = u"Unexpected Identifier: \"%s\" on formula \"%s\"";
inline constexpr std::u16string_view FunctionNotFound = u"Function not found: \"%s\" on formula \"%s\"";
// The expected count comes before the count found.
inline constexpr std::u16string_view InvalidParameterCount = u"Invalid number of parameters to function \"%s\": Expected %d and found %d";
inline constexpr std::u16string_view FormulaCantBeEvaluated = u"Formula can't be evaluated: \"%s\"";
inline constexpr std::u16string_view FormulaMustStartWithEquals = u"Formula must start with \"=\": \"%s\"";

// Drawings.
inline constexpr std::u16string_view ErrorLoadingEscher = u"Error loading Escher record";
// The four duplicate texts begin with the whole of ErrorLoadingEscher, and DuplicatedDg is itself
// the start of DuplicatedDgg. Callers have to compare complete texts, because a prefix test would
// mix them up.
inline constexpr std::u16string_view DuplicatedBStore = u"Error loading Escher record. Duplicated BStore";
inline constexpr std::u16string_view DuplicatedDg = u"Error loading Escher record. Duplicated Dg";
inline constexpr std::u16string_view DuplicatedDgg = u"Error loading Escher record. Duplicated Dgg";
inline constexpr std::u16string_view DuplicatedSolverContainer = u"Error loading Escher record. Duplicated Solver container";
inline constexpr std::u16string_view ErrorProcessingEscher = u"Error processing Escher record";
inline constexpr std::u16string_view EscherNotFullyLoaded = u"Escher record is not fully loaded";
inline constexpr std::u16string_view UnsupportedDrawingRecord = u"The file has an usupported drawing record";
// The kind of record is passed as text, unlike InvalidRecordId, which takes a number.
inline constexpr std::u16string_view NotImplementedRecord = u"This file has a not implemented kind of record: %s";
inline constexpr std::u16string_view CantCopyOleObjects = u"Can't copy OLE objects embedded on a sheet";
inline constexpr std::u16string_view LogicalError = u"GridXls: Logical Error";

}  // namespace msg

}  // namespace qm::gridxls
