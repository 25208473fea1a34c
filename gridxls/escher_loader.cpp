// The record class the loader makes for each record type.
#include "gridxls/escher_loader.h"

#include "gridxls/blip_store.h"
#include "gridxls/client_data_records.h"
#include "gridxls/escher_anchor.h"
#include "gridxls/escher_ids.h"
#include "gridxls/escher_opt.h"
#include "gridxls/escher_rules.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Makes an empty record object for a header, picking the class that interprets it.
// MakeEscherRecord refuses a bad size, then Pre, not the type id, decides whether the container or
// the atom switch is asked. No payload is read here: the container that asked for the record adds
// it to its children, fills it through Load and calls AfterCreate once it is complete.
template <class TRec>
std::unique_ptr<TEscherRecord> Make(const TEscherRecordHeader& h, TEscherDwgGroupCache* g, TEscherDwgCache* d,
                                    TEscherContainerRecord* p) {
  return std::make_unique<TRec>(h, g, d, p);
}

// DggContainer and DgContainer have no case of their own and become plain containers. So does an
// atom's id that arrives with a container's Pre, so its children are still parsed and written
// back.
std::unique_ptr<TEscherRecord> MakeContainer(const TEscherRecordHeader& h, TEscherDwgGroupCache* g,
                                             TEscherDwgCache* d, TEscherContainerRecord* p) {
  switch (h.Id) {
    case escher::BStoreContainer:
      return Make<TEscherBStoreRecord>(h, g, d, p);
    case escher::SpgrContainer:
      return Make<TEscherSpgrContainerRecord>(h, g, d, p);
    case escher::SpContainer:
      return Make<TEscherSpContainerRecord>(h, g, d, p);
    case escher::SolverContainer:
      return Make<TEscherSolverContainerRecord>(h, g, d, p);
    default:
      return Make<TEscherContainerRecord>(h, g, d, p);
  }
}

// The default keeps an unknown type as raw bytes that are saved as they came. A container id whose
// Pre marks an atom ends here too, with its content left unparsed.
std::unique_ptr<TEscherRecord> MakeAtom(const TEscherRecordHeader& h, TEscherDwgGroupCache* g, TEscherDwgCache* d,
                                        TEscherContainerRecord* p) {
  switch (h.Id) {
    case escher::Dgg:
      return Make<TEscherDggRecord>(h, g, d, p);
    case escher::Dg:
      return Make<TEscherDgRecord>(h, g, d, p);
    case escher::SP:
      return Make<TEscherSPRecord>(h, g, d, p);
    case escher::ClientAnchor:
      return Make<TEscherClientAnchorRecord>(h, g, d, p);
    case escher::BSE:
      return Make<TEscherBSERecord>(h, g, d, p);
    case escher::OPT:
      return Make<TEscherOPTRecord>(h, g, d, p);
    case escher::SplitMenu:
      return Make<TEscherSplitMenuRecord>(h, g, d, p);
    case escher::ClientData:
      return Make<TEscherClientDataRecord>(h, g, d, p);
    case escher::ClientTextbox:
      return Make<TEscherClientTextBoxRecord>(h, g, d, p);
    case escher::ConnectorRule:
      return Make<TEscherConnectorRuleRecord>(h, g, d, p);
    case escher::ArcRule:
      return Make<TEscherArcRuleRecord>(h, g, d, p);
    case escher::CalloutRule:
      return Make<TEscherCalloutRuleRecord>(h, g, d, p);
    default:
      return Make<TEscherDataRecord>(h, g, d, p);
  }
}

}  // namespace

std::unique_ptr<TEscherRecord> MakeEscherRecord(const TEscherRecordHeader& aEscherHeader,
                                                TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                                TEscherContainerRecord* aParent) {
  // Size is signed, so a stored length of 0x80000000 or more shows up as negative. Refusing it
  // first keeps any record constructor from running on it.
  if (aEscherHeader.Size < 0) RaiseXls(msg::ErrorLoadingEscher);
  return IsContainer(aEscherHeader.Pre) ? MakeContainer(aEscherHeader, aDwgGroupCache, aDwgCache, aParent)
                                        : MakeAtom(aEscherHeader, aDwgGroupCache, aDwgCache, aParent);
}

}  // namespace qm::gridxls
