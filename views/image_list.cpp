// A numbered list of pictures.
#include "views/image_list.h"

namespace qm::views {

// Keeps each picture in its own heap object, so a reference returned by Add stays valid while the
// vector grows; numbers count from 0.
TImageList::TImageList(int32_t width, int32_t height) : fWidth(width), fHeight(height) {}

platform::TMetafile& TImageList::Add() {
  fPictures.push_back(std::make_unique<platform::TMetafile>(fWidth, fHeight));
  return *fPictures.back();
}

const platform::TMetafile* TImageList::Picture(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fPictures[static_cast<std::size_t>(index)].get();
}

}  // namespace qm::views
