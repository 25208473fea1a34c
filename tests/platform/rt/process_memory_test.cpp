// A block's pages written in parts at once keep every byte of the block
// and of the memory around it, however the block lies and however many
// parts are asked for.
#include "platform/rt/process_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qm::platform {
namespace {

struct TBlockCase {
  const char* name;
  std::size_t bytes;
  std::size_t offset;  // from a page's start
  std::size_t parts;
};

void PrintTo(const TBlockCase& c, std::ostream* os) { *os << c.name; }

class WritePagesInPartsTest : public ::testing::TestWithParam<TBlockCase> {};

TEST_P(WritePagesInPartsTest, KeepsEveryByteOfTheBlockAndAroundIt) {
  const TBlockCase& c = GetParam();
  constexpr std::size_t kPage = 4096;
  // The block inside a larger one whose bytes around it are known too.
  const std::size_t around = 3 * kPage;
  auto memory = std::make_unique<unsigned char[]>(c.bytes + 2 * around + kPage);
  const auto base = reinterpret_cast<uintptr_t>(memory.get());
  unsigned char* const block = reinterpret_cast<unsigned char*>(((base + around + kPage - 1) & ~(kPage - 1)) + c.offset);
  unsigned char* const first = memory.get();
  const std::size_t total = c.bytes + 2 * around + kPage;
  for (std::size_t i = 0; i < total; ++i) first[i] = static_cast<unsigned char>(i * 7 + 3);

  WritePagesInParts(block, c.bytes, c.parts);

  for (std::size_t i = 0; i < total; ++i)
    ASSERT_EQ(first[i], static_cast<unsigned char>(i * 7 + 3)) << "byte " << static_cast<std::ptrdiff_t>(first + i - block)
                                                                 << " from the block's start";
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, WritePagesInPartsTest,
    ::testing::Values(TBlockCase{"ManyPagesInFourParts", 64 * 4096, 0, 4},
                      TBlockCase{"ManyPagesOffTheirStartInSevenParts", 64 * 4096 + 100, 123, 7},
                      TBlockCase{"MorePartsThanPages", 3 * 4096, 17, 16},
                      TBlockCase{"LessThanAPage", 1000, 5, 4},
                      TBlockCase{"Empty", 0, 0, 4},
                      TBlockCase{"OnePart", 16 * 4096, 9, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::platform
