// A python3 script for tests: what an outside reader (xlrd, with olefile
// for the raw records) sees of the formulas and defined names of workbooks.
#pragma once

namespace qm::gridxls::test {

// For each workbook named (the names separated by ";"): every FORMULA
// record of the first sheet, with its row, column, the formula as xlrd
// decompiles it, the cached result xlrd reads for the cell and the cell's
// number format; then the defined names with the areas they refer to; then
// "--".
inline constexpr const char* kFormulasAndNamesScript = R"(import sys, struct, xlrd, olefile
from xlrd.formula import decompile_formula, FMLA_TYPE_CELL
for path in sys.argv[1].split(';'):
    book = xlrd.open_workbook(path, formatting_info=True)
    s = book.sheet_by_index(0)
    stream = olefile.OleFileIO(path).openstream('Workbook').read()
    pos = 0
    while pos + 4 <= len(stream):
        rid, size = struct.unpack('<HH', stream[pos:pos + 4])
        body = stream[pos + 4:pos + 4 + size]
        pos += 4 + size
        if rid == 0x0006:
            r, c, cce = struct.unpack('<HHxxxxxxxxxxxxxxxxH', body[0:22])
            fmt = book.format_map[book.xf_list[s.cell_xf_index(r, c)].format_key].format_str
            text = decompile_formula(book, body[22:22 + cce], cce, FMLA_TYPE_CELL, r, c)
            print(r, c, text, repr(s.cell_value(r, c)), fmt)
    for n in book.name_obj_list:
        print(n.name, n.builtin, n.scope, [(a.rowxlo, a.rowxhi, a.colxlo, a.colxhi) for a in n.result.value])
    print('--')
)";

}  // namespace qm::gridxls::test
