// The marks that pre-processing writes into a chunk's character-kinds array,
// beside the character-class bits the text layer computes per character.
// Word scanning and concordance search read the array in step with the text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::textinput {

// The tags to ignore are kept as this many openings, then as many closings.
inline constexpr std::size_t kIgnoreTagPairs = 6;

using TKind = uint16_t;

// Markup the tools skip (an excluded, blanked or marked tag).
inline constexpr TKind kMarkupKind = 0x0800;
// A character of kept tag-file tag i carries kKeptTagKind + i.
inline constexpr TKind kKeptTagKind = 0x0801;
// First character of text marker n (14..21) carries kTextMarkerKind + n;
// its other characters carry kTextMarkerKind alone.
inline constexpr TKind kTextMarkerKind = 0x8800;
inline constexpr TKind kTextMarkerBit = 0x8000;
inline constexpr int kFirstTextMarker = 14;
inline constexpr int kLastTextMarker = 21;
inline constexpr int kTextMarkerCount = kLastTextMarker - kFirstTextMarker + 1;
inline constexpr int kSentenceMarker = 15;
inline constexpr TKind kSentenceEndKind = kTextMarkerKind + kSentenceMarker;  // 0x880F
// A character of a cut header has no class at all.
inline constexpr TKind kCutHeaderKind = 0;

// Control codes that stand for the two ends of a marked tag.
inline constexpr char16_t kMarkedTagStart = 25;
inline constexpr char16_t kMarkedTagEnd = 24;

}  // namespace qm::textinput
