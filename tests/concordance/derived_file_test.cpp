// A concordance file with every derived list computed: written, read back
// equal, and refused when cut anywhere in the derived lists.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "concordance/conc_runs.h"
#include "derived_fixture.h"
#include "platform/rt/globals.h"

namespace qm::concordance {
namespace {

// Builds a concordance of the fixture text, computes its derived lists, saves it and reads the
// file into a second, empty holder. Rows copies the data out of a list's entries, so the lists of
// both holders can be compared by value. The same file is then shortened by several lengths, and
// reading must fail for each of them.
class DerivedFileTest : public testing::DerivedListsTest {
protected:
  void ConfigureDerived(platform::TConcSettingsRec32& s) override {
    s.SetClusterSizeSmallest(1);
    s.SetMinClusterLength(2);
    s.SetMaxClusterLength(3);
    s.SetMinClusterFrequency(1);
  }

  std::unique_ptr<T_WholeConcordHolder> NewHolder() {
    return std::make_unique<T_WholeConcordHolder>(nullptr, nullptr, nullptr, platform::list_type::Concordance, false,
                                                  false, tags_);
  }

  // The cast to a reference throws if a row is of another type, so a wrong Entry cannot be
  // compared unnoticed.
  template <typename Entry>
  static auto Rows(datamodel::TQMBaseList& list) {
    std::vector<decltype(Entry::data)> rows;
    for (int32_t i = 0; i < list.Count(); ++i) rows.push_back(dynamic_cast<const Entry&>(*list.GetItem(i)).data);
    return rows;
  }
};

TEST_F(DerivedFileTest, EveryDerivedListIsWrittenAndReadBack) {
  platform::SetCarryoutProcedureTagBoolean(58, true);
  ConcordanceOfFixture();
  dynamic_cast<TConcordFilenameEntry&>(*holder_->Filenames().GetItem(0)).fData.TextualDateAndTime = 2451545.5;
  ComputeDerivedLists(*holder_);
  // Two empty lists would compare equal below, so each list must have rows first.
  ASSERT_GT(holder_->CollocateList().Count(), 0);
  ASSERT_GT(holder_->ClusterList().Count(), 0);
  ASSERT_GT(holder_->PatternsList().Count(), 0);
  ASSERT_GT(holder_->TimeLineList().Count(), 0);
  const std::string path = (folder_ / "derived.cnc").string();
  ASSERT_TRUE(holder_->SaveToFile(path, 10, 20));

  auto back = NewHolder();
  ASSERT_TRUE(back->ReadWholeFromFile(path, platform::current_tool_var));
  EXPECT_EQ(back->work_done, holder_->work_done);
  EXPECT_EQ(Rows<TCollocateEntry>(back->CollocateList()), Rows<TCollocateEntry>(holder_->CollocateList()));
  EXPECT_EQ(Rows<TPatternEntry>(back->PatternsList()), Rows<TPatternEntry>(holder_->PatternsList()));
  EXPECT_EQ(Rows<TConcordanceClusterEntry>(back->ClusterList()), Rows<TConcordanceClusterEntry>(holder_->ClusterList()));
  EXPECT_EQ(Rows<TTimeLineEntry>(back->TimeLineList()), Rows<TTimeLineEntry>(holder_->TimeLineList()));
  // This total lies outside the rows, so comparing rows would not cover it.
  EXPECT_EQ(back->TimeLineList().OverallTimeLine, holder_->TimeLineList().OverallTimeLine);

  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must be longer than 400 bytes: otherwise the unsigned subtraction wraps and substr
  // returns it whole.
  for (std::size_t cut : {std::size_t{4}, std::size_t{40}, std::size_t{400}}) {
    const std::string cut_path = WriteFile("cut.cnc", bytes.substr(0, bytes.size() - cut));
    // The flag is global, so it is put back after each read.
    platform::Global_run_without_error_messages = true;
    EXPECT_FALSE(NewHolder()->ReadWholeFromFile(cut_path, platform::current_tool_var)) << cut;
    platform::Global_run_without_error_messages = false;
  }
}

}  // namespace
}  // namespace qm::concordance
