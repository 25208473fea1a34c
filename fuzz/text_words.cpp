// A user's text made into a word list, as the word-list tool reads it: in
// 8-bit (QM_FUZZ_TEXT_8BIT), UTF-8 or UTF-16 with their byte-order marks
// (QM_FUZZ_TEXT_UTF8, QM_FUZZ_TEXT_UTF16), or as HTML (QM_FUZZ_TEXT_HTML).
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/rt/globals.h"
#include "platform/rt/types.h"
#include "textinput/file_details.h"
#include "wordlists/wordlist_holder.h"

namespace {

#if defined(QM_FUZZ_TEXT_UTF8)
constexpr std::string_view kStart = "\xEF\xBB\xBF";
constexpr const char* kName = "input.txt";
#elif defined(QM_FUZZ_TEXT_UTF16)
constexpr std::string_view kStart = "\xFF\xFE";
constexpr const char* kName = "input.txt";
#elif defined(QM_FUZZ_TEXT_HTML)
constexpr std::string_view kStart = "";
constexpr const char* kName = "input.html";
#else
constexpr std::string_view kStart = "";
constexpr const char* kName = "input.txt";
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm;
  fuzz::QuietProgram();
  std::string text(kStart);
  text.append(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::WriteScratchFile(kName, text);
  textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
  if (!texts.ToolAddAFile(path)) return 0;
  wordlists::T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false,
                                          nullptr);
  int32_t converted = 0;
  if (holder.MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted))
    for (int32_t row = 0; row < holder.Words().Count() && row < 64; ++row) holder.Words().EntryDetailsAsString(row);
  return 0;
}
