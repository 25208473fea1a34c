// The batch record before any batch dialog.
#include "datamodel/batch_procedures.h"

#include <gtest/gtest.h>

namespace qm::datamodel {
namespace {

// The events are called without checking a result: the test passes when each call on the record
// returns normally although no dialog has run, and the starting values are read beforehand.
TEST(BatchProceduresTest, NotInBatchAndEventsCallableBeforeAnyDialog) {
  EXPECT_EQ(BatchProcedures.mode, platform::TBatchMode::NotInBatch);
  EXPECT_EQ(BatchProcedures.files_saved, 0);
  EXPECT_FALSE(BatchProcedures.Zip_Too);
  BatchProcedures.OnProgressing(3);
  BatchProcedures.OnBatchFileNameAndMaxN(u"batch.zip", u"key words", 10);
  BatchProcedures.OnAddingToZip("a.kws", 10);
  BatchProcedures.OnZipProgress("a.kws", 10, 5, 5);
}

}  // namespace
}  // namespace qm::datamodel
