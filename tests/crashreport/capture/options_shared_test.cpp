// Sharing options between the modules of the process.
#include <gtest/gtest.h>

#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/options_shared.h"
#include "crashreport/capture/options_stream.h"
#include "tests/crashreport/capture/options_test_support.h"

namespace qm::crashreport {
namespace {

using testing::OwnModuleName;

// A module handle no loaded object has; areas are keyed by handle only.
constexpr TModuleHandle kOtherModule = 0x7000;

class OptionsShared : public ::testing::Test {
protected:
  void SetUp() override { OpenLibrarySharedOptionsArea(); }
  void TearDown() override {
    CloseLibrarySharedOptionsArea();
    SetOptionsStreamVersion(kLibraryVersion);
  }
};

TEST_F(OptionsShared, ReadingAnUnpublishedAreaCreatesNothing) {
  EXPECT_EQ(OpenSharedOptionsArea(kOtherModule, 0), nullptr);
  EXPECT_EQ(OpenSharedOptionsArea(kOtherModule, 0), nullptr);
  std::unique_ptr<TSharedOptionsArea> own = OpenSharedOptionsArea(LibraryModuleHandle(), 0);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->ReadPayload(), std::vector<uint8_t>{0});
}

TEST_F(OptionsShared, ChangesOfTheOwnModuleArePublished) {
  TCrashModuleOptionsEx own(OwnModuleName());
  own.SetOutputPath("/published");
  own.SetSMTPPassword("stays in this process");
  TCrashModuleOptions reader(OwnModuleName());
  ReadSharedOptions(reader);
  EXPECT_EQ(reader.OutputPath(), "/published");
  EXPECT_EQ(reader.SMTPPassword(), "stays in this process");

  TCrashModuleOptions plain(OwnModuleName());
  plain.SetOutputPath("/plain options publish nothing");
  ReadSharedOptions(reader);
  EXPECT_EQ(reader.OutputPath(), "/published");
}

TEST_F(OptionsShared, PublishingTwiceLeavesTheSecondOptions) {
  TCrashModuleOptions first(""), second("");
  first.SetOutputPath("/first");
  second.SetOutputPath("/second/and/longer/than/the/first");
  TCrashModuleOptionsEx publisher(OwnModuleName());
  publisher.Assign(&first);
  publisher.Assign(&second);
  TCrashModuleOptions other(OwnModuleName());
  other.SetOutputPath("/mine");
  SetOptionsStreamVersion(400);
  ReadSharedOptions(other);
  EXPECT_EQ(other.OutputPath(), "/second/and/longer/than/the/first");
  EXPECT_EQ(OptionsStreamVersion(), kLibraryVersion);
}

TEST_F(OptionsShared, AReaderHoldingASmallAreaDoesNotCutTheNextPublish) {
  TCrashModuleOptionsEx publisher(OwnModuleName());
  std::unique_ptr<TSharedOptionsArea> held = OpenSharedOptionsArea(publisher.ModuleHandle(), 0);
  ASSERT_NE(held, nullptr);
  publisher.SetEMailMessage(std::string(5000, 'm'));
  TCrashModuleOptions other(OwnModuleName());
  ReadSharedOptions(other);
  EXPECT_EQ(other.EMailMessage(), std::string(5000, 'm'));
}

TEST_F(OptionsShared, OptionsOfAModuleWithoutHandleNeverShare) {
  TCrashModuleOptionsEx nobody("");
  nobody.SetOutputPath("/x");
  nobody.StoreSharedData();
  EXPECT_EQ(OpenSharedOptionsArea(0, 0), nullptr);
  nobody.LoadSharedData();
  EXPECT_EQ(nobody.OutputPath(), "/x");
}

TEST_F(OptionsShared, AreasOfOtherModules) {
  std::unique_ptr<TSharedOptionsArea> area = OpenSharedOptionsArea(kOtherModule, 4);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->PayloadSize(), 4u);
  const uint8_t tooMany[5] = {};
  EXPECT_FALSE(area->WritePayload(tooMany));
  std::unique_ptr<TSharedOptionsArea> again = OpenSharedOptionsArea(kOtherModule, 2);
  EXPECT_EQ(again->PayloadSize(), 4u);
  CloseSharedOptionsArea(area);
  CloseSharedOptionsArea(again);
  EXPECT_EQ(area, nullptr);
  EXPECT_EQ(OpenSharedOptionsArea(kOtherModule, 0), nullptr);
}

}  // namespace
}  // namespace qm::crashreport
