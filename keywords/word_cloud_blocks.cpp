// The block grid and the search for room on it.
//
// Candidates are tried in order: first the middle block, then ring after
// ring of star points (radius growing by 5 blocks and the number of points
// by 10). The search ends when a ring gives no candidate and some of its
// points fell outside the picture, since every later ring lies further out.
// The search lets the event loop run now and then, so that the window
// stays alive and a stop is heard while a large cloud is placed.
#include "keywords/word_cloud_blocks.h"

#include <algorithm>
#include <chrono>

#include "platform/rt/globals.h"

namespace qm::keywords {

using platform::TIntPoint;
using platform::TRect;

void TOccupiedBlocks::Resize(int32_t blocks_horiz, int32_t blocks_vert) {
  fHoriz = std::max(blocks_horiz, 0);
  fVert = std::max(blocks_vert, 0);
  fMarks.assign(static_cast<std::size_t>(fHoriz) * static_cast<std::size_t>(fVert), 0);
}

void TOccupiedBlocks::Clear() { std::fill(fMarks.begin(), fMarks.end(), 0); }

int32_t TOccupiedBlocks::At(int32_t x, int32_t y) const {
  if (!Inside(x, y)) return 0;
  return fMarks[static_cast<std::size_t>(x) * static_cast<std::size_t>(fVert) + static_cast<std::size_t>(y)];
}

void TOccupiedBlocks::Mark(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t mark) {
  for (int32_t x = std::max(left, 0); x <= std::min(right, fHoriz - 1); ++x)
    for (int32_t y = std::max(top, 0); y <= std::min(bottom, fVert - 1); ++y)
      fMarks[static_cast<std::size_t>(x) * static_cast<std::size_t>(fVert) + static_cast<std::size_t>(y)] = mark;
}

TRect TOccupiedBlocks::ExtentOfMarkAt(int32_t x, int32_t y) const {
  const int32_t v = At(x, y);
  TRect r{x, y, x, y};
  while (r.Left > 0 && At(r.Left - 1, y) == v) --r.Left;
  while (r.Right < fHoriz - 1 && At(r.Right + 1, y) == v) ++r.Right;
  while (r.Top > 0 && At(r.Left, r.Top - 1) == v && At(r.Right, r.Top - 1) == v) --r.Top;
  while (r.Bottom < fVert - 1 && At(r.Left, r.Bottom + 1) == v && At(r.Right, r.Bottom + 1) == v) ++r.Bottom;
  return r;
}

namespace {

constexpr int32_t kEdgeBlocks = 3;
constexpr int32_t kRadiusStep = 5;
constexpr int32_t kPointsStep = 10;

int32_t HalfSizeInBlocks(int32_t pixels, bool with_shape) {
  const int32_t half = (std::max(pixels, 0) + 2 * kCloudBlockPixels - 1) / (2 * kCloudBlockPixels);
  return with_shape ? half + 1 : half;
}

// On a screen each yield is a turn of the desktop's loop, far dearer than
// looking at a block; a cloud looks at hundreds of thousands of them.
void YieldNowAndThen() {
  constexpr auto kBetweenYields = std::chrono::milliseconds(250);
  static auto last = std::chrono::steady_clock::time_point{};
  const auto now = std::chrono::steady_clock::now();
  if (now - last < kBetweenYields) return;
  last = now;
  platform::MyYieldProcess();
}

struct TSearch {
  TOccupiedBlocks& occupied;
  int32_t hw;
  int32_t hh;

  bool Fits(TIntPoint c) const {
    if (c.x - hw < kEdgeBlocks || c.y - hh < kEdgeBlocks) return false;
    if (c.x + hw > occupied.BlocksHoriz() - kEdgeBlocks || c.y + hh > occupied.BlocksVert() - kEdgeBlocks) return false;
    YieldNowAndThen();
    for (int32_t x = c.x - hw; x <= c.x + hw; ++x)
      for (int32_t y = c.y - hh; y <= c.y + hh; ++y)
        if (occupied.At(x, y) != 0) return false;
    return true;
  }

  bool Outside(TIntPoint p) const {
    return p.x + hw >= occupied.BlocksHoriz() - kEdgeBlocks || p.x - hw < kEdgeBlocks ||
           p.y + hh >= occupied.BlocksVert() - kEdgeBlocks || p.y - hh < kEdgeBlocks;
  }
};

}  // namespace

bool FindPlaceForText(TOccupiedBlocks& occupied, TIntPoint midblock, int32_t width, int32_t height, bool with_shape,
                      int32_t mark, TRect& place) {
  const TSearch search{occupied, HalfSizeInBlocks(width, with_shape), HalfSizeInBlocks(height, with_shape)};
  // Beyond this radius every star point lies outside the grid; the bound
  // only makes that plain, whatever the grid's size.
  const int64_t last_radius = 2 * (static_cast<int64_t>(occupied.BlocksHoriz()) + occupied.BlocksVert()) + kRadiusStep;
  std::vector<TIntPoint> candidates{midblock};
  int32_t radius = 0;
  int32_t points = 0;
  for (;;) {
    for (const TIntPoint c : candidates) {
      if (!search.Fits(c)) continue;
      occupied.Mark(c.x - search.hw, c.y - search.hh, c.x + search.hw, c.y + search.hh, mark);
      place = {(c.x - search.hw) * kCloudBlockPixels, (c.y - search.hh) * kCloudBlockPixels,
               (c.x + search.hw) * kCloudBlockPixels, (c.y + search.hh) * kCloudBlockPixels};
      return true;
    }
    radius += kRadiusStep;
    points += kPointsStep;
    if (radius > last_radius) return false;
    candidates.clear();
    bool some_outside = false;
    for (int32_t i = 0; i <= points; ++i) {
      TIntPoint p;
      platform::StarPointOnCircle(i, points, radius, p, midblock);
      if (search.Outside(p))
        some_outside = true;
      else if (occupied.At(p.x, p.y) == 0)
        candidates.push_back(p);
    }
    if (candidates.empty() && some_outside) return false;
  }
}

}  // namespace qm::keywords
