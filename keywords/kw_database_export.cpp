// The key-words database as a UTF-16 text file (byte-order mark, CR LF after
// every line): its texts, its words, each word's texts with its frequency
// in each, the texts-by-words matrix of frequencies and the centroids of
// three k-means clusters of the texts.
#include <cmath>
#include <string>
#include <vector>

#include "keywords/kw_database.h"
#include "numeric/errors.h"
#include "numeric/kmeans.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"

namespace qm::keywords {
namespace {

// This is also the smallest number of texts that AddClusters will cluster.
constexpr int32_t kClusters = 3;
constexpr char16_t kTab = u'\t';
constexpr std::u16string_view kTooFewTextsToCluster =
    u"Clustering skipped: it needs at least %d texts, and the database has %d.";

std::u16string Joined(const std::vector<std::u16string>& parts) {
  std::u16string line;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) line += kTab;
    line += parts[i];
  }
  return line;
}

// The whole file is built in memory and saved once all writes have succeeded, so a failed write
// never reaches SaveToFile. After the first failure, ok stops the remaining writes.
bool SaveLines(const std::vector<std::u16string>& lines, const std::string& fname) {
  platform::TMemoryStream out;
  bool ok = platform::WriteUInt16(out, 0xFEFF);
  for (const std::u16string& line : lines) {
    for (char16_t c : line) ok = ok && platform::WriteUInt16(out, static_cast<uint16_t>(c));
    ok = ok && platform::WriteUInt16(out, u'\r') && platform::WriteUInt16(out, u'\n');
  }
  return ok && out.SaveToFile(fname);
}

// The centroid rows of the clusters, or a line saying why there are none.
void AddClusters(const numeric::TMatrix& data, std::vector<std::u16string>& lines) {
  lines.push_back(platform::ResourceText("_QMClusters"));
  // The rows of the matrix are texts. Two texts cannot fill three clusters, so a line giving both
  // numbers takes the place of the centroids.
  if (data.NrOfRows() < kClusters) {
    lines.push_back(platform::Format(kTooFewTextsToCluster, {int64_t{kClusters}, int64_t{data.NrOfRows()}}));
    return;
  }
  numeric::TMatrix centroids(nullptr);
  numeric::TIntVector clusters(nullptr);
  // A failure in the clustering costs just the centroids: its message becomes a line of the
  // export, and the caller still saves the sections before it.
  try {
    numeric::kMeansClustering(data, 0, data.NrOfRows(), kClusters, centroids, clusters);
  } catch (const numeric::ENumLibMath2Error& e) {
    const std::string why = e.what();
    lines.emplace_back(why.begin(), why.end());
    return;
  }
  // The matrix counts from 1 and takes the column before the row.
  for (int32_t row = 1; row <= kClusters; ++row) {
    std::vector<std::u16string> values;
    for (int32_t col = 1; col <= centroids.NrOfColumns(); ++col)
      values.push_back(platform::Format(u"%6.2f", {centroids.GetElem(col, row)}));
    lines.push_back(Joined(values));
  }
}

}  // namespace

bool TKWDBList::ExportAsText(const std::string& fname) {
  UpdateSettingsFromTextbuf(0);
  ProgressPercent(0);
  // Without a statistics list the export has no text names and no matrix rows.
  const int32_t T = fStatsFileList != nullptr ? fStatsFileList->Count() : 0;
  const int32_t K = Count();
  numeric::TMatrix matrix(nullptr);
  // One column per word and one row per text; the SetElem and GetElem calls below depend on this
  // orientation.
  matrix.Resize(K, T);
  EnsureAlphabeticalAscendingSort();
  // The sort must come before the first word is listed. Word number n, matrix column n and list
  // row n - 1 have to mean the same entry in all the sections that follow.
  DoASort(-1, 0, K - 1, false);

  std::vector<std::u16string> lines;
  lines.push_back(platform::ResourceText("_QMTexts"));
  for (int32_t i = 1; i <= T; ++i)
    lines.push_back(kTab + platform::FormatResource("_QMTextX", {platform::Format(u" (%d) %s", {int64_t{i},
                                                                 fStatsFileList->FullFileName(i - 1)})}));
  lines.emplace_back();
  lines.push_back(platform::ResourceText("_QMKeyWordDatabase"));
  for (int32_t n = 1; n <= K; ++n)
    lines.push_back(kTab + platform::FormatResource("_QMWordNIs", {static_cast<double>(n), WordOfRow(n - 1)}));
  lines.emplace_back();

  // The scale here is the number of entries, not of texts: 1,200 entries give 6, so words key in 7
  // or more texts are shown as progress.
  const int32_t threshold = std::max(static_cast<int32_t>(std::nearbyint(K / 200.0)), 2);
  for (int32_t n = 1; n <= K && platform::panic_mode < 2; ++n) {
    platform::MyYieldProcess();
    ProgressPercent(datamodel::PercentOf(n - 1, K));
    const TKWDB_entry_rec& rec = Entry(n - 1)->data;
    if (rec.n_files > threshold) ProgressMessage(WordOfRow(n - 1));
    std::vector<std::u16string> pairs;
    // The two arrays run in parallel: position t holds a text's number in one and the word's
    // frequency there in the other. Text 3 with frequency 7 adds "3 (7)" to the line and puts 7 in
    // row 3 of the word's column.
    for (int32_t t = 0; t < rec.n_files; ++t) {
      const int32_t text = rec.KWDB_file_numbers[static_cast<std::size_t>(t)];
      const int32_t freq = rec.frequency_nums[static_cast<std::size_t>(t)];
      matrix.SetElem(n, text, freq);
      pairs.push_back(platform::Format(u"%d (%d)", {int64_t{text}, int64_t{freq}}));
    }
    lines.push_back(WordOfRow(n - 1));
    lines.push_back(Joined(pairs));
  }
  // A stopped export would hold only part of the words: nothing is written.
  if (platform::panic_mode >= 2) return false;

  lines.push_back(platform::FormatResource(
      "_QMMatrix", {platform::FormatResource("_QMColumnsX", {platform::ResourceText("_QMKeywords")}) + u", " +
                    platform::FormatResource("_QMRowsX", {platform::ResourceText("_QMTexts")}) + u", " +
                    platform::FormatResource("_QMValues", {platform::ResourceText("_QMFrequency")})}));
  for (int32_t row = 1; row <= T; ++row) {
    std::vector<std::u16string> values;
    // The frequencies went in as whole numbers, so rounding brings them back without decimals.
    for (int32_t col = 1; col <= K; ++col)
      values.push_back(platform::IntToDecStr(std::llround(matrix.GetElem(col, row))));
    lines.push_back(Joined(values));
  }
  // The clustering reads the matrix, so it has to follow the loop that fills it.
  AddClusters(matrix, lines);
  return SaveLines(lines, fname);
}

}  // namespace qm::keywords
