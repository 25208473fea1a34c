// Shared test fixtures: a private user folder for customised files and a
// responder that records the messages the code under test shows.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/rt/globals.h"
#include "platform/rt/messages.h"

namespace qm::datamodel::testing {

// The little-endian 32-bit integer at byte `at` of a saved file.
inline int32_t Int32At(const std::vector<uint8_t>& bytes, std::size_t at) {
  return static_cast<int32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
                              uint32_t{bytes.at(at + 3)} << 24);
}

class TRecordingResponder : public platform::TMessageResponder {
public:
  explicit TRecordingResponder(std::vector<platform::TMessageRequest>& log) : fLog(log) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    fLog.push_back(request);
    return request.default_answer;
  }

private:
  std::vector<platform::TMessageRequest>& fLog;
};

// Points the user folder at a fresh temporary folder and records messages
// for the life of the object.
class TUserFolderScope {
public:
  TUserFolderScope() {
    folder = std::filesystem::temp_directory_path() /
             ("qm_datamodel_test_" + std::to_string(::getpid()) + "_" + std::to_string(sCounter++));
    std::filesystem::create_directories(folder);
    fOldFolder = platform::Global_user_ReadWrite_folder;
    platform::Global_user_ReadWrite_folder = folder.string();
    fOldResponder = platform::SetMessageResponder(std::make_unique<TRecordingResponder>(messages));
  }
  ~TUserFolderScope() {
    platform::SetMessageResponder(std::move(fOldResponder));
    platform::Global_user_ReadWrite_folder = fOldFolder;
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  std::vector<platform::TMessageRequest> messages;

private:
  static inline int sCounter = 0;
  std::string fOldFolder;
  std::unique_ptr<platform::TMessageResponder> fOldResponder;
};

}  // namespace qm::datamodel::testing
