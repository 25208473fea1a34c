// The one batch record of the run.
#include "datamodel/batch_procedures.h"

namespace qm::datamodel {

TBatchProceduresRec BatchProcedures;

}  // namespace qm::datamodel
