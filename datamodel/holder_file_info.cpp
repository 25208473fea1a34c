// The file-information text of a run: the chosen texts grouped into those
// where the search words were found, those where they were not, and those
// not wanted, saved as UTF-16 and shown in the editor.
#include <filesystem>

#include "datamodel/quillmark_holder.h"
#include "platform/rt/datetime.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/services/editor_launch.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// Every line gets a line break, the last one too, so the heading of the next group starts on a
// line of its own.
std::u16string Joined(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\n";
  return text;
}

}  // namespace

// One pass puts each text into one of three lists, and the lists are then written as groups under
// a heading with their count. Returns the path of the file, or an empty string when it could not
// be written.
std::string TQuillmarkholder::CopyFilenamesInfoToNotepad(const std::vector<TChosenTextReport>& DataToProcess,
                                                         const std::u16string& searchwords) {
  const int32_t tool = static_cast<int32_t>(current_tool_var);
  std::string folder = GetLastOpenedFolder(tool);
  if (folder.empty()) folder = GetDefaultFolder(tool);
  // "run.qcn" made at 14:05 gives "run(1405)_FileInfo.txt".
  const std::string stem = std::filesystem::path(fSuggestedFilename).stem().string();
  // "nn" is the minutes field of the pattern. The name is exact only to the minute, so two calls
  // within one minute for the same run and folder build the same name.
  const std::string time = Utf16ToUtf8(FormatDateTime(u"hhnn", Now()));
  const std::string file_name = (std::filesystem::path(folder) / (stem + "(" + time + ")_FileInfo.txt")).string();

  const std::u16string text_file = ResourceText("_QMTextFile");
  std::vector<std::u16string> found, not_found, not_wanted;
  for (std::size_t i = 0; i < DataToProcess.size(); ++i) {
    const TChosenTextReport& d = DataToProcess[i];
    // The number is the text's place in DataToProcess counted from 1, not its place in the group:
    // if texts 1 and 3 have hits and text 2 has none, the found group shows 1 and 3.
    std::u16string line = IntToDecStr(static_cast<int64_t>(i) + 1);
    // Any value but 1 counts as not wanted, whatever the hits. These lines have three
    // tab-separated fields; the lines of wanted texts have six.
    if (d.wanted != 1) {
      not_wanted.push_back(line + u"\t" + FormatResource("_QMXNotWanted", {text_file}) + u"\t" + d.full_name);
      continue;
    }
    line += u"\t" + d.kind_letters + u"\t" + FormatResource("_QMXWanted", {text_file}) + u"\t" +
            FormatResource("_QMNmanyWords", {static_cast<double>(d.words)});
    if (d.hits < 1)
      not_found.push_back(line + u"\t" + FormatResource("_QMXNotFound", {searchwords}) + u"\t" + d.full_name);
    else
      found.push_back(line + u"\t" + FormatResource("_QMNHits", {int64_t{d.hits}}) + u"\t" + d.full_name);
  }

  // A group without texts leaves out its heading as well. With no texts at all the output is
  // empty, yet the file is still written.
  std::u16string output;
  if (!found.empty()) output += FormatResource("_QMNFound", {static_cast<int64_t>(found.size())}) + u"\n" + Joined(found);
  // The count goes in as text because the same resource takes the search words in the lines above.
  if (!not_found.empty())
    output += FormatResource("_QMXNotFound", {IntToDecStr(static_cast<int64_t>(not_found.size()))}) + u"\n" +
              Joined(not_found);
  if (!not_wanted.empty())
    output += FormatResource("_QMXNotWanted", {IntToDecStr(static_cast<int64_t>(not_wanted.size()))}) + u"\n" +
              Joined(not_wanted);
  if (!WriteUTF16TextFile(file_name, output)) return {};
  OpenInNotepad(file_name, folder);
  return file_name;
}

}  // namespace qm::datamodel
