// TPrivateObj: the user's edits on one list row (deleted, matched, joined,
// mark), the entries joined under it, its category annotations and extra
// fonts. Entries get one only when an edit first needs it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "datamodel/annotations.h"

namespace qm::datamodel {

class TQMBaseListObject;

// The flags of a row; 28 bytes in list streams.
struct TPrivateDetailsRec3 {
  static constexpr std::size_t kSize = 28;
  // Raised to at least this on every save.
  static constexpr int32_t kCurrentVersion = 4;

  int32_t version = 0;                // 0
  bool joined_elsewhere = false;      // 4
  bool matched = false;               // 5
  bool deleted = false;               // 6
  uint8_t marcacao = 0;               // 7: 0 none, 1 or 2
  int32_t to_v3_category_colour = 0;  // 8
  int32_t spare_n_annotations = 0;    // 12
  std::array<uint8_t, 12> spare{};    // 16

  bool operator==(const TPrivateDetailsRec3&) const = default;
};

// The entries joined under a head, in joining order. The list's rows own
// them while they are rows.
using TJoinlist = std::vector<TQMBaseListObject*>;

class TPrivateObj {
public:
  const TPrivateDetailsRec3& Details() const { return fdetails; }
  TPrivateDetailsRec3& MutableDetails() { return fdetails; }

  bool JoinedElsewhere() const { return fdetails.joined_elsewhere; }
  void SetJoinedElsewhere(bool v) { fdetails.joined_elsewhere = v; }
  bool Matched() const { return fdetails.matched; }
  void SetMatched(bool v) { fdetails.matched = v; }
  bool Deleted() const { return fdetails.deleted; }
  void SetDeleted(bool v) { fdetails.deleted = v; }
  uint8_t Marcacao() const { return fdetails.marcacao; }
  void SetMarcacao(uint8_t v) { fdetails.marcacao = v; }

  // True when the row carries no edit at all, as if it had no private data;
  // the layout version a save raised does not count.
  bool HoldsNothing() const {
    TPrivateDetailsRec3 bare;
    bare.version = fdetails.version;
    return fdetails == bare && annotations.Count() == 0 && ExtraFontList.empty() && joinlist.empty();
  }

  // The annotation index of column n, or -1.
  int32_t FindAnnotationNumOfColumnN(int32_t n) const { return annotations.IndexOfColumn(n); }

  TPrivateSetCols annotations;
  TExtraFontList ExtraFontList;
  TJoinlist joinlist;

private:
  TPrivateDetailsRec3 fdetails;
};

}  // namespace qm::datamodel
