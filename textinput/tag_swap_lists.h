// The three tag lists of the user's markup settings (tags to keep, tags to
// exclude with the text between them, translation tags), each able to parse
// the user's tag file and to travel through a swap file in the private
// temporary folder, which is how the settings hand the lists to the tools.
//
// Swap file: int32 minus the item count, int32 version (at least 1), then the
// items (tag_records.h). A file with a positive count is the older form
// without a version and is read as version 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/stream.h"
#include "textinput/tag_records.h"

namespace qm::textinput {

// Where the swap files lie: the program's private temporary folder.
std::string TagSwapFolder();

class TBaseSwapList {
public:
  TBaseSwapList(uint32_t anLCID, uint16_t aCodepage, std::u16string currentTagType);
  virtual ~TBaseSwapList() = default;

  virtual int32_t Count() const = 0;
  virtual void Clear() = 0;

  // False when the swap file does not exist, or when it ends early or is
  // malformed; the items read whole before that stay in the list.
  bool LoadFromTempFile();
  // Replaces the swap file (written beside it and renamed when complete).
  bool SavedToTempfile() const;
  // True whenever the file exists; malformed entries are skipped and counted.
  virtual bool ReadFromUserSpecifiedFile(const std::string& filename);
  // The swap file's full name.
  std::string TempFilenamePath() const;

  int32_t fVersion = 0;
  uint32_t fLCID;
  int16_t fWrong_Format_strs = 0;
  uint16_t fCodepage;
  std::u16string CurrentTagType;

protected:
  virtual std::string TempFilename() const = 0;
  virtual void AddIfFormatOK(const std::u16string& entry) = 0;
  // Reads one item and appends it only when it was read whole.
  virtual bool ReadAnItem(platform::TStream& s) = 0;
  virtual bool SavedAnItem(platform::TStream& s, int32_t index) const = 0;

  // Reports a malformed entry: a message for each of the first five in a
  // file (none in a silent run, where the text goes to the failure message
  // and the log), and always counts it.
  void TryToFuss(const std::u16string& entry);
};

// Keep and exclude lists: items are stored tags.
class TStoredTagList : public TBaseSwapList {
public:
  using TBaseSwapList::TBaseSwapList;

  int32_t Count() const override { return static_cast<int32_t>(fItems.size()); }
  void Clear() override { fItems.clear(); }

  // A copy; all zero (empty tag, partner 0) when i is out of range.
  TStoredTagRec GetStoredTag(int32_t i) const;
  void SetStoredTag(int32_t i, const TStoredTagRec& rec);  // ignored out of range
  // First item equal in type, partner, media flag, tag, description and
  // colours; -1 when none.
  int32_t IndexOf(const TStoredTagRec& rec) const;
  void Add(TStoredTagRec rec) { fItems.push_back(std::move(rec)); }
  // Item i becomes the base that CompareWithBase compares with (a blank
  // item when i is out of range).
  void SetBase(int32_t i) { fBase = GetStoredTag(i); }
  // Item i's tag against the base's, in the list's language: negative,
  // 0 or positive.
  int CompareWithBase(int32_t i) const;

protected:
  bool ReadAnItem(platform::TStream& s) override;
  bool SavedAnItem(platform::TStream& s, int32_t index) const override;

  std::vector<TStoredTagRec> fItems;

private:
  TStoredTagRec fBase;
};

class TTagsToKeepList : public TStoredTagList {
public:
  TTagsToKeepList(uint32_t anLCID, uint16_t aCodepage);

  // Reads the file, then pairs opening and closing tags (CheckTagPartners).
  bool ReadFromUserSpecifiedFile(const std::string& filename) override;
  void CheckTagPartners();

protected:
  std::string TempFilename() const override { return "tags_to_keep.dat"; }
  // Options " /colour=", " /color=", " /description ", " /play media" and
  // " /tagstring_only" are taken out of the entry; the rest is the tag.
  void AddIfFormatOK(const std::u16string& entry) override;
};

class TTagsToDeleteList : public TStoredTagList {
public:
  TTagsToDeleteList(uint32_t anLCID, uint16_t aCodepage);

protected:
  std::string TempFilename() const override { return "tags_to_exclude.dat"; }
  // An entry holding a "/" becomes an exclude tag; others are ignored.
  void AddIfFormatOK(const std::u16string& entry) override;
};

class TTagsToTranslateList : public TBaseSwapList {
public:
  TTagsToTranslateList(uint32_t anLCID, uint16_t aCodepage);

  int32_t Count() const override { return static_cast<int32_t>(fItems.size()); }
  void Clear() override { fItems.clear(); }

  // A copy; all zero when i is out of range.
  TTranslateTagRec GetTranslateTag(int32_t i) const;
  int32_t IndexOf(const TTranslateTagRec& rec) const;
  void Add(TTranslateTagRec rec) { fItems.push_back(std::move(rec)); }
  // As in the stored-tag lists, on the long forms.
  void SetBase(int32_t i) { fBase = GetTranslateTag(i); }
  int CompareWithBase(int32_t i) const;

protected:
  std::string TempFilename() const override { return "entity_tags.dat"; }
  // "long short": the short form is one character, or after "#" or a brace
  // a character code. An entry without a space inside is malformed.
  void AddIfFormatOK(const std::u16string& entry) override;
  bool ReadAnItem(platform::TStream& s) override;
  bool SavedAnItem(platform::TStream& s, int32_t index) const override;

private:
  std::vector<TTranslateTagRec> fItems;
  TTranslateTagRec fBase;
};

}  // namespace qm::textinput
