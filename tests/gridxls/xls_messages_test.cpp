// The message table's formatting of hexadecimal ids and tokens, and the
// token walker's exception.
#include <gtest/gtest.h>

#include "gridxls/xls_messages.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

// Raises engine exceptions from the message table and compares the complete text. The hexadecimal
// cases are table-driven: each entry becomes a test named by its name field, and its pattern and
// value go through RaiseXls, whose message MessageOf hands back for comparison. Separate tests
// cover the token exception and patterns with decimal or text arguments.
struct THexCase {
  const char* name;
  std::u16string_view pattern;
  int64_t value;
  std::u16string_view expected;
};

class HexMessageTest : public ::testing::TestWithParam<THexCase> {};

TEST_P(HexMessageTest, FormatsUpperCaseDigitsPaddedToTheirWidth) {
  const THexCase& c = GetParam();
  EXPECT_EQ(test::MessageOf([&] { RaiseXls(c.pattern, {c.value}); }), c.expected);
}

// Padding uses spaces, not zeros: token 5 becomes "0x 5", while 0x3A already fills two digits. The
// record id 0x0203 loses its leading zero.
INSTANTIATE_TEST_SUITE_P(
    Ids, HexMessageTest,
    ::testing::Values(THexCase{"RecordId", msg::InvalidRecordId, 0x0203, u"Record with ID 0x203 is invalid"},
                      THexCase{"OneDigitToken", msg::BadToken, 5, u"Error reading formula, Token Id: 0x 5 is not supported"},
                      THexCase{"TwoDigitToken", msg::BadToken, 0x3A, u"Error reading formula, Token Id: 0x3A is not supported"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TokenExceptionTest, IsTheEngineExceptionWithTheTokenMessage) {
  try {
    throw ETokenException(0x3A);
  } catch (const EExcelException& e) {
    EXPECT_EQ(e.Message(), u"Error reading formula, Token Id: 0x3A is not supported");
    EXPECT_STREQ(e.what(), "Error reading formula, Token Id: 0x3A is not supported");
  }
}

TEST(MessageTableTest, FormatsTextAndNumberArguments) {
  EXPECT_EQ(test::MessageOf([] { RaiseXls(msg::TooManyEntries, {int64_t{65536}, int64_t{65535}}); }),
            u"Too many entries for this kind of record (65536 out of a maximum of 65535)");
  EXPECT_EQ(test::MessageOf([] { RaiseXls(msg::FileInvalid, {std::u16string()}); }), u"The file \"\" is invalid");
}

}  // namespace
}  // namespace qm::gridxls
