// Where the seeds go, and the texts they are made from.
#include "fuzz/seeds/seed_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "fuzz/fuzz_support.h"

namespace qm::fuzz::seeds {

// Holds the sample texts and does the file work for the seed writers. Seeds go to a folder per
// target under the root the caller names, which stays after the run, while intermediate files go
// to a work folder inside the process's scratch folder, which is removed at exit. Writers either
// ask for a path and save there themselves or hand over finished bytes.
const std::u16string kStudyText =
    u"The cat sat on the mat. The cat saw a dog, and the dog ran.\r\n"
    u"A cat is a cat; the mat is the cat's mat.\r\n"
    u"Caf\u00E9 cr\u00E8me \u2014 na\u00EFve \u00FCber stra\u00DFe, \u0416\u0443\u043A.\r\n";
const std::u16string kReferenceText =
    u"The dog ran on the road. A dog and a man walked, and the man sat.\r\n"
    u"The road was long; the day was long and the man was tired.\r\n";

TSeedFolder::TSeedFolder(std::string root) : fRoot(std::move(root)), fWork(ScratchFolder() + "/seed-work") {
  std::filesystem::create_directories(fRoot);
  std::filesystem::create_directories(fWork);
}

std::string TSeedFolder::PathOf(const std::string& target, const std::string& name) const {
  // Made on every call, which does nothing when the folder exists, so writers need no setup step
  // for a target.
  std::filesystem::create_directories(fRoot + "/" + target);
  return fRoot + "/" + target + "/" + name;
}

void TSeedFolder::Put(const std::string& target, const std::string& name, std::string_view bytes) const {
  std::ofstream out(PathOf(target, name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write the seed " + target + "/" + name);
}

void TSeedFolder::PutBytes(const std::string& target, const std::string& name,
                           const std::vector<uint8_t>& bytes) const {
  // The view carries its length, so zero bytes inside the data are written like any others.
  Put(target, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string FileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened throws instead of reading as empty, so a missing output cannot
  // turn into an empty part of a seed.
  if (!in) throw std::runtime_error("a writer left no file " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qm::fuzz::seeds
