// The main window speaking a grid's cell: the voice speaks on the sound
// device, or without a screen into a WAV file that the status bar names.
#include <string>

#include "app/grid_window_services.h"
#include "app/main_window.h"
#include "platform/rt/utf.h"
#include "platform/text/languages.h"
#include "platform/window/display_backend.h"
#include "views/grid_speech.h"

namespace qm::app {

namespace {

// The language part of the grid's locale ("en" of "en_US"), which names
// the voice.
std::string VoiceLanguageOf(const views::TQMGvStringGrid& grid) {
  const std::string locale = platform::LCIDToLocaleName(static_cast<uint32_t>(grid.Language().LCID()));
  return locale.substr(0, locale.find_first_of("_-"));
}

}  // namespace

void REzuzOdeZadaz::SpeakACell(views::TQMGvStringGrid& grid) {
  const std::u16string text = grid.ShownCellText(grid.ColumnAtPosition(grid.Col()), grid.Row());
  if (text.empty()) {
    GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"This cell has nothing to speak.");
    return;
  }
  SpeechVoice.Output =
      platform::DisplayBackend() == nullptr ? platform::TSpeechOutput::WavFile : platform::TSpeechOutput::SoundDevice;
  SpeechVoice.WavFolder = PrintOutputFolder();
  SpeechVoice.Language = VoiceLanguageOf(grid);
  if (!views::SpeakALine(text, SpeechVoice)) {
    platform::ShowErrorMessage(u"\"" + text + u"\" could not be spoken: " + SpeechVoice.LastError());
    return;
  }
  if (!SpeechVoice.LastWavFile().empty())
    GvOfficeStatusBar1.SetPanelText(kProgressPanel,
                                    u"Spoken into " + platform::Utf8ToUtf16(SpeechVoice.LastWavFile()));
}

}  // namespace qm::app
