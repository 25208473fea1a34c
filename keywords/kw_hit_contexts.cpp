// The contexts of a plot's hits across the chunks of its text.
#include "keywords/kw_hit_contexts.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "concordance/line_text.h"
#include "platform/text/code_pages.h"

namespace qm::keywords {

namespace {

// The characters kept before a chunk: the most a context is made of.
constexpr int32_t kCharactersCarried = concordance::kLongestLineCopy;

// Appends characters [from, to) of source, with their kinds, to into (of
// the same width), whose kinds have no zero words after them yet.
void AppendCharacters(textinput::TChunkText& into, const textinput::TChunkText& source, int32_t from, int32_t to) {
  if (from >= to) return;
  const auto at = static_cast<std::size_t>(from);
  const auto count = static_cast<std::size_t>(to - from);
  if (into.unicode)
    into.text16.append(source.text16, at, count);
  else
    into.text8.append(source.text8, at, count);
  // The kinds run parallel to the characters, one word each, and the range stops before source's
  // two closing zero words; copying those would shift the kinds of whatever is appended next.
  into.kinds.insert(into.kinds.end(), source.kinds.begin() + from, source.kinds.begin() + to);
}

// The two zero words a chunk's kinds end with.
void EndKinds(textinput::TChunkText& text) { text.kinds.resize(static_cast<std::size_t>(text.Count()) + 2, 0); }

template <class Ch>
std::u16string ContextAround(std::basic_string_view<Ch> text, std::span<const uint16_t> kinds, int32_t at,
                             int32_t length, int32_t kept, int32_t characters, bool marking_ignore_tags,
                             uint32_t code_page) {
  const concordance::TLineCopy<Ch> copy =
      concordance::CopyContextAroundHit<Ch>(text, kinds, at, length, kept, 0, marking_ignore_tags);
  // Half of the characters go before the hit's start: with midpoint 200 and characters 120 the
  // context is 140 to 259. With midpoint 30 it begins at 0, and the hit then stands left of the
  // centre.
  const auto from = static_cast<std::size_t>(std::max(0, copy.midpoint - characters / 2));
  if (from >= copy.line.size()) return {};
  const std::basic_string_view<Ch> part =
      std::basic_string_view<Ch>(copy.line).substr(from, static_cast<std::size_t>(characters));
  if constexpr (sizeof(Ch) == 1)
    return platform::ConvertedToWideString(code_page, part);
  else
    return std::u16string(part);
}

}  // namespace

// contexts belongs to the caller, must outlive this object and must already hold a list for each
// key word, as Add indexes it without growing it.
THitContexts::THitContexts(std::vector<std::vector<std::u16string>>& contexts, int32_t characters,
                           bool marking_ignore_tags, uint32_t code_page)
    : fContexts(contexts), fCharacters(characters), fMarkingIgnoreTags(marking_ignore_tags), fCodePage(code_page) {}

int32_t THitContexts::Kept(int32_t length) const {
  // Twice the wanted characters are read because closing up spaces and dropping markup shorten the
  // copy: 100 characters and a hit of 8 give 208, if the cap allows. The cap equals
  // kCharactersCarried, so what EndChunk keeps reaches far enough back.
  return std::min(2 * fCharacters + length, concordance::kLongestLineCopy);
}

std::u16string THitContexts::ContextIn(const textinput::TChunkText& text, int64_t at, int32_t length) const {
  const auto hit = static_cast<int32_t>(at);
  if (text.unicode)
    return ContextAround<char16_t>(text.text16, text.kinds, hit, length, Kept(length), fCharacters,
                                   fMarkingIgnoreTags, fCodePage);
  return ContextAround<char>(text.text8, text.kinds, hit, length, Kept(length), fCharacters, fMarkingIgnoreTags,
                             fCodePage);
}

const textinput::TChunkText& THitContexts::Seam(const textinput::TChunkText& chunk) {
  // Made once per chunk, at first need. The flag does not tell which chunk it was made from, so
  // StartChunk and EndChunk clear it.
  if (fSeamMade) return fSeam;
  fSeam = textinput::TChunkText{};
  fSeam.unicode = chunk.unicode;
  AppendCharacters(fSeam, fBefore, 0, fBefore.Count());
  AppendCharacters(fSeam, chunk, 0, std::min(chunk.Count(), kCharactersCarried));
  EndKinds(fSeam);
  fSeamMade = true;
  return fSeam;
}

void THitContexts::MakeWaiting(const textinput::TChunkText& text, int64_t from, int64_t end, bool all) {
  std::vector<TWaiting> still;
  for (const TWaiting& w : fWaiting) {
    const int32_t kept = Kept(w.length);
    // One past the last character needed: a hit at 1000 with kept 208 starts at 896 and ends at
    // 1104; a hit at 50 starts at 0 and ends at 208.
    const int64_t last = std::max<int64_t>(w.at - kept / 2, 0) + kept;
    if (all || last <= end)
      fContexts[w.key_word][w.index] = ContextIn(text, w.at - from, w.length);
    else
      still.push_back(w);
  }
  fWaiting = std::move(still);
}

void THitContexts::StartChunk(const textinput::TChunkText& chunk) {
  fSeamMade = false;
  if (fBefore.Count() > 0 && fBefore.unicode != chunk.unicode) {
    // Chunks of another width join no context: those waiting end here.
    Finish();
    fBefore = textinput::TChunkText{};
  }
  if (fWaiting.empty()) return;
  const int64_t seam_end = fChunkStart + std::min(chunk.Count(), kCharactersCarried);
  MakeWaiting(Seam(chunk), fChunkStart - fBefore.Count(), seam_end, false);
}

void THitContexts::Add(std::size_t key_word, const textinput::TChunkText& chunk, int32_t at, int32_t length) {
  std::vector<std::u16string>& contexts = fContexts[key_word];
  const int64_t in_text = fChunkStart + at;
  const int32_t kept = Kept(length);
  const int64_t first = std::max<int64_t>(in_text - kept / 2, 0);
  // This test comes first because a context that crosses both edges has to wait too. The empty
  // string holds its place among the hits, and its index is taken before it is added.
  if (first + kept > fChunkStart + chunk.Count()) {
    fWaiting.push_back({key_word, contexts.size(), in_text, length});
    contexts.emplace_back();
  } else if (first < fChunkStart) {
    // The position is counted from the seam's start: chunk start 5000, 300 characters kept and a
    // hit at 10 give 5010 - 4700 = 310.
    contexts.push_back(ContextIn(Seam(chunk), in_text - (fChunkStart - fBefore.Count()), length));
  } else {
    contexts.push_back(ContextIn(chunk, at, length));
  }
}

void THitContexts::EndChunk(const textinput::TChunkText& chunk) {
  textinput::TChunkText kept;
  kept.unicode = chunk.unicode;
  const int32_t from_chunk = std::min(chunk.Count(), kCharactersCarried);
  // Short chunks add up: were the limit 1000, a chunk of 300 after 900 kept characters would keep
  // characters 200 to 899 of those, then its own 300.
  const int32_t from_before = std::min(fBefore.Count(), kCharactersCarried - from_chunk);
  AppendCharacters(kept, fBefore, fBefore.Count() - from_before, fBefore.Count());
  AppendCharacters(kept, chunk, chunk.Count() - from_chunk, chunk.Count());
  EndKinds(kept);
  fBefore = std::move(kept);
  fChunkStart += chunk.Count();
  fSeamMade = false;
}

// With all set the end of 0 is ignored. fBefore and fChunkStart must agree, so at the text's end
// this comes after EndChunk.
void THitContexts::Finish() { MakeWaiting(fBefore, fChunkStart - fBefore.Count(), 0, true); }

}  // namespace qm::keywords
