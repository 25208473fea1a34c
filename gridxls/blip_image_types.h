// The kinds of picture a workbook stores.
#pragma once

namespace qm::gridxls {

enum class TXlsImgTypes { xli_Emf, xli_Wmf, xli_Jpeg, xli_Png, xli_Bmp, xli_Unknown };

}  // namespace qm::gridxls
