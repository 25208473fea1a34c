// The function table, built once from groups of functions that share their
// argument counts, parameter letters and result class.
#include "gridxls/formula_functions.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/rt/format.h"

namespace qm::gridxls {

namespace {

using enum TFmReturnType;

struct TFunctionGroup {
  // Equal minimum and maximum do more than bound the count: ParseFunctionCall then writes the
  // fixed Func token, otherwise FuncVar with a count byte. PI with 0 and 0 gets Func, SUM with 0
  // and 30 gets FuncVar.
  int32_t MinArgCount;
  int32_t MaxArgCount;
  // FixArgument indexes this text by argument position, so with "VR" NPV takes argument 0 as a
  // value and arguments 1, 2 and later as references. It needs at least one letter, because an
  // empty text raises the logical error there.
  std::string_view ParamType;
  // Selects the form of the function's own token in FunctionToken. Fix may still move that token
  // to another class when the call is itself an operand.
  TFmReturnType ReturnType;
  // Copied into the rows as it stands; the parser checks counts and chooses tokens without it.
  bool Volatile;
  // "NAME number" pairs separated by ", ".
  std::string_view Functions;
};

// To change a function's signature, move its pair to the group with the wanted values. Numbers
// must stay below FormulaFunctionCount because they index the table directly, and a number listed
// twice would keep the later entry. Maximum counts must fit the single count byte of a FuncVar
// token.
constexpr TFunctionGroup kGroups[] = {
    {0, 0, "-", fmValue, false, "NA 10, PI 19, TRUE 34, FALSE 35"},
    {0, 0, "-", fmValue, true, "RAND 63, NOW 74, TODAY 221"},
    {0, 1, "R", fmValue, false, "ROW 8, COLUMN 9"},
    {0, 30, "R", fmValue, false, "COUNT 0, SUM 4, COUNTA 169, PRODUCT 183, SUMSQ 321"},
    {0, 30, "V", fmValue, false, "CONCATENATE 336"},
    {1, 1, "A", fmArray, false, "TRANSPOSE 83, MINVERSE 164"},
    {1, 1, "A", fmValue, false, "MDETERM 163"},
    {1, 1, "R", fmValue, false, "AREAS 75, ROWS 76, COLUMNS 77, ISREF 105, T 130, N 131, COUNTBLANK 347, PHONETIC 360"},
    {1, 1, "V", fmValue, false,
     "ISNA 2, ISERROR 3, SIN 15, COS 16, TAN 17, ATAN 18, SQRT 20, EXP 21, LN 22, LOG10 23, ABS 24, INT 25, "
     "SIGN 26, LEN 32, VALUE 33, NOT 38, DAY 67, MONTH 68, YEAR 69, HOUR 71, MINUTE 72, SECOND 73, TYPE 86, "
     "ASIN 98, ACOS 99, CHAR 111, LOWER 112, UPPER 113, PROPER 114, TRIM 118, CODE 121, ISERR 126, ISTEXT 127, "
     "ISNUMBER 128, ISBLANK 129, DATEVALUE 140, TIMEVALUE 141, CLEAN 162, FACT 184, ISNONTEXT 190, ISLOGICAL 198, "
     "LENB 211, ASC 214, DBSC 215, SINH 229, COSH 230, TANH 231, ASINH 232, ACOSH 233, ATANH 234, INFO 244, "
     "ERROR.TYPE 261, GAMMALN 271, EVEN 279, FISHER 283, FISHERINV 284, NORMSDIST 294, NORMSINV 296, ODD 298, "
     "RADIANS 342, DEGREES 343, DATESTRING 352"},
    {1, 2, "RV", fmValue, false, "IRR 62"},
    {1, 2, "VR", fmValue, true, "CELL 125"},
    {1, 2, "VV", fmRef, true, "INDIRECT 148"},
    {1, 2, "VV", fmValue, false,
     "DOLLAR 13, WEEKDAY 70, LOG 109, LEFT 115, RIGHT 116, TRUNC 197, USDOLLAR 204, LEFTB 208, RIGHTB 209, "
     "ROMAN 354, HYPERLINK 359"},
    {1, 3, "VVV", fmValue, false, "FIXED 14"},
    {1, 4, "RRRV", fmArray, false, "TREND 50, GROWTH 52"},
    {1, 4, "RRVV", fmArray, false, "LINEST 49, LOGEST 51"},
    {1, 30, "A", fmValue, false, "SUMPRODUCT 228, MODE 330"},
    {1, 30, "R", fmValue, false,
     "AVERAGE 5, MIN 6, MAX 7, STDEV 12, AND 36, OR 37, VAR 46, STDEVP 193, VARP 194, MEDIAN 227, AVEDEV 269, "
     "DEVSQ 318, GEOMEAN 319, HARMEAN 320, KURT 322, SKEW 323, AVERAGEA 361, MAXA 362, MINA 363, STDEVPA 364, "
     "VARPA 365, STDEVA 366, VARA 367"},
    {2, 2, "AA", fmArray, false, "MMULT 165"},
    {2, 2, "AA", fmValue, false,
     "SUMXMY2 303, SUMX2MY2 304, SUMX2PY2 305, CHITEST 306, CORREL 307, COVAR 308, FTEST 310, INTERCEPT 311, "
     "PEARSON 312, RSQ 313, STEYX 314, SLOPE 315"},
    {2, 2, "RR", fmArray, false, "FREQUENCY 252"},
    {2, 2, "RV", fmValue, false, "LARGE 325, SMALL 326, QUARTILE 327, PERCENTILE 328, TRIMMEAN 331, COUNTIF 346"},
    {2, 2, "VV", fmValue, false,
     "ROUND 27, REPT 30, MOD 39, TEXT 48, ATAN2 97, EXACT 117, ROUNDUP 212, ROUNDDOWN 213, CHIDIST 274, "
     "CHIINV 275, COMBIN 276, FLOOR 285, CEILING 288, PERMUT 299, TINV 332, POWER 337, NUMBERSTRING 353"},
    {2, 3, "RVR", fmValue, false, "SUMIF 345"},
    {2, 3, "RVV", fmValue, false, "ZTEST 324, PERCENTRANK 329"},
    {2, 3, "VRR", fmRef, false, "IF 1"},
    {2, 3, "VRR", fmValue, false, "LOOKUP 28, MATCH 64"},
    {2, 3, "VRV", fmValue, false, "RANK 216"},
    {2, 3, "VVV", fmValue, false, "SEARCH 82, FIND 124, FINDB 205, SEARCHB 206, DAYS360 220"},
    {2, 4, "RVVV", fmRef, false, "INDEX 29"},
    {2, 5, "VVVVV", fmValue, false, "ADDRESS 219"},
    {2, 30, "V", fmValue, false, "GETPIVOTDATA 358"},
    {2, 30, "VR", fmRef, false, "CHOOSE 100"},
    {2, 30, "VR", fmValue, false, "NPV 11, SUBTOTAL 344"},
    {3, 3, "RRR", fmValue, false,
     "DCOUNT 40, DSUM 41, DAVERAGE 42, DMIN 43, DMAX 44, DSTDEV 45, DVAR 47, DPRODUCT 189, DSTDEVP 195, "
     "DVARP 196, DCOUNTA 199, DGET 235"},
    {3, 3, "RVV", fmValue, false, "MIRR 61"},
    {3, 3, "VAA", fmValue, false, "FORECAST 309"},
    {3, 3, "VVV", fmValue, false,
     "MID 31, DATE 65, TIME 66, SLN 142, MIDB 210, CONFIDENCE 277, CRITBINOM 278, EXPONDIST 280, FDIST 281, "
     "FINV 282, GAMMAINV 287, LOGNORMDIST 290, LOGINV 291, NEGBINOMDIST 292, NORMINV 295, STANDARDIZE 297, "
     "POISSON 300, TDIST 301, DATEDIF 351"},
    {3, 4, "AAVV", fmValue, false, "PROB 317"},
    {3, 4, "VRRV", fmValue, false, "HLOOKUP 101, VLOOKUP 102"},
    {3, 4, "VVVV", fmValue, false, "SUBSTITUTE 120"},
    {3, 5, "RVVVV", fmRef, true, "OFFSET 78"},
    {3, 5, "VVVVV", fmValue, false, "PV 56, FV 57, NPER 58, PMT 59, BETADIST 270, BETAINV 272"},
    {3, 6, "VVVVVV", fmValue, false, "RATE 60"},
    {4, 4, "AAVV", fmValue, false, "TTEST 316"},
    {4, 4, "VVVV", fmValue, false,
     "REPLACE 119, SYD 143, REPLACEB 207, BINOMDIST 273, GAMMADIST 286, HYPGEOMDIST 289, NORMDIST 293, "
     "WEIBULL 302, ISPMT 350"},
    {4, 5, "VVVVV", fmValue, false, "DDB 144, DB 247"},
    {4, 6, "VVVVVV", fmValue, false, "IPMT 167, PPMT 168"},
    {5, 7, "VVVVVVV", fmValue, false, "VDB 222"},
};

// Copies char by char, which is right for the ASCII names and letters of the table; other
// encodings would need a real conversion.
std::u16string Widened(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Calls visit(name, number) for each "NAME number" pair of a group.
template <class Visit>
void ForEachFunction(std::string_view list, Visit visit) {
  // "ROW 8, COLUMN 9" takes two rounds: the first visits ROW with 8 and leaves "COLUMN 9", the
  // second finds no comma, visits COLUMN with 9 and empties the list.
  while (!list.empty()) {
    const std::size_t comma = list.find(", ");
    // Without a comma the count is npos, so the last pair is the whole rest.
    const std::string_view pair = list.substr(0, comma);
    const std::size_t blank = pair.rfind(' ');
    int32_t number = 0;
    // Builds the number digit by digit, so "169" goes 1, 16, 169. Each pair has to hold a blank
    // followed by digits alone, since nothing else is recognised here.
    for (char digit : pair.substr(blank + 1)) number = 10 * number + (digit - '0');
    visit(pair.substr(0, blank), number);
    // Steps over both characters of the separator; a leftover blank would become part of the next
    // name.
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 2);
  }
}

std::vector<TCellFunctionData> BuildTable() {
  std::vector<TCellFunctionData> table(FormulaFunctionCount);
  // Placeholders go in first so that gaps in the numbering, such as 53, still have a row and a
  // row's position stays equal to its function number.
  for (int32_t number = 0; number < FormulaFunctionCount; ++number) {
    table[number].Index = number;
    table[number].Name = u"NotAFunction" + platform::IntToDecStr(number);
  }
  for (const TFunctionGroup& group : kGroups) {
    ForEachFunction(group.Functions, [&](std::string_view name, int32_t number) {
      // Replaces the whole placeholder row, so the values must follow the order of the fields in
      // TCellFunctionData.
      table[number] = {number,     Widened(name),    group.MinArgCount,      group.MaxArgCount,
                       group.Volatile, group.ReturnType, Widened(group.ParamType)};
    });
  }
  return table;
}

}  // namespace

std::span<const TCellFunctionData> FormulaFunctionTable() {
  // Built on the first call and kept until the program ends, so the returned span and pointers to
  // its rows stay valid. Initialisation of a local static is also protected against concurrent
  // first calls.
  static const std::vector<TCellFunctionData> table = BuildTable();
  return table;
}

// A linear scan over 368 rows, run once for each function call in a formula. The comparison is
// exact, so the caller has to upper-case the name first, as ParseIdentifier does.
const TCellFunctionData* FindFormulaFunction(std::u16string_view UpperName) {
  for (const TCellFunctionData& row : FormulaFunctionTable())
    if (row.Name == UpperName) return &row;
  return nullptr;
}

}  // namespace qm::gridxls
