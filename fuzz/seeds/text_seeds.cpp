// Seeds of the plain-text readers: texts in each encoding and HTML, the
// lemma, match and stop lists, and a zip of texts.
#include <cstdio>
#include <ctime>
#include <span>
#include <stdexcept>

#include "fuzz/seeds/seed_folder.h"
#include "platform/rt/files.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "platform/zip/zip_writer.h"

namespace qm::fuzz::seeds {

namespace {

// The UTF-16 file without its byte-order mark, which the target adds.
std::string Utf16Body(const TSeedFolder& seeds, const std::u16string& text) {
  // The text goes through a real file in the work folder because the UTF-16 writer takes a path,
  // and the bytes are then read back.
  const std::string path = seeds.Work() + "/utf16.txt";
  if (!platform::WriteUTF16TextFile(path, text)) throw std::runtime_error("cannot write a UTF-16 text");
  // The first two bytes are the byte-order mark. The UTF-16 target puts FF FE in front of its
  // input itself, so a mark left here would appear twice.
  return FileContents(path).substr(2);
}

// The archive is written straight to its place among the seeds, since the zip writer works on a
// path and Put takes finished contents.
void WriteZip(const TSeedFolder& seeds) {
  const std::string path = seeds.PathOf("zip_member", "texts.zip");
  // The result is ignored because on a first run there is no old archive to remove.
  std::remove(path.c_str());
  platform::TZipWriter zip;
  const std::string study = platform::Utf16ToUtf8(kStudyText);
  const std::string reference = platform::Utf16ToUtf8(kReferenceText);
  // The span only points into the string and copies nothing, so the texts are kept in named locals
  // that outlive the calls below.
  const auto bytes = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  // The steps run in this order and the first failure skips the rest, so LastError is read right
  // after the call that failed.
  if (!zip.OpenArchive(path) || !zip.AddFromMemory("study.txt", bytes(study), 1700000000) ||
      !zip.AddFromMemory("corpus/reference.txt", bytes(reference), 1700000000) || !zip.SetComment("two texts") ||
      !zip.CloseArchive())
    throw std::runtime_error("cannot write the zip seed: " + zip.LastError());
}

}  // namespace

void WriteTextSeeds(const TSeedFolder& seeds) {
  seeds.Put("text_8bit", "study.txt", platform::ConvertedToAnsiString(1252, kStudyText));
  seeds.Put("text_8bit", "reference.txt", platform::ConvertedToAnsiString(1252, kReferenceText));
  seeds.Put("text_utf8", "study.txt", platform::Utf16ToUtf8(kStudyText));
  seeds.Put("text_utf16", "study.txt", Utf16Body(seeds, kStudyText));
  // The page mixes named, decimal and hexadecimal character references, such as &#x416; for
  // U+0416, with a style block, a comment and a self-closed tag.
  seeds.Put("text_html", "page.html",
            "<html><head><title>A page</title><style>p {}</style></head>\r\n<body><p>The cat &amp; the "
            "dog&#39;s mat &eacute;t&eacute; &#x416;</p><!-- a note --><br/>\r\n<div class=\"x\">" +
                platform::Utf16ToUtf8(kReferenceText) + "</div></body></html>\r\n");
  seeds.Put("lemma_list", "lemmas.txt", "; a lemma list\r\nbe -> am, are, is, was, were\r\nGO -> goes, went, gone\r\n");
  // The empty line and the two-byte UTF-8 letter at the end are deliberate variety for the list
  // reader.
  seeds.Put("match_list", "matches.txt", "cat\r\ndog\r\n\r\nCaf\xC3\xA9\r\n");
  seeds.Put("stop_list", "stops.txt", "the\r\na\r\nand\r\non\r\n");
  WriteZip(seeds);
}

}  // namespace qm::fuzz::seeds
