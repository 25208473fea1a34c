// TQMBaseListObject: the base of every list row. It knows the list that owns
// it, the character mode its words are stored in, and, once an edit needs
// it, its private data (marks, joins, annotations, extra fonts). Its virtual
// operations are what grids, sorts and streams ask of any row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "datamodel/annotations.h"
#include "datamodel/private_obj.h"
#include "datamodel/stored_word.h"
#include "platform/rt/stream.h"

namespace qm::datamodel {

class TQMBaseDataClass;

class TQMBaseListObject {
public:
  // The words the entry makes are UTF-16 when using_Unicode, else 8-bit.
  TQMBaseListObject(TQMBaseDataClass* AParent, bool using_Unicode);
  virtual ~TQMBaseListObject();
  TQMBaseListObject(const TQMBaseListObject&) = delete;
  TQMBaseListObject& operator=(const TQMBaseListObject&) = delete;

  TQMBaseDataClass* Parent() const { return fParent; }
  // Used when one list's entries move into another.
  void SetParentAs(TQMBaseDataClass* AParent) { fParent = AParent; }
  bool WordsInUnicode() const { return fWordsInUnicode; }

  // ---- Virtual slots, with the behaviour a row gets when it does not
  // override them.
  virtual void ClearData() {}
  virtual void ChangeUnicode(bool Value) { fWordsInUnicode = Value; }
  // Converts every stored 8-bit word to UTF-16 with code page cp.
  virtual void ConvertToUnicode(uint32_t /*cp*/) {}
  virtual bool Duplicates(const TQMBaseListObject& /*Another*/, bool /*using_Unicode*/) const { return false; }
  virtual int32_t FrequencyNum() const { return 0; }
  virtual float GetAValueAsSingle(int32_t /*RowNum*/, int32_t /*ColNum*/) const { return 0; }
  virtual int32_t GetFreq() const { return 0; }
  virtual int32_t GetNTexts() const { return 0; }
  // The parent's number of the cell, in fixed notation with the parent's
  // decimal places.
  virtual std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const;
  virtual void SetAWordAsString(int32_t /*RowNum*/, int32_t /*ColNum*/, const std::u16string& /*Value*/,
                                bool /*use_Unicode*/) {}
  virtual std::u16string GetAPrefixAsString(int32_t /*RowNum*/, int32_t /*ColNum*/, bool /*use_Unicode*/) const {
    return {};
  }
  virtual void SetAPrefixAsString(int32_t /*RowNum*/, int32_t /*ColNum*/, const std::u16string& /*Value*/,
                                  bool /*use_Unicode*/) {}
  virtual std::u16string GetASuffixAsWideString(int32_t /*RowNum*/, int32_t /*ColNum*/,
                                                bool /*use_Unicode*/) const {
    return {};
  }
  virtual void SetASuffixAsString(int32_t /*RowNum*/, int32_t /*ColNum*/, const std::u16string& /*Value*/,
                                  bool /*use_Unicode*/) {}
  virtual bool ReadFromStream(platform::TStream& /*Stream*/, bool /*use_Unicode*/) { return true; }
  virtual bool SaveToStream(platform::TStream& /*Stream*/, bool /*use_Unicode*/) const { return true; }
  virtual int32_t ThisListsConcordanceMidpoint() const { return 0; }
  // The key of finds and sorts; the base gives the one-character word "f".
  virtual const TStoredWord& ThisListsMainWord() const;
  virtual int32_t ThisListsMainWordColumn() const { return 1; }
  virtual uint32_t WordFrequency() const { return 0; }
  virtual int32_t MyWordLength(bool /*use_Unicode*/) const { return 0; }
  virtual int32_t WordLength(bool /*use_Unicode*/) const { return 0; }

  // ---- Private data
  void EnsurePrivateObjExists();
  bool PrivateObjExists() const { return privateobj != nullptr; }
  TPrivateObj* PrivateObj() const { return privateobj.get(); }
  // Gives up private data that holds no edit, so that an undone edit leaves
  // the row as it was before (saved without private data).
  void FreePrivateObjHoldingNothing();

  // A UTF-16 copy of the 8-bit word w decoded with code page cp (an empty
  // UTF-16 word for an empty w).
  static TStoredWord BaseConvertedToUnicode(uint32_t cp, const TStoredWord& w);
  // The word as text: "" for no word, UTF-16 as is, 8-bit decoded with
  // aCodepage.
  static std::u16string DataPointerToString(const TStoredWord& p, uint32_t aCodepage);
  // text in this entry's storage form (8-bit text in the parent's code page).
  TStoredWord NewStoredWord(std::u16string_view text) const;

  // Joins Another under this entry, together with everything already joined
  // under Another, so that join lists never nest.
  void JoinFrom(TQMBaseListObject& Another);
  void AddPrivateJoinInstance(TQMBaseListObject* AJoinInstance);

  // Category annotations, at most one per column.
  TStringColumnAndColourRec GetCategory(int32_t col) const;
  void SetCategory(const TStringColumnAndColourRec& Value);
  void SetCategoryString(const std::u16string& Value, int32_t col);
  void SetCategoryColour(TColor background_colour, int32_t col);

private:
  TQMBaseDataClass* fParent;
  bool fWordsInUnicode = false;
  std::unique_ptr<TPrivateObj> privateobj;
};

}  // namespace qm::datamodel
