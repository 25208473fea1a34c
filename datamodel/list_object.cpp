// List rows: private data, joins, category annotations and the base cell
// text.
#include "datamodel/list_object.h"

#include "datamodel/base_data_class.h"
#include "platform/rt/format.h"

namespace qm::datamodel {

// A row starts with just its parent and character mode; private data is created by the first
// operation that has to store something in it. Reading operations accept its absence and give
// empty results instead of creating it. Joins and category annotations both live there, so freeing
// it is possible only when neither they nor other edits remain.
TQMBaseListObject::TQMBaseListObject(TQMBaseDataClass* AParent, bool using_Unicode)
    : fParent(AParent), fWordsInUnicode(using_Unicode) {}

TQMBaseListObject::~TQMBaseListObject() = default;

std::u16string TQMBaseListObject::GetAWordAsString(int32_t RowNum, int32_t ColNum, bool /*use_Unicode*/) const {
  if (fParent == nullptr) return {};
  // The parent takes the column before the row, the reverse of this method's order. The length of
  // decimal_places_string is the number of decimals, so a string of three characters asks for
  // three.
  const float value = fParent->NumericalData(ColNum, RowNum);
  return platform::FormattedWithDecimals(value, static_cast<int>(fParent->decimal_places_string.size()), false);
}

const TStoredWord& TQMBaseListObject::ThisListsMainWord() const {
  // Both words are static because the caller gets a reference, which must outlive the call.
  static const TStoredWord ansi_f(std::string("f"));
  static const TStoredWord wide_f(std::u16string(u"f"));
  return fWordsInUnicode ? wide_f : ansi_f;
}

void TQMBaseListObject::EnsurePrivateObjExists() {
  if (!privateobj) privateobj = std::make_unique<TPrivateObj>();
}

void TQMBaseListObject::FreePrivateObjHoldingNothing() {
  // Pointers and references obtained through PrivateObj() before this call dangle once the data is
  // freed.
  if (privateobj && privateobj->HoldsNothing()) privateobj.reset();
}

TStoredWord TQMBaseListObject::BaseConvertedToUnicode(uint32_t cp, const TStoredWord& w) {
  return TStoredWord(w.ToWide(cp));
}

std::u16string TQMBaseListObject::DataPointerToString(const TStoredWord& p, uint32_t aCodepage) {
  return p.IsNull() ? std::u16string() : p.ToWide(aCodepage);
}

TStoredWord TQMBaseListObject::NewStoredWord(std::u16string_view text) const {
  const uint32_t codepage = fParent != nullptr ? fParent->Codepage : 0;
  return MakeStoredWord(text, fWordsInUnicode, codepage);
}

// Another must be a different entry, which the list's Join checks beforehand. The order matters to
// undo: a head holding a that takes b, itself holding c and d, ends with a, b, c, d. The moved
// forms keep the flag they already carry.
void TQMBaseListObject::JoinFrom(TQMBaseListObject& Another) {
  EnsurePrivateObjExists();
  privateobj->joinlist.push_back(&Another);
  if (Another.PrivateObjExists()) {
    TJoinlist& theirs = Another.privateobj->joinlist;
    privateobj->joinlist.insert(privateobj->joinlist.end(), theirs.begin(), theirs.end());
    theirs.clear();
  }
  Another.EnsurePrivateObjExists();
  Another.privateobj->SetJoinedElsewhere(true);
}

// Appends the pointer alone: the instance's flag and its own join list are left as they are.
void TQMBaseListObject::AddPrivateJoinInstance(TQMBaseListObject* AJoinInstance) {
  EnsurePrivateObjExists();
  privateobj->joinlist.push_back(AJoinInstance);
}

TStringColumnAndColourRec TQMBaseListObject::GetCategory(int32_t col) const {
  if (!privateobj) return {};
  const int32_t i = privateobj->FindAnnotationNumOfColumnN(col);
  return i < 0 ? TStringColumnAndColourRec{} : privateobj->annotations.Item(i);
}

void TQMBaseListObject::SetCategory(const TStringColumnAndColourRec& Value) {
  EnsurePrivateObjExists();
  const int32_t i = privateobj->FindAnnotationNumOfColumnN(Value.column);
  if (i < 0)
    privateobj->annotations.Add(Value);
  else
    privateobj->annotations.Item(i) = Value;
}

// Empty text changes nothing, so it does not erase an existing category. A new annotation starts
// with colour 0, while an existing one keeps its colour.
void TQMBaseListObject::SetCategoryString(const std::u16string& Value, int32_t col) {
  if (Value.empty()) return;
  EnsurePrivateObjExists();
  const int32_t i = privateobj->FindAnnotationNumOfColumnN(col);
  if (i < 0)
    privateobj->annotations.Add({col, 0, Value});
  else
    privateobj->annotations.Item(i).text = Value;
}

void TQMBaseListObject::SetCategoryColour(TColor background_colour, int32_t col) {
  EnsurePrivateObjExists();
  if (privateobj->FindAnnotationNumOfColumnN(col) < 0) privateobj->annotations.Add({col, background_colour, {}});
}

}  // namespace qm::datamodel
