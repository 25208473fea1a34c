// Looking through a long run of characters or kinds words for the first
// (or last) place that passes a test, many at a time. The stages of
// reading look through every character of every chunk on the thread that
// reads the text, which the other threads wait for; the test of a whole
// block, made without a branch, runs in vector steps, and only the block
// that holds the place is looked through one by one.
#pragma once

#include <cstddef>

namespace qm::platform {

// How many places a block holds: 64 bytes of words, a line of cache.
template <class Word>
inline constexpr std::size_t kScanBlock = 64 / sizeof(Word);

// The first place i in [from, to) for which test(i) holds, or to. test
// reads words of type Word at i (a unit or a kinds word), cheaply and
// without side effects: it is run on the places of a block after the one
// that passes. A block's worth of places are tested one by one first: a
// place close by is found as soon.
template <class Word, class Test>
std::size_t FirstPlace(std::size_t from, std::size_t to, Test test) {
  constexpr std::size_t kBlock = kScanBlock<Word>;
  std::size_t i = from;
  for (const std::size_t near = from + kBlock < to ? from + kBlock : to; i < near; ++i)
    if (test(i)) return i;
  for (; i + kBlock <= to; i += kBlock) {
    // Gathered in a word of the width read (not a bool), which the
    // compiler folds a vector at a time.
    Word any = 0;
    for (std::size_t k = 0; k < kBlock; ++k) any |= static_cast<Word>(test(i + k));
    if (any != 0) break;
  }
  while (i < to && !test(i)) ++i;
  return i;
}

// The last place p in (from, to] for which test(p) holds, or from; as
// FirstPlace, backwards.
template <class Word, class Test>
std::size_t LastPlace(std::size_t from, std::size_t to, Test test) {
  constexpr std::size_t kBlock = kScanBlock<Word>;
  std::size_t p = to;
  for (const std::size_t near = to > from + kBlock ? to - kBlock : from; p > near; --p)
    if (test(p)) return p;
  for (; p >= from + kBlock; p -= kBlock) {
    Word any = 0;
    // The block's places in their order: taken backwards, they were not
    // folded a vector at a time.
    for (std::size_t k = 1; k <= kBlock; ++k) any |= static_cast<Word>(test(p - kBlock + k));
    if (any != 0) break;
  }
  while (p > from && !test(p)) --p;
  return p;
}

// The first place in [from, to) whose unit passes test, or to.
template <class Unit, class Test>
std::size_t FirstPassing(const Unit* units, std::size_t from, std::size_t to, Test test) {
  return FirstPlace<Unit>(from, to, [units, test](std::size_t i) { return test(units[i]); });
}

// The last place p in (from, to] whose unit before it passes test, or
// from when none does.
template <class Unit, class Test>
std::size_t LastAfterPassing(const Unit* units, std::size_t from, std::size_t to, Test test) {
  return LastPlace<Unit>(from, to, [units, test](std::size_t p) { return test(units[p - 1]); });
}

}  // namespace qm::platform
