// The xlrd record handlers run over bodies handed over as hex lines.
#include "formats_xlrd_reader.h"
#include "python_path.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace qm::xlswriter {

namespace {

using testing::kPython;

// Runs xlrd's own record handlers over record bodies, giving the tests an independent reading to
// compare with. Each call writes the bodies as hex lines next to a generated script in a temporary
// folder, runs the script through a shell and returns its output lines. This shared start of the
// script sets up a Book by hand, because no workbook is opened. A failed run returns an empty
// list, so call XlrdMissingReason first to tell a missing module from a failure.
constexpr std::string_view kPrologue = R"(import os, sys
from xlrd.book import Book
from xlrd.formatting import handle_font, handle_xf
book = Book()
book.biff_version = 80
book.formatting_info = 1
book.encoding = 'latin_1'
book.verbosity = 0
book.logfile = open(os.devnull, 'w')
book.initialise_format_info()
bodies = [bytes.fromhex(line.strip()) for line in open(sys.argv[1])]
)";

// The font name is printed last because it may itself contain spaces.
constexpr std::string_view kFontLoop = R"(for body in bodies:
    handle_font(book, body)
    f = book.font_list[-1]
    print(f.height, f.italic, f.struck_out, f.colour_index, f.weight, f.escapement,
          f.underline_type, f.character_set, f.name)
)";

constexpr std::string_view kXFLoop = R"(for body in bodies:
    handle_xf(book, body)
    x = book.xf_list[-1]
    a, b, g = x.alignment, x.border, x.background
    print(x.font_index, x.format_key, x.protection.cell_locked, x.is_style, x.parent_style_index,
          a.hor_align, a.text_wrapped, a.vert_align, a.rotation, a.indent_level,
          b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style,
          b.left_colour_index, b.right_colour_index, b.top_colour_index, b.bottom_colour_index,
          g.fill_pattern, g.pattern_colour_index, g.background_colour_index)
)";

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Read as unsigned, since a negative char would give a negative index after the shift; 0xE9
  // becomes e9.
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

// Runs the script over the bodies and returns its output lines.
std::vector<std::string> RunScript(std::string_view loop, const std::vector<std::string>& bodies) {
  // Must be a writable array, because mkdtemp replaces the X characters in place.
  char folderTemplate[] = "/tmp/qm_formats_xlrd_XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) return {};
  const std::filesystem::path folder(folderTemplate);
  const auto script = folder / "read.py";
  const auto data = folder / "bodies.txt";
  // The temporary stream closes at the end of this statement, so the script is on disk before
  // Python starts.
  std::ofstream(script) << kPrologue << loop;
  {
    std::ofstream out(data);
    for (const std::string& body : bodies) out << Hex(body) << '\n';
  }
  std::vector<std::string> lines;
  const std::string command = std::string(kPython) + " " + script.string() + " " + data.string() + " 2>/dev/null";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::string line;
    // An int keeps EOF distinct from the byte 0xFF. A last line without a newline is not returned.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      lines.push_back(line);
      line.clear();
    }
    // A nonzero exit discards the lines read so far, so a caller never mistakes partial output for
    // a full result.
    if (pclose(pipe) != 0) lines.clear();
  }
  std::filesystem::remove_all(folder);
  return lines;
}

}  // namespace

std::string XlrdMissingReason() {
  if (access(std::string(kPython).c_str(), X_OK) != 0) return std::string(kPython) + " is not installed";
  const std::string probe = std::string(kPython) + " -c 'import xlrd' 2>/dev/null";
  if (std::system(probe.c_str()) != 0) return "the xlrd module of " + std::string(kPython) + " is not installed";
  return {};
}

std::vector<std::string> XlrdReadFonts(const std::vector<std::string>& bodies) { return RunScript(kFontLoop, bodies); }

std::vector<std::string> XlrdReadXFs(const std::vector<std::string>& bodies) { return RunScript(kXFLoop, bodies); }

}  // namespace qm::xlswriter
