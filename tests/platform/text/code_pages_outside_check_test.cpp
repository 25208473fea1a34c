// Our code-page tables checked against the C library's converters (glibc's
// iconv), an implementation independent of ICU: every byte of the
// single-byte pages and every two-byte sequence of the double-byte pages
// that both sides decode must decode to the same characters.
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "platform/text/code_pages.h"

namespace qm::platform {
namespace {

// Decodes bytes with iconv; false when iconv refuses them.
bool IconvDecode(iconv_t converter, const std::string& bytes,
                 std::u16string& text) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string in = bytes;
  char out[16];
  char* inPointer = in.data();
  std::size_t inLeft = in.size();
  char* outPointer = out;
  std::size_t outLeft = sizeof out;
  // The second call flushes a character that a composing page (1255, 1258)
  // holds back in case a mark follows.
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
          static_cast<std::size_t>(-1) ||
      inLeft != 0 ||
      iconv(converter, nullptr, nullptr, &outPointer, &outLeft) ==
          static_cast<std::size_t>(-1))
    return false;
  text.clear();
  for (char* p = out; p + 1 < outPointer; p += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                  static_cast<unsigned char>(p[1]) << 8);
  return true;
}

struct PageCase {
  uint32_t codePage;
  const char* iconvName;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.codePage; }

class AgainstTheCLibrary : public ::testing::TestWithParam<PageCase> {
 protected:
  void SetUp() override {
    converter_ = iconv_open("UTF-16LE", GetParam().iconvName);
    if (converter_ == reinterpret_cast<iconv_t>(-1))
      GTEST_SKIP() << "the C library has no " << GetParam().iconvName;
  }
  void TearDown() override {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
  }

  // Compares one byte sequence; counts it when both sides decode it.
  void Compare(const std::string& bytes) {
    std::u16string theirs;
    if (!IconvDecode(converter_, bytes, theirs)) return;
    std::u16string ours;
    ASSERT_TRUE(MultiByteToWideChar(GetParam().codePage, bytes, ours, false));
    if (ours.find(u'\uFFFD') != std::u16string::npos) return;
    ++compared_;
    if (ours != theirs) differing_.push_back(bytes);
  }

  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
  int compared_ = 0;
  std::vector<std::string> differing_;
};

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

TEST_P(AgainstTheCLibrary, DecodesAlike) {
  for (int b = 0; b < 256; ++b) Compare(std::string(1, static_cast<char>(b)));
  if (!IsSingleByteCodePage(GetParam().codePage)) {
    for (int lead = 0x81; lead <= 0xFE; ++lead)
      for (int trail = 0x40; trail <= 0xFE; ++trail)
        Compare({static_cast<char>(lead), static_cast<char>(trail)});
  }
  EXPECT_GT(compared_, 100);
  std::string listed;
  for (std::size_t i = 0; i < differing_.size() && i < 20; ++i)
    listed += Hex(differing_[i]) + " ";
  EXPECT_TRUE(differing_.empty())
      << differing_.size() << " sequences differ: " << listed;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AgainstTheCLibrary,
    ::testing::Values(PageCase{437, "CP437"}, PageCase{874, "CP874"},
                    PageCase{1250, "CP1250"}, PageCase{1251, "CP1251"},
                    PageCase{1252, "CP1252"}, PageCase{1253, "CP1253"},
                    PageCase{1254, "CP1254"}, PageCase{1255, "CP1255"},
                    PageCase{1256, "CP1256"}, PageCase{1257, "CP1257"},
                    PageCase{1258, "CP1258"}, PageCase{932, "CP932"},
                    PageCase{936, "CP936"}, PageCase{949, "CP949"},
                    PageCase{950, "CP950"}),
    [](const auto& info) { return "CP" + std::to_string(info.param.codePage); });

}  // namespace
}  // namespace qm::platform
