// How a key-words holder describes the settings of its results, in the
// notes and in the log.
#include "keywords/keywords_holder.h"

#include <utility>
#include <vector>

#include "keywords/kw_keyness.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/toolhub/toolhub.h"

namespace qm::keywords {

using platform::FormatResource;
using platform::list_type;
using platform::ResourceText;

namespace {


// Sets out the settings of a result as tabbed lines for the notes and, in a shorter form, for the
// log. Count lines are built by the same helpers when first written and when the links, clusters
// and plots are counted again, which is how an old line can be recognised by its beginning and
// replaced. Without a key-word list the description is left to the base class and the notes stay
// as they are.
std::u16string Indented(const std::u16string& text) { return u"\t" + text; }

std::u16string FoundLine(const char* what, int32_t n) {
  return FormatResource("_QMFunctionNFound", {ResourceText(what), static_cast<double>(n)});
}

}  // namespace

void T_WholeKeywordsHolder::DescribeSettings(datamodel::TQuillmarkStringlist& lines) {
  if (!fKWList) return TQuillmarkholder::DescribeSettings(lines);
  const platform::QM_keywords_settings_type32& settings = fKWList->Settings;
  // The list's own language goes into the text settings before the base class describes them.
  SetTextSettings_Language(settings.LanguageBlock());
  TQuillmarkholder::DescribeSettings(lines);
  const bool database = fthis_list == list_type::KeyWordsDatabase;

  lines.Add(Indented(FormatResource(database ? "_QMSettingsThenForX" : "_QMCurrentSettingsForX",
                                    {ResourceText("_QMKeywords")})));
  lines.Add(Indented(ResourceText("_QMReferenceCorpus") + u"=" + settings.ReferenceCorpusName()));
  lines.Add(Indented(FormatResource("_QMPValueIs", {PValueStr(settings.MaxPValue())})));
  lines.Add(Indented(
      FormatResource("_QMMinimumXIs", {ResourceText("_QMFrequency"), int64_t{settings.MinFrequency()}})));
  lines.Add(Indented(FormatResource("_QMMaxWantedIs", {int64_t{settings.NumberWanted()}})));
  lines.Add(Indented(FormatResource("_QMNegativeKWsExcludedIs", {platform::BooleanToStr(settings.NegativeExcluded())})));
  // For a database the percentage found, the consistency figures and the counts of lists are left
  // out.
  if (database) return;

  if (!settings.SeveralTexts()) {
    std::u16string found =
        FormatResource("_QMPercentWordsFoundInRefCorpus", {static_cast<double>(settings.PercentFound())});
    // At 49 per cent the line gets the mark; at 50 it does not, as the test is strictly below.
    if (settings.PercentFound() < kLowPercentFound) found += u"***!";
    lines.Add(Indented(found));
  } else {
    lines.Add(Indented(FormatResource("_QMNmanyKWsIgnoredforConstency",
                                      {static_cast<double>(temp_words_ignored_by_consistency),
                                       static_cast<double>(settings.MinPercentOfTexts())})));
  }
  lines.Add(Indented(ResourceText(fKWList->OperatingInUnicode() ? "_QMUnicode" : "_QMSingleByteFormat")));
  // Minimal processing ends the description before the counts, so this leaves no count lines for
  // NoteFoundCounts to renew.
  if (platform::GetFastMinimalProcessing(static_cast<int32_t>(platform::current_tool_var))) {
    lines.Add(Indented(ResourceText("_QMMinimalProcessing")));
    return;
  }
  lines.Add(Indented(FoundLine("_QMKeywords", fKWList->Count())));
  if (Using_Stoplist)
    lines.Add(Indented(FormatResource("_QMNmanyStopListItemsFound", {static_cast<double>(fKWList->stoplist_types)})));
  lines.Add(Indented(FoundLine("_QMKeywordLinks", fKWLinks->Count())));
  lines.Add(Indented(FoundLine("_QMClusters", fClusterList->Count())));
  lines.Add(Indented(FoundLine("_QMPlots", fPlots->Count())));
}

void T_WholeKeywordsHolder::NoteFoundCounts() {
  if (!fKWList) return;
  const std::pair<const char*, int32_t> counts[] = {
      {"_QMKeywordLinks", fKWLinks->Count()}, {"_QMClusters", fClusterList->Count()}, {"_QMPlots", fPlots->Count()}};
  // This is a copy, so the notes can be cleared below without losing their lines.
  std::vector<std::u16string> lines = MainNotes().Lines();
  bool changed = false;
  // A count line is known by its tab, label and colon. If the plots now number 3, the line that
  // begins with their label is made again with 3; lines with other beginnings keep their text and
  // place.
  for (std::u16string& line : lines)
    for (const auto& [what, n] : counts)
      if (line.starts_with(Indented(ResourceText(what) + u":"))) {
        const std::u16string now = Indented(FoundLine(what, n));
        changed = changed || line != now;
        line = now;
      }
  // The notes are rewritten only if a line differs, so a second call with the same counts leaves
  // them untouched.
  if (!changed) return;
  MainNotes().Clear();
  for (std::u16string& line : lines) MainNotes().Add(std::move(line));
}

// Works without a key-word list too, as KWSettings then falls back on the shared settings.
void T_WholeKeywordsHolder::WriteSettingsToLog() {
  const platform::QM_keywords_settings_type32 settings = KWSettings();
  platform::AddToLogFile(ResourceText("_QMSettings") + u":");
  platform::AddToLogFile(ResourceText("_QMLanguage") + u": " + settings.LanguageName());
  platform::AddToLogFile(ResourceText("_QMReferenceCorpus") + u": " + settings.ReferenceCorpusName());
  platform::AddToLogFile(ResourceText("_QMSourceText") + u": " + settings.TextName());
}

}  // namespace qm::keywords
