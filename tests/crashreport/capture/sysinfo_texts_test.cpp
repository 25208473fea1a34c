// Text forms of module and process facts.
#include <gtest/gtest.h>

#include "crashreport/capture/sysinfo_texts.h"

namespace qm::crashreport {
namespace {

TEST(SysinfoTexts, SizeInKilobytesRoundsHalvesToEven) {
  // Halves go to the even neighbour: 1536 bytes are 1.5 and give 2, 2560 are 2.5 and also give 2,
  // 3584 are 3.5 and give 4. A size of 0 gives no text, while 511 bytes round down to "0 Kb".
  const std::pair<uint64_t, const char*> cases[] = {
      {0, ""}, {1024, "1 Kb"}, {1536, "2 Kb"}, {2560, "2 Kb"}, {3584, "4 Kb"}, {511, "0 Kb"},
      {uint64_t{5} << 32, "20971520 Kb"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeToKbText(bytes), text) << bytes;
}

TEST(SysinfoTexts, VersionShortened) {
  EXPECT_EQ(VersionToMajorMinorX("6.1.0.3"), "6.1.x");
  EXPECT_EQ(VersionToMajorMinorX("1.2.13"), "1.2.x");
  EXPECT_EQ(VersionToMajorMinorX("6.1"), "6.1");
  EXPECT_EQ(VersionToMajorMinorX(""), "");
}

TEST(SysinfoTexts, PriorityClasses) {
  // The values are the Windows priority classes, whose size does not follow their rank: Normal is
  // 32 but Low is 64. 0 and 1 name no class and give an empty text.
  const std::pair<uint32_t, const char*> names[] = {
      {64, "Low"},   {16384, "Below-Normal"}, {32, "Normal"}, {32768, "Above-Normal"},
      {128, "High"}, {256, "Real-Time"},      {0, ""},        {1, ""}};
  for (const auto& [value, text] : names) EXPECT_EQ(PriorityClassToText(value), text) << value;

  const std::pair<int, uint32_t> basePriorities[] = {{0, 0},      {1, 64},    {5, 64},
                                                      {6, 16384}, {8, 32},    {10, 32768},
                                                      {13, 128},  {23, 128},  {24, 256}};
  for (const auto& [base, cls] : basePriorities)
    EXPECT_EQ(PriorityClassOfBasePriority(base), cls) << base;

  // A higher nice value means a lower priority, so the classes rise as the numbers fall; the pairs
  // sit on both sides of each step, such as 10 and 9.
  const std::pair<int, uint32_t> niceValues[] = {{19, 64},     {10, 64},     {9, 16384},
                                                 {1, 16384},   {0, 32},      {-1, 32768},
                                                 {-10, 32768}, {-11, 128},   {-20, 128}};
  for (const auto& [nice, cls] : niceValues) EXPECT_EQ(PriorityClassOfNice(nice, false), cls) << nice;
  // The real-time flag outweighs the nice value, which alone would give 32 here.
  EXPECT_EQ(PriorityClassOfNice(0, true), 256u);
}

TEST(SysinfoTexts, NumbersAndFolders) {
  EXPECT_EQ(NumberOrUnknown(0), "??");
  EXPECT_EQ(NumberOrUnknown(4711), "4711");
  EXPECT_EQ(ModuleFolder("/usr/lib/x86_64-linux-gnu/libz.so.1"), "/usr/lib/x86_64-linux-gnu");
  EXPECT_EQ(ModuleFolder("/init"), "/");
  EXPECT_EQ(ModuleFolder("plain"), "");
}

}  // namespace
}  // namespace qm::crashreport
