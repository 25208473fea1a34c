// TFormStartWizardK ("Getting Started..."): where the user chooses what to
// compute. On the "Key words" page: word lists (several, or a wildcard
// pattern) and a reference-corpus word list, for one key-word list or a
// batch of them; on the "KW Database" page: key-word lists for one
// database or one per chosen zip. The chosen files stay in TheFilesChosen
// and a work request (QM_WORK_REQUEST) is posted to the main window, which
// reads them from here and carries the job out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/button.h"
#include "platform/window/file_name_edits.h"
#include "views/stylable_form.h"
#include "platform/window/label.h"
#include "platform/window/page_control.h"

namespace qm::app {

// The two kinds of work the wizard asks for; they are the request's LParam.
enum class TWizardWork : intptr_t { KeyWords = 1, Database = 2 };

inline constexpr int32_t kStartWizardHelpContext = 1090;

class TFormStartWizardK : public views::TGvStylableForm {
public:
  TFormStartWizardK();
  ~TFormStartWizardK() override;

  platform::TPageControl& PageControl1;
  platform::TTabSheet& ElTabSheetKeyWords;
  platform::TTabSheet& ElTabSheetKWDB;
  platform::TFileNameEdit& ElFileNameEditTexts;
  platform::TFileNameEdit& ElFileNameEditRefCorpus;
  platform::TFileNameEdit& ElFileNameEditKWDbase;
  platform::TButton& ElPopupButtonSwap;
  platform::TButton& Make1Button;
  platform::TButton& MakeBatchButton;
  platform::TButton& ButtonKWDatabase;
  platform::TButton& ButtonKWMultiKDB;
  platform::TButton& ButtonHelp;
  platform::TLabel& ElLabelSettings;

  // Full names, sorted; what the main window's job reads.
  std::vector<std::string> TheFilesChosen;
  int32_t zips_chosen = 0;
  // The files were a wildcard pattern's; for key words the pattern is kept
  // as the word lists last chosen.
  bool ChosenByPattern = false;
  bool Already_Used = false;

  // Help by context number (the data module's help); none when empty.
  std::function<void(int32_t)> OnHelp;

  // Enables the buttons for what the edits and the page now allow, and
  // describes the settings the work will use.
  void RefreshButtons();

  // The buttons' work: collects the chosen files and posts the request to
  // the main window. Nothing is posted when a file is missing or a pattern
  // finds none (the user is told which) or there is no main window, nor
  // when the user, told that one key-word list of several word lists is
  // the last one's, turns back to the window (where "Make a batch now"
  // makes one of each).
  void Make1ButtonClick();
  void MakeBatchButtonClick();
  void ButtonKWDatabaseClick();
  void ButtonKWMultiKDBClick();
  void ElPopupButtonSwapClick();
  // Asks the controller to let the user choose texts (1240), with the
  // wizard as this tool's window the controller answers to. No control
  // offers it: the wizard takes saved word lists, not texts. False when
  // the request went nowhere (no controller runs).
  bool ChooseTextsButtonClick();

  // Fills TheFilesChosen and zips_chosen for the work; false (with a
  // message) when a named file is missing or a pattern matches nothing.
  bool CollectFiles(TWizardWork work);

private:
  void FormShow();
  void FormActivate();
  void FormClose();
  void PostWork(uintptr_t WParam, TWizardWork work);
  // A run over several word lists keeps the key words of the last alone,
  // each list's taking the place of those before: asked before the run
  // (OK by default); true to go on.
  bool OneListOfSeveralAgreed() const;
  bool AddFiles(const std::vector<std::string>& files);
  void PlaceControls();
  void SetUpFileEdits();
};

}  // namespace qm::app
