// The key-word jobs the main window starts from a work request (message
// QM_WORK_REQUEST, posted by the getting-started wizard): a key-word list
// from word lists, once or as a batch, or key-word databases. Each job
// makes a fresh key-words holder and runs its computation on the files the
// wizard chose; what belongs to the window (asking to save, clearing and
// refreshing the pages, bringing windows forward, opening a batch's zip)
// it lends through TKeyWordJobWindow.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_setup_form.h"
#include "app/folder_dialog.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/messages.h"
#include "platform/rt/stream.h"
#include "platform/rt/types.h"
#include "platform/window/window_handles.h"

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

// The window's steps in a job; any left empty does nothing (a missing save
// question counts as "no need to save").
struct TKeyWordJobWindow {
  std::function<platform::TModalResult()> CheckSaveModified;
  std::function<void()> TakeTagTranslations;
  std::function<void(bool)> ClearData;
  std::function<void()> BringControllerToFront;
  std::function<void()> ReturnFocusToTool;
  // The zip a batch made, opened to choose its results; false when not.
  std::function<bool(const std::string& zip_name, int32_t results)> OpenBatchZip;
  std::function<void(bool anything_new)> RefreshWindow;
  std::function<void(platform::list_type)> SetDialogsForListType;
  std::function<void(const std::u16string&)> ShowStatusText;
  std::function<void(const std::u16string&)> SetCaption;
  // Notes and book-keeping after results were opened (or not).
  std::function<void(bool opened)> AfterOpening;
};

// What the window's page list records as its last action.
inline constexpr int32_t kLastActionKeyWordList = 8;
inline constexpr int32_t kLastActionKeyWordDatabase = 9;
inline constexpr int32_t kLastActionOpenFile = 10;

class TKeyWordJobs {
public:
  TKeyWordJobs(TKeyWordJobWindow window, TFormBatchProcessSetup& batch_form);
  virtual ~TKeyWordJobs() = default;

  // The wizard's choices: saved word lists (or zips of them, or key-word
  // lists for a database) and the reference corpus.
  std::vector<std::string> TheFilesChosen;
  std::string ReferenceCorpus;

  // The results the window shows; empty after a batch or a failure.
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
  // The batch choice's open event: the chosen member of a batch zip (its
  // bytes after the header) becomes the results; false, with the results
  // as they were, when the user cancels the save question.
  bool OpenChosenBatchMember(platform::TMemoryStream& member, const platform::TCheckSignature& header,
                             int32_t index);

private:
  std::unique_ptr<keywords::T_WholeKeywordsHolder> NewHolder(platform::list_type type) const;
  void ClearData();
  // Shows the set-up form and waits until it is Ready or gone.
  bool BatchSetUp();
  void AfterBatch(bool done);
  void AfterOneRun(bool done);
  void OneDatabasePerZip();

  TKeyWordJobWindow fWindow;
  TFormBatchProcessSetup& fBatchForm;
};

}  // namespace qm::app
