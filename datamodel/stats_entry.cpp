// A statistics row: its record with a short name, the full name through the
// owner's folder list, and its stream form.
#include "datamodel/stats_entry.h"

#include "datamodel/stats_list.h"
#include "platform/rt/datetime.h"
#include "platform/rt/strings.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// The version from which names are counted UTF-16 strings.
constexpr int32_t kLastShortNameVersion = 10;

}  // namespace

TStatsEntry::TStatsEntry(TQMBaseDataClass* AParent, bool using_Unicode) : TQMBaseListObject(AParent, using_Unicode) {}

TStatsEntry::TStatsEntry(const one_text_stats_rec& d, TQMStatsList& owned, bool clear_folderlist)
    : TQMBaseListObject(&owned, owned.OperatingInUnicode()) {
  // The clearing has to come before SetDataFormatted, which adds d's folder to the owner's list
  // and stores its index; cleared afterwards, that index would point at no line. Entries made
  // earlier keep their old indices, which this call does not adjust.
  if (clear_folderlist) owned.ClearFolders();
  SetDataFormatted(d);
}

// Null when there is no parent or the parent is another kind of list, so callers test the result.
TQMStatsList* TStatsEntry::Owner() const { return dynamic_cast<TQMStatsList*>(Parent()); }

std::u16string TStatsEntry::FolderName() const {
  // The index is checked here on each use, because a list stream delivers its folder lines only
  // after the entries.
  const TQMStatsList* owner = Owner();
  if (!owner || fdata.folder_index < 0 || fdata.folder_index >= static_cast<int32_t>(owner->folderlist.size()))
    return {};
  return owner->folderlist[static_cast<std::size_t>(fdata.folder_index)];
}

std::u16string TStatsEntry::FullFileName() const {
  const TQMStatsList* owner = Owner();
  if (!owner || fdata.folder_index < 0 || fdata.folder_index >= static_cast<int32_t>(owner->folderlist.size()))
    return fdata.filename;
  return FolderName() + u"/" + fdata.filename;
}

one_text_stats_rec TStatsEntry::DataFormatted() const {
  // Works on a copy, so the row itself keeps the short name. The copy's folder_index still refers
  // to this owner's list.
  one_text_stats_rec d = fdata;
  d.filename = FullFileName();
  return d;
}

void TStatsEntry::SetDataFormatted(const one_text_stats_rec& d) {
  fdata = d;
  // Splits at the last slash: "a/b/c.txt" gives folder "a/b" and name "c.txt".
  const std::size_t slash = d.filename.rfind(u'/');
  const std::u16string folder = slash == std::u16string::npos ? std::u16string() : d.filename.substr(0, slash);
  fdata.filename = slash == std::u16string::npos ? d.filename : d.filename.substr(slash + 1);
  if (fdata.date == 0) fdata.date = DateTimeToJulianAddingConst(Now());
  TQMStatsList* owner = Owner();
  // The index that came with d belongs to the list d was taken from, so it is looked up anew here.
  // Without an owner it is -1 and the folder is not kept.
  fdata.folder_index = owner ? owner->FolderIndexOf(folder) : -1;
}

std::u16string TStatsEntry::TextualDate() const {
  return JulianToStringRemovingConst(fdata.date, TTimeLinePlotbase::Second);
}

TChosenTextDetails TStatsEntry::DataAsChosenFileRec() const {
  TChosenTextDetails d;
  // The folder goes along as text, so no index into this owner's list is passed on.
  d.folder_index = -1;
  d.size = fdata.text_size;
  d.wanted = 1;
  d.textual_date = fdata.date;
  d.short_name = Utf16ToUtf8(fdata.filename);
  d.folder = Utf16ToUtf8(FolderName());
  return d;
}

void TStatsEntry::ClearData() {
  TQMBaseListObject::ClearData();
  fdata = one_text_stats_rec{};
}

float TStatsEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  TQMStatsList* owner = Owner();
  // The list's methods take the column first, the reverse of this method's order.
  return owner ? owner->NumericalData(ColNum, RowNum) : 0;
}

std::u16string TStatsEntry::GetAWordAsString(int32_t ARowNum, int32_t AColNum, bool /*use_Unicode*/) const {
  TQMStatsList* owner = Owner();
  if (!owner) return {};
  return owner->DrawgridDataRec(AColNum, ARowNum, owner->BaseGridKind, true).text;
}

bool TStatsEntry::ReadFromStream(TStream& Stream, bool /*use_Unicode*/) {
  // Read into a local record, so that a failure half way leaves fdata as it was.
  one_text_stats_rec read;
  if (!ReadStatsRecord(Stream, read)) return false;
  if (read.sttr_basis == 0) read.sttr_basis = GetTokenLimit();
  const TQMStatsList* owner = Owner();
  // The owner's version chooses the form of the name, so it must be set before the entries are
  // read; an entry without an owner expects a counted string.
  if (!owner || owner->VersionNumber() > kLastShortNameVersion) {
    if (!ReadAString(Stream, read.filename)) return false;
  } else {
    std::string name1252;
    if (!ReadShortString(Stream, name1252)) return false;
    read.filename = ConvertedToWideString(kSystemDefaultCodePage, name1252);
  }
  fdata = std::move(read);
  return true;
}

bool TStatsEntry::SaveToStream(TStream& Stream, bool /*use_Unicode*/) const {
  // The name is written in counted form whatever the version; the list's SaveToStream raises the
  // version to match.
  return WriteStatsRecord(Stream, fdata) && WriteAString(Stream, fdata.filename);
}

}  // namespace qm::datamodel
