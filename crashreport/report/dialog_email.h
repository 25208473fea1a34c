// The user's e-mail address as the MS-style dialog takes it: a plausibility
// test, its place in the report's User section (item 3.3), and its keeping in
// section "User" of the settings file so that it is offered again.
#pragma once

#include <string>
#include <string_view>

namespace qm::crashreport {

// Contains "@" and ".", in any order.
bool IsPlausibleEmail(std::string_view email);

// Replaces the value of the item "  3.3 ...: value" with the address; a text
// without that item is left unchanged.
void ReplaceUserEmailItem(std::string& text, std::string_view email);

std::string ReadStoredUserEmail(std::string_view settingsFile);
void StoreUserEmail(std::string_view settingsFile, std::string_view email);

}  // namespace qm::crashreport
