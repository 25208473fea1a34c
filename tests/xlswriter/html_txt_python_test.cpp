// Running an outside Python reader over files the tests wrote.
#include "html_txt_python_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "python_path.h"

namespace qm::xlswriter::testing {

namespace {

// The folder of the files this test program writes, made at the first and
// removed, with what is in it, once its tests have run.
const std::filesystem::path& TestFolder() {
  // The initializer of a static local runs once, at the first call, so later calls get the same
  // folder. The process id in its name keeps test programs running at the same time apart.
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::path(::testing::TempDir()) / ("xlhtml_" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
  return folder;
}

class TRemoveTestFolder : public ::testing::Environment {
public:
  void TearDown() override {
    // With an error code given, remove_all reports a failure there and does not throw, so a
    // leftover file cannot upset the end of the run.
    std::error_code ignored;
    std::filesystem::remove_all(TestFolder(), ignored);
  }
};
// GoogleTest takes ownership of the environment and deletes it. The initializer registers it
// before main runs the tests.
[[maybe_unused]] ::testing::Environment* const kRemoveTestFolder =
    ::testing::AddGlobalTestEnvironment(new TRemoveTestFolder);

// "=6869" becomes "hi" and a lone "=" the empty text; a word without "=" is returned unchanged.
std::string Decoded(const std::string& AToken) {
  if (AToken.empty() || AToken.front() != '=') return AToken;
  std::string bytes;
  for (size_t i = 1; i + 1 < AToken.size(); i += 2)
    bytes += static_cast<char>(std::stoi(AToken.substr(i, 2), nullptr, 16));
  return bytes;
}

// Makes one word for the shell. A single quote closes the quoting, is added escaped and opens it
// again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& AArgument) {
  std::string quoted = "'";
  for (char c : AArgument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string PythonMissingReason() {
  if (access(kPython, X_OK) != 0) return std::string(kPython) + " is not installed";
  return {};
}

std::string WriteTestFile(std::string_view AName, std::string_view ABytes) {
  const std::string path = (TestFolder() / std::string(AName)).string();
  std::ofstream(path, std::ios::binary).write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
  return path;
}

std::string FileBytes(const std::string& APath) {
  std::ostringstream bytes;
  bytes << std::ifstream(APath, std::ios::binary).rdbuf();
  return bytes.str();
}

std::vector<TPythonLine> RunPython(std::string_view AScript, const std::vector<std::string>& AArguments) {
  std::string command = std::string(kPython) + " " + Quoted(WriteTestFile("script.py", AScript));
  for (const std::string& argument : AArguments) command += " " + Quoted(argument);
  // Error output joins the normal output, so a failing script's traceback appears in the failure
  // message.
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // The exit status is known only here, after the output was read to its end.
  if (pclose(pipe) != 0) {
    ADD_FAILURE() << "the script failed:\n" << output;
    return {};
  }
  std::vector<TPythonLine> lines;
  std::istringstream text(output);
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    TPythonLine tokens;
    // Words are split first and decoded afterwards, so blanks inside a decoded text do not split
    // it.
    for (std::string word; words >> word;) tokens.push_back(Decoded(word));
    lines.push_back(std::move(tokens));
  }
  return lines;
}

}  // namespace qm::xlswriter::testing
