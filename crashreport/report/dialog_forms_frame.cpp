// The dialogs' own frame and caption, and the window around their client
// area.
#include "crashreport/report/dialog_forms_frame.h"

#include <algorithm>

#include "crashreport/report/dialog_canvas.h"
#include "crashreport/report/dialog_fonts.h"
#include "crashreport/report/dialog_pictures.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/net_charset.h"
#include "platform/rt/utf.h"
#include "platform/window/system_colours.h"

namespace qm::crashreport {

namespace {

// The caption font of the desktop the dialogs were made for.
constexpr int32_t kCaptionPointSize = 8;

platform::TColor ColourOf(TRgb rgb) { return Rgb(rgb.r, rgb.g, rgb.b); }

// Paint works out its rectangles from the control's own corner and passes them through here,
// adding the painted area's left and top, to get canvas positions.
platform::TRect Moved(const TWindowRect& r, int32_t dx, int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The right and bottom edges are outside, so two rectangles that share an edge do not both claim a
// point on it, and an empty rectangle contains no point.
bool Inside(const TWindowRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

// The face depends on the system's default character set, so the caption can show text in the
// user's own script.
TDialogFrame::TDialogFrame() {
  CaptionFont.Name = platform::Utf8ToUtf16(DialogFontFaces(DefaultAnsiCharset()).Caption);
  CaptionFont.Size = kCaptionPointSize;
  CaptionFont.Style = platform::TFontStyle::fsBold;
}

// Worked out anew from the current size at each call. Paint, PartAt and ClientRect all start from
// here, so drawing and hit testing agree after a resize with no stored geometry to refresh.
TCaptionRects TDialogFrame::Rects() const {
  return ComputeCaptionRects(Width(), Height(), kOwnFrameMetrics.CXFRAME, kOwnFrameMetrics.CYFRAME,
                             kOwnFrameMetrics.CYCAPTION);
}

TWindowRect TDialogFrame::ClientRect() const { return ClientArea(Rects(), SizingBorder); }

// Answers in a fixed order: the client area first, then the sizing border if there is one, then
// the caption. The later tests rely on the earlier ones having returned.
platform::TWindowPart TDialogFrame::PartAt(int32_t x, int32_t y) const {
  using enum platform::TWindowPart;
  const TWindowRect client = ClientRect();
  if (Inside(client, x, y)) return wpNothing;
  if (SizingBorder) {
    // Near a corner (within a caption's height of it) the border sizes
    // both ways.
    const int32_t corner = kOwnFrameMetrics.CYCAPTION;
    const bool nearLeft = x < corner, nearRight = x >= Width() - corner;
    const bool nearTop = y < corner, nearBottom = y >= Height() - corner;
    // The top and bottom strips come before the sides. The side tests then see just the points
    // between the strips, and still answer with a corner when the point is within a caption's
    // height of one.
    if (y < kOwnFrameMetrics.CYFRAME) return nearLeft ? wpTopLeft : nearRight ? wpTopRight : wpTop;
    if (y >= Height() - kOwnFrameMetrics.CYFRAME) return nearLeft ? wpBottomLeft : nearRight ? wpBottomRight : wpBottom;
    if (x < kOwnFrameMetrics.CXFRAME) return nearTop ? wpTopLeft : nearBottom ? wpBottomLeft : wpLeft;
    if (x >= Width() - kOwnFrameMetrics.CXFRAME) return nearTop ? wpTopRight : nearBottom ? wpBottomRight : wpRight;
  }
  // With a fixed border nothing has returned for the edges, so the strips beside and above the
  // caption count as caption too, while the sides and bottom below client.top give wpNothing.
  return y < client.top ? wpCaption : wpNothing;
}

// Paints from the back to the front: client area and caption gradient, the outlines, the border's
// fill, then the text. The later steps draw over the earlier ones, so the order matters.
void TDialogFrame::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  const int32_t dx = area.Left, dy = area.Top;
  const TCaptionRects r = Rects();
  const TCaptionColours colours = CaptionColours(Active);
  FillSolid(canvas, Moved(ClientRect(), dx, dy), platform::ColorToRGB(Color));
  for (const TGradientStep& step : CaptionGradient(r.Caption, colours.GradientStart))
    FillSolid(canvas, Moved(step.Rect, dx, dy), ColourOf(step.Colour));

  const platform::TColor border = ColourOf(colours.Border);
  FrameSolid(canvas, Moved(r.Window, dx, dy), border);
  if (SizingBorder) {
    FrameSolid(canvas, Moved(r.Band, dx, dy), border);
    FrameSolid(canvas, Moved(r.Inner, dx, dy), border);
  } else {
    // A fixed border leaves Inner without an outline and ends the band's outline one row higher.
    // The change is made to a copy, as r is still used below.
    TWindowRect band = r.Band;
    --band.bottom;
    FrameSolid(canvas, Moved(band, dx, dy), border);
  }

  const platform::TColor fill = ColourOf(colours.Fill);
  const TWindowRect& w = r.Window;
  const TWindowRect& inner = r.Inner;
  // Four strips fill the space between the window's outline and Inner. They start one pixel in to
  // spare the outline, and overlap at the corners, which does no harm in a single colour.
  FillSolid(canvas, Moved({w.left + 1, w.top + 1, inner.left, w.bottom - 1}, dx, dy), fill);
  FillSolid(canvas, Moved({w.left + 1, w.top + 1, w.right - 1, inner.top}, dx, dy), fill);
  FillSolid(canvas, Moved({w.left + 1, inner.bottom, w.right - 1, w.bottom - 1}, dx, dy), fill);
  FillSolid(canvas, Moved({inner.right, w.top + 1, w.right - 1, w.bottom - 1}, dx, dy), fill);

  // The caption's text is the window's.
  const std::u16string& text = Parent() != nullptr ? Parent()->Caption : Caption;
  canvas.Font = CaptionFont;
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  // A space stands in for an empty caption, so the height is measured from a real character.
  const int32_t height = canvas.TextExtent(text.empty() ? u" " : text).cy;
  // Unraised text is centred with the odd pixel left below: in a band from 4 to 22, text 13 high
  // starts at 4 + 5 / 2 = 6.
  const int32_t top = TextRaised ? CaptionTextTop(r.Caption, height)
                                 : r.Caption.top + (r.Caption.Height() - height) / 2;
  canvas.PushClipRect(Moved(r.Caption, dx, dy));
  // The shadow goes first, one pixel to the right on the same row, so that the text covers it. The
  // clip around both cuts a long caption at the band's edge.
  if (colours.Shadowed) {
    canvas.Font.Color = ColourOf(colours.TextShadow);
    canvas.TextOut(dx + r.Caption.left + 5, dy + top, text);
  }
  canvas.Font.Color = ColourOf(colours.Text);
  canvas.TextOut(dx + r.Caption.left + 4, dy + top, text);
  canvas.PopClip();
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
}

// The frame and client area are made on the first call; a later call just changes the face colour.
void TDialogForm::DrawOwnFrame(platform::TColor face) {
  if (fFrame == nullptr) {
    // Read before the border style changes and set again afterwards, so that losing the desktop's
    // border does not alter the size the form had.
    const int32_t width = Width(), height = Height();
    fFrame = &CreateNamed<TDialogFrame>("OwnFrame");
    fFrame->SetParent(this);
    fClient = &CreateNamed<platform::TControl>("ClientArea");
    fClient->SetParent(this);
    BorderStyle = platform::TBorderStyle::bsNone;
    OnWindowActivation = [this](bool active) {
      fFrame->Active = active;
      ExceptionDialogState().CaptionActive = active;
    };
    // A double click on the caption maximizes a window that can be sized,
    // or restores it.
    fFrame->OnDblClick = [this] {
      if (!fFrame->SizingBorder) return;
      WindowState = WindowState == platform::TWindowState::wsMaximized ? platform::TWindowState::wsNormal
                                                                       : platform::TWindowState::wsMaximized;
    };
    SetBounds(Left(), Top(), width, height);
    // Called outright, so the new controls get their bounds even if SetBounds finds nothing to
    // change.
    Resize();
  }
  fFrame->Color = face;
  fClient->Color = face;
}

void TDialogForm::SetOwnFrameStyle(bool sizingBorder, bool textRaised) {
  if (fFrame == nullptr) return;
  // Must be taken before the new style is stored, because Margins reads SizingBorder from the
  // frame.
  const TWindowRect before = Margins();
  fFrame->SizingBorder = sizingBorder;
  fFrame->TextRaised = textRaised;
  // The client area keeps its size: the window grows or shrinks around it.
  const TWindowRect after = Margins();
  // Side margins going from 3 and 3 to 4 and 4 give 8 - 6 = 2 more pixels of width. TextRaised
  // does not enter into Margins, so changing it alone leaves the size as it was.
  const int32_t dw = after.left + after.right - before.left - before.right;
  const int32_t dh = after.top + after.bottom - before.top - before.bottom;
  if (dw != 0 || dh != 0) SetBounds(Left(), Top(), Width() + dw, Height() + dh);
  Resize();
}

void TDialogForm::KeepOnTop(bool topMost) {
  FormStyle = topMost ? platform::TFormStyle::fsStayOnTop : platform::TFormStyle::fsNormal;
}

// The result holds four distances, not a rectangle, so its Width() and Height() mean nothing. The
// caption's height is part of the top distance.
TWindowRect TDialogForm::Margins() const {
  if (fFrame != nullptr)
    return FrameMargins(kOwnFrameMetrics.CXFRAME, kOwnFrameMetrics.CYFRAME, kOwnFrameMetrics.CYCAPTION,
                        fFrame->SizingBorder);
  const TDialogSystemMetrics desktop;
  return {desktop.CXFRAME, desktop.CYFRAME + desktop.CYCAPTION, desktop.CXFRAME, desktop.CYFRAME};
}

TDialogSystemMetrics TDialogForm::FrameMetrics() const {
  return fFrame != nullptr ? kOwnFrameMetrics : TDialogSystemMetrics{};
}

TWindowRect TDialogForm::WindowRectFor(int32_t left, int32_t top, int32_t clientWidth, int32_t clientHeight) const {
  const TWindowRect m = Margins();
  return RectAt(left, top, clientWidth + m.left + m.right, clientHeight + m.top + m.bottom);
}

// The counterpart of WindowRectFor. With the own frame the form's bounds are the whole window;
// under the desktop's frame their width and height are the client area's, so the margins come off.
void TDialogForm::SetWindowRect(const TWindowRect& window) {
  if (fFrame != nullptr) {
    SetBounds(window.left, window.top, window.Width(), window.Height());
    return;
  }
  // The desktop's frame stands around the form.
  const TWindowRect m = Margins();
  SetBounds(window.left, window.top, window.Width() - m.left - m.right, window.Height() - m.top - m.bottom);
}

int32_t TDialogForm::WindowWidth() const {
  if (fFrame != nullptr) return Width();
  const TWindowRect m = Margins();
  return Width() + m.left + m.right;
}

int32_t TDialogForm::WindowHeight() const {
  if (fFrame != nullptr) return Height();
  const TWindowRect m = Margins();
  return Height() + m.top + m.bottom;
}

void TDialogForm::Resize() {
  if (fFrame != nullptr) {
    // The frame is sized first because ClientRect is computed from its size. A window smaller than
    // its frame gives a negative client size, which is held at 0.
    fFrame->SetBounds(0, 0, Width(), Height());
    const TWindowRect client = fFrame->ClientRect();
    fClient->SetBounds(client.left, client.top, std::max(0, client.Width()), std::max(0, client.Height()));
  }
  platform::TForm::Resize();
}

}  // namespace qm::crashreport
