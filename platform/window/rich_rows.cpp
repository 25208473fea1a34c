// A rich edit's paragraph broken into rows: words placed whole where they
// fit, long ones in pieces, a word wider than a row broken where the row
// is full.
#include "platform/window/rich_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace qm::platform {

namespace {

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Past x: the first stop, else the next multiple of eight blanks.
int32_t NextTabStop(const std::vector<int32_t>& stops, int32_t x, int32_t blank_width) {
  for (int32_t stop : stops)
    if (stop > x) return stop;
  const int32_t every = std::max(1, 8 * blank_width);
  return (x / every + 1) * every;
}

class TRowMaker {
public:
  TRowMaker(const TRichParagraph& paragraph, int32_t width, const TRichMeasure& measure)
      : fParagraph(paragraph), fWidth(width), fMeasure(measure), fRows(1) {}

  std::vector<TRichRow> Rows() && {
    for (const TRichRun& run : fParagraph.Runs) AddRun(run);
    return std::move(fRows);
  }

private:
  // A piece of text: the characters [from, to) of its run.
  struct TSpan {
    const std::u16string& text;
    std::size_t from;
    std::size_t to;
    const TTextAttributes& look;
    std::u16string Part(std::size_t start, std::size_t end) const { return text.substr(start, end - start); }
  };

  struct TMeasuredPiece {
    std::u16string text;
    TTextSize size;
    const TTextAttributes& look;
  };

  void AddRun(const TRichRun& run) {
    const std::u16string& text = run.Text;
    for (std::size_t at = 0; at < text.size();) {
      // A word with the blanks after it; the blanks may run past the edge.
      const std::size_t word_end = std::min(text.find_first_of(u" \t", at), text.size());
      const std::size_t next = std::min(text.find_first_not_of(u" \t", word_end), text.size());
      if (word_end > at) AddWord({text, at, word_end, run.Attributes});
      for (std::size_t blank = word_end; blank < next;) {
        if (text[blank] == u'\t') {
          AddTab(run.Attributes);
          ++blank;
          continue;
        }
        const std::size_t blanks_end = std::min(text.find(u'\t', blank), next);
        PlaceSideBySide(Measured({text, blank, blanks_end, run.Attributes}));
        blank = blanks_end;
      }
      at = next;
    }
  }

  // Each tab reaches its stop.
  void AddTab(const TTextAttributes& look) {
    const int32_t stop = NextTabStop(fParagraph.TabStops, fX, fMeasure(u" ", look).cx);
    fRows.back().Pieces.push_back({u"\t", look, fX, stop - fX});
    ++fPlaced;
    fX = stop;
  }

  // A word goes on the next row when it does not fit on this one, and is
  // broken between characters when wider than a whole row.
  void AddWord(const TSpan& word) {
    const std::vector<TMeasuredPiece> pieces = Measured(word);
    int64_t word_width = 0;
    for (const TMeasuredPiece& piece : pieces) word_width += piece.size.cx;
    if (fX > 0 && fX + word_width > fWidth) NewRow();
    if (word_width <= fWidth || word.to - word.from == 1)
      PlaceSideBySide(pieces);
    else
      BreakAcrossRows(word, static_cast<double>(word_width) / static_cast<double>(word.to - word.from));
  }

  // The span in pieces of at most kLongestRichPiece characters, a
  // surrogate pair never split, each with its size.
  std::vector<TMeasuredPiece> Measured(const TSpan& span) const {
    std::vector<TMeasuredPiece> pieces;
    for (std::size_t at = span.from; at < span.to;) {
      std::size_t end = std::min(span.to, at + kLongestRichPiece);
      if (end < span.to && end - at > 1 && IsLowSurrogate(span.text[end])) --end;
      std::u16string text = span.Part(at, end);
      const TTextSize size = fMeasure(text, span.look);
      pieces.push_back({std::move(text), size, span.look});
      at = end;
    }
    return pieces;
  }

  void PlaceSideBySide(const std::vector<TMeasuredPiece>& pieces) {
    for (const TMeasuredPiece& piece : pieces) Place(piece);
  }

  void Place(const TMeasuredPiece& piece) {
    TRichRow& row = fRows.back();
    row.Pieces.push_back({piece.text, piece.look, fX, piece.size.cx});
    fPlaced += static_cast<int32_t>(piece.text.size());
    row.Height = std::max(row.Height, piece.size.cy);
    // Unwrapped, a row may outgrow the pixels a number counts.
    fX = static_cast<int32_t>(std::min<int64_t>(int64_t{fX} + piece.size.cx, INT32_MAX));
  }

  void NewRow() {
    fRows.emplace_back();
    fRows.back().Start = fPlaced;
    fX = 0;
  }

  // Fills rows with as much of the word as each holds, from a fresh row;
  // a row wider than a piece's length holds several pieces. What a
  // character takes on average is where the search for a row's end starts.
  void BreakAcrossRows(const TSpan& word, double average_width) {
    for (std::size_t at = word.from; at < word.to;) {
      std::size_t count = LongestFitting(word, at, fWidth - fX, average_width);
      if (count == 0 && fX > 0) {
        NewRow();
        continue;
      }
      // A character wider than a row has the row to itself.
      if (count == 0) count = at + 1 < word.to && IsLowSurrogate(word.text[at + 1]) ? 2 : 1;
      const std::u16string text = word.Part(at, at + count);
      Place({text, fMeasure(text, word.look), word.look});
      at += count;
    }
  }

  // How many characters from at, at most a piece's length, fit in room
  // pixels; 0 when not one does. Widths grow with the characters: the
  // search gallops from the guess that the average width gives, then
  // halves, so that a row costs a few measures of a row's length.
  std::size_t LongestFitting(const TSpan& word, std::size_t at, int32_t room, double average_width) const {
    const std::size_t most = std::min(kLongestRichPiece, word.to - at);
    const auto fits = [&](std::size_t count) {
      return count == 0 || fMeasure(word.Part(at, at + count), word.look).cx <= room;
    };
    const double guess = average_width > 0 ? std::floor(room / average_width) : static_cast<double>(most);
    std::size_t start = static_cast<std::size_t>(std::clamp(guess, 1.0, static_cast<double>(most)));
    // good fits, bad does not (most + 1 standing for past the end).
    std::size_t good = 0, bad = most + 1;
    if (fits(start)) {
      good = start;
      for (std::size_t step = 1; good < most; step *= 2) {
        const std::size_t next = std::min(most, good + step);
        if (!fits(next)) {
          bad = next;
          break;
        }
        good = next;
      }
    } else {
      bad = start;
      for (std::size_t step = 1; bad > 1; step *= 2) {
        const std::size_t next = bad > step ? bad - step : 0;
        if (fits(next)) {
          good = next;
          break;
        }
        bad = next;
      }
    }
    while (bad - good > 1) {
      const std::size_t middle = good + (bad - good) / 2;
      (fits(middle) ? good : bad) = middle;
    }
    // A surrogate pair stays whole, on the next row if need be.
    if (good > 0 && at + good < word.to && IsLowSurrogate(word.text[at + good])) --good;
    return good;
  }

  const TRichParagraph& fParagraph;
  const int32_t fWidth;
  const TRichMeasure& fMeasure;
  std::vector<TRichRow> fRows;
  // Characters placed so far, and where the next piece goes on its row.
  int32_t fPlaced = 0;
  int32_t fX = 0;
};

}  // namespace

std::vector<TRichRow> WrappedRows(const TRichParagraph& paragraph, int32_t width, const TRichMeasure& measure) {
  return TRowMaker(paragraph, width, measure).Rows();
}

}  // namespace qm::platform
