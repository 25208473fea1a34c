// The process's mappings: the kernel's lines read (odd paths, lines that do
// not read), and a batch's one reading kept true to the pages the hooks
// map, seal and free meanwhile, as a fresh reading sees them.
#include "crashreport/capture/hook_mappings.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "crashreport/capture/hook_memory.h"

namespace qm::crashreport {
namespace {

bool SameMapping(const TMapping& a, const TMapping& b) {
  return a.Start == b.Start && a.End == b.End && a.Protection == b.Protection;
}

TEST(ProcessMappingsText, EachLineGivesItsRangeAndRights) {
  // Six lines go in and four mappings come out. The space and "(deleted)" in a path must not upset
  // the fields before it, the two lines without a full range are dropped without ending the
  // reading, and the last line counts though it has no newline.
  const std::vector<TMapping> mappings = ParseProcessMappings(
      "55d0c8a00000-55d0c8a22000 r--p 00000000 08:01 1234    /usr/bin/a program (deleted)\n"
      "55d0c8a22000-55d0c8b00000 r-xp 00022000 08:01 1234    /usr/bin/a program (deleted)\n"
      "not a mapping at all\n"
      "7ffd1000-\n"
      "7f0000000000-7f0000001000 rw-s 00000000 00:00 0 \n"
      "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0                  [vsyscall]");
  // The fourth letter, p or s, adds no protection bit: rw-s gives just PROT_READ | PROT_WRITE.
  const TMapping expected[] = {{0x55d0c8a00000, 0x55d0c8a22000, PROT_READ},
                               {0x55d0c8a22000, 0x55d0c8b00000, PROT_READ | PROT_EXEC},
                               {0x7f0000000000, 0x7f0000001000, PROT_READ | PROT_WRITE},
                               {0xffffffffff600000, 0xffffffffff601000, PROT_EXEC}};
  ASSERT_EQ(mappings.size(), std::size(expected));
  for (size_t i = 0; i < mappings.size(); ++i) EXPECT_TRUE(SameMapping(mappings[i], expected[i])) << i;
  EXPECT_TRUE(ParseProcessMappings("").empty());
}

// A mapping holds its Start but not its End: 0x2fff is in the first range, while 0x3000 falls in
// the gap before 0x5000.
TEST(ProcessMappingsText, TheHolderOfAnAddressIsFoundBetweenAndAtTheEdges) {
  const std::vector<TMapping> mappings = {{0x1000, 0x3000, PROT_READ}, {0x5000, 0x6000, PROT_WRITE}};
  struct TCase {
    uintptr_t address;
    int protection;  // -1: no holder
  } const cases[] = {{0x0fff, -1}, {0x1000, PROT_READ}, {0x2fff, PROT_READ}, {0x3000, -1},
                     {0x5000, PROT_WRITE}, {0x6000, -1}};
  for (const TCase& c : cases) {
    const TMapping* holder = MappingHolding(mappings, c.address);
    EXPECT_EQ(holder != nullptr ? holder->Protection : -1, c.protection) << std::hex << c.address;
  }
}

// What the batch's list says of each of the pages against a fresh reading.
void ExpectBatchAgreesWithKernel(const std::vector<uintptr_t>& pages) {
  std::vector<TMapping> unused;
  const std::vector<TMapping>& batch = ProcessMappings(unused);
  // Read straight from the kernel, past the batch's list. If the file cannot be opened the text
  // stays empty, and a page the batch holds then fails the check below.
  std::vector<TMapping> fresh = ParseProcessMappings([] {
    std::string text;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    for (int c; maps != nullptr && (c = std::fgetc(maps)) != EOF;) text.push_back(static_cast<char>(c));
    if (maps != nullptr) std::fclose(maps);
    return text;
  }());
  for (const uintptr_t page : pages) {
    const TMapping* inBatch = MappingHolding(batch, page);
    const TMapping* inKernel = MappingHolding(fresh, page);
    // A failure leaves only this helper, not the calling test. Once it passes, inKernel can be
    // followed whenever inBatch can; a freed page passes with no holder on either side.
    ASSERT_EQ(inBatch != nullptr, inKernel != nullptr) << std::hex << page;
    if (inBatch != nullptr) {
      // Rights alone are compared: the kernel may join neighbouring pages of equal rights into one
      // line, so the ranges could differ.
      EXPECT_EQ(inBatch->Protection, inKernel->Protection) << std::hex << page;
    }
  }
}

TEST(MappingsBatch, KeepsToThePagesTheHooksMapSealAndFree) {
  // Lives to the end of the test, so that the readings below all fall within one batch.
  const TMappingsBatch batch;
  const auto code = reinterpret_cast<uintptr_t>(&ExpectBatchAgreesWithKernel);
  // Read now, before any page is taken.
  EXPECT_NE(ProtectionOfAddress(code) & PROT_EXEC, 0);
  void* first = AllocatePageNear(code);
  void* second = AllocatePageNear(code);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const auto firstPage = reinterpret_cast<uintptr_t>(first);
  const auto secondPage = reinterpret_cast<uintptr_t>(second);
  EXPECT_NE(firstPage, secondPage);
  EXPECT_EQ(ProtectionOfAddress(firstPage), PROT_READ | PROT_WRITE);
  ASSERT_TRUE(SealCodePage(first));
  EXPECT_EQ(ProtectionOfAddress(firstPage), PROT_READ | PROT_EXEC);
  ExpectBatchAgreesWithKernel({firstPage, secondPage, code});
  // The second page goes while the sealed first one stays, so dropping one must leave the other's
  // entry as it was.
  FreeCodePage(second);
  EXPECT_EQ(ProtectionOfAddress(secondPage), -1);
  ExpectBatchAgreesWithKernel({firstPage, secondPage, code});
  FreeCodePage(first);
  ExpectBatchAgreesWithKernel({firstPage, secondPage, code});
}

}  // namespace
}  // namespace qm::crashreport
