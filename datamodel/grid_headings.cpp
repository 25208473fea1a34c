// The heading list: standard and customised sets, accessors and the stream.
#include "datamodel/grid_headings.h"

#include <algorithm>

#include "datamodel/standard_headings.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"

namespace qm::datamodel {

using platform::list_type;
using platform::TStream;

namespace {

// The smallest stream form of one heading: its image and two empty strings.
constexpr int64_t kSmallestHeadingBytes = kHeadingImageSize + 2 * sizeof(int32_t);

}  // namespace

// ---- TGridHeaderHolder ------------------------------------------------------

TGridHeaderHolder TGridHeaderHolder::CreateBlank() {
  // A default heading is hidden and has both colours 0, so visibility and colours are set here.
  // ReadHeadings starts each heading from this blank.
  grid_head_type32 e;
  e.visible = true;
  e.text_colour = SystemWindowTextColour;
  e.back_colour = SystemWindowColour;
  return TGridHeaderHolder(e);
}

bool TGridHeaderHolder::SaveToStream(TStream& s, int32_t version) const {
  // The version is stamped on a copy, which leaves the held heading as it is. Only the low 8 bits
  // fit into list_version.
  grid_head_type32 saved = data;
  saved.list_version = static_cast<uint8_t>(version);
  return WriteHeading(s, saved);
}

bool TGridHeaderHolder::ReadFromStream(TStream& s) {
  if (!ReadHeading(s, data)) return false;
  // Applied after each read, so a numeric heading captioned "%" counts as a percentage even if its
  // stored flag was 0.
  ApplyPercentageRule(data);
  return true;
}

// ---- TGridHeaderList --------------------------------------------------------

TGridHeaderList::TGridHeaderList(list_type x) : flist_type(x) {}

// Adds the slash only when it is missing, so "/data" and "/data/" give the same path. The list
// type's name is part of the file name, which gives each differently named type its own layout.
std::string TGridHeaderList::CustomisedFileName(list_type x) {
  std::string folder = platform::Global_user_ReadWrite_folder;
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + platform::Utf16ToUtf8(platform::list_type_as_string(x)) + " customised.dat";
}

bool TGridHeaderList::LoadStandardSet(list_type x) {
  Clear();
  // Reset first, since ReadCustomised only ever sets it to true. After this call it tells whether
  // the user's layout was used.
  custom_list_read = false;
  // A faulty customised file does not stop the load: ReadCustomised warns, empties the list and
  // returns false, and the loop below then fills in the standard set.
  if (platform::DriveAndFileExist(CustomisedFileName(x)) && ReadCustomised(x)) return true;
  for (const grid_head_type32& e : StandardGridHeadings(x)) AddOne(e);
  return true;
}

bool TGridHeaderList::ReadCustomised(list_type x) {
  const std::string name = CustomisedFileName(x);
  platform::TFileStream file;
  // Passing true makes a set with too few headings count as a failure here.
  const bool ok = file.Open(name, platform::TFileStream::TMode::Read) && ReadHeadings(file, true);
  if (ok) {
    custom_list_read = true;
    return true;
  }
  // When Open fails, ReadHeadings never runs and the earlier headings are still there, so the list
  // is emptied here as well.
  Clear();
  WarnFaulty(platform::Utf8ToUtf16(name) + platform::ResourceText("_QMIsFaulty"));
  return false;
}

bool TGridHeaderList::SaveAsCustomised(list_type x) {
  const std::string name = CustomisedFileName(x);
  // Without a user folder the name is empty and nothing is written. That case ends in the same
  // warning as a failed save.
  if (!name.empty() && platform::SaveFileAtomically(name, [this](TStream& s) { return SaveToStream(s); }))
    return true;
  WarnFaulty(platform::Utf8ToUtf16(name) + platform::ResourceText("_QMIsFaulty"));
  return false;
}

bool TGridHeaderList::SaveToStream(TStream& s) {
  // Raises the version to the current one but never lowers it: a list read as version 4 is written
  // as 5, one read as 7 stays 7. The raised value stays in fQMVersion.
  fQMVersion = std::max(fQMVersion, kCurrentVersion);
  // The version is written negated so that ReadHeadings can tell it from a count: a negative value
  // in third place is a version, with the count after it.
  if (!platform::WriteInt32(s, Count()) || !platform::WriteByte(s, static_cast<uint8_t>(flist_type)) ||
      !platform::WriteInt32(s, -fQMVersion) || !platform::WriteInt32(s, Count()))
    return false;
  for (const TGridHeaderHolder& holder : fHolders)
    if (!holder.SaveToStream(s, fQMVersion)) return false;
  return true;
}

// Passing false means that a set with fewer headings than the standard one is replaced, not
// refused.
bool TGridHeaderList::ReadFromStream(TStream& s) { return ReadHeadings(s, false); }

// A stream from the customised file itself never falls back to the
// customised file: a short set there means the file is faulty.
bool TGridHeaderList::ReadHeadings(TStream& s, bool customised_file) {
  // Emptied before the first read, so the early returns below leave an empty list.
  Clear();
  int32_t first_count = 0, v = 0, count = 0;
  uint8_t type_byte = 0;
  if (!platform::ReadInt32(s, first_count) || !platform::ReadByte(s, type_byte) ||
      !platform::ReadInt32(s, v))
    return false;
  flist_type = static_cast<list_type>(type_byte);
  int32_t version = 0;
  // The negation below would overflow for this value, as its positive counterpart does not fit
  // into an int32_t.
  if (v == INT32_MIN) return false;
  // For example, -5 means version 5 and the count is read next. A 12 is itself the count and
  // leaves version at 0, which the version check below refuses.
  if (v < 0) {
    version = -v;
    if (!platform::ReadInt32(s, count)) return false;
  } else {
    count = v;
  }
  // Older layouts have no description we could read them by.
  if (version <= 3) {
    platform::NoteUnknownVersion(s, version, u"the column headings");
    return false;
  }
  // A heading takes at least 196 + 2 * 4 = 204 bytes, so the count is checked against that size
  // before the loop relies on it.
  if (!platform::CountFits(s, count, kSmallestHeadingBytes, u"column headings")) return false;
  fQMVersion = version;
  for (int32_t k = 0; k < count; ++k) {
    TGridHeaderHolder holder = TGridHeaderHolder::CreateBlank();
    if (!holder.ReadFromStream(s)) {
      // Drops the headings already read, so a failure halfway does not leave a partial list.
      Clear();
      return false;
    }
    // The fifth heading of a cluster list is made non-numeric whatever the stream held. The
    // percentage rule has already run inside ReadFromStream, so is_percentage is not affected.
    if (flist_type == list_type::ConcordanceClusters && k == 4) holder.data.is_numeric = false;
    fHolders.push_back(std::move(holder));
  }
  if (count < OfficialStandardNOfHeaders(flist_type)) {
    // LoadStandardSet may itself be what is reading this file. Calling it from here would open the
    // same file again and recurse without end.
    if (customised_file) {
      Clear();
      return false;
    }
    // Replaces the headings just read, with the user's layout if there is a readable one. The call
    // still counts as a success.
    LoadStandardSet(flist_type);
  } else {
    for (int32_t i = 0; i < Count(); ++i) EnsureColoursDiffer(i);
  }
  return true;
}

// Takes over the headings and the list type. fQMVersion and custom_list_read keep this list's own
// values.
void TGridHeaderList::CopyFrom(const TGridHeaderList& another) {
  if (&another == this) return;
  fHolders = another.fHolders;
  flist_type = another.flist_type;
}

void TGridHeaderList::Clear() { fHolders.clear(); }

void TGridHeaderList::Delete(int32_t index) {
  if (ValidIndex(index)) fHolders.erase(fHolders.begin() + index);
}

void TGridHeaderList::AddOne(const grid_head_type32& e) { fHolders.emplace_back(e); }

grid_head_type32 TGridHeaderList::GetHeading(int32_t i) const {
  return ValidIndex(i) ? fHolders[i].data : grid_head_type32{};
}

void TGridHeaderList::SetHeading(int32_t i, const grid_head_type32& e) {
  if (ValidIndex(i)) fHolders[i].data = e;
}

void TGridHeaderList::SetCaption(int32_t i, const std::u16string& caption) {
  if (ValidIndex(i)) fHolders[i].data.caption = caption;
}

void TGridHeaderList::SetColumnWidth(int32_t i, int16_t width) {
  if (ValidIndex(i)) fHolders[i].data.width = width;
}

void TGridHeaderList::SetVisible(int32_t i, bool visible) {
  if (ValidIndex(i)) fHolders[i].data.visible = visible;
}

uint8_t TGridHeaderList::GetAlignment(int32_t i) const {
  return ValidIndex(i) ? fHolders[i].data.alignment : 2;
}

std::u16string TGridHeaderList::GetHeadingCaption(int32_t i) const {
  return ValidIndex(i) ? fHolders[i].data.caption : std::u16string();
}

void TGridHeaderList::SetHeadingCaption(int32_t i, const std::u16string& caption) {
  SetCaption(i, caption);
}

void TGridHeaderList::SetDecimalPlaces(int32_t i, uint8_t decimals) {
  if (ValidIndex(i)) fHolders[i].data.decimals = decimals;
}

TColumnTotalRec TGridHeaderList::GetColumnTotalRec(int32_t i) const {
  return ValidIndex(i) ? fHolders[i].data.column_totals : TColumnTotalRec{};
}

void TGridHeaderList::SetColumnTotalRec(int32_t i, const TColumnTotalRec& totals) {
  if (ValidIndex(i)) fHolders[i].data.column_totals = totals;
}

void TGridHeaderList::CopyToArray(TGrid_header_array& array, int32_t width) const {
  array.clear();
  for (const TGridHeaderHolder& holder : fHolders) {
    // Widening is done on a copy, so the list keeps its stored widths.
    grid_head_type32 h = holder.data;
    // With width 300, a heading of 120 becomes 300 and one of 400 stays 400. A width of 40000 is
    // cut to 32767, the most an int16_t holds.
    if (width > 0 && h.data_column == 1)
      h.width = static_cast<int16_t>(std::min<int32_t>(std::max<int32_t>(width, h.width), INT16_MAX));
    array.push_back(std::move(h));
  }
}

// Also 0 when no column is visible or the list is empty, so a 0 does not prove that column 0 is
// visible.
int32_t TGridHeaderList::LastVisibleColumn() const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (fHolders[i].data.visible) return i;
  return 0;
}

// Gives 0 as well when all columns are extra or there are none.
int32_t TGridHeaderList::LastNonExtraColumn() const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (!fHolders[i].data.is_extra) return i;
  return 0;
}

int32_t TGridHeaderList::VisibleColumnCount() const {
  return static_cast<int32_t>(std::count_if(fHolders.begin(), fHolders.end(),
                                            [](const TGridHeaderHolder& h) { return h.data.visible; }));
}

void TGridHeaderList::EnsureColoursDiffer(int32_t index) {
  if (ValidIndex(index)) ForceColoursToDiffer(fHolders[index].data.text_colour, fHolders[index].data.back_colour);
}

void TGridHeaderList::SetMainSortColumn(int32_t colnumber, bool ascending) {
  // Clearing every mark first keeps at most one column marked. An index outside the list, such as
  // -1, therefore just removes the sort mark.
  for (TGridHeaderHolder& holder : fHolders) holder.data.sort_mark = TSortMark::None;
  if (ValidIndex(colnumber))
    fHolders[colnumber].data.sort_mark = ascending ? TSortMark::Ascending : TSortMark::Descending;
}

void TGridHeaderList::CheckMIHeadings() {
  const std::u16string with = platform::ResourceText("_QMWith");
  const std::u16string relation = platform::ResourceText("_QMRelation");
  const TGridHeaderHolder* pattern = nullptr;
  for (const TGridHeaderHolder& holder : fHolders) {
    // Makes a second call harmless: the column added by the first call is found here and nothing
    // more is inserted.
    if (holder.data.caption == with) return;
    if (holder.data.caption == relation) pattern = &holder;
  }
  if (Count() <= 4 || pattern == nullptr) return;
  // The copy must be made before the insert, which can move the elements of fHolders and leave
  // pattern pointing at freed memory.
  grid_head_type32 search_word = pattern->data;
  search_word.is_numeric = false;
  search_word.caption = with;
  search_word.hint = platform::ResourceText("_QMSearchWord");
  search_word.decimals = 0;
  search_word.min_shown = 0;
  fHolders.insert(fHolders.begin() + 2, TGridHeaderHolder(search_word));
  for (int32_t i = 3; i < Count(); ++i) fHolders[i].data.data_column = static_cast<int16_t>(i);
  // Index 3 is the heading that stood at index 2 before the insert. Numbers below min_shown are
  // not drawn, so the low limit lets negative figures appear.
  fHolders[3].data.min_shown = -999.999f;
  fHolders[3].data.decimals = 3;
}

void TGridHeaderList::SetDateHeadingsBasis(platform::TTimeLinePlotbase basis, bool rounded) {
  for (TGridHeaderHolder& holder : fHolders) {
    holder.data.date_basis = static_cast<uint8_t>(basis);
    holder.data.rounded_dates = rounded;
  }
}

void TGridHeaderList::SetListType(list_type value) {
  // Setting the same type again returns before Clear, so the headings survive. After a real change
  // the list stays empty until it is loaded or filled again.
  if (value == flist_type) return;
  flist_type = value;
  Clear();
}

std::u16string TGridHeaderList::ColumnTotalData(int32_t aCol) const {
  if (!ValidIndex(aCol)) return {};
  const grid_head_type32& h = fHolders[aCol].data;
  if (!h.is_numeric) return platform::ResourceText("_QMNonNumerical");
  std::u16string text;
  // Labels and totals are paired by index, so TBaseDescriptivesStrings must keep the order of
  // TColumnTotalRec and have a label for each of its values.
  for (int i = 0; i < kColumnTotalValues; ++i) {
    if (i > 0) text += u"; ";
    text += std::u16string(TBaseDescriptivesStrings[i]) + u" = " +
            platform::FixedSignificant(h.column_totals[i], 2);
  }
  return text;
}

void WarnFaulty(const std::u16string& text) {
  platform::TMessageRequest request;
  request.caption = text;
  request.text = platform::ResourceText("_QMWarning");
  request.kind = platform::TMessageKind::Warning;
  platform::AskUser(request);
}

}  // namespace qm::datamodel
