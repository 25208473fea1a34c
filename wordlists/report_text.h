// What the reports the word-list tool writes for people (index details,
// moving-window results) share: they end their lines the Windows way.
#pragma once

namespace qm::wordlists {

inline constexpr char16_t kLineEnd[] = u"\r\n";

}  // namespace qm::wordlists
