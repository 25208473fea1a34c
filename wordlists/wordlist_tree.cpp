// The word-list tree: its records, seeds, character mode and the hooks that
// count a repeated word, move the counted words into the word list and
// free the records.
#include "wordlists/wordlist_tree.h"

#include <algorithm>
#include <optional>

#include "platform/rt/globals.h"
#include "platform/services/controller_link.h"
#include "platform/services/message_numbers.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

using datamodel::anything;
using datamodel::TStoredWord;

namespace {

// Keys spread over the range of words, so that the first levels of the
// tree are filled before any word arrives; their frequency is 0.
constexpr const char16_t* kDummySeedKeys[TWordlistTree::kSeedKeys] = {
    u"M_8z", u"F_8z", u"S_8z", u"C_8z", u"U_8z", u"\u00C0_8z", u"}_8z", u"P_8z", u"\u00E0_8z", u"J_8z",
    u"T_8z", u"m_8z", u"f_8z", u"s_8z", u"c_8z", u"u_8z", u"p_8z", u"j_8z", u"t_8z"};

// Code unit by code unit, a shorter word before the longer one it begins:
// compared here rather than through a call, since every step down the tree
// makes up to three of these.
template <class TString>
int OrdinalCompare(const TString& a, const TString& b) {
  const int r = a.compare(b);
  return (r > 0) - (r < 0);
}

int OrdinalCompare(const TStoredWord& a, const TStoredWord& b) {
  if (a.IsUnicode() || b.IsUnicode()) return OrdinalCompare(a.Wide(), b.Wide());
  return OrdinalCompare(a.Ansi(), b.Ansi());
}

TWordlistNodeRec& RecordOf(anything& item) { return *static_cast<TWordlistNodeRec*>(item.this_); }

// The affixes of a record that has none.
const TStoredWord kNoAnsiAffix{std::string()};
const TStoredWord kNoWideAffix{std::u16string()};

int CompareWordsInKeyOrder(const TStoredWord& a_w, const TStoredWord& a_prefix, const TStoredWord& a_suffix,
                           const TStoredWord& b_w, const TStoredWord& b_prefix, const TStoredWord& b_suffix) {
  if (const int r = OrdinalCompare(a_w, b_w)) return r;
  if (const int r = OrdinalCompare(a_prefix, b_prefix)) return r;
  return OrdinalCompare(a_suffix, b_suffix);
}

}  // namespace

TWordlistTree::TWordlistTree(T_WholeWordlistHolder& AWLH, const datamodel::one_text_stats_rec& AnOverall_Stats)
    : TGeneral_Tree(), fOverall_Stats(AnOverall_Stats), WLH(AWLH) {
  SetCompareFunction([this](const void* p1, const void* p2) {
    return CompareInKeyOrder(*static_cast<const TWordlistNodeRec*>(p1), *static_cast<const TWordlistNodeRec*>(p2));
  });
  fOverall_Stats.sttr.count = 0;
  fLCID = static_cast<uint32_t>(WLH.TextSettings().LCID());
  temp_codepage = static_cast<uint32_t>(static_cast<uint16_t>(WLH.TextSettings().CodePage()));
  tags_treatment = WLH.TextSettings().TagsTreatment();
  fcontinuous_stoplist_processing =
      WLH.Using_Stoplist && platform::GetContinuousStopListProcessing(static_cast<int32_t>(platform::current_tool_var));
  ftemp_stats.sttr_basis = WLH.WordlistSettings.type_token_basis;
  fUserFilter = TUserWordFilter::FromSettings();
}

TWordlistTree::~TWordlistTree() {
  // Every record goes with the tree: none is emptied, nor the index cleared
  // (a whole table written over for nothing, once per worker's tree).
  fDroppingAllRecords = true;
  Clear();
}

static_assert(sizeof(TWordlistNodeRec) <= 64, "a record of the tree takes one cache line");

TWordlistNodeRec::TWordlistNodeRec(const TWordlistNodeRec& other)
    : w(other.w),
      last_text(other.last_text),
      last_running(other.last_running),
      n_texts(other.n_texts),
      freq(other.freq),
      fAffixes(other.fAffixes ? std::make_unique<TWordAffixes>(*other.fAffixes) : nullptr) {}

TWordlistNodeRec& TWordlistNodeRec::operator=(const TWordlistNodeRec& other) {
  if (this != &other) *this = TWordlistNodeRec(other);
  return *this;
}

const TStoredWord& TWordlistNodeRec::Prefix() const {
  return fAffixes ? fAffixes->prefix : w.IsUnicode() ? kNoWideAffix : kNoAnsiAffix;
}

const TStoredWord& TWordlistNodeRec::Suffix() const {
  return fAffixes ? fAffixes->suffix : w.IsUnicode() ? kNoWideAffix : kNoAnsiAffix;
}

void TWordlistNodeRec::SetAffixes(TStoredWord prefix, TStoredWord suffix) {
  if (prefix.IsEmpty() && suffix.IsEmpty())
    fAffixes.reset();
  else
    fAffixes = std::make_unique<TWordAffixes>(TWordAffixes{std::move(prefix), std::move(suffix)});
}

int CompareInKeyOrder(const TWordlistNodeRec& a, const TWordlistNodeRec& b) {
  return CompareWordsInKeyOrder(a.w, a.Prefix(), a.Suffix(), b.w, b.Prefix(), b.Suffix());
}

int CompareInKeyOrder(const TWordlist_entry_rec& a, const TWordlist_entry_rec& b) {
  return CompareWordsInKeyOrder(a.w, a.prefix, a.suffix, b.w, b.prefix, b.suffix);
}

TStoredWord TWordlistTree::Stored(std::u16string_view text) const {
  return datamodel::MakeStoredWord(text, IsUnicode(), temp_codepage);
}

void TWordlistTree::TellTypesSoFar(int32_t text) const {
  if (fTellsTypesSoFar)
    platform::PostToOwnWindow(platform::QM_BATCH_PROGRESS, static_cast<uintptr_t>(text), fOverall_Stats.types);
}

void TWordlistTree::Seed_Tree() {
  for (const char16_t* key : kDummySeedKeys) {
    TWordlistNodeRec& rec = fRecords.emplace_back();
    rec.w = Stored(key);
    rec.SetAffixes(rec.w, rec.w);
    anything node{&rec};
    if (Add_One(node)) ++fSeedsInTree;
  }
}

void TWordlistTree::EmptyAndReseed(TTreeMemory memory) {
  // The records all go after the nodes: the deleting hook need not empty
  // them one by one.
  fDroppingAllRecords = true;
  try {
    Clear();
  } catch (...) {
    fDroppingAllRecords = false;
    throw;
  }
  fDroppingAllRecords = false;
  fUnplacedRecords.clear();
  fRowOfFilteredKey.clear();
  if (memory == TTreeMemory::Keep) {
    fRecordOfKey.Clear();
    fRecords.clear();
  } else {
    fRecordOfKey.Release();
    fRecords.release();
  }
  fSeedsInTree = 0;
  Seed_Tree();
  fIndexHoldsEveryWord = true;
}

void TWordlistTree::SetUnicode(bool Value) {
  if (Value != IsUnicode()) {
    fRecordOfKey.Clear();
    // A tree that holds no word yet (a text read in UTF-16 from its first
    // chunk) has lost no word from its index.
    fIndexHoldsEveryWord = DistinctWords() == 0;
  }
  using_Unicode = Value ? 1 : 0;
  WLH.Words().SetCharacterMode(Value);
}

void TWordlistTree::ConvertToUnicode(bool IsUnicodeNow) {
  if (!IsUnicodeNow || IsUnicode()) return;
  for (TWordlistNodeRec& rec : fRecords)
    for (TStoredWord* w : {&rec.w, rec.Affixes() ? &rec.Affixes()->prefix : nullptr,
                           rec.Affixes() ? &rec.Affixes()->suffix : nullptr})
      if (w != nullptr && !w->IsUnicode()) *w = TStoredWord(w->ToWide(temp_codepage));
  SetUnicode(true);
  // Records only: the index must find every word again, under its new key.
  if (fRecordsOnly)
    for (TWordlistNodeRec& rec : fRecords)
      if (rec.freq > 0) fRecordOfKey.Insert(RecordKey(rec, fKey), &rec);
}

template <class Ch>
std::string_view TaggedWordKey(std::basic_string_view<Ch> w, std::basic_string_view<Ch> prefix,
                               std::string& scratch) {
  // The word's bytes, then a NUL character (which no word holds) and the
  // tag's; the suffix (empty for every word of a text) would follow a
  // second NUL.
  scratch.assign(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(Ch));
  scratch.append(sizeof(Ch), '\0');
  scratch.append(reinterpret_cast<const char*>(prefix.data()), prefix.size() * sizeof(Ch));
  return scratch;
}

template std::string_view TaggedWordKey(std::string_view, std::string_view, std::string&);
template std::string_view TaggedWordKey(std::u16string_view, std::u16string_view, std::string&);

std::string_view RecordKey(const TWordlistNodeRec& rec, std::string& scratch) {
  const TStoredWord& prefix = rec.Prefix();
  const std::string_view key = rec.w.IsUnicode() ? WordKey<char16_t>(rec.w.Wide(), prefix.Wide(), scratch)
                                                 : WordKey<char>(rec.w.Ansi(), prefix.Ansi(), scratch);
  const TStoredWord& stored_suffix = rec.Suffix();
  const std::string_view suffix = stored_suffix.IsUnicode()
                                      ? std::string_view(reinterpret_cast<const char*>(stored_suffix.Wide().data()),
                                                         stored_suffix.Wide().size() * sizeof(char16_t))
                                      : std::string_view(stored_suffix.Ansi());
  if (suffix.empty()) return key;
  const std::size_t nul = stored_suffix.IsUnicode() ? sizeof(char16_t) : 1;
  if (prefix.IsEmpty()) {
    scratch.assign(key);
    scratch.append(nul, '\0');
  }
  scratch.append(nul, '\0');
  scratch.append(suffix);
  return scratch;
}

void TWordlistTree::Do_Found_Match(anything& item) { CountAgain(RecordOf(item), WLH.WordlistSettings.running_words); }

bool TWordlistTree::WithinLimits(const TWordlistNodeRec& node) const {
  const TWordlistSettingsRec& limits = WLH.WordlistSettings;
  // Seed keys have frequency 0 and never become rows, whatever the limits.
  return node.freq != 0 && node.freq >= limits.min_frequency && node.freq <= limits.max_frequency;
}

std::unique_ptr<TWordlistEntry> TWordlistTree::TakeRow(TWordlistNodeRec& node) {
  TStoredWord prefix = node.Affixes() ? std::move(node.Affixes()->prefix) : node.Prefix();
  TStoredWord suffix = node.Affixes() ? std::move(node.Affixes()->suffix) : node.Suffix();
  return WLH.Words().MadeEntry({node.n_texts, node.freq, std::move(node.w), std::move(prefix), std::move(suffix)});
}

void TWordlistTree::ReadyTheRows() { WLH.Words().SetCharacterMode(IsUnicode()); }

void TWordlistTree::AppendRow(std::unique_ptr<TWordlistEntry> row) { WLH.Words().AddMadeEntry(std::move(row)); }

void TWordlistTree::Do_In_Order(anything& item) {
  if (item.this_ == nullptr) return;
  TWordlistNodeRec& node = RecordOf(item);
  if (!WithinLimits(node)) {
    Do_Deleting(item);
    return;
  }
  ReadyTheRows();
  if (!fUserFilter) {
    AppendRow(TakeRow(node));
    return;
  }
  std::optional<TStoredWord> kept;
  try {
    kept = fUserFilter->Filtered(node.w, fLCID);
  } catch (...) {
    kept.reset();
  }
  if (!kept) {
    Do_Deleting(item);
    return;
  }
  TWordlistNodeRec filtered = node;
  filtered.w = *kept;
  AddFilteredRow(filtered);
}

// Words the filter changes may meet a row appended earlier or later in the
// walk; a key map finds it whatever the order, which the list's own finds
// could not while the rows are still arriving.
void TWordlistTree::AddFilteredRow(const TWordlistNodeRec& node) {
  const uint32_t cp = temp_codepage;
  const std::u16string key = node.w.ToWide(cp) + u'\0' + node.Prefix().ToWide(cp) + u'\0' + node.Suffix().ToWide(cp);
  TQMWordList& words = WLH.Words();
  const auto [at, added] = fRowOfFilteredKey.try_emplace(key, words.Count());
  if (added) {
    words.AddEntry({node.n_texts, node.freq, node.w, node.Prefix(), node.Suffix()});
    return;
  }
  TWordlist_entry_rec& row = words.Entry(at->second)->data;
  row.f += node.freq;
  // The two words' texts may overlap, so the larger count is the one known.
  row.n_files = std::max(row.n_files, node.n_texts);
  words.highest_frequency = std::max(words.highest_frequency, row.f);
}

void TWordlistTree::Do_Deleting(anything& item) {
  if (item.this_ == nullptr || fDroppingAllRecords) return;
  fRecordOfKey.Clear();
  fIndexHoldsEveryWord = false;
  RecordOf(item) = TWordlistNodeRec{};
  item.this_ = nullptr;
}

}  // namespace qm::wordlists
