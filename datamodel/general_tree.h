// TGeneral_Tree: the ordered index the tools count into (words of a word
// list, collocates, clusters, index and key-word database entries). It holds
// pointers to the caller's records, ordered by a compare routine given at
// creation, and calls hooks when a key is already present, when a node is
// added, when a walk visits a node in order and when a node is deleted.
// Callers derive their own trees and override the hook slots, or install
// their own routines in the hook fields.
//
// The tree owns its nodes, never the records: the deleting hook is where a
// caller frees them. A derived tree whose Do_Deleting frees records calls
// Clear() in its own destructor, because by the time this class's
// destructor runs the derived part, and its override, are gone.
//
// The tree keeps itself height-balanced, so keys that arrive in sorted order
// (an alphabetical glossary) cost no more than shuffled ones. Walks use a
// stack that grows as needed, so neither walking nor freeing can fail on
// the shape of the tree. Every descent step and walk step yields to the
// event loop; a caller must not change the tree from an event handled
// during a walk.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qm::datamodel {

// One node: the caller's record and the two subtrees. height is the tree's
// own bookkeeping and means nothing to callers.
struct anything {
  void* this_ = nullptr;
  anything* left = nullptr;
  anything* right = nullptr;
  int8_t height = 1;
};
using anything_ptr = anything*;

// Negative when record p1 sorts before p2, 0 when equal, positive after.
using TTreeCompare = std::function<int(const void* p1, const void* p2)>;
// A hook called with a node of the tree.
using TDo_Something = std::function<void(anything& item)>;
using TTreeArrayOfPointer = std::vector<void*>;
// True for a node BuildPtrArray leaves out.
using TFilterItOut = std::function<bool(anything& item)>;

class TGeneral_Tree {
public:
  // Without a routine every two records compare equal, so the tree keeps
  // its first record and every later insert is a found match.
  explicit TGeneral_Tree(TTreeCompare Compfunct = nullptr);
  virtual ~TGeneral_Tree();
  TGeneral_Tree(const TGeneral_Tree&) = delete;
  TGeneral_Tree& operator=(const TGeneral_Tree&) = delete;

  // Deletes every node (the deleting hook sees each); Modified := true.
  void Clear();

  // Inserts a node for new_one.this_. When a record comparing equal is
  // already present, the found-match hook gets that node and the result is
  // false; otherwise the added-one hook gets the new node and the result is
  // true.
  bool Add_One(anything& new_one);
  // As Add_One; the new node, or nullptr when the key was present.
  anything_ptr Add_OnePtr(anything& new_one);
  // Meant to follow a WhereIs that found nothing for the same record; the
  // balanced descent is short, so it is repeated from the root, which stays
  // right even when the tree changed since that search.
  bool Add_One_To_Nearest(anything& new_one);
  // The node whose record compares equal to new_one.this_, or nullptr.
  anything_ptr WhereIs(const anything& new_one);
  // The same search, comparing with ApproxCompare.
  anything_ptr WhereIsApproxMatch(const anything& new_one);

  // In-order walks; Modified := false. The first form calls DoInOrder for
  // every node, the second the DoInOrderFunction field.
  void Traverse(const TDo_Something& DoInOrder);
  void Traverse();
  // The in-order hook for every non-null record of arr, in array order,
  // each in a node of its own; Going() counts positions from 1.
  void TraverseArray(const TTreeArrayOfPointer& arr);
  // The in-order hook for every non-null node of arr, in array order.
  void TraverseArray(const std::vector<anything_ptr>& arr);

  // Collects the records in key order into BuiltArray, leaving out seeds
  // and the nodes FilterOutCriterion (when given) is true for; then, when
  // DoInOrderAfterwards is given, it becomes the in-order hook and visits
  // the array. The number of records collected.
  int32_t BuildPtrArray(TFilterItOut FilterOutCriterion, TDo_Something DoInOrderAfterwards);
  // Sorts BuiltArray with the tree's compare routine; the second form first
  // makes NewCompare the tree's routine.
  void SortBuiltArray();
  void SortBuiltArray(TTreeCompare NewCompare);
  // Visits the records in NewCompare's order (NewCompare stays the tree's
  // routine, NewDoInOrder its in-order hook).
  void TraverseReordering(TDo_Something NewDoInOrder, TTreeCompare NewCompare);
  // Walks Another with AnothersDoInOrder as its in-order hook, which is
  // meant to insert into this tree; this tree is cleared first when
  // ClearSelf, Another afterwards when ClearAnother.
  void CopyFrom(TGeneral_Tree& Another, TDo_Something AnothersDoInOrder, bool ClearSelf, bool ClearAnother);

  // ---- Properties -------------------------------------------------------------
  anything_ptr Root() const { return froot; }
  int32_t Counter() const { return counter; }
  // The position of the node being visited by the current walk.
  int32_t Going() const { return going; }
  // The tree changed since the last full walk.
  bool Modified() const { return fModified; }
  const TTreeArrayOfPointer& BuiltArray() const { return fBuiltPtrArray; }
  const TFilterItOut& FilteredOut() const { return fFilterItOut; }
  void SetFilteredOut(TFilterItOut f) { fFilterItOut = std::move(f); }
  const TTreeCompare& CompareFunction() const { return fCompareFunct; }
  void SetCompareFunction(TTreeCompare f);
  const TDo_Something& DoFoundMatchFunction() const { return fDoFoundMatchFunct; }
  void SetDoFoundMatchFunction(TDo_Something f) { fDoFoundMatchFunct = std::move(f); }
  const TDo_Something& DoInOrderFunction() const { return fDoInOrderFunct; }
  void SetDoInOrderFunction(TDo_Something f) { fDoInOrderFunct = std::move(f); }
  const TDo_Something& DoAddedOneFunction() const { return fDoAddedOneFunct; }
  void SetDoAddedOneFunction(TDo_Something f) { fDoAddedOneFunct = std::move(f); }
  const TDo_Something& DoDeletingFunction() const { return fDoDeletingFunct; }
  void SetDoDeletingFunction(TDo_Something f) { fDoDeletingFunct = std::move(f); }

  // ---- Virtual slots: the hook fields start out calling these -------------------
  // The order WhereIsApproxMatch searches by; every two records are equal
  // unless a tree says otherwise.
  virtual int ApproxCompare(const void* /*a*/, const void* /*b*/) { return 0; }
  // Seed records (Seed_Tree) are left out of BuildPtrArray.
  virtual bool IsASeed(const void* /*a*/) { return false; }
  virtual void Do_Found_Match(anything& /*item*/) {}
  virtual void Do_Added_One(anything& /*item*/) {}
  virtual void Do_In_Order(anything& /*item*/) {}
  virtual void Do_Deleting(anything& /*item*/) {}
  // Tool trees insert seed records spread over their key range here.
  virtual void Seed_Tree() {}
  // For callers that want a walk without action.
  void Do_Nowt(anything& /*item*/) {}

protected:
  anything_ptr nearest_find = nullptr;

private:
  static int EverythingEqual(const void*, const void*) { return 0; }
  // The search of WhereIs with the order given.
  anything_ptr Search(const anything& new_one, const TTreeCompare& order);
  // The quicksort of a record array by the tree's compare routine.
  void SortRecords(TTreeArrayOfPointer& records);
  // Frees every node, calling the deleting hook on each; the first
  // exception a hook raises is raised again once all nodes are freed.
  void DeleteAllNodes();
  // Calls visit on every node in key order; going counts up from 1.
  void WalkInOrder(const TDo_Something& visit);

  TTreeArrayOfPointer fBuiltPtrArray;
  TTreeArrayOfPointer fReorderPtrArray;
  TFilterItOut fFilterItOut;
  TTreeCompare fCompareFunct;
  TDo_Something fDoFoundMatchFunct;
  TDo_Something fDoInOrderFunct;
  TDo_Something fDoAddedOneFunct;
  TDo_Something fDoDeletingFunct;
  anything_ptr froot = nullptr;
  int32_t counter = 0;
  int32_t going = 0;
  bool fModified = false;
};

}  // namespace qm::datamodel
