// The RTF reader: a walk over groups, control words and text, each group
// keeping the run attributes in force when it opened.
#include "platform/window/rtf_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace qm::platform {

namespace {

// 1440 twips an inch, 96 pixels an inch on the screen.
constexpr int32_t kTwipsPerPixel = 15;

// Where the characters of a group go: into the paragraphs, into the face name being gathered, to
// the colour table, where only ';' counts, or nowhere.
enum class TDestination : uint8_t { Text, FontTable, ColourTable, Skipped };

struct TGroupState {
  TTextAttributes attributes;
  TDestination destination = TDestination::Text;
};

// Read() takes one pass over the text with fAt and hands control words to ControlWord(), which
// reads the number and passes both to Apply(). Characters, plain or escaped, end in Text(), which
// files them by the destination of the innermost group. An object serves one Read(), as nothing is
// reset.
class TRtfReader {
public:
  explicit TRtfReader(std::string_view rtf) : fRtf(rtf) {}

  std::vector<TRichParagraph> Read() {
    fParagraphs.emplace_back();
    while (fAt < fRtf.size()) {
      const char c = fRtf[fAt++];
      if (c == '{') {
        // The new group starts with a copy of the attributes and destination around it, and
        // dropping the copy at '}' restores them. State() makes a base entry first if there is
        // none.
        fStack.push_back(State());
      } else if (c == '}') {
        EndGroup();
      } else if (c == '\\') {
        ControlWord();
      } else if (c != '\r' && c != '\n') {
        Text(static_cast<char16_t>(static_cast<unsigned char>(c)));
      }
    }
    // A \par after the last line opens a paragraph that nothing follows; one such is taken off, so
    // a text without characters gives an empty result.
    if (fParagraphs.back().Runs.empty()) fParagraphs.pop_back();
    return fParagraphs;
  }

private:
  TGroupState& State() {
    if (fStack.empty()) fStack.emplace_back();
    return fStack.back();
  }

  void EndGroup() {
    const TDestination ending = State().destination;
    // A face in a group of its own ends with that group; when the table's group then closes, no
    // text is pending and no second face is added.
    if (ending == TDestination::FontTable && !fFaceText.empty()) EndFace();
    // The base entry stays, so a surplus '}' changes nothing.
    if (fStack.size() > 1) fStack.pop_back();
  }

  void ControlWord() {
    if (fAt >= fRtf.size()) return;
    const char c = fRtf[fAt];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++fAt;
      if (c == '\'' && fAt + 2 <= fRtf.size()) {
        // Two hexadecimal digits: \'e9 gives U+00E9. The value stays 0 if they are not digits.
        unsigned value = 0;
        std::from_chars(fRtf.data() + fAt, fRtf.data() + fAt + 2, value, 16);
        fAt += 2;
        Text(static_cast<char16_t>(value));  // code page 1252's first 256 characters as Latin-1
      } else if (c == '*') {
        // Holds to the group's end; groups opened inside copy it.
        State().destination = TDestination::Skipped;
      } else {
        Text(static_cast<char16_t>(c));  // \\ \{ \}
      }
      return;
    }
    const size_t word_start = fAt;
    while (fAt < fRtf.size() && std::isalpha(static_cast<unsigned char>(fRtf[fAt]))) ++fAt;
    const std::string_view word = fRtf.substr(word_start, fAt - word_start);
    int32_t value = 0;
    bool has_value = false;
    const size_t number_start = fAt;
    if (fAt < fRtf.size() && (fRtf[fAt] == '-' || std::isdigit(static_cast<unsigned char>(fRtf[fAt])))) {
      ++fAt;
      while (fAt < fRtf.size() && std::isdigit(static_cast<unsigned char>(fRtf[fAt]))) ++fAt;
      // A number too large for int32_t, or a '-' without digits, counts as no number.
      has_value = std::from_chars(fRtf.data() + number_start, fRtf.data() + fAt, value).ec == std::errc{};
    }
    // One blank belongs to the control word; a second one is text.
    if (fAt < fRtf.size() && fRtf[fAt] == ' ') ++fAt;
    // Without a number the value is 1, so \b turns bold on as \b1 does, and \b0 turns it off.
    Apply(word, has_value ? value : 1, has_value);
  }

  // Words not listed are passed over. Sizes come in half points, so \fs24 gives 12. The colour
  // parts go into separate bytes, red lowest: \red255\green128\blue0 gives 0x0080FF.
  void Apply(std::string_view word, int32_t value, bool has_value) {
    TGroupState& state = State();
    TTextAttributes& a = state.attributes;
    const auto style = [&](TFontStyles bit) { a.Style = value != 0 ? (a.Style | bit) : (a.Style & ~bit); };
    if (word == "fonttbl") state.destination = TDestination::FontTable;
    else if (word == "colortbl") state.destination = TDestination::ColourTable;
    else if (word == "par") NewParagraph();
    else if (word == "pard") SetTabStops({});
    else if (word == "tx" && has_value && value >= 0) AddTabStop(value);
    else if (word == "tab") Text(u'\t');
    else if (word == "u") UnicodeCharacter(value);
    else if (word == "plain") a = TTextAttributes{};
    else if (word == "b") style(fsBold);
    else if (word == "i") style(fsItalic);
    else if (word == "ul") style(fsUnderline);
    else if (word == "ulnone") a.Style &= static_cast<TFontStyles>(~fsUnderline);
    else if (word == "strike") style(fsStrikeOut);
    else if (word == "fs" && has_value) a.Size = std::max(1, value / 2);
    else if (word == "f" && has_value) Font(value);
    else if (word == "cf" && has_value) a.Color = Colour(value, clWindowText);
    else if (word == "highlight" && has_value) a.BackColor = Colour(value, clNone);
    else if (word == "red") fColour = (fColour & 0xFFFF00) | static_cast<TColor>(value & 0xFF);
    else if (word == "green") fColour = (fColour & 0xFF00FF) | static_cast<TColor>(value & 0xFF) << 8;
    else if (word == "blue") fColour = (fColour & 0x00FFFF) | static_cast<TColor>(value & 0xFF) << 16;
  }

  // Paragraph formatting holds for the paragraphs after it until \pard.
  void NewParagraph() {
    fParagraphs.emplace_back();
    fParagraphs.back().TabStops = fTabStops;
  }
  // Changes the paragraph being read as well as those that follow, even when some of its text has
  // been read.
  void SetTabStops(std::vector<int32_t> stops) {
    fTabStops = std::move(stops);
    fParagraphs.back().TabStops = fTabStops;
  }
  // In twips; kept in pixels of the screen, ascending.
  void AddTabStop(int32_t twips) {
    std::vector<int32_t> stops = fTabStops;
    const int32_t pixels = twips / kTwipsPerPixel;
    // Inserted in order, whatever order the stops come in; \tx1440 becomes 96 pixels.
    stops.insert(std::upper_bound(stops.begin(), stops.end(), pixels), pixels);
    SetTabStops(std::move(stops));
  }

  void Font(int32_t number) {
    // Inside the font table the number names the face whose text follows; elsewhere it chooses a
    // face already read. An unknown number gives the empty name, and of two faces with one number
    // the first is found.
    if (State().destination == TDestination::FontTable) {
      fFaceNumber = number;
      return;
    }
    const auto found = std::find_if(fFaces.begin(), fFaces.end(), [&](const auto& f) { return f.first == number; });
    State().attributes.Name = found != fFaces.end() ? found->second : std::u16string();
  }

  TColor Colour(int32_t index, TColor none) const {
    // Numbers start at 1: with two colours stored, 1 and 2 find them, while 0, 3 or a negative
    // number gives the fallback.
    return index > 0 && index <= static_cast<int32_t>(fColours.size()) ? fColours[static_cast<size_t>(index - 1)]
                                                                       : none;
  }

  void UnicodeCharacter(int32_t value) {
    Text(static_cast<char16_t>(static_cast<int16_t>(value)));
    // The one fallback character the writer puts after \uN.
    if (fAt < fRtf.size() && fRtf[fAt] != '\\' && fRtf[fAt] != '{' && fRtf[fAt] != '}') ++fAt;
  }

  void EndFace() {
    std::u16string face = fFaceText;
    if (!face.empty() && face.back() == u';') face.pop_back();
    fFaces.emplace_back(fFaceNumber, face);
    // Emptied so that EndGroup() sees no face pending.
    fFaceText.clear();
  }

  void Text(char16_t c) {
    switch (State().destination) {
      case TDestination::Text: {
        std::vector<TRichRun>& runs = fParagraphs.back().Runs;
        const TTextAttributes& a = State().attributes;
        // A run is opened when the look differs from the last run's, so control words that change
        // nothing do not split the text.
        if (runs.empty() || !(runs.back().Attributes == a)) runs.push_back({u"", a});
        runs.back().Text += c;
        return;
      }
      case TDestination::FontTable:
        fFaceText += c;
        return;
      case TDestination::ColourTable:
        if (c == u';') {
          // The first ';' closes entry 0, which is counted but not stored, so colour 1 lies at
          // index 0.
          if (fColourEntries++ > 0) fColours.push_back(fColour);  // entry 0 is the automatic colour
          fColour = 0;
        }
        return;
      case TDestination::Skipped:
        return;
    }
  }

  // A view: the caller's text must outlive the reader.
  std::string_view fRtf;
  size_t fAt = 0;
  std::vector<TGroupState> fStack;
  std::vector<TRichParagraph> fParagraphs;
  std::vector<std::pair<int32_t, std::u16string>> fFaces;
  std::u16string fFaceText;
  int32_t fFaceNumber = 0;
  std::vector<TColor> fColours;
  // Kept outside the group state, so a closing '}' does not bring back earlier stops.
  std::vector<int32_t> fTabStops;
  TColor fColour = 0;
  int32_t fColourEntries = 0;
};

}  // namespace

std::vector<TRichParagraph> ParagraphsOfRtf(std::string_view rtf) { return TRtfReader(rtf).Read(); }

}  // namespace qm::platform
