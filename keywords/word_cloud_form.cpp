// The word-cloud window's work.
#include "keywords/word_cloud_form.h"

#include <cmath>
#include <limits>

#include "platform/rt/globals.h"
#include "platform/toolhub/defaults.h"
#include "platform/toolhub/toolhub.h"

namespace qm::keywords {

using platform::TPrinterInfoRec;
using platform::TRect;
using platform::TTextSize;

namespace {

// Larger pictures than this cannot be drawn.
constexpr double kLargestPicture = 32767;
constexpr int32_t kLowestWeight = 2;

// The indexes under which the printer record gives the sides of its page; PageRectOf reads them in
// the order TRect takes its fields.
enum TPageSide { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

TRect PageRectOf(const TPrinterInfoRec& info) {
  return {info.PageRect(kLeft), info.PageRect(kTop), info.PageRect(kRight), info.PageRect(kBottom)};
}

// Zero sizes when the record cannot give a picture.
TTextSize PictureSizeOrNothing(const TPrinterInfoRec& info) {
  const TRect page = PageRectOf(info);
  const int32_t units_per_inch = info.UnitsPerInch();
  if (units_per_inch <= 0 || page.IsEmpty() || page.Left < 0 || page.Top < 0) return {};
  // Units to inches to screen pixels, rounded to the nearest whole: 2100 units at 254 per inch on
  // a screen of 96 pixels per inch are 793.7, so 794 pixels.
  const auto pixels = [units_per_inch](int64_t units, platform::TDeviceCap cap) {
    return std::nearbyint(static_cast<double>(units) / units_per_inch * platform::GetDeviceCaps(cap));
  };
  const double width = pixels(static_cast<int64_t>(page.Right) - page.Left, platform::TDeviceCap::LOGPIXELSX);
  const double height = pixels(static_cast<int64_t>(page.Bottom) - page.Top, platform::TDeviceCap::LOGPIXELSY);
  // The limits are tested while the sizes are still doubles, because casting a double too large
  // for int32_t is undefined. One bad side empties both, so UsablePrinterInfo need look at cx
  // alone.
  if (width < 1 || height < 1 || width > kLargestPicture || height > kLargestPicture) return {};
  return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

TPrinterInfoRec UsablePrinterInfo(const TPrinterInfoRec& info) {
  if (PictureSizeOrNothing(info).cx > 0) return info;
  TPrinterInfoRec defaults;
  platform::FillDefaults(defaults);
  return defaults;
}

// Cuts at every tab, so n tabs give n + 1 lines: two tabs in a row leave an empty line between
// them, and a text without tabs comes back whole as one line, even when it is empty.
std::vector<std::u16string> SplitAtTabs(const std::u16string& text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  for (std::size_t tab = text.find(u'\t'); tab != std::u16string::npos; tab = text.find(u'\t', start)) {
    lines.push_back(text.substr(start, tab - start));
    start = tab + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

TTextSize PictureSizeOfPrinterPage(const TPrinterInfoRec& info) {
  return PictureSizeOrNothing(UsablePrinterInfo(info));
}

TFormWordCloud::TFormWordCloud() {
  TPrinterInfoRec stored;
  platform::GetPrinterInfo(stored);
  // The record kept is the one that passed the test, or the defaults, so that printing later sets
  // the same page the picture was sized from.
  fPrintInfo = UsablePrinterInfo(stored);
  const TTextSize size = PictureSizeOfPrinterPage(fPrintInfo);
  fImage = std::make_unique<platform::TImage>(size.cx, size.cy);
  fCloud = std::make_unique<TWordCloud>(size.cx, size.cy, kLowestWeight, std::numeric_limits<int32_t>::max(), nullptr);
}

void TFormWordCloud::ComputeTheCloud(datamodel::TQMBaseDataClass* Alist, const std::u16string& aCaption,
                                     TWordCloudWordGetNext source, int32_t aMinFreq, int32_t AmaxFreq,
                                     int32_t ATotalCount) {
  Caption = aCaption;
  BaseList = Alist;
  if (BaseList != nullptr) BaseList->nextWordCloudNum = 0;

  platform::TWordCloudSettingsRec settings;
  platform::GetWordCloudSettings(settings);
  fCloud->background = static_cast<TCloudShape>(settings.BackgroundShape());
  fCloud->words_alternately_vertical = settings.AlternateVertical();
  platform::textsett_rec32 text_settings;
  platform::GetTextSettings(text_settings);
  platform::TCanvas& canvas = fImage->Canvas();
  canvas.Font.Name = text_settings.Typeface().FaceName();
  platform::TColoursAndTypefacesRec colours;
  platform::GetDefaultColoursAndTypefaces(colours);
  fCloud->pencolour = colours.CloudColour(0);
  fCloud->scrollbox_background_colour = colours.CloudColour(1);
  fCloud->wordcolour = colours.CloudColour(2);
  fCloud->shapefillcolour = colours.CloudColour(3);

  // The settings, the source and both weight bounds go into the cloud before the first drawing
  // call, since the words are drawn at once from what it holds then.
  fCloud->fOnWordCloudWordGetNext = std::move(source);
  fCloud->SetMaxWordFreq(AmaxFreq);
  fCloud->SetMinWordFreq(aMinFreq);
  fCloud->DisplayFramingRect(canvas);
  fCloud->DisplayTheWords(canvas, ResortAfterLoading, ATotalCount);
  // Cleared only after the drawing has used it, so a later refresh takes the words in source order
  // unless the flag is set again.
  ResortAfterLoading = false;
}

void TFormWordCloud::GvGlowButtonCopyClick() {
  // The highlight is drawn into the picture itself, so it has to be taken off before the recording
  // is made.
  fCloud->TryToClearAnyHighlightedRect(fImage->Canvas());
  const std::unique_ptr<platform::TMetafile> wmf = platform::ImageToMetafile(*fImage);
  if (OnCopyToClipboard) OnCopyToClipboard(*wmf);
}

void TFormWordCloud::GvGlowButtonPrintClick(platform::TPrinter& printer) {
  printer.SetPage(fPrintInfo.UnitsPerInch(), PageRectOf(fPrintInfo));
  printer.BeginDoc();
  // Once BeginDoc has started the job, an exception in any step up to and including EndDoc aborts
  // it; SetPage and BeginDoc stay outside the block.
  try {
    fCloud->TryToClearAnyHighlightedRect(fImage->Canvas());
    const std::unique_ptr<platform::TMetafile> wmf = platform::ImageToMetafile(*fImage);
    platform::PlayEnhMetaFile(printer.Canvas(), *wmf, printer.PageRect());
    printer.EndDoc();
  } catch (...) {
    printer.Abort();
    throw;
  }
}

void TFormWordCloud::GvGlowButtonRefreshClick() {
  if (BaseList == nullptr) return;
  // The source is passed by value, so ComputeTheCloud can move its own copy back into the cloud
  // member it was taken from.
  ComputeTheCloud(BaseList, Caption, fCloud->fOnWordCloudWordGetNext, fCloud->min_freq(), fCloud->max_freq(),
                  BaseList->Count());
}

void TFormWordCloud::GvScrollBox1MouseMove(int32_t X, int32_t Y) {
  const int32_t s = fCloud->ItemAt(fImage->Canvas(), X, Y);
  // s is the word's grid row; the list's details are asked by entry index.
  if (s != 0 && BaseList != nullptr)
    DetailLines = SplitAtTabs(BaseList->EntryDetailsAsString(s - 1));
  else
    DetailLines.clear();
  platform::MyYieldProcess();
}

}  // namespace qm::keywords
