// TImageList: pictures of one size, each found by its number, that buttons
// of a tool bar show. They are recordings, so that a button shows its
// picture sharp at whatever size the screen gives it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/metafile.h"

namespace qm::views {

class TImageList {
public:
  // Pictures of width x height screen pixels.
  TImageList(int32_t width, int32_t height);

  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  int32_t Count() const { return static_cast<int32_t>(fPictures.size()); }

  // A new empty picture of the list's size at the next number, to be drawn
  // on through its canvas.
  platform::TMetafile& Add();
  // The picture with that number; nullptr for a number the list does not
  // hold.
  const platform::TMetafile* Picture(int32_t index) const;

private:
  int32_t fWidth;
  int32_t fHeight;
  std::vector<std::unique_ptr<platform::TMetafile>> fPictures;
};

}  // namespace qm::views
