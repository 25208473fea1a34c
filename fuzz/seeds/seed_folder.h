// The seed writer's output: one folder per fuzz target under a root, each
// seed written by the project's own writers (or, for the plain-text list
// formats that have no writer, as a person would type them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::fuzz::seeds {

class TSeedFolder {
public:
  explicit TSeedFolder(std::string root);
  // The path of seed name of target (its folder made); the caller writes it.
  std::string PathOf(const std::string& target, const std::string& name) const;
  void Put(const std::string& target, const std::string& name, std::string_view bytes) const;
  void PutBytes(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) const;
  // A scratch folder for files the writers need on disk before a seed is made.
  const std::string& Work() const { return fWork; }

private:
  std::string fRoot;
  std::string fWork;
};

std::string FileContents(const std::string& path);

// The texts every writer starts from: a few sentences in English with words
// that repeat, and one with letters beyond ASCII.
extern const std::u16string kStudyText;
extern const std::u16string kReferenceText;

void WriteTextSeeds(const TSeedFolder& seeds);
void WriteDataFileSeeds(const TSeedFolder& seeds);
void WriteIndexSeeds(const TSeedFolder& seeds);
void WriteWorkbookSeeds(const TSeedFolder& seeds);
void WriteNumericSeeds(const TSeedFolder& seeds);
void WriteSettingsSeeds(const TSeedFolder& seeds);

}  // namespace qm::fuzz::seeds
