// draw_icon: draws the program's icon, a page of text with one word marked
// and a key across its corner, as the scalable picture and as pictures of
// the sizes desktops ask for, all from the one drawing below.
//
//   draw_icon <folder>   writes keywords.svg and keywords-<N>.png
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kSide = 256;  // the drawing's own units
constexpr int kPictureSizes[] = {16, 24, 32, 48, 64, 128, 256};

void SetColour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void DrawIcon(cairo_t* cr) {
  SetColour(cr, 0x1F4E79);
  RoundedRectangle(cr, 8, 8, kSide - 16, kSide - 16, 44);
  cairo_fill(cr);

  SetColour(cr, 0xFFFFFF);
  RoundedRectangle(cr, 52, 36, 132, 184, 10);
  cairo_fill(cr);

  // Lines of text, the middle one's word marked.
  const double widths[] = {96, 80, 100, 70, 88};
  for (int i = 0; i < 5; ++i) {
    SetColour(cr, i == 2 ? 0xF2B705 : 0x9AA7B4);
    const double height = i == 2 ? 22 : 12;
    RoundedRectangle(cr, 70, 62 + i * 30 - (height - 12) / 2, widths[i], height, height / 2);
    cairo_fill(cr);
  }

  // The key: a ring, its shaft and two teeth, with a dark edge so that it
  // stands out from the page.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const auto& [colour, extra] : {std::pair{0x1F4E79u, 10.0}, std::pair{0xF2B705u, 0.0}}) {
    SetColour(cr, colour);
    cairo_set_line_width(cr, 16 + extra);
    cairo_arc(cr, 178, 170, 26, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 196, 188);
    cairo_line_to(cr, 232, 224);
    cairo_move_to(cr, 214, 206);
    cairo_line_to(cr, 200, 220);
    cairo_move_to(cr, 226, 218);
    cairo_line_to(cr, 214, 230);
    cairo_stroke(cr);
  }
}

bool WritePng(const std::string& folder, int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / kSide, size / kSide);
  DrawIcon(cr);
  cairo_destroy(cr);
  const std::string path = folder + "/keywords-" + std::to_string(size) + ".png";
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!written) std::fprintf(stderr, "draw_icon: cannot write %s\n", path.c_str());
  return written;
}

bool WriteSvg(const std::string& folder) {
  const std::string path = folder + "/keywords.svg";
  cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  DrawIcon(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!written) std::fprintf(stderr, "draw_icon: cannot write %s\n", path.c_str());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_icon <folder>\n");
    return 2;
  }
  bool written = WriteSvg(argv[1]);
  for (const int size : kPictureSizes) written = WritePng(argv[1], size) && written;
  return written ? 0 : 1;
}
