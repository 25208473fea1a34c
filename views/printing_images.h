// The printing image list: the pictures of the print preview's buttons,
// drawn by the program itself, so that they look the same on any desktop
// and in a picture of the window.
#pragma once

#include <cstdint>

#include "views/image_list.h"

namespace qm::views {

// The numbers of the pictures in the list.
enum TPrintingImage : int32_t {
  kImageZoom100 = 0,
  kImageFitToPage = 1,
  kImageBack = 2,
  kImageForward = 3,
  kImagePrint = 4,
  kImagePortrait = 5,
  kImageLandscape = 6,
  kImageHelp = 7,
  // A page printed in colour, and in black and grey only.
  kImageColour = 8,
  kImageMonochrome = 9,
};

// Every picture kPrintingImageSize pixels square.
inline constexpr int32_t kPrintingImageSize = 20;

// The list, drawn the first time it is asked for.
const TImageList& PrintingImages();

}  // namespace qm::views
