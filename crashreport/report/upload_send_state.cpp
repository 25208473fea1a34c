// Steps of a web conversation in the send-progress dialog (see
// upload_send_state.h).
#include "crashreport/report/upload_send_state.h"

#include <algorithm>
#include <cmath>

namespace qm::crashreport {

// Turns the steps of a conversation into a text and a bar position, and passes both to the
// dialog's callback. Apply keeps the position between calls: connecting restarts it, the short
// steps add 5 each, and sending is scaled onto the rest of the bar. One pass through the six short
// steps ends at 30, just below the 35 where sending begins.
TSendStateProgress::TStep TSendStateProgress::Apply(TSendState State, int Percent) {
  constexpr int kStepAdvance = 5;
  TMessageType text = TMessageType::mtSendDialog_Connecting;
  int wanted = FPosition;
  switch (State) {
    case TSendState::ssConnecting:
      // Without this reset the maximum taken at the end would hold the bar at the previous
      // conversation's position.
      FPosition = 0;
      wanted = kStepAdvance;
      break;
    case TSendState::ssConnected:
      text = TMessageType::mtSendDialog_Connected;
      wanted = FPosition + kStepAdvance;
      break;
    case TSendState::ssLogin:
      text = TMessageType::mtSendDialog_Login;
      wanted = FPosition + kStepAdvance;
      break;
    case TSendState::ssSelectProject:
      text = TMessageType::mtSendDialog_SelectProject;
      wanted = FPosition + kStepAdvance;
      break;
    case TSendState::ssSearching:
      text = TMessageType::mtSendDialog_Searching;
      wanted = FPosition + kStepAdvance;
      break;
    case TSendState::ssModifying:
      text = TMessageType::mtSendDialog_Modifying;
      wanted = FPosition + kStepAdvance;
      break;
    case TSendState::ssSending:
      text = TMessageType::mtSendDialog_Sending;
      // Maps 0 to 35, 50 to 68 (67.5 rounded) and 100 to 100.
      wanted = static_cast<int>(std::lround(Percent / 100.0 * 65.0 + 35.0));
      break;
    case TSendState::ssSent:
      text = TMessageType::mtSendDialog_Sent;
      wanted = 100;
      break;
    case TSendState::ssDisconnecting:
      text = TMessageType::mtSendDialog_Disconnecting;
      wanted = 100;
      break;
    case TSendState::ssDisconnected:
      text = TMessageType::mtSendDialog_Disconnected;
      wanted = 100;
      break;
  }
  // A step that asks for 35 while the bar is at 40 leaves it at 40.
  FPosition = std::clamp(std::max(FPosition, wanted), 0, 100);
  return {text, FPosition};
}

void THTTPConnection::SetSendState(TSendState ASendState, int APercent) {
  // Applied even when no callback is set, so the position stays current.
  TSendStateProgress::TStep step = FProgress.Apply(ASendState, APercent);
  if (OnProgress) OnProgress(step.Text, step.Position);
}

}  // namespace qm::crashreport
