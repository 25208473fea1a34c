// Cutting a concordance line into chunks by the direction class of each
// character.
#include "views/word_chunks.h"

#include <algorithm>
#include <span>

#include "platform/text/char_kinds.h"

namespace qm::views {

// Characters that own a chunk come in groups: a run of characters of one
// group makes one chunk. (Outside the anonymous namespace because the
// friend TChunkCutter, which cannot be in it, keeps one.)
enum class TOwnGroup : uint8_t { none, white, separator, neutral };

namespace {

using namespace qm::platform;

constexpr char16_t kZeroWidthJoiner = u'\u200D';
// Fills the class slots behind the text. No class that the system gives has this value, so it
// marks the end for Run.
constexpr uint16_t kPastEnd = 0xFFFF;
constexpr std::size_t kPastEndSlots = 5;


// The classes that fall to none are letters, digits and the punctuation of numbers; these gather
// in an ordinary chunk instead of owning one.
TOwnGroup GroupOf(uint16_t c) {
  switch (c) {
    case kBidiNotApplicable:
    case kBidiWhiteSpace:
    case kPastEnd: return TOwnGroup::white;
    case kBidiCommonSeparator:
    case kBidiBlockSeparator:
    case kBidiSegmentSeparator: return TOwnGroup::separator;
    case kBidiOtherNeutral: return TOwnGroup::neutral;
    default: return TOwnGroup::none;
  }
}

bool IsNumberClass(uint16_t c) { return c == kBidiEuropeanNumber || c == kBidiArabicNumber; }

// A zero-width joiner, and a combining mark (which would otherwise part
// from the letter it sits on), stay with what precedes them.
bool JoinsPreceding(char16_t ch) { return ch == kZeroWidthJoiner || CharKindsOf(ch) == kCharDefined; }

}  // namespace

// One pass over a line, making chunks as the classes demand.
class TChunkCutter {
public:
  // The hit's last character is counted from midpoint: 5 with 3 characters gives 7, and a length
  // of 0 or less counts as 1, giving 5.
  TChunkCutter(TWordChunkList& list, const std::u16string& text, int32_t midpoint, int32_t hit_characters,
               const TExtraFontList* fonts, const TTextMeasurer& measure, int32_t base, bool pad)
      : fList(list), fText(text), fMidpoint(midpoint), fLastHitChar(midpoint + std::max(hit_characters, 1) - 1),
        fFonts(fonts), fMeasure(measure), fBase(base), fPad(pad), fDirection(base) {}

  // Leading spaces and control characters go into no chunk, but the positions of later chunks
  // still count them.
  int32_t Run(std::span<const uint16_t> classes) {
    std::size_t i = 0;
    while (i < fText.size() && fText[i] <= u' ') ++i;
    for (; i < classes.size(); ++i) {
      // Must come before fText is read, since classes is longer than the text.
      if (classes[i] == kPastEnd) break;
      // Such a character leaves fPrevious alone, so the next one is judged by what stood before
      // the mark.
      if (JoinsPreceding(fText[i])) {
        Extend(i);
        continue;
      }
      Step(i, classes);
      fPrevious = classes[i];
    }
    // The loop cuts only when a later character demands it, so the last chunk is still open here.
    Cut(fOwnGroup != TOwnGroup::none ? fOwnDirection : fDirection);
    if (fSearchWordChunk >= 0) return fSearchWordChunk;
    return fMidpoint >= 0 && fList.Count() > 0 ? fList.Count() - 1 : -1;
  }

private:
  void Step(std::size_t i, std::span<const uint16_t> classes) {
    const uint16_t c = classes[i];
    const TOwnGroup group = GroupOf(c);
    // A run of its own goes on only with characters of its group; anything else closes it and is
    // then handled as if it came fresh.
    if (fOwnGroup != TOwnGroup::none) {
      if (group == fOwnGroup && OwnsChunk(i, classes)) {
        // Neutral is not called for this character, so its bracket is noted here.
        if (c == kBidiOtherNeutral) NoteTagBracket(fText[i]);
        Extend(i);
        return;
      }
      Cut(fOwnDirection);
    }
    switch (c) {
      case kBidiLeftToRight:
      case kBidiRightToLeft: return Strong(i, c == kBidiLeftToRight ? kLeftToRight : kRightToLeft);
      case kBidiEuropeanNumber:
      case kBidiArabicNumber: return Number(i);
      case kBidiEuropeanSeparator:
      case kBidiEuropeanTerminator: return NumberPunctuation(i);
      case kBidiOtherNeutral: return Neutral(i, classes);
      default:
        if (OwnsChunk(i, classes)) return OwnChunk(i, group);
        return Extend(i);
    }
  }

  // Whether a separator, space or neutral character makes a chunk (or a
  // run) of its own here.
  bool OwnsChunk(std::size_t i, std::span<const uint16_t> classes) const {
    const uint16_t c = classes[i];
    const char16_t ch = fText[i];
    if (GroupOf(c) == TOwnGroup::separator) {
      // A common separator straight after the < of an open tag stays with the tag.
      if (c == kBidiCommonSeparator && fTagOpen && i > 0 && fText[i - 1] == u'<') return false;
      const bool digit_follows = i + 1 < fText.size() && IsNumberClass(classes[i + 1]);
      // In "1,234" the comma follows a noted number and a digit comes next, so the number stays
      // whole; in "1, 2" no digit follows at once and the comma is cut off.
      return !((ch == u',' || ch == u'.') && fNumberNoted && digit_follows);
    }
    // In a left-to-right line with neither a number nor a change of direction in the chunk,
    // neutral characters stay with the letters around them.
    if (c == kBidiOtherNeutral) return fNumberNoted || fDirectionChanged || fBase == kRightToLeft;
    return true;
  }

  void Strong(std::size_t i, int32_t direction) {
    // The cut comes before TakeDirection: the old chunk needs the old direction, and Cut clears
    // fDirectionChanged, which has to hold for the new chunk.
    if (fTagClosed || fDirection != direction) Cut(fDirection);
    TakeDirection(direction);
    Extend(i);
  }

  void Number(std::size_t i) {
    const bool changed = fDirection != kLeftToRight;
    // In "<b>12" the closed tag is cut off here. That also clears the tag flags, so the 12 is
    // noted as a number below.
    if (fTagOpen && (fTagClosed || changed)) Cut(fBase);
    TakeDirection(kLeftToRight);
    // Digits inside a tag are not noted, so that in a left-to-right line the > of "<h1>" does not
    // break away from them.
    if (!fTagOpen) fNumberNoted = true;
    Extend(i);
  }

  void NumberPunctuation(std::size_t i) {
    if (fPrevious != kBidiEuropeanSeparator && (fTagClosed || fDirection != kLeftToRight)) Cut(fBase);
    TakeDirection(kLeftToRight);
    Extend(i);
  }

  void Neutral(std::size_t i, std::span<const uint16_t> classes) {
    // Parts "<b><i>" into two chunks. It has to precede NoteTagBracket, because a cut after a
    // closed tag would wipe out the new tag's opening.
    if (fText[i] == u'<' && fTagClosed) Cut(fBase);
    NoteTagBracket(fText[i]);
    if (fPrevious != kBidiOtherNeutral && OwnsChunk(i, classes)) return OwnChunk(i, TOwnGroup::neutral);
    Extend(i);
  }

  void NoteTagBracket(char16_t ch) {
    if (ch == u'<') fTagOpen = true;
    if (ch == u'>') fTagClosed = true;
  }

  // The new chunk takes the direction of the text before it. The group is set after Cut, which
  // resets it.
  void OwnChunk(std::size_t i, TOwnGroup group) {
    Cut(fDirection);
    fOwnGroup = group;
    fOwnDirection = fDirection;
    Extend(i);
  }

  void TakeDirection(int32_t direction) {
    if (fDirection != direction) fDirectionChanged = true;
    fDirection = direction;
  }

  void Extend(std::size_t i) {
    // fStart and fEnd are 0-based, and fEnd is one past the last character.
    if (fStart < 0) fStart = static_cast<int32_t>(i);
    fEnd = static_cast<int32_t>(i) + 1;
  }

  void Cut(int32_t direction) {
    fOwnGroup = TOwnGroup::none;
    if (fStart < 0) return;
    Emit(fStart, fEnd, direction);
    fStart = -1;
    fNumberNoted = false;
    fDirectionChanged = false;
    // A tag still open outlives the cut, so its later characters are still known to be inside it;
    // otherwise both flags start afresh.
    if (!(fTagOpen && !fTagClosed)) fTagOpen = fTagClosed = false;
  }

  void Emit(int32_t start, int32_t end, int32_t direction) {
    TWordChunk chunk;
    // Start 4 and end 7 give positions 5 to 7, both included. Padding added to w below is not
    // counted in them.
    chunk.first_char = start + 1;
    chunk.last_char = end;
    chunk.w = fText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    const auto holds = [&](int32_t position) { return chunk.first_char <= position && position <= chunk.last_char; };
    const int32_t index = fList.Count();
    if (fList.concordancing && fSearchWordChunk < 0 && holds(fMidpoint)) {
      fSearchWordChunk = index;
      if (fPad) chunk.w.insert(chunk.w.begin(), fList.searchword_padding_character);
    }
    // The padding closes the hit after the chunk that holds its last
    // character, so that the search word stands between the two.
    if (fPad && fSearchWordChunk >= 0 && holds(fLastHitChar)) chunk.w.push_back(fList.searchword_padding_character);
    chunk.odd_direction = direction != fBase;
    fList.has_odd_directions = fList.has_odd_directions || chunk.odd_direction;
    chunk.colourAndFont.push_back(fList.fdefault_ColoursAndFont);
    // The chunk's middle character decides its look: for positions 5 to 7 that is 6.
    if (fFonts != nullptr && TakeLook(chunk, (chunk.first_char + chunk.last_char) / 2)) {
      fList.first_coloured = std::min(fList.first_coloured, index);
      fList.last_coloured = std::max(fList.last_coloured, index);
    }
    // Measured after the padding is in, so the width covers it.
    chunk.pixel_width = fMeasure(chunk.w);
    fList.fChunks.push_back(std::move(chunk));
  }

  // The first stretch holding the character gives the look; a second one
  // gives the band. True when a stretch was found.
  bool TakeLook(TWordChunk& chunk, int32_t character) const {
    chunk.colourAndFont.front() = fFonts->Default;
    bool found = false;
    for (const TExtraFontRec& stretch : fFonts->Items()) {
      // Relies on the stretches being ordered by first_char. For character 6, stretches 1-3, 4-8
      // and 6-6 give the look from 4-8 and the band from 6-6.
      if (stretch.first_char > character) break;
      if (stretch.last_char < character) continue;
      if (found) {
        chunk.colourAndFont.push_back(stretch);
        break;
      }
      chunk.colourAndFont.front() = stretch;
      found = true;
    }
    return found;
  }

  TWordChunkList& fList;
  // A reference, so the line must outlive the cutter; LoadFrom keeps the cutter only for its own
  // call.
  const std::u16string& fText;
  const int32_t fMidpoint;
  const int32_t fLastHitChar;
  const TExtraFontList* fFonts;
  const TTextMeasurer& fMeasure;
  const int32_t fBase;
  const bool fPad;

  int32_t fDirection;
  // The class of the last character that did not merely join its predecessor.
  uint16_t fPrevious = kBidiNotApplicable;
  // -1 while no chunk is open.
  int32_t fStart = -1;
  int32_t fEnd = 0;
  TOwnGroup fOwnGroup = TOwnGroup::none;
  int32_t fOwnDirection = kLeftToRight;
  bool fNumberNoted = false;
  bool fDirectionChanged = false;
  bool fTagOpen = false;
  bool fTagClosed = false;
  int32_t fSearchWordChunk = -1;
};

TWordChunkList::TWordChunkList(const TExtraFontRec& e, bool is_concordancing, char16_t APad_character)
    : fdefault_ColoursAndFont(e), searchword_padding_character(APad_character), concordancing(is_concordancing) {
  fdefault_ColoursAndFont.is_default = 1;
}

int32_t TWordChunkList::LoadFrom(const std::u16string& the_lot, int32_t midpoint, int32_t hit_characters,
                                 const TExtraFontList* fonts, const TTextMeasurer& measure, uint32_t TheLCID,
                                 int32_t aBaseDirection, bool pad_SWord) {
  Clear();
  last_coloured = -1;
  // The range starts inside out, so min and max work from the first coloured chunk, and first
  // above last means none was coloured.
  first_coloured = INT32_MAX;
  has_odd_directions = false;
  // Also true of an empty line, which gives no chunks.
  if (std::all_of(the_lot.begin(), the_lot.end(), [](char16_t c) { return c == u' '; })) return -1;
  std::vector<uint16_t> classes(the_lot.size() + kPastEndSlots, kPastEnd);
  platform::GetStringTypeExNT2000(true, TheLCID, platform::TStringTypeInfo::CType2, classes,
                                  static_cast<int32_t>(the_lot.size()), the_lot.data());
  TChunkCutter cutter(*this, the_lot, midpoint, hit_characters, fonts, measure, aBaseDirection, pad_SWord);
  return cutter.Run(classes);
}

int32_t TWordChunkList::WidthOfRun(int32_t first, int32_t last, int32_t gap) const {
  int32_t width = 0;
  // Indexes outside the list are passed over. Widths 10 and 20 with gap 3 give 36, the gap after
  // the last chunk included.
  for (int32_t i = std::max(first, 0); i <= last && i < Count(); ++i) width += Chunk(i).pixel_width + gap;
  return width;
}

// With chunks 1 and 2 odd, 0 1 2 3 becomes 0 2 1 3. Every index must be a valid chunk, or Chunk
// throws.
void ReverseOddRuns(const TWordChunkList& chunks, std::vector<int32_t>& indexes) {
  auto odd = [&](int32_t i) { return chunks.Chunk(i).odd_direction; };
  for (auto run = indexes.begin(); run != indexes.end();) {
    run = std::find_if(run, indexes.end(), odd);
    const auto end = std::find_if_not(run, indexes.end(), odd);
    std::reverse(run, end);
    run = end;
  }
}

}  // namespace qm::views
