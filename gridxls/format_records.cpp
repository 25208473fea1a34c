// FORMAT records, the format list and the built-in formats.
#include "gridxls/format_records.h"

#include <algorithm>
#include <array>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Maps number format ids to their texts and back, from the FORMAT records of the list and a fixed
// table of built-in formats. The list is sorted lazily: Add only marks it unsorted, and Find and
// AddFormat sort it when they depend on the order. Records in the list take precedence over the
// table in both directions.
constexpr int32_t kFormatIdPos = 0;
constexpr int32_t kFormatTextPos = 2;
constexpr int32_t kBuiltInCount = 50;

struct TBuiltIn {
  int32_t Id;
  std::u16string_view Text;
};

// Ids are not contiguous, so lookups search by Id and never index by it. An id in a gap, such as
// 5, has no text here.
constexpr std::array<TBuiltIn, 27> kBuiltIns{{
    {1, u"0"},
    {2, u"0.00"},
    {3, u"#,##0"},
    {4, u"#,##0.00"},
    {9, u"0%"},
    {10, u"0.00%"},
    {11, u"0.00E+00"},
    {12, u"?/?"},
    {13, u"# ?\?/??"},
    {14, u"mm/dd/YYYY"},
    {15, u"DD-MMM-YY"},
    {16, u"DD-MMM"},
    {17, u"MMM-YY"},
    {18, u"h:mm AM/PM"},
    {19, u"h:mm:ss AM/PM"},
    {20, u"hh:mm"},
    {21, u"hh:mm:ss"},
    {22, u"mm/dd/YYYY hh:mm"},
    {37, u"#,##0 _$;-#,##0 _$"},
    {38, u"#,##0 _$;[Red]-#,##0 _$"},
    {39, u"#,##0.00 _$;-#,##0.00 _$"},
    {40, u"#,##0.00 _$;[Red]-#,##0.00 _$"},
    {45, u"mm:ss"},
    {46, u"[h]:mm:ss"},
    {47, u"mm:ss,0"},
    {48, u"##0.0E+0"},
    {49, u"@"},
}};

}  // namespace

std::u16string BuiltInFormat(int32_t Id) {
  if (Id <= 0) return {};
  for (const TBuiltIn& builtIn : kBuiltIns)
    if (builtIn.Id == Id) return std::u16string(builtIn.Text);
  return {};
}

TFormatRecord::TFormatRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // Five bytes are the id, a 2-byte character count and the option byte, which is the size of a
  // record with empty text.
  if (DataSize() < kFormatTextPos + 3) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

std::unique_ptr<TFormatRecord> TFormatRecord::CreateFromData(std::u16string_view Fmt, uint16_t NewID) {
  const std::vector<uint8_t> text = TExcelString(2, Fmt, false).Bytes();
  std::vector<uint8_t> data(kFormatTextPos, 0);
  SetWord(data, kFormatIdPos, NewID);
  data.insert(data.end(), text.begin(), text.end());
  return std::make_unique<TFormatRecord>(xlr::FORMAT, std::move(data));
}

uint16_t TFormatRecord::FormatId() const { return GetWord(Data(), kFormatIdPos); }

std::u16string TFormatRecord::Value() const {
  const TBaseRecord* record = this;
  int32_t pos = kFormatTextPos;
  return TExcelString(2, record, pos).Value();
}

int32_t TFormatRecordList::Add(std::unique_ptr<TFormatRecord> aRecord) {
  // Appending may break the id order that the binary search in Find relies on.
  Sorted = false;
  return TBaseRecordList::Add(std::move(aRecord));
}

void TFormatRecordList::Sort() {
  // Sorting is stable, so records sharing an id keep their relative order. Positions obtained
  // before a sort may no longer fit.
  std::stable_sort(Entries().begin(), Entries().end(), [](const auto& a, const auto& b) {
    return static_cast<const TFormatRecord&>(*a).FormatId() < static_cast<const TFormatRecord&>(*b).FormatId();
  });
  Sorted = true;
}

// A hit does not end the search; it continues to the left, so Index is the first of several equal
// ids. If the id is missing, Index is where it would belong: looking for 165 among 5, 164 and 166
// returns false with Index 2. An empty list gives false and 0.
bool TFormatRecordList::Find(int32_t FormatId, int32_t& Index) {
  if (!Sorted) Sort();
  int32_t low = 0;
  int32_t high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const int32_t id = Items(middle)->FormatId();
    if (id < FormatId) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (id == FormatId) found = true;
    }
  }
  Index = low;
  return found;
}

std::u16string TFormatRecordList::GetFormat(int32_t FormatId) {
  int32_t index = 0;
  if (Find(FormatId, index)) return Items(index)->Value();
  return FormatId < kBuiltInCount ? BuiltInFormat(FormatId) : std::u16string();
}

int32_t TFormatRecordList::AddFormat(std::u16string_view Fmt) {
  // Existing texts are matched first, then built-in ones, so a new id is spent only on a text
  // found in neither.
  for (int32_t i = 0; i < Count(); ++i)
    if (Items(i)->Value() == Fmt) return Items(i)->FormatId();
  for (int32_t id = 0; id < kBuiltInCount; ++id)
    if (BuiltInFormat(id) == Fmt) return id;
  if (!Sorted) Sort();
  // After sorting, the last record has the highest id, and one above it is free. The maximum keeps
  // new ids out of the range below FirstCustomFormatId.
  const int32_t newId = Count() == 0 ? FirstCustomFormatId
                                     : std::max(FirstCustomFormatId, Items(Count() - 1)->FormatId() + 1);
  // The sum is held in 32 bits, so 65536 is caught here instead of wrapping to id 0 in the cast
  // below.
  if (newId > UINT16_MAX) RaiseXls(msg::TooManyEntries, {int64_t{newId}, int64_t{UINT16_MAX}});
  Add(TFormatRecord::CreateFromData(Fmt, static_cast<uint16_t>(newId)));
  return newId;
}

}  // namespace qm::gridxls
