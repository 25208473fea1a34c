// The getting-started wizard; see start_wizard.h.
#include "app/start_wizard.h"

#include <algorithm>
#include <filesystem>

#include "app/kept_choices.h"
#include "app/menu_tables.h"
#include "platform/maths/keyness.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/message_dialog.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tool_files.h"
#include "platform/rt/types.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "platform/services/message_numbers.h"
#include "views/tool_file_dialogs.h"
#include "app/wizard_file_choice.h"

namespace qm::app {

namespace {

using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

// Lets the user name word lists and a reference corpus, or key word lists for a database, and
// posts the chosen work to the program's own window. Edits and page changes run RefreshButtons,
// which decides from the texts alone which buttons are enabled and what the summary says. A click
// on a making button then runs CollectFiles, which checks the names again and fills
// TheFilesChosen, zips_chosen and ChosenByPattern. PostWork follows only if that succeeded, so
// those three fields are settled before the request goes out. Showing the window refills the
// key-words edits from kept settings.
constexpr auto kKeyWordsTool = static_cast<int32_t>(platform::tool_type::KeyWordsTool);
constexpr int32_t kChooseTextsCode = 1240;

// The window: its pages above, and below them the settings summary with
// the Help button on its right. The boxes are sized without measuring a
// text (a run that draws nothing reads no font): a label's box holds its
// rows in the program's type, the summary's seven, enough for its three
// lines and a missing file's long name.
constexpr int32_t kWizardWidth = 520;
constexpr int32_t kPagesHeight = 280;
constexpr int32_t kMargin = 8;
constexpr int32_t kContentWidth = 480;
constexpr int32_t kRowHeight = 24;
constexpr int32_t kTextRowHeight = 18;
constexpr int32_t kSummaryTop = kPagesHeight + kMargin;
constexpr int32_t kSummaryRows = 7;
constexpr int32_t kHelpWidth = 96;
// 480 - 96 - 8 = 376, so Help starts at 8 + 376 + 8 = 392 and ends at 488, level with the right
// edge of the full-width controls (8 + 480).
constexpr int32_t kSummaryWidth = kContentWidth - kHelpWidth - kMargin;
// 288 + 7 * 18 + 8 = 422: the summary's top already holds the margin below the pages, and one more
// margin closes the window.
constexpr int32_t kWizardHeight = kSummaryTop + kSummaryRows * kTextRowHeight + kMargin;

std::string TextOf(const platform::TControl& edit) { return Utf16ToUtf8(edit.Text()); }

int32_t CountOfZips(const std::vector<std::string>& files) {
  return static_cast<int32_t>(std::count_if(files.begin(), files.end(), platform::IsAZipFile));
}

// Several files picked, a wildcard pattern, or one zip named.
bool NamesSeveralFiles(const std::string& text) {
  const std::vector<std::string> picked = PickedFiles(text);
  return picked.size() > 1 || HoldsWildcard(text) || (picked.size() == 1 && platform::IsAZipFile(picked[0]));
}

// How many files the work on the edit's text will process: a pattern's
// files as it stands.
std::size_t FilesNamed(const std::string& text) {
  return HoldsWildcard(text) ? ExpandFilePattern(text).size() : PickedFiles(text).size();
}

// Three rows parted by carriage returns: file count, language, p value. With no files the first
// row is empty but its break stays, so the other two keep their places.
std::u16string SettingsDescription(std::size_t files) {
  std::u16string text;
  if (files == 1) text = platform::ResourceText("_QMProcessing1File");
  else if (files > 1) text = platform::FormatResource("_QMProcessingNmanyFiles", {static_cast<double>(files)});
  platform::QM_keywords_settings_type32 keywords_settings;
  platform::GetKeywordsSettings(keywords_settings);
  return text + u"\r" + platform::SharedTextSettings().LanguageName() + u"\r" +
         platform::FormatResource("_QMPValueIs", {platform::PValueStr(keywords_settings.MaxPValue())});
}

// The first file named that is not there, said before the settings: the
// buttons alone would be greyed without a word why.
std::u16string MissingFileNote(const std::vector<std::string>& named) {
  // Stops at the first missing name. Empty names and patterns are passed over, as neither can be
  // looked up as a single file.
  for (const std::string& name : named)
    if (!name.empty() && !HoldsWildcard(name) && !NamesExistingFile(name))
      return platform::FormatResource("_QMCouldnTFindFileS", {Utf8ToUtf16(name)}) + u"\r";
  return {};
}

}  // namespace

TFormStartWizardK::TFormStartWizardK()
    : PageControl1(CreateNamed<platform::TPageControl>("PageControl1")),
      ElTabSheetKeyWords(CreateNamed<platform::TTabSheet>("ElTabSheetKeyWords")),
      ElTabSheetKWDB(CreateNamed<platform::TTabSheet>("ElTabSheetKWDB")),
      ElFileNameEditTexts(CreateNamed<platform::TFileNameEdit>("ElFileNameEditTexts")),
      ElFileNameEditRefCorpus(CreateNamed<platform::TFileNameEdit>("ElFileNameEditRefCorpus")),
      ElFileNameEditKWDbase(CreateNamed<platform::TFileNameEdit>("ElFileNameEditKWDbase")),
      ElPopupButtonSwap(CreateNamed<platform::TButton>("ElPopupButtonSwap")),
      Make1Button(CreateNamed<platform::TButton>("Make1Button")),
      MakeBatchButton(CreateNamed<platform::TButton>("MakeBatchButton")),
      ButtonKWDatabase(CreateNamed<platform::TButton>("ButtonKWDatabase")),
      ButtonKWMultiKDB(CreateNamed<platform::TButton>("ButtonKWMultiKDB")),
      ButtonHelp(CreateNamed<platform::TButton>("ButtonHelp")),
      ElLabelSettings(CreateNamed<platform::TLabel>("ElLabelSettings")) {
  Caption = u"Getting Started...";
  PlaceControls();
  SetUpFileEdits();
  // All three edits share one handler, because a button's state can depend on two edits at once:
  // Make1Button needs both the word lists and the reference corpus.
  for (platform::TFileNameEdit* edit : {&ElFileNameEditTexts, &ElFileNameEditRefCorpus, &ElFileNameEditKWDbase})
    edit->OnChange = [this] { RefreshButtons(); };
  PageControl1.OnChange = [this] { RefreshButtons(); };
  Make1Button.OnClick = [this] { Make1ButtonClick(); };
  MakeBatchButton.OnClick = [this] { MakeBatchButtonClick(); };
  ButtonKWDatabase.OnClick = [this] { ButtonKWDatabaseClick(); };
  ButtonKWMultiKDB.OnClick = [this] { ButtonKWMultiKDBClick(); };
  ElPopupButtonSwap.OnClick = [this] { ElPopupButtonSwapClick(); };
  // The help request goes out through the OnHelp callback; while none is set, the click does
  // nothing.
  ButtonHelp.OnClick = [this] {
    if (OnHelp) OnHelp(kStartWizardHelpContext);
  };
  OnShow = [this] { FormShow(); };
  OnActivate = [this] { FormActivate(); };
  OnClose = [this](platform::TCloseAction&) { FormClose(); };
}

TFormStartWizardK::~TFormStartWizardK() {
  // The shared library must not keep pointing at a window that is gone.
  FormClose();
}

void TFormStartWizardK::PlaceControls() {
  SetBounds(0, 0, kWizardWidth, kWizardHeight);
  PageControl1.SetParent(this);
  PageControl1.SetBounds(0, 0, kWizardWidth, kPagesHeight);
  ElTabSheetKeyWords.Caption = u"Key words";
  ElTabSheetKWDB.Caption = u"KW Database";
  ElTabSheetKeyWords.SetPageControl(&PageControl1);
  ElTabSheetKWDB.SetPageControl(&PageControl1);
  // One row of the layout table. The top is measured within the parent, so both pages start again
  // at 8, and a row without a height gets that of an edit or button.
  struct TPlacing {
    platform::TControl* control;
    platform::TControl* parent;
    int32_t top;
    const char16_t* caption;
    int32_t height = kRowHeight;
  };
  // Each label ends above the control under it.
  const TPlacing placings[] = {
      {&Create<platform::TLabel>(), &ElTabSheetKeyWords, 8,
       u"To make a keyword list, you need to choose one or more wordlists ...", kTextRowHeight},
      {&ElFileNameEditTexts, &ElTabSheetKeyWords, 30, u""},
      {&Create<platform::TLabel>(), &ElTabSheetKeyWords, 60, u"... and a reference corpus wordlist.", kTextRowHeight},
      {&ElFileNameEditRefCorpus, &ElTabSheetKeyWords, 82, u""},
      {&ElPopupButtonSwap, &ElTabSheetKeyWords, 112, u"Swap"},
      {&Create<platform::TLabel>(), &ElTabSheetKeyWords, 146, u"You can make one keyword list...", kTextRowHeight},
      {&Make1Button, &ElTabSheetKeyWords, 166, u"Make a keyword list now"},
      {&Create<platform::TLabel>(), &ElTabSheetKeyWords, 200,
       u"... or a batch of keyword lists, one per wordlist...", kTextRowHeight},
      {&MakeBatchButton, &ElTabSheetKeyWords, 220, u"Make a batch now"},
      {&Create<platform::TLabel>(), &ElTabSheetKWDB, 8,
       u"To make a keyword database, you need to choose lots of key word lists, preferably from a batch file ...",
       2 * kTextRowHeight},
      {&ElFileNameEditKWDbase, &ElTabSheetKWDB, 50, u""},
      {&ButtonKWDatabase, &ElTabSheetKWDB, 90, u"Make a database now"},
      {&ButtonKWMultiKDB, &ElTabSheetKWDB, 124, u"Make multiple databases now"},
      {&ElLabelSettings, this, kSummaryTop, u"", kSummaryRows * kTextRowHeight},
  };
  // Every control in the table gets the full content width here, the summary label included.
  for (const TPlacing& placing : placings) {
    placing.control->SetParent(placing.parent);
    placing.control->SetBounds(kMargin, placing.top, kContentWidth, placing.height);
    placing.control->Caption = placing.caption;
  }
  // Must follow the loop, which has just set this label to the full 480; narrowing it to 376 frees
  // the space Help takes beside it. The height from the table is kept.
  ElLabelSettings.SetBounds(kMargin, kSummaryTop, kSummaryWidth, ElLabelSettings.Height());
  ButtonHelp.SetParent(this);
  ButtonHelp.SetBounds(kMargin + kSummaryWidth + kMargin, kSummaryTop, kHelpWidth, kRowHeight);
  ButtonHelp.Caption = u"Help";
}

void TFormStartWizardK::SetUpFileEdits() {
  // The key-words folder is set for the form's file edits first, and the loop below then gives the
  // two word-list edits their own. In the other order the word-list folder would be overwritten.
  views::SetInitialFolderOfFileEdits(*this, platform::GetDefaultFolder(kKeyWordsTool));
  const std::u16string word_list_filter = views::ToolOpenDialogFilter(platform::tool_type::WordListTool);
  const std::string word_list_ext = platform::CorrectedDefaultExt(platform::GetToolExtension(kWordListTool));
  for (platform::TFileNameEdit* edit : {&ElFileNameEditTexts, &ElFileNameEditRefCorpus}) {
    edit->SetInitialDir(platform::GetDefaultFolder(kWordListTool));
    edit->Dialog().Filter = word_list_filter;
    edit->Dialog().DefaultExt = word_list_ext;
  }
  // The flag is added to the options already there rather than replacing them. The reference
  // corpus edit does not get it, since CollectFiles takes its whole text as the name of one file.
  ElFileNameEditTexts.Dialog().Options = ElFileNameEditTexts.Dialog().Options | platform::TOpenOptions::AllowMultiSelect;
  ElFileNameEditKWDbase.Dialog().Options =
      ElFileNameEditKWDbase.Dialog().Options | platform::TOpenOptions::AllowMultiSelect;
  ElFileNameEditKWDbase.Dialog().DefaultExt = platform::CorrectedDefaultExt(platform::GetKWDBExtension());
  views::ToolOpenDialogFilterBatchFirst(platform::tool_type::KeyWordsTool, ElFileNameEditKWDbase.Dialog());
}

// Each showing starts on the key-words page with the last word list, or pattern, and the reference
// corpus from the settings. The database edit keeps whatever text it had. RefreshButtons comes
// last so that it judges the texts just set.
void TFormStartWizardK::FormShow() {
  ElLabelSettings.Caption.clear();
  PageControl1.SetActivePage(&ElTabSheetKeyWords);
  platform::QM_keywords_settings_type32 keywords_settings;
  platform::GetKeywordsSettings(keywords_settings);
  ElFileNameEditTexts.SetText(Utf8ToUtf16(platform::GetLastFileName(kWordListTool)));
  ElFileNameEditRefCorpus.SetText(keywords_settings.ReferenceCorpusName());
  Already_Used = true;
  RefreshButtons();
}

// Registers this window as the key-words tool's active child; FormClose takes the registration
// back.
void TFormStartWizardK::FormActivate() {
  ActivateVizorer();
  platform::SetActiveChildToolWindow(kKeyWordsTool, Handle());
}

// The window is registered before the request is posted, so the registration is already in place
// when the request is handled. The result tells whether posting succeeded, not whether texts were
// chosen.
bool TFormStartWizardK::ChooseTextsButtonClick() {
  platform::SetActiveChildToolWindow(kKeyWordsTool, Handle());
  return platform::PostRequestToController(kChooseTextsCode);
}

void TFormStartWizardK::FormClose() {
  // Clears the registration only if it is still this window's, so a window that registered later
  // keeps its place. This also lets the destructor call it again after an ordinary close.
  if (platform::GetActiveChildToolWindow(kKeyWordsTool) == Handle())
    platform::SetActiveChildToolWindow(kKeyWordsTool, 0);
}

void TFormStartWizardK::RefreshButtons() {
  ElLabelSettings.Caption.clear();
  const bool on_key_words = PageControl1.ActivePage() == &ElTabSheetKeyWords;
  const bool on_database = PageControl1.ActivePage() == &ElTabSheetKWDB;
  const std::string texts = TextOf(ElFileNameEditTexts);
  const std::vector<std::string> picked_texts = PickedFiles(texts);
  // A pattern counts as named without a look at what it matches; CollectFiles reports one that
  // matches nothing. Picked names must all exist. The size tests matter for an empty edit, because
  // all_of is true for an empty list and would enable the buttons.
  const bool texts_named = HoldsWildcard(texts) || (picked_texts.size() == 1 && NamesExistingFile(picked_texts[0])) ||
                           (picked_texts.size() > 1 && std::all_of(picked_texts.begin(), picked_texts.end(),
                                                                   NamesExistingFile));
  Make1Button.Enabled = NamesExistingFile(TextOf(ElFileNameEditRefCorpus)) && texts_named;
  // Swapping needs a single name on both sides, since the word-list text becomes the reference
  // corpus, which must be one existing file.
  ElPopupButtonSwap.Enabled = Make1Button.Enabled && !HoldsWildcard(texts) && picked_texts.size() < 2;
  // A batch needs more than one list to work on: two picked names, a pattern or one zip will do,
  // while a single plain word list leaves only Make1Button enabled.
  MakeBatchButton.Enabled = Make1Button.Enabled && on_key_words && NamesSeveralFiles(texts);
  const std::string key_word_lists = TextOf(ElFileNameEditKWDbase);
  // Existence is not tested for the database lists here. A missing one is named in the summary,
  // and a click is then refused in AddFiles.
  ButtonKWDatabase.Enabled = on_database && NamesSeveralFiles(key_word_lists);
  ButtonKWMultiKDB.Enabled = ButtonKWDatabase.Enabled && HoldsWildcard(key_word_lists);
  const std::size_t files = FilesNamed(ButtonKWMultiKDB.Enabled ? key_word_lists : texts);
  std::vector<std::string> named = on_database ? PickedFiles(key_word_lists) : picked_texts;
  // The reference corpus is added last, so when a word list is missing too, the note names the
  // word list.
  if (on_key_words) named.push_back(TextOf(ElFileNameEditRefCorpus));
  ElLabelSettings.Caption = MissingFileNote(named) + SettingsDescription(files);
}

// All or nothing: every name is checked before the first is added, so one missing file leaves
// TheFilesChosen and zips_chosen as they were. The user is told of the first missing file only.
bool TFormStartWizardK::AddFiles(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (!NamesExistingFile(file)) {
      platform::FailedToFind(Utf8ToUtf16(file));
      return false;
    }
  }
  TheFilesChosen.insert(TheFilesChosen.end(), files.begin(), files.end());
  zips_chosen += CountOfZips(files);
  return true;
}

// Turns the edit for this kind of work into TheFilesChosen, sorted and without duplicates. On
// false the user has already been told which name failed, and because the old choice is cleared
// first, no files from an earlier click remain.
bool TFormStartWizardK::CollectFiles(TWizardWork work) {
  TheFilesChosen.clear();
  zips_chosen = 0;
  ChosenByPattern = false;
  const platform::TFileNameEdit& edit = work == TWizardWork::KeyWords ? ElFileNameEditTexts : ElFileNameEditKWDbase;
  const std::string text = TextOf(edit);
  if (work == TWizardWork::KeyWords) {
    const std::string reference = TextOf(ElFileNameEditRefCorpus);
    if (!NamesExistingFile(reference)) {
      platform::FailedToFind(Utf8ToUtf16(reference));
      return false;
    }
    // The reference corpus is stored before the word lists are looked at, so it stays changed even
    // when one of them turns out to be missing.
    platform::SetKeywordsSettingsReferenceCorpus(Utf8ToUtf16(reference));
    TellIfNotKept(platform::KeepKeywordsSettingsReferenceCorpus());
  }
  const bool pattern = HoldsWildcard(text);
  const std::vector<std::string> files = pattern ? ExpandFilePattern(text) : PickedFiles(text);
  // Reached by a pattern that matches nothing as well as by an edit that names no file. It also
  // guards the front() and back() calls below, which need at least one file.
  if (files.empty()) {
    platform::FailedToFind(Utf8ToUtf16(text));
    return false;
  }
  if (!AddFiles(files)) return false;
  ChosenByPattern = pattern;
  if (work == TWizardWork::KeyWords) {
    // The next showing offers the same choice: the pattern, or the last
    // file picked.
    platform::SetDefaultFolder(kWordListTool, std::filesystem::path(files.front()).parent_path().string());
    KeepLastFile(kWordListTool, pattern ? text : files.back());
    ElFileNameEditTexts.SetInitialDir(platform::GetDefaultFolder(kWordListTool));
  }
  // Sorting waits until here because front() and back() above go by the order in which the files
  // were given. It must come before unique, which drops only neighbouring equals: b, a, b becomes
  // a, b, b and then a, b.
  std::sort(TheFilesChosen.begin(), TheFilesChosen.end());
  TheFilesChosen.erase(std::unique(TheFilesChosen.begin(), TheFilesChosen.end()), TheFilesChosen.end());
  return true;
}

// Posts rather than sends, so the click returns before the work is done; the collected fields are
// left in place after posting. Without a program window the request is dropped silently. WParam is
// 0 for one key word list, 1 for a batch or one database, and 2 for a batch from several zips or
// multiple databases.
void TFormStartWizardK::PostWork(uintptr_t WParam, TWizardWork work) {
  if (platform::global_own_HWnd == 0) return;
  platform::PostMessageW(platform::global_own_HWnd, platform::QM_WORK_REQUEST, WParam, static_cast<intptr_t>(work));
}

void TFormStartWizardK::Make1ButtonClick() {
  // The question comes second because it reads the files just collected. A Cancel leaves them
  // collected but posts nothing.
  if (CollectFiles(TWizardWork::KeyWords) && OneListOfSeveralAgreed()) PostWork(0, TWizardWork::KeyWords);
}

// Asks only when the chosen files yield two or more word lists. For three lists the message is
// given 3 and then the last list's name twice, once for each place in the text. OK is the default
// answer, and any answer but OK stops the work.
bool TFormStartWizardK::OneListOfSeveralAgreed() const {
  const std::vector<std::u16string> lists = WordListsRead(TheFilesChosen);
  if (lists.size() < 2) return true;
  platform::TMessageDlgOptions question;
  question.kind = platform::TMessageKind::Confirmation;
  question.buttons = platform::TMessageButtons::OkCancel;
  question.help_button = true;
  question.help_context = kStartWizardHelpContext;
  question.default_answer = platform::mrOk;
  return platform::FormCentredMessageDlg(
             "_QMKeyWordsOfTheLastListOnly",
             platform::FormatResource("_QMKeyWordsOfTheLastListOnly",
                                      {static_cast<int64_t>(lists.size()), lists.back(), lists.back()}),
             question) == platform::mrOk;
}

void TFormStartWizardK::MakeBatchButtonClick() {
  // The count of zips picks the kind of batch: three plain word lists or a single zip post 1, two
  // zips post 2.
  if (CollectFiles(TWizardWork::KeyWords)) PostWork(zips_chosen < 2 ? 1 : 2, TWizardWork::KeyWords);
}

void TFormStartWizardK::ButtonKWDatabaseClick() {
  if (CollectFiles(TWizardWork::Database)) PostWork(1, TWizardWork::Database);
}

void TFormStartWizardK::ButtonKWMultiKDBClick() {
  // Differs from the single database only in the 2 it posts. RefreshButtons enables this button
  // just for a pattern, so the files normally come from expanding one.
  if (CollectFiles(TWizardWork::Database)) PostWork(2, TWizardWork::Database);
}

void TFormStartWizardK::ElPopupButtonSwapClick() {
  // The word-list text is held aside because the next line overwrites it. The buttons are worked
  // out again once both edits have their final texts.
  const std::u16string texts = ElFileNameEditTexts.Text();
  ElFileNameEditTexts.SetText(ElFileNameEditRefCorpus.Text());
  ElFileNameEditRefCorpus.SetText(texts);
  RefreshButtons();
}

}  // namespace qm::app
