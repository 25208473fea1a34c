// Reading the forms of an HTML page, so that the next request can send back
// what the page holds: hidden inputs, text areas, the selected option of a
// list, the option shown with a given title, and tokens after a marker.
// Names, markers and titles are compared without regard to case. The scan is
// forgiving of untidy pages and never reads past the end of the text.
#pragma once

#include <initializer_list>
#include <string>

namespace qm::crashreport {

// Decodes &amp; &quot; &lt; &gt; &nbsp; &apos; and &#<decimal>; (a code
// above 255 as UTF-8); each entity once, so "&amp;lt;" gives "&lt;".
std::string DecodeHTMLEntities(const std::string& Text);

// Reads one element: finds Opening (such as "<input ") from Position and
// reads to the first of the stop strings. Stops count outside quotes while
// inside a tag and anywhere outside one; the reading starts inside the tag
// that Opening opens. Text is the trimmed text between, with blanks around
// every "=" removed; Position moves to the stop. False when Opening is not
// found or no stop follows it.
bool ScanElement(const std::string& HTML, size_t& Position, const std::string& Opening,
                 std::initializer_list<const char*> Stops, std::string& Text);

// The value of attribute Name ("name", "value") in the text of a tag, with
// one pair of quotes removed and entities decoded; empty when absent.
std::string AttributeValue(const std::string& TagText, const std::string& Name);

// The value of the first input element called Name whose value is not
// empty; false when there is none.
bool FindInputValue(const std::string& HTML, const std::string& Name, std::string& Value);
// The trimmed content of the text area called Name.
bool FindTextAreaValue(const std::string& HTML, const std::string& Name, std::string& Value);
// The text of the select element called Name (its options).
bool FindSelectList(const std::string& HTML, const std::string& Name, std::string& List);
// The value of the first option of List marked selected; empty when none is.
std::string SelectedOptionValue(const std::string& List);
// The value of the first option of List whose shown text equals Title.
bool OptionValueByTitle(const std::string& List, const std::string& Title, std::string& Value);
// The text after the N-th (from 1) occurrence of Marker up to the first
// blank, quote, "&", apostrophe, "<", ">" or backslash; empty when Marker
// occurs fewer than N times.
std::string TokenAfterMarker(const std::string& HTML, const std::string& Marker, int N);

}  // namespace qm::crashreport
