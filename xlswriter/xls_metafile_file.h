// The picture file of a metafile held in a drawing record: the record keeps
// the metafile compressed with zlib (or, rarely, as it is) behind a
// 16-byte id and a 34-byte header; the file is the metafile itself in a
// complete gzip member, as .emz and .wmz files hold it.
#pragma once

#include <string>
#include <string_view>

namespace qm::xlswriter {

// AGiven is a metafile as pictures are given (the ten-byte marker, then
// the record's data). Throws EXLSError EXLS_INVALIDDRAWING when the data
// is too short, of an unknown compression or does not inflate.
std::string MetafileFileBytes(std::string_view AGiven);

}  // namespace qm::xlswriter
