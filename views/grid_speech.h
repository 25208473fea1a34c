// Speaking a grid's text: a line, or a cell as the grid shows it (its
// prefix, text and suffix, numbers with the column's decimals).
#pragma once

#include <cstdint>
#include <string>

#include "platform/speech/speech_voice.h"
#include "views/list_grid.h"

namespace qm::views {

// The voice speaks a non-empty line; false for an empty line or when the
// voice could not speak.
bool SpeakALine(const std::u16string& line, platform::TSpeechVoice& aVoiceComponent);
// Speaks what cell (C a real column, R a grid row) shows.
bool SpeakALine(TQMGvStringGrid& grid, int32_t C, int32_t R, platform::TSpeechVoice& aVoiceComponent);

}  // namespace qm::views
