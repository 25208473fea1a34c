// The octree quantiser and the nearest-colour mapping.
#include "crashreport/report/png_octree.h"

#include <limits>
#include <unordered_map>

namespace qm::crashreport {

struct TOctreeQuantizer::TOctreeNode {
  bool leaf = false;
  // 64-bit sums: a large screen's pixels would overflow 32 bits.
  uint64_t pixelCount = 0;
  uint64_t redSum = 0, greenSum = 0, blueSum = 0;
  std::array<std::unique_ptr<TOctreeNode>, 8> children;
};

TOctreeQuantizer::TOctreeQuantizer() = default;
TOctreeQuantizer::~TOctreeQuantizer() = default;

void TOctreeQuantizer::AddColor(TRgbColor color) {
  InsertColor(fRoot, color, 0);
  // Merging a node with a single child leaves the count unchanged, so one merge may not be enough;
  // the loop repeats until the count is back to 256.
  while (fLeafCount > kMaxColors)
    MergeDeepestNode();
}

// Walks down recursively and creates missing nodes on the way. The walk ends at level 8, or sooner
// at a node that merging has made a leaf; that leaf adds the colour to its sums, so similar
// colours come to share one mean.
void TOctreeQuantizer::InsertColor(std::unique_ptr<TOctreeNode>& node, TRgbColor color, int level) {
  if (!node) {
    node = std::make_unique<TOctreeNode>();
    if (level == kLeafLevel) {
      node->leaf = true;
      ++fLeafCount;
    } else {
      // The list borrows the pointer, while the unique_ptr above the node owns it.
      // MergeDeepestNode takes a node off its list before making it a leaf, so no entry is left
      // for a node that a later merge destroys.
      fReducible[level].push_back(node.get());
    }
  }
  if (node->leaf) {
    ++node->pixelCount;
    node->redSum += color.red;
    node->greenSum += color.green;
    node->blueSum += color.blue;
    return;
  }
  const int shift = 7 - level;
  // Red 200, green 100 and blue 50 have the top bits 1, 0, 0 and go to child 4 of the root; their
  // next bits 1, 1, 0 lead to child 6.
  const int index = ((color.red >> shift) & 1) * 4 + ((color.green >> shift) & 1) * 2 + ((color.blue >> shift) & 1);
  InsertColor(node->children[index], color, level + 1);
}

void TOctreeQuantizer::MergeDeepestNode() {
  int level = kLeafLevel - 1;
  while (level > 0 && fReducible[level].empty())
    --level;
  if (fReducible[level].empty())
    return;
  TOctreeNode* node = fReducible[level].back();
  fReducible[level].pop_back();
  // Every deeper list is empty, so each child is a leaf.
  uint32_t childCount = 0;
  for (auto& child : node->children) {
    if (!child)
      continue;
    node->pixelCount += child->pixelCount;
    node->redSum += child->redSum;
    node->greenSum += child->greenSum;
    node->blueSum += child->blueSum;
    child.reset();
    ++childCount;
  }
  node->leaf = true;
  // The children go and the node itself becomes a leaf: from 257 leaves, a node with three
  // children leaves 255.
  fLeafCount = fLeafCount + 1 - childCount;
}

void TOctreeQuantizer::CollectLeaves(const TOctreeNode& node, TColorTable& table, std::size_t& next) {
  if (node.leaf) {
    if (next < table.size() && node.pixelCount > 0) {
      // Whole-number division rounds the mean down: red values 10 and 13 give 11.
      table[next++] = TRgbColor{uint8_t(node.redSum / node.pixelCount), uint8_t(node.greenSum / node.pixelCount),
                                uint8_t(node.blueSum / node.pixelCount)};
    }
    return;
  }
  for (const auto& child : node.children)
    if (child)
      CollectLeaves(*child, table, next);
}

TColorTable TOctreeQuantizer::ColorTable() const {
  TColorTable table{};
  std::size_t next = 0;
  if (fRoot)
    CollectLeaves(*fRoot, table, next);
  return table;
}

TColorTable BuildOctreePalette(const TRgbImage& image) {
  TOctreeQuantizer quantizer;
  for (const TRgbColor& pixel : image.pixels)
    quantizer.AddColor(pixel);
  return quantizer.ColorTable();
}

namespace {

uint8_t NearestEntry(const TColorTable& table, TRgbColor color) {
  uint32_t best = std::numeric_limits<uint32_t>::max();
  uint8_t bestIndex = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int dr = int(table[i].red) - color.red;
    const int dg = int(table[i].green) - color.green;
    const int db = int(table[i].blue) - color.blue;
    // The largest distance is 3 x 255 x 255 = 195075, so the sum fits and the first entry beats
    // the starting maximum.
    const uint32_t distance = uint32_t(dr * dr + dg * dg + db * db);
    if (distance < best) {
      best = distance;
      bestIndex = uint8_t(i);
      if (distance == 0)
        break;
    }
  }
  return bestIndex;
}

// Packs the three bytes without loss, 0x12, 0x34 and 0x56 into 0x123456, so two different colours
// never share a memo entry.
uint32_t ColorKey(TRgbColor c) { return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue; }

}  // namespace

TIndexedImage ReduceTo256Colors(const TRgbImage& image) {
  TIndexedImage result;
  result.width = image.width;
  result.height = image.height;
  result.palette = BuildOctreePalette(image);
  result.indices.reserve(image.pixels.size());
  // A screen holds few distinct colours; remembering each one's entry
  // saves searching the table again for every pixel.
  // The memo is emptied when it grows large, so a noisy picture does not
  // make it hold every colour.
  constexpr std::size_t kMaxRemembered = 1u << 16;
  std::unordered_map<uint32_t, uint8_t> known;
  for (const TRgbColor& pixel : image.pixels) {
    // Emptying comes before try_emplace because it would invalidate the iterator used below. A
    // forgotten colour is simply searched again, with the same result.
    if (known.size() >= kMaxRemembered)
      known.clear();
    auto [it, added] = known.try_emplace(ColorKey(pixel), 0);
    if (added)
      it->second = NearestEntry(result.palette, pixel);
    result.indices.push_back(it->second);
  }
  return result;
}

}  // namespace qm::crashreport
