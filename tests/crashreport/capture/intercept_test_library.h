// A started library for the interception tests, with a central handler the
// test supplies; shut down and emptied again after each test.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/startup_library.h"

namespace qm::crashreport::testing {

class ETestError : public std::exception {
public:
  explicit ETestError(std::string message) : fMessage(std::move(message)) {}
  const char* what() const noexcept override { return fMessage.c_str(); }

private:
  std::string fMessage;
};

class StartedLibrary : public ::testing::Test {
protected:
  void SetUp() override { LibraryStartUp(); }
  void TearDown() override {
    SetCentralExceptionHandler(nullptr);
    HandlingHooks() = THandlingHooks{};
    LibraryShutDown();
  }
};

}  // namespace qm::crashreport::testing
