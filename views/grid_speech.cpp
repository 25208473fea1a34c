// Speaking a grid's text through the speech voice.
#include "views/grid_speech.h"

namespace qm::views {

bool SpeakALine(const std::u16string& line, platform::TSpeechVoice& aVoiceComponent) {
  return !line.empty() && aVoiceComponent.Speak(line);
}

bool SpeakALine(TQMGvStringGrid& grid, int32_t C, int32_t R, platform::TSpeechVoice& aVoiceComponent) {
  return SpeakALine(grid.ShownCellText(C, R), aVoiceComponent);
}

}  // namespace qm::views
