// Character-at-a-time reading shared by the stream and text-file variants of
// the text formats: a source of 8-bit characters, the line reader and the
// minimal XML tag reader built on it.
#pragma once

#include <istream>
#include <span>
#include <string>
#include <string_view>

#include "numeric/stream_io.h"

namespace qm::numeric {

// Which byte ends a line in ReadStreamLine.
enum class TLineEndMode : int {
  LineFeed = 0,
  CarriageReturn = 1,
  Either = 2,
  LineFeedThenCarriageReturn = 3,  // a CR read directly after an LF
  CarriageReturnThenLineFeed = 4,  // an LF read directly after a CR
};

// Reads one line: bytes from 32 up and tabs are kept, other control bytes
// dropped. AtEnd becomes true when the stream has no further byte.
void ReadStreamLine(TStream& Stream, bool& AtEnd, TLineEndMode Mode, std::string& Line);

class TCharSource {
public:
  virtual ~TCharSource() = default;
  // The next character; false at the end of the source.
  virtual bool Next(char& c) = 0;
  virtual bool AtEnd() = 0;
  // The characters left to read: what bounds the data a reader may build.
  virtual int64_t Remaining() = 0;
};

// Reads a stream one byte per character.
class TStreamCharSource final : public TCharSource {
public:
  explicit TStreamCharSource(TStream& Stream) : fStream(Stream) {}
  bool Next(char& c) override { return fStream.Read(&c, 1); }
  bool AtEnd() override { return fStream.AtEnd(); }
  int64_t Remaining() override { return fStream.Remaining(); }

private:
  TStream& fStream;
};

// Reads an open text file (opened in binary mode: line ends are characters).
class TTextFileCharSource final : public TCharSource {
public:
  explicit TTextFileCharSource(std::istream& In) : fIn(In) {}
  bool Next(char& c) override { return static_cast<bool>(fIn.get(c)); }
  bool AtEnd() override { return fIn.peek() == std::istream::traits_type::eof(); }
  int64_t Remaining() override;

private:
  std::istream& fIn;
};

// ReadStreamLine on any source.
void ReadSourceLine(TCharSource& Source, bool& AtEnd, TLineEndMode Mode, std::string& Line);

// Reads the next element of the XML dialect: its tag's index in Tags (the
// last index for an unknown tag or the end of the source), its attribute
// text and, for an element with content, the text up to its closing tag.
int ReadXMLTag(TCharSource& Source, std::span<const std::string_view> Tags,
               std::string& Attr, std::string& Content);
int ReadXMLTag(TStream& Source, std::span<const std::string_view> Tags,
               std::string& Attr, std::string& Content);
int ReadXMLTag(std::istream& Source, std::span<const std::string_view> Tags,
               std::string& Attr, std::string& Content);

}  // namespace qm::numeric
