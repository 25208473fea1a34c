// The BSE atom of a picture file: the picture known by the MD5 digest of
// its bytes, bitmaps (JPEG, PNG, device-independent bitmaps) embedded as
// they are, metafiles (EMF, WMF) behind a metafile header and compressed
// with zlib.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gridxls/blip_image_types.h"
#include "gridxls/blip_store.h"

namespace qm::gridxls {

// A new BSE of the drawing group's blip store, owned by the caller and not
// yet in the store. Metafile data too short for its header, or that zlib
// cannot compress, raises "Wmf file is invalid".
std::unique_ptr<TEscherBSERecord> ConvertGraphicToBSE(std::span<const uint8_t> Data, TXlsImgTypes DataType,
                                                      TEscherDwgGroupCache* aDwgGroupCache,
                                                      TEscherDwgCache* aDwgCache);

}  // namespace qm::gridxls
