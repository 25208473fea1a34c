// Helpers of the drawing tests (also used by the word-cloud tests): a
// private scratch folder, outside tools run on the files the drawing layer
// writes, and reading a PNG back with cairo's own reader.
#pragma once

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ui/bitmap.h"
#include "platform/ui/bitmap_surface.h"

namespace qm::platform::testing {

// A fresh folder under the temporary folder, removed with the object.
class TScratchFolder {
public:
  TScratchFolder() {
    static std::atomic<int> counter{0};
    fPath = std::filesystem::temp_directory_path() /
            ("qm_ui_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(fPath);
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
  }
  std::string File(const std::string& name) const { return (fPath / name).string(); }

private:
  std::filesystem::path fPath;
};

struct TCommandResult {
  int status = -1;
  std::string output;
};

// Runs a shell command; its exit status and what it printed.
inline TCommandResult RunCommand(const std::string& command) {
  TCommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) result.output += buffer.data();
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline bool ToolAvailable(const std::string& tool) { return RunCommand("command -v " + tool).status == 0; }

// Parses an SVG file with the system Python's XML parser and prints the
// root element's name, width and height.
inline TCommandResult ParseSvg(const std::string& path) {
  return RunCommand(
      "/usr/bin/python3 -c 'import sys, xml.dom.minidom; "
      "r = xml.dom.minidom.parse(sys.argv[1]).documentElement; "
      "print(r.tagName, r.getAttribute(\"width\"), r.getAttribute(\"height\"))' '" +
      path + "'");
}

// The pixels of a PNG file; an empty bitmap when the file is no PNG.
inline TBitmap ReadPng(const std::string& path) {
  TBitmap bitmap;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    TBitmapSurface copy(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
    cairo_t* cr = cairo_create(copy.Surface());
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    copy.CopyTo(bitmap);
  }
  cairo_surface_destroy(png);
  return bitmap;
}

// How many pixels of the bitmap differ from colour.
inline int CountPixelsOtherThan(const TBitmap& bitmap, TColor colour) {
  int n = 0;
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) n += bitmap.Pixel(x, y) != colour;
  return n;
}

}  // namespace qm::platform::testing
