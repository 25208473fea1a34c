// Drawing on cairo surfaces.
//
// Shapes follow the pixel rules a drawing program expects: a rectangle
// from (Left, Top) to (Right, Bottom) covers the pixels up to, not
// including, Right and Bottom, and its one-pixel outline lies on its
// outermost pixels.
#include "platform/ui/cairo_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/rt/utf.h"
#include "platform/ui/bitmap_surface.h"
#include "platform/ui/font_configuration.h"
#include "platform/ui/metafile.h"

namespace qm::platform {
namespace {

// Draws shapes, text, bitmaps and recordings through one cairo context and one Pango layout that
// live as long as the canvas. Outlined shapes build a path and hand it to FillAndStroke, which
// reads Brush and Pen at that moment; text goes through PrepareLayout, which reloads the shared
// layout from Font on each call. Methods that change the transform, clip or smoothing for their
// own use put the context back with save and restore. Only the clip methods leave a change behind
// on purpose. This half unit puts a one-unit line on the middle of a pixel instead of across two.
constexpr double kHalfPixel = 0.5;

// Adds the outline of a rectangle with elliptical corners to the path.
void AddRoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
  // Radii stop at half the side so that opposite corners cannot overlap. A side of 0 therefore
  // forces a radius of 0 and the plain rectangle below, which also keeps a zero scale away from
  // cairo.
  rx = std::clamp(rx, 0.0, w / 2);
  ry = std::clamp(ry, 0.0, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  const double pi = std::numbers::pi;
  // Each corner is a unit circle's quarter stretched to rx by ry. Restoring the transform keeps
  // the points already in the path but stops the stretching from reaching the pen later.
  const auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
  };
  // Starts afresh so that no line runs in from an earlier current point. The arcs then go
  // clockwise from the top right, and cairo_arc adds the straight sides between them.
  cairo_new_sub_path(cr);
  corner(x + w - rx, y + ry, -pi / 2, 0);
  corner(x + w - rx, y + h - ry, 0, pi / 2);
  corner(x + rx, y + h - ry, pi / 2, pi);
  corner(x + rx, y + ry, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// The fonts' configuration is read before Pango's first layout would read
// it on a thread of its own.
PangoLayout* NewLayout(cairo_t* cr) {
  ReadFontConfiguration();
  return pango_cairo_create_layout(cr);
}

}  // namespace

// fCairo is declared before fLayout and so is ready when the layout is made from it. The scale
// applies to the pen too: at scale 2 a one-unit line is two surface units wide.
TCairoCanvas::TCairoCanvas(cairo_surface_t* target, int32_t pixels_per_inch, double scale)
    : fCairo(cairo_create(target)), fLayout(NewLayout(fCairo)), fPixelsPerInch(pixels_per_inch) {
  cairo_scale(fCairo, scale, scale);
  cairo_set_line_width(fCairo, 1.0);
  // Unhinted metrics, so that text measures the same on every surface.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  PangoContext* context = pango_layout_get_context(fLayout);
  pango_cairo_context_set_font_options(context, options);
  // A point is 1/72 inch, so at 96 units per inch a 12-point font is 16 units high.
  pango_cairo_context_set_resolution(context, pixels_per_inch);
  cairo_font_options_destroy(options);
  // The layout does not notice changes to its context by itself; this makes it lay out again with
  // the new options and resolution.
  pango_layout_context_changed(fLayout);
}

TCairoCanvas::~TCairoCanvas() {
  g_object_unref(fLayout);
  cairo_destroy(fCairo);
}

void TCairoCanvas::SetSourceColour(TColor colour) {
  cairo_set_source_rgb(fCairo, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
}

// The fill has to keep the path, since the stroke needs it again; the stroke then clears it for
// the next shape. Filling first leaves the whole pen line visible on top.
void TCairoCanvas::FillAndStroke() {
  if (Brush.Style == TBrushStyle::bsSolid) {
    SetSourceColour(Brush.Color);
    cairo_fill_preserve(fCairo);
  }
  SetSourceColour(Pen.Color);
  cairo_stroke(fCairo);
}

void TCairoCanvas::Rectangle(const TRect& r) {
  if (r.IsEmpty()) return;
  // An upright rectangle lies on whole pixels; without smoothing its edges
  // come out the same on every rasteriser, not nearly the pen's colour.
  cairo_save(fCairo);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
  // With Left 2 and Right 6 the path runs from 2.5 to 5.5, and the one-unit pen covers 2 to 6,
  // that is pixels 2 to 5.
  cairo_rectangle(fCairo, r.Left + kHalfPixel, r.Top + kHalfPixel, r.Width() - 1, r.Height() - 1);
  FillAndStroke();
  cairo_restore(fCairo);
}

void TCairoCanvas::RoundRect(const TRect& r, int32_t corner_width, int32_t corner_height) {
  if (r.IsEmpty()) return;
  AddRoundedRectPath(fCairo, r.Left + kHalfPixel, r.Top + kHalfPixel, r.Width() - 1, r.Height() - 1, corner_width / 2.0,
                     corner_height / 2.0);
  FillAndStroke();
}

void TCairoCanvas::Ellipse(const TRect& r) {
  if (r.IsEmpty()) return;
  // A width of 10 gives a radius of 4.5, which the pen's half width brings to the full 5. The
  // lower limit matters for a width of 1, where a radius of 0 would be a scale cairo rejects,
  // leaving the context in an error state.
  const double rx = std::max((r.Width() - 1) / 2.0, kHalfPixel);
  const double ry = std::max((r.Height() - 1) / 2.0, kHalfPixel);
  cairo_save(fCairo);
  cairo_translate(fCairo, r.Left + r.Width() / 2.0, r.Top + r.Height() / 2.0);
  cairo_scale(fCairo, rx, ry);
  cairo_new_sub_path(fCairo);
  cairo_arc(fCairo, 0, 0, 1, 0, 2 * std::numbers::pi);
  // Restored before stroking, so that the pen keeps an even width around the ellipse; the path
  // itself is not part of the saved state.
  cairo_restore(fCairo);
  FillAndStroke();
}

void TCairoCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  // Edges through pixel centres, unsmoothed, so that upright edges cover
  // whole pixels as a rectangle's do.
  cairo_save(fCairo);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(fCairo);
  // With no current point the first cairo_line_to only sets the start.
  for (const TPoint& p : points) cairo_line_to(fCairo, p.X + kHalfPixel, p.Y + kHalfPixel);
  cairo_close_path(fCairo);
  FillAndStroke();
  cairo_restore(fCairo);
}

void TCairoCanvas::FillRect(const TRect& r) {
  if (r.IsEmpty()) return;
  // No half-pixel shift here: a fill without outline covers whole pixels when its edges lie
  // between them.
  cairo_rectangle(fCairo, r.Left, r.Top, r.Width(), r.Height());
  SetSourceColour(Brush.Color);
  cairo_fill(fCairo);
}

void TCairoCanvas::PrepareLayout(const std::u16string& text) {
  PangoFontDescription* font = pango_font_description_new();
  const std::string family = Font.Name.empty() ? std::string("Sans") : Utf16ToUtf8(Font.Name);
  pango_font_description_set_family(font, family.c_str());
  // Pango counts sizes in 1/PANGO_SCALE of a point; sizes below 1 are raised to 1.
  pango_font_description_set_size(font, std::max(Font.Size, 1) * PANGO_SCALE);
  pango_font_description_set_weight(font, HasStyle(Font.Style, TFontStyle::fsBold) ? PANGO_WEIGHT_BOLD
                                                                                     : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, HasStyle(Font.Style, TFontStyle::fsItalic) ? PANGO_STYLE_ITALIC
                                                                                      : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(fLayout, font);
  pango_font_description_free(font);
  const std::string utf8 = Utf16ToUtf8(text);
  // The length is passed in bytes of UTF-8, not in characters.
  pango_layout_set_text(fLayout, utf8.data(), static_cast<int>(utf8.size()));
  ApplyLineStyles();
}

// New attributes span the whole text unless given a range, so no indexes are set. The list takes
// over each attribute inserted, and the layout holds its own reference to the list, so only the
// local one is dropped here.
void TCairoCanvas::ApplyLineStyles() {
  PangoAttrList* attributes = pango_attr_list_new();
  if (HasStyle(Font.Style, TFontStyle::fsUnderline))
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (HasStyle(Font.Style, TFontStyle::fsStrikeOut))
    pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
  // An empty list clears the lines the previous text was laid out with.
  pango_layout_set_attributes(fLayout, attributes);
  pango_attr_list_unref(attributes);
}

TTextSize TCairoCanvas::TextExtent(const std::u16string& text) {
  PrepareLayout(text);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(fLayout, &width, &height);
  return {width, height};
}

void TCairoCanvas::TextOut(int32_t x, int32_t y, const std::u16string& text) {
  // Besides measuring, this leaves the text in fLayout, ready to be shown below.
  const TTextSize size = TextExtent(text);
  cairo_save(fCairo);
  // Moving the origin to (x, y) first makes the text turn about its own top-left corner.
  cairo_translate(fCairo, x, y);
  // Orientation turns counter-clockwise on screen; cairo's angles turn
  // clockwise because its y axis points down.
  cairo_rotate(fCairo, -Font.Orientation / 10.0 * std::numbers::pi / 180.0);
  if (Brush.Style == TBrushStyle::bsSolid) {
    // Drawn after the rotation, so the background box turns with the text.
    cairo_rectangle(fCairo, 0, 0, size.cx, size.cy);
    SetSourceColour(Brush.Color);
    cairo_fill(fCairo);
  }
  SetSourceColour(Font.Color);
  cairo_move_to(fCairo, 0, 0);
  // Tells Pango about the rotated transform before the layout is shown.
  pango_cairo_update_layout(fCairo, fLayout);
  pango_cairo_show_layout(fCairo, fLayout);
  cairo_restore(fCairo);
}

void TCairoCanvas::SetPixel(int32_t x, int32_t y, TColor colour) {
  cairo_save(fCairo);
  cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(fCairo, x, y, 1, 1);
  SetSourceColour(colour);
  cairo_fill(fCairo);
  cairo_restore(fCairo);
}

void TCairoCanvas::SetClipRect(const TRect& r) {
  // cairo_clip can only narrow the clip in force, so the old one must go first for r to replace
  // it.
  cairo_reset_clip(fCairo);
  cairo_new_path(fCairo);
  // A negative extent counts as 0, which leaves an empty clip that lets nothing through.
  cairo_rectangle(fCairo, r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  cairo_clip(fCairo);
}

void TCairoCanvas::ClearClipRect() { cairo_reset_clip(fCairo); }

// Saves the whole context state and then narrows the clip without a reset, so nested calls
// intersect. Each call needs its PopClip.
void TCairoCanvas::PushClipRect(const TRect& r) {
  cairo_save(fCairo);
  cairo_new_path(fCairo);
  cairo_rectangle(fCairo, r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  cairo_clip(fCairo);
}

// Brings back the clip as it was at the matching push, even if it was set or cleared in between.
// Without a matching push, cairo_restore puts the context into an error state.
void TCairoCanvas::PopClip() { cairo_restore(fCairo); }

bool TCairoCanvas::CopyRectToBitmap(const TRect& r, TBitmap& bitmap) {
  // Emptied before the check, so that a refusal leaves no old pixels behind.
  bitmap.SetSize(0, 0);
  cairo_surface_t* target = cairo_get_target(fCairo);
  const cairo_surface_type_t kind = cairo_surface_get_type(target);
  if (kind != CAIRO_SURFACE_TYPE_IMAGE && kind != CAIRO_SURFACE_TYPE_RECORDING) return false;
  cairo_surface_flush(target);
  bitmap.SetSize(r.Width(), r.Height());
  if (bitmap.Empty()) return true;
  TBitmapSurface copy(bitmap.Width(), bitmap.Height());
  cairo_t* cr = cairo_create(copy.Surface());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The offset brings (r.Left, r.Top) to (0, 0). Beyond its edges the target counts as
  // transparent, so the white shows there.
  cairo_set_source_surface(cr, target, -r.Left, -r.Top);
  cairo_paint(cr);
  cairo_destroy(cr);
  copy.CopyTo(bitmap);
  return true;
}

void TCairoCanvas::DrawBitmap(const TRect& r, const TBitmap& bitmap) {
  if (bitmap.Empty() || r.IsEmpty()) return;
  const TBitmapSurface source(bitmap);
  cairo_save(fCairo);
  // Clipping to the smaller extent each way cuts a large bitmap and leaves the rest of a larger r
  // untouched.
  cairo_rectangle(fCairo, r.Left, r.Top, std::min(r.Width(), bitmap.Width()), std::min(r.Height(), bitmap.Height()));
  cairo_clip(fCairo);
  cairo_set_operator(fCairo, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(fCairo, source.Surface(), r.Left, r.Top);
  cairo_paint(fCairo);
  cairo_restore(fCairo);
}

void TCairoCanvas::PlayMetafile(const TMetafile& metafile, const TRect& r) {
  if (r.IsEmpty() || metafile.Width() <= 0 || metafile.Height() <= 0) return;
  cairo_save(fCairo);
  // The clip is set while units are still the canvas's; after the scaling below, r's numbers would
  // mean something else.
  cairo_rectangle(fCairo, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(fCairo);
  cairo_translate(fCairo, r.Left, r.Top);
  // A recording 100 wide played into an r 200 wide is scaled by 2; the check above rules out
  // division by zero.
  cairo_scale(fCairo, static_cast<double>(r.Width()) / metafile.Width(),
              static_cast<double>(r.Height()) / metafile.Height());
  cairo_set_source_surface(fCairo, metafile.Surface(), 0, 0);
  cairo_paint(fCairo);
  cairo_restore(fCairo);
}

}  // namespace qm::platform
