// The send-progress dialog during a web conversation: each step of the
// conversation (TSendState) shows its customized text and moves the bar,
// which never moves back except when a new conversation starts connecting.
// THTTPConnection is the library's web-form connection that reports its
// steps this way.
#pragma once

#include <functional>

#include "crashreport/capture/options_texts.h"
#include "crashreport/report/http_connection.h"

namespace qm::crashreport {

class TSendStateProgress {
 public:
  struct TStep {
    TMessageType Text;
    int Position;  // 0 to 100
  };
  // The text and bar position to show for a step; Percent is the share of
  // the sending step done.
  TStep Apply(TSendState State, int Percent);

 private:
  int FPosition = 0;
};

class THTTPConnection : public THTTPConnectionBase {
 public:
  using THTTPConnectionBase::THTTPConnectionBase;
  void SetSendState(TSendState ASendState, int APercent) override;

  // Shows a step in the send-progress dialog; empty while no dialog is shown.
  std::function<void(TMessageType Text, int Position)> OnProgress;

 private:
  TSendStateProgress FProgress;
};

}  // namespace qm::crashreport
