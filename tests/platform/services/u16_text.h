// Checks on UTF-16 texts, which the matchers of the test library do not take.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/rt/utf.h"

namespace qm::platform::testing {

inline ::testing::AssertionResult Contains(const std::u16string& text, std::u16string_view part) {
  if (text.find(part) != std::u16string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << Utf16ToUtf8(text) << "\" lacks \"" << Utf16ToUtf8(part) << "\"";
}

}  // namespace qm::platform::testing
