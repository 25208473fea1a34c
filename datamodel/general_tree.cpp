// The general tree: height-balanced inserts, finds, and walks with a
// growable stack.
#include "datamodel/general_tree.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <memory>

#include "datamodel/errors.h"
#include "platform/rt/globals.h"

namespace qm::datamodel {

namespace {

// A height-balanced tree of 2^31 nodes is at most 45 levels high.
constexpr int kMaxDepth = 64;

int Height(const anything* n) { return n == nullptr ? 0 : n->height; }

void UpdateHeight(anything* n) {
  n->height = static_cast<int8_t>(1 + std::max(Height(n->left), Height(n->right)));
}

// The two sides of a node: each step of the balancing has a mirror image
// with the sides swapped.
using TSide = anything* anything::*;

// Lifts n's child on side up into n's place; n goes down on the other side.
anything* Rotate(anything* n, TSide up, TSide down) {
  anything* pivot = n->*up;
  n->*up = pivot->*down;
  pivot->*down = n;
  UpdateHeight(n);
  UpdateHeight(pivot);
  return pivot;
}

// n's side tall stands two levels higher than the other: one rotation
// lowers it, two when the taller grandchild is the inner one.
anything* LowerSide(anything* n, TSide tall, TSide other) {
  anything* child = n->*tall;
  if (Height(child->*tall) < Height(child->*other)) n->*tall = Rotate(child, other, tall);
  return Rotate(n, tall, other);
}

// Restores the balance of n, whose subtrees differ in height by at most 2,
// and returns the node that now stands in its place.
anything* Rebalance(anything* n) {
  UpdateHeight(n);
  const int balance = Height(n->left) - Height(n->right);
  if (balance > 1) return LowerSide(n, &anything::left, &anything::right);
  if (balance < -1) return LowerSide(n, &anything::right, &anything::left);
  return n;
}

}  // namespace

TGeneral_Tree::TGeneral_Tree(TTreeCompare Compfunct)
    : fDoFoundMatchFunct([this](anything& item) { Do_Found_Match(item); }),
      fDoInOrderFunct([this](anything& item) { Do_In_Order(item); }),
      fDoAddedOneFunct([this](anything& item) { Do_Added_One(item); }),
      fDoDeletingFunct([this](anything& item) { Do_Deleting(item); }) {
  SetCompareFunction(std::move(Compfunct));
}

TGeneral_Tree::~TGeneral_Tree() {
  try {
    DeleteAllNodes();
  } catch (...) {
    // Every node is freed before a hook's failure is raised again; a
    // destructor has nobody to tell.
  }
}

void TGeneral_Tree::SetCompareFunction(TTreeCompare f) {
  fCompareFunct = f ? std::move(f) : TTreeCompare(EverythingEqual);
}

void TGeneral_Tree::Clear() {
  fModified = true;
  DeleteAllNodes();
  fBuiltPtrArray.clear();
}

bool TGeneral_Tree::Add_One(anything& new_one) { return Add_OnePtr(new_one) != nullptr; }

anything_ptr TGeneral_Tree::Add_OnePtr(anything& new_one) {
  platform::MyYieldProcess();
  std::array<anything**, kMaxDepth> path;
  int depth = 0;
  anything** link = &froot;
  while (*link != nullptr) {
    platform::MyYieldProcess();
    const int order = fCompareFunct(new_one.this_, (*link)->this_);
    if (order == 0) {
      if (fDoFoundMatchFunct) fDoFoundMatchFunct(**link);
      return nullptr;
    }
    path[depth++] = link;
    link = order < 0 ? &(*link)->left : &(*link)->right;
  }
  if (counter == std::numeric_limits<int32_t>::max()) throw EDataModelError("the tree is full");

  auto node = std::make_unique<anything>(new_one);
  if (fDoAddedOneFunct) fDoAddedOneFunct(*node);
  node->left = nullptr;
  node->right = nullptr;
  node->height = 1;
  anything* added = node.release();
  *link = added;
  while (depth > 0) {
    anything** up = path[--depth];
    *up = Rebalance(*up);
  }
  ++counter;
  fModified = true;
  return added;
}

bool TGeneral_Tree::Add_One_To_Nearest(anything& new_one) { return Add_One(new_one); }

anything_ptr TGeneral_Tree::WhereIs(const anything& new_one) { return Search(new_one, fCompareFunct); }

anything_ptr TGeneral_Tree::WhereIsApproxMatch(const anything& new_one) {
  return Search(new_one, [this](const void* a, const void* b) { return ApproxCompare(a, b); });
}

anything_ptr TGeneral_Tree::Search(const anything& new_one, const TTreeCompare& compare) {
  platform::MyYieldProcess();
  anything* n = froot;
  while (n != nullptr) {
    platform::MyYieldProcess();
    nearest_find = n;
    const int order = compare(new_one.this_, n->this_);
    if (order == 0) return n;
    n = order < 0 ? n->left : n->right;
  }
  return nullptr;
}

void TGeneral_Tree::Traverse(const TDo_Something& DoInOrder) {
  fModified = false;
  WalkInOrder(DoInOrder);
}

void TGeneral_Tree::Traverse() {
  const TDo_Something visit = fDoInOrderFunct;
  Traverse(visit);
}

void TGeneral_Tree::TraverseArray(const TTreeArrayOfPointer& arr) {
  if (arr.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw EDataModelError("too many records for one walk");
  const TDo_Something visit = fDoInOrderFunct;
  // The items lie in memory in no order the array's follows, and a visit
  // starts by reading its item: the items a few places on are fetched
  // meanwhile, instead of one wait for memory per item.
  constexpr std::size_t kFetchedAhead = 8;
  for (std::size_t i = 0; i < arr.size(); ++i) {
    if (i + kFetchedAhead < arr.size()) __builtin_prefetch(arr[i + kFetchedAhead]);
    if (arr[i] == nullptr) continue;
    going = static_cast<int32_t>(i) + 1;
    platform::MyYieldProcess();
    anything item;
    item.this_ = arr[i];
    if (visit) visit(item);
  }
}

void TGeneral_Tree::TraverseArray(const std::vector<anything_ptr>& arr) {
  if (arr.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw EDataModelError("too many records for one walk");
  const TDo_Something visit = fDoInOrderFunct;
  for (std::size_t i = 0; i < arr.size(); ++i) {
    if (arr[i] == nullptr) continue;
    going = static_cast<int32_t>(i) + 1;
    platform::MyYieldProcess();
    if (visit) visit(*arr[i]);
  }
}

int32_t TGeneral_Tree::BuildPtrArray(TFilterItOut FilterOutCriterion, TDo_Something DoInOrderAfterwards) {
  fBuiltPtrArray.clear();
  fBuiltPtrArray.reserve(static_cast<std::size_t>(counter));
  fFilterItOut = std::move(FilterOutCriterion);
  Traverse([this](anything& item) {
    if ((fFilterItOut && fFilterItOut(item)) || IsASeed(item.this_)) return;
    fBuiltPtrArray.push_back(item.this_);
  });
  if (DoInOrderAfterwards) {
    fDoInOrderFunct = std::move(DoInOrderAfterwards);
    TraverseArray(fBuiltPtrArray);
  }
  return static_cast<int32_t>(fBuiltPtrArray.size());
}

void TGeneral_Tree::SortBuiltArray() { SortRecords(fBuiltPtrArray); }

void TGeneral_Tree::SortBuiltArray(TTreeCompare NewCompare) {
  SetCompareFunction(std::move(NewCompare));
  SortBuiltArray();
}

void TGeneral_Tree::TraverseReordering(TDo_Something NewDoInOrder, TTreeCompare NewCompare) {
  fReorderPtrArray.assign(static_cast<std::size_t>(counter), nullptr);
  SetCompareFunction(std::move(NewCompare));
  Traverse([this](anything& item) { fReorderPtrArray[static_cast<std::size_t>(going - 1)] = item.this_; });
  if (fReorderPtrArray.size() > 1) SortRecords(fReorderPtrArray);
  fDoInOrderFunct = std::move(NewDoInOrder);
  TraverseArray(fReorderPtrArray);
}

void TGeneral_Tree::CopyFrom(TGeneral_Tree& Another, TDo_Something AnothersDoInOrder, bool ClearSelf,
                             bool ClearAnother) {
  if (ClearSelf) Clear();
  Another.SetDoInOrderFunction(std::move(AnothersDoInOrder));
  Another.Traverse();
  if (ClearAnother) Another.Clear();
}

// Quicksort on the middle element; the smaller part is sorted first and
// the larger one by the loop, so the depth of calls stays logarithmic.
void TGeneral_Tree::SortRecords(TTreeArrayOfPointer& records) {
  const auto sort = [this, &records](auto& self, std::ptrdiff_t lo, std::ptrdiff_t hi) -> void {
    while (lo < hi) {
      platform::MyYieldProcess();
      void* const pivot = records[static_cast<std::size_t>(lo + (hi - lo) / 2)];
      std::ptrdiff_t i = lo;
      std::ptrdiff_t j = hi;
      do {
        while (fCompareFunct(records[static_cast<std::size_t>(i)], pivot) < 0) ++i;
        while (fCompareFunct(pivot, records[static_cast<std::size_t>(j)]) < 0) --j;
        if (i <= j) std::swap(records[static_cast<std::size_t>(i++)], records[static_cast<std::size_t>(j--)]);
      } while (i <= j);
      if (j - lo < hi - i) {
        self(self, lo, j);
        lo = i;
      } else {
        self(self, i, hi);
        hi = j;
      }
    }
  };
  if (!records.empty()) sort(sort, 0, static_cast<std::ptrdiff_t>(records.size()) - 1);
}

void TGeneral_Tree::WalkInOrder(const TDo_Something& visit) {
  going = 0;
  std::vector<anything*> stack;
  anything* current = froot;
  while (current != nullptr || !stack.empty()) {
    platform::MyYieldProcess();
    for (; current != nullptr; current = current->left) stack.push_back(current);
    anything* node = stack.back();
    stack.pop_back();
    current = node->right;
    ++going;
    platform::MyYieldProcess();
    if (visit) visit(*node);
  }
}

void TGeneral_Tree::DeleteAllNodes() {
  // The stack is taken before the tree is detached, so nothing after that
  // point can fail to allocate and leave nodes unreachable.
  std::vector<anything*> stack;
  stack.reserve(kMaxDepth);
  anything* current = froot;
  froot = nullptr;
  nearest_find = nullptr;
  going = counter;
  counter = 0;
  std::exception_ptr first_failure;
  while (current != nullptr || !stack.empty()) {
    for (; current != nullptr; current = current->left) stack.push_back(current);
    std::unique_ptr<anything> node(stack.back());
    stack.pop_back();
    current = node->right;
    try {
      if (fDoDeletingFunct) fDoDeletingFunct(*node);
    } catch (...) {
      if (!first_failure) first_failure = std::current_exception();
    }
    --going;
  }
  fReorderPtrArray.clear();
  if (first_failure) std::rethrow_exception(first_failure);
}

}  // namespace qm::datamodel
