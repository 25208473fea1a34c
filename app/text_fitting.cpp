// Fitting names to a width by measuring them as the painting layer draws.
#include "app/text_fitting.h"

#include "platform/ui/image.h"

namespace qm::app {

namespace {

constexpr char16_t kEllipsis[] = u"...";

}  // namespace

std::u16string ShortenedToWidth(const std::u16string& text, int32_t width, const platform::TFont& font) {
  platform::TImage measuring(1, 1);
  platform::TCanvas& canvas = measuring.Canvas();
  canvas.Font = font;
  auto fits = [&](const std::u16string& shown) { return canvas.TextExtent(shown).cx <= width; };
  if (fits(text)) return text;
  std::size_t kept = text.size() > 1 ? text.size() - 1 : 0;
  while (kept > 1 && !fits(kEllipsis + text.substr(text.size() - kept))) --kept;
  return kEllipsis + text.substr(text.size() - kept);
}

}  // namespace qm::app
