// A web connection that reports no sending state, for tests that look only
// at what goes over the wire.
#pragma once

#include "crashreport/report/http_connection.h"

namespace qm::crashreport::testing {

class TQuietConnection : public THTTPConnectionBase {
 public:
  using THTTPConnectionBase::THTTPConnectionBase;
  void SetSendState(TSendState, int) override {}
};

}  // namespace qm::crashreport::testing
