// Line and XML tag reading over a character source.
#include "numeric/char_source.h"

#include <algorithm>

#include "numeric/text_scan.h"

namespace qm::numeric {

namespace {

// The two-byte modes match only on the second byte. The first has already passed through
// ReadSourceLine, where IsKept drops it as a control byte, so neither ends up in the line.
bool EndsLine(TLineEndMode mode, char c, char previous) {
  switch (mode) {
    case TLineEndMode::LineFeed: return c == '\n';
    case TLineEndMode::CarriageReturn: return c == '\r';
    case TLineEndMode::Either: return c == '\n' || c == '\r';
    case TLineEndMode::LineFeedThenCarriageReturn: return c == '\r' && previous == '\n';
    case TLineEndMode::CarriageReturnThenLineFeed: return c == '\n' && previous == '\r';
  }
  return false;
}

// The cast keeps bytes from 128 up, which would compare as negative where char is signed.
bool IsKept(char c) { return static_cast<unsigned char>(c) >= 32 || c == '\t'; }

}  // namespace

// Measures by seeking to the end and back, so the read position is unchanged afterwards. A
// position that cannot be told counts as nothing left.
int64_t TTextFileCharSource::Remaining() {
  const std::istream::pos_type here = fIn.tellg();
  if (here == std::istream::pos_type(-1)) return 0;
  fIn.seekg(0, std::ios::end);
  const std::istream::pos_type end = fIn.tellg();
  fIn.seekg(here);
  return end == std::istream::pos_type(-1) ? 0 : static_cast<int64_t>(end - here);
}

void ReadSourceLine(TCharSource& Source, bool& AtEnd, TLineEndMode Mode, std::string& Line) {
  Line.clear();
  char previous = 0, c;
  while (Source.Next(c)) {
    if (EndsLine(Mode, c, previous)) break;
    if (IsKept(c)) Line += c;
    // Dropped bytes are remembered too, otherwise the first half of a two-byte line end would go
    // unnoticed.
    previous = c;
  }
  // Asked after the line end is consumed, so the source "a\n" gives the line "a" with AtEnd
  // already true, not a further empty line.
  AtEnd = Source.AtEnd();
}

void ReadStreamLine(TStream& Stream, bool& AtEnd, TLineEndMode Mode, std::string& Line) {
  TStreamCharSource source(Stream);
  ReadSourceLine(source, AtEnd, Mode, Line);
}

int ReadXMLTag(TCharSource& Source, std::span<const std::string_view> Tags,
               std::string& Attr, std::string& Content) {
  Attr.clear();
  Content.clear();
  char c;
  while (Source.Next(c) && c != '<') {
  }
  std::string tag;
  while (Source.Next(c)) {
    tag += c;
    if (c == '>') break;
  }
  const std::size_t selfClosing = tag.find("/>");
  if (selfClosing != std::string::npos) {
    const std::size_t blank = tag.find(' ');
    if (blank != std::string::npos && blank < selfClosing)
      Attr = TrimBlanks(std::string_view(tag).substr(blank + 1, selfClosing - blank - 1));
    // When there is no blank, npos is the larger value and the cut falls at "/>". For <size n=3/>
    // the blank at 4 wins, leaving "size" as the tag and "n=3" as Attr.
    tag.resize(std::min(blank, selfClosing));
    return FindTagIndex(tag, Tags);
  }
  if (const std::size_t blank = tag.find(' '); blank != std::string::npos) {
    const std::size_t attrEnd = (!tag.empty() && tag.back() == '>') ? tag.size() - 1 : tag.size();
    Attr = TrimBlanks(std::string_view(tag).substr(blank + 1, attrEnd - blank - 1));
    // The '>' is put back so that the pop_back below fits tags with and without attributes.
    tag = tag.substr(0, blank) + '>';
  }
  if (!tag.empty()) tag.pop_back();
  tag = LowerCase(tag);
  const int index = FindTagIndex(tag, Tags);
  // A closing tag has no content to collect, so only its index is returned.
  if (!tag.empty() && tag.front() != '/') {
    const std::string closing = "</" + tag + ">";
    while (Source.Next(c)) {
      Content += c;
      // The closing text ends in '>', so a search can only succeed after that character. The first
      // match ends the element, even if an element of the same name was opened inside it.
      if (c != '>') continue;
      const std::size_t hit = LowerCase(Content).find(closing);
      if (hit != std::string::npos) {
        Content.resize(hit);
        break;
      }
    }
  }
  return index;
}

int ReadXMLTag(TStream& Source, std::span<const std::string_view> Tags,
               std::string& Attr, std::string& Content) {
  TStreamCharSource source(Source);
  return ReadXMLTag(source, Tags, Attr, Content);
}

int ReadXMLTag(std::istream& Source, std::span<const std::string_view> Tags,
               std::string& Attr, std::string& Content) {
  TTextFileCharSource source(Source);
  return ReadXMLTag(source, Tags, Attr, Content);
}

}  // namespace qm::numeric
