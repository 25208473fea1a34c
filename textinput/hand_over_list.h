// The common frame of the lists the suite's tools hand each other through a
// file in the temporary folder: one tool writes the list, the controller
// tells the receiving tool, which reads it. A descendant fills in what comes
// before the items (its preliminaries), how one item is written and read,
// and the file's name.
//
// File frame (little-endian): the preliminaries, int32 n, then n items.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rt/stream.h"
#include "platform/rt/types.h"

namespace qm::textinput {

class TBaseInterToolList;

// An item of a hand-over list; PertenceA is the list that owns it.
class TInterToolListObj {
public:
  explicit TInterToolListObj(TBaseInterToolList& APertenceA) : PertenceA(&APertenceA) {}
  virtual ~TInterToolListObj() = default;

  TBaseInterToolList* PertenceA;
};

// An item class, named by its blank constructor: a new empty item owned by
// the given list.
using TInterToolListClass = std::unique_ptr<TInterToolListObj> (*)(TBaseInterToolList& APertenceA);

class TBaseInterToolList {
public:
  TBaseInterToolList(platform::tool_type AcreateTool, platform::tool_type AuseTool,
                     TInterToolListClass AEntriesClass);
  virtual ~TBaseInterToolList() = default;
  TBaseInterToolList(const TBaseInterToolList&) = delete;
  TBaseInterToolList& operator=(const TBaseInterToolList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  TInterToolListObj& Items(int32_t index) const { return *fItems.at(static_cast<std::size_t>(index)); }
  void Add(std::unique_ptr<TInterToolListObj> item) { fItems.push_back(std::move(item)); }
  // Frees every item.
  void Clear() { fItems.clear(); }

  // Replaces the hand-over file with the frame: true only when the
  // preliminaries, the count and every item were written. Writing stops at
  // the first failure, and then the file is left as it was.
  bool SavedToTempfile() const;
  // Reads the frame from the hand-over file, appending the items. False when
  // the file does not exist, and when the preliminaries, the count or any
  // item cannot be read whole (a count larger than the bytes left is refused
  // before any item is made, every item taking at least one byte); then the
  // list keeps only the items it had before. A count of 0 or less gives no
  // items and true. The file stays where it is.
  bool ReadFromTempfile();

  // The hand-over file's full name.
  virtual std::string TempFilename() const = 0;

  platform::tool_type fCreateTool;
  platform::tool_type fUseTool;
  TInterToolListClass fEntriesClass;

protected:
  virtual bool ReadPreliminaries(platform::TStream& Stream) = 0;
  // Reads into Items(index), the item just made for it.
  virtual bool ReadAnItem(platform::TStream& Stream, int32_t index) = 0;
  virtual bool SavedPreliminaries(platform::TStream& Stream) const = 0;
  virtual bool SavedAnItem(platform::TStream& Stream, int32_t index) const = 0;

private:
  // Makes an item of fEntriesClass, adds it and reads it.
  bool ReadNewItem(platform::TStream& in);

  std::vector<std::unique_ptr<TInterToolListObj>> fItems;
};

// The folder the suite's tools hand files through: "quillmark-<user id>"
// under $TMPDIR or /tmp, made on first use with mode 0700 and refused (empty
// result) when it is not this user's own private folder.
std::string HandOverFolder();

// The hand-over file from createTool to useTool in HandOverFolder(): the two
// tools' names joined by "_", with ".dat"; empty when there is no folder.
std::string HandOverFileName(platform::tool_type createTool, platform::tool_type useTool);

}  // namespace qm::textinput
