// The key-word jobs the main window starts from a work request (message
// QM_WORK_REQUEST, posted by the getting-started wizard): a key-word list
// from word lists, once or as a batch, or key-word databases. Each job
// makes a fresh key-words holder and runs its computation on the files the
// wizard chose; what belongs to the window (asking to save, clearing and
// showing the results, bringing windows forward, opening a batch's zip)
// it asks of TKeyWordJobWindow.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_setup_form.h"
#include "app/folder_dialog.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_reference_ahead.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/messages.h"
#include "platform/rt/stream.h"
#include "platform/rt/types.h"
#include "platform/window/window_handles.h"
#include "wordlists/wordlist_holder.h"

namespace qm::app {

enum class TWorkRequestJob : uint8_t { None, KeyWordList, KeyWordDatabase };

// What a work request asks for: LParam 1 a key-word list with WParam 0 one
// run, 1 a batch, 2 a batch of several zips; LParam 2 a database with
// WParam 1 one database, 2 one per chosen zip. Anything else asks nothing.
struct TWorkRequest {
  TWorkRequestJob job = TWorkRequestJob::None;
  int32_t kind = 0;
};
TWorkRequest DecodeWorkRequest(uintptr_t WParam, intptr_t LParam);

// The window's part in a job. Every step is the window's to answer.
class TKeyWordJobWindow {
public:
  virtual ~TKeyWordJobWindow() = default;
  // mrCancel stops the job.
  virtual platform::TModalResult CheckSaveModified() = 0;
  virtual void TakeTagTranslations() = 0;
  // A fresh holder for a run or a file, given the window's callbacks, tag
  // handling and the stop and lemma lists the settings want (loaded now).
  virtual std::unique_ptr<keywords::T_WholeKeywordsHolder> NewHolder(platform::list_type type) = 0;
  virtual void ClearData(bool reset_stored_file) = 0;
  virtual void BringControllerToFront() = 0;
  virtual void ReturnFocusToTool() = 0;
  // The progress display cleared and shown over the window: the job's
  // long work reports into it (a display hidden by the last job shows
  // nothing until it is shown again).
  virtual void ShowProgressAtCentre() = 0;
  // The zip a batch made, opened to choose its results; false when not.
  virtual bool OpenBatchZip(const std::string& zip_name, int32_t results) = 0;
  // The window takes the results and shows them on the pages of type.
  virtual void ShowResults(std::unique_ptr<keywords::T_WholeKeywordsHolder> results, platform::list_type type) = 0;
  virtual void ShowStatusText(const std::u16string& text) = 0;
  virtual void SetCaption(const std::u16string& text) = 0;
  // Notes and book-keeping after a batch member was opened (or not): the
  // batch's zip becomes the last file.
  virtual void AfterOpening(bool opened) = 0;
};

// The title of the dialog that asks where a batch's workbook goes.
inline constexpr const char16_t* kBatchWorkbookTitle = u"Copy the batch's results to a spreadsheet";

// What the window's page list records as its last action.
inline constexpr int32_t kLastActionKeyWordList = 8;
inline constexpr int32_t kLastActionKeyWordDatabase = 9;
inline constexpr int32_t kLastActionOpenFile = 10;

class TKeyWordJobs {
public:
  TKeyWordJobs(TKeyWordJobWindow& window, TFormBatchProcessSetup& batch_form);
  virtual ~TKeyWordJobs() = default;

  // The wizard's choices: saved word lists (or zips of them, or key-word
  // lists for a database) and the reference corpus.
  std::vector<std::string> TheFilesChosen;
  std::string ReferenceCorpus;
  // The word lists were a pattern's, kept by the wizard as the last chosen:
  // a run of them leaves it so.
  bool FilesFromPattern = false;

  // The results being made; the window takes them once they are.
  std::unique_ptr<keywords::T_WholeKeywordsHolder> fData;
  int32_t LastAction = 0;
  // Where one database per zip goes; its dialog starts in the default folder.
  TFolderDialog DatabaseFolderDialog;
  // The databases a run of one database per zip saved, in order.
  std::vector<std::string> SavedDatabases;

  // The request's answer: nothing when the user cancels the save question.
  void WMWorkRequest(platform::TMessage& message);
  virtual void MakeKeyWordList(int32_t kind);
  virtual void MakeKeyWordDatabase(int32_t kind);
  // Key words of a plain text against the reference corpus of the
  // settings: the text's word list is made and saved in the word-list
  // tool's default folder (under a name of its own when one is taken),
  // then compared as a one-run list. False, with the user told, when
  // there is no reference corpus or no word list could be made.
  bool MakeKeyWordsFromTextFile(const std::string& text_file);
  // The batch choice's open event: the chosen member of a batch zip (its
  // bytes after the header) becomes the results; false, with the results
  // as they were, when the user cancels the save question, and false with
  // the user told why when the member (shown: as the user knows it) cannot
  // be read.
  bool OpenChosenBatchMember(platform::TMemoryStream& member, const platform::TCheckSignature& header,
                             int32_t index, const std::u16string& shown);

private:
  void ClearData();
  // Shows the set-up form and waits until it is Ready or gone.
  bool BatchSetUp();
  void AfterBatch(bool done);
  void AfterOneRun(bool done);
  void OneDatabasePerZip();

  TKeyWordJobWindow& fWindow;
  TFormBatchProcessSetup& fBatchForm;
  // The reference corpus being read for the next key-word list.
  std::unique_ptr<keywords::TKWReferenceAhead> fReferenceAhead;
  // The word list of the first chosen file, just made and saved there.
  std::unique_ptr<wordlists::T_WholeWordlistHolder> fTextMade;
};

}  // namespace qm::app
