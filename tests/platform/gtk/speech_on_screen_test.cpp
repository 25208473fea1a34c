// View > Play on a desktop that has no sound device: the current cell is
// spoken into spoken-1.wav in the output folder and the status bar says
// where, as without a screen, rather than an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(ProgramOnScreen, PlayWithoutASoundDeviceSpeaksIntoAWavFile) {
  const fs::path text = fFolder / "address.txt";
  std::ofstream(text) << "ALPHA and BETA came to GAMMA . The end of ALPHA was near the GAMMA of BETA .\n";
  const std::string study = SavedStudyWordList(fFolder / "address.lst", Utf8ToUtf16(text.string()));
  const std::string reference = SavedReferenceWordList(fFolder / "corpus.lst");
  std::ofstream(fFolder / "run.answers") << "_QMWordsCanBeIgnoredforConsistency ok\n"
                                            "_QMNoTextsChosenSoUseTheseXY yes\n"
                                            "_QMDoYouWantToSaveXY no\n";
  std::ofstream(fFolder / "run.qmscript") << "command 8\n"
                                              "set TFormStartWizardK.ElFileNameEditTexts " + study + "\n"
                                              "set TFormStartWizardK.ElFileNameEditRefCorpus " + reference + "\n"
                                              "click TFormStartWizardK.Make1Button\n"
                                              "wait-idle\n"
                                              "grid KWs select 1 1\n"
                                              "command 186\n"
                                              "wait-idle\n"
                                              "expect Spoken into .*spoken-1.wav\n"
                                              "quit\n";
  // No sound server and no sound card, whatever this machine has: the
  // sound libraries find no device.
  std::ofstream(fFolder / "no-cards.conf") << "";
  TProgramRun program(fScreen, fFolder, {},
                      {{"QM_SCRIPT", (fFolder / "run.qmscript").string()},
                       {"QM_ANSWERS", (fFolder / "run.answers").string()},
                       {"QM_OUT", fFolder.string()},
                       {"PULSE_SERVER", "unix:" + (fFolder / "no-sound-server").string()},
                       {"ALSA_CONFIG_PATH", (fFolder / "no-cards.conf").string()}});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ExpectEnded(program);
  EXPECT_TRUE(fs::exists(fFolder / "spoken-1.wav")) << "the program said: " << program.Errors();
}

}  // namespace
}  // namespace qm::platform::testing
