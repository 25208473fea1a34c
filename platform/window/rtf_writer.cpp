// The RTF writer: tables of the fonts and colours in use, then the runs.
#include "platform/window/rtf_writer.h"

#include <algorithm>

#include "platform/window/system_colours.h"

namespace qm::platform {

namespace {

// The face an empty font name stands for.
constexpr char16_t kDefaultFace[] = u"Sans";

std::u16string FaceOf(const TTextAttributes& attributes) {
  return attributes.Name.empty() ? std::u16string(kDefaultFace) : attributes.Name;
}

// Values in order of first use; the index is a value's place.
template <class T>
class TUseTable {
public:
  // Values are only appended, so an index handed out stays right for as long as the table lives.
  size_t IndexOf(const T& value) {
    const auto found = std::find(fValues.begin(), fValues.end(), value);
    if (found != fValues.end()) return static_cast<size_t>(found - fValues.begin());
    fValues.push_back(value);
    return fValues.size() - 1;
  }
  const std::vector<T>& Values() const { return fValues; }

private:
  std::vector<T> fValues;
};

std::string FontTable(const std::vector<std::u16string>& faces) {
  std::string table = "{\\fonttbl";
  // A face's place in the list is the number that \f uses in the runs, so the order must stay that
  // of TUseTable.
  for (size_t i = 0; i < faces.size(); ++i) table += "{\\f" + std::to_string(i) + "\\fnil " + RtfEscaped(faces[i]) + ";}";
  return table + "}\n";
}

// Entry 0 is the reader's automatic colour; the runs' colours follow.
std::string ColourTable(const std::vector<TColor>& colours) {
  std::string table = "{\\colortbl ;";
  for (TColor colour : colours)
    table += "\\red" + std::to_string(RedOf(colour)) + "\\green" + std::to_string(GreenOf(colour)) + "\\blue" +
             std::to_string(BlueOf(colour)) + ";";
  return table + "}\n";
}

// Looking up a font or colour also adds it to its table, so the tables are complete only once
// every run has been through here.
std::string RunControls(const TTextAttributes& attributes, TUseTable<std::u16string>& faces,
                        TUseTable<TColor>& colours) {
  std::string controls = "\\f" + std::to_string(faces.IndexOf(FaceOf(attributes)));
  // \fs counts half points: size 12 gives \fs24, and a size of 0 or less gives \fs2.
  controls += "\\fs" + std::to_string(std::max(1, attributes.Size) * 2);
  if (attributes.Style & fsBold) controls += "\\b";
  if (attributes.Style & fsItalic) controls += "\\i";
  if (attributes.Style & fsUnderline) controls += "\\ul";
  if (attributes.Style & fsStrikeOut) controls += "\\strike";
  // Entry 0 of the colour table is the automatic colour, so the first colour used, at index 0, is
  // written as \cf1.
  controls += "\\cf" + std::to_string(colours.IndexOf(ColorToRGB(attributes.Color)) + 1);
  // A run without a background gets no \highlight, and clNone never enters the colour table.
  if (attributes.BackColor != clNone)
    controls += "\\highlight" + std::to_string(colours.IndexOf(ColorToRGB(attributes.BackColor)) + 1);
  return controls;
}

}  // namespace

std::string RtfEscaped(const std::u16string& text) {
  std::string escaped;
  for (char16_t c : text) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      escaped += '\\';
      escaped += static_cast<char>(c);
    } else if (c == u'\t') {
      escaped += "\\tab ";
    } else if (c < 0x20) {
      // Other control characters, line breaks among them, are dropped: a paragraph break comes
      // only from \par.
      continue;
    } else if (c < 0x80) {
      escaped += static_cast<char>(c);
    } else {
      escaped += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
  }
  return escaped;
}

std::string RtfOfParagraphs(const std::vector<TRichParagraph>& paragraphs, bool finished) {
  TUseTable<std::u16string> faces;
  TUseTable<TColor> colours;
  // Taken first so that the default face is font 0, the one \deff0 names, even when no run uses
  // it.
  faces.IndexOf(kDefaultFace);
  std::string body;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    body += "\\pard";
    // Each run stands in a group of its own, so its bold or colour ends at the brace and
    // RunControls need only name what is on. The space ends the last control word and is not part
    // of the text.
    for (const TRichRun& run : paragraphs[i].Runs)
      body += "{" + RunControls(run.Attributes, faces, colours) + " " + RtfEscaped(run.Text) + "}";
    body += i + 1 < paragraphs.size() || finished ? "\\par\n" : "\n";
  }
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n" + FontTable(faces.Values()) + ColourTable(colours.Values()) + body +
         "}\n";
}

}  // namespace qm::platform
