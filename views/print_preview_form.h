// TQMFormPrintPreview: the window that shows one printed page of a grid at
// a chosen zoom. It lays out nothing itself: the grid paints the page and
// hands it over (KeepPage), and every user command becomes a command
// number sent to the grid's handler. Changes of orientation, colour,
// header and footer are written into the grid's print settings and
// reported through OnPrintSettingsChanged. Its buttons stand in a row
// above two pages: the page itself, and the header and footer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/metafile.h"
#include "platform/window/check_box.h"
#include "platform/window/combo_box.h"
#include "platform/window/edit.h"
#include "platform/window/mouse_buttons.h"
#include "platform/window/page_control.h"
#include "platform/window/panel.h"
#include "views/glow_button.h"
#include "views/grid_print_preview.h"
#include "views/printing_images.h"
#include "views/stylable_form.h"

namespace qm::views {

inline constexpr int32_t kPrintPreviewHelpContext = 1340;

using TPrinterInfoChangeEvent = std::function<void(const TQMPrinter_rec& X)>;

// The control the page is painted on, inside the scroll box: a control of
// the program's own drawing, so a screen paints it as it paints the grids,
// and hands it the mouse that drags the page.
class TPreviewPageView final : public platform::TControl, public platform::TMouseTarget {
public:
  std::function<void(platform::TCanvas& canvas, const platform::TRect& area)> OnPaint;
  // The mouse, from the view's top left: the left button pressed, and
  // moved with the left button held or not.
  std::function<void(int32_t X, int32_t Y)> OnLeftDown;
  std::function<void(bool left_button_down, int32_t X, int32_t Y)> OnMove;

  void MouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) override;

protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;

private:
  bool fLeftDown = false;
};

class TQMFormPrintPreview : public TGvStylableForm {
public:
  TQMFormPrintPreview(TQMPrinter_rec& aPrintInfo, TPrinterInfoChangeEvent aOnPrintInfoChanged);
  ~TQMFormPrintPreview() override;

  // The row of buttons (pictures of the printing image list, each with
  // its hint), with the zoom box among them.
  TGlowButton& ToolButtonZoom100;
  TGlowButton& ToolButtonFitToPage;
  platform::TComboBox& ComboBoxZoom;
  TGlowButton& ToolButtonLastPage;
  TGlowButton& ToolButtonNextPage;
  TGlowButton& ToolButtonPrint;
  TGlowButton& ToolButtonPortrait;
  TGlowButton& ToolButtonLandscape;
  TGlowButton& ToolButtonMonochrome;
  TGlowButton& ToolButtonHelp;
  platform::TPageControl& GvPageControl1;
  platform::TTabSheet& PagePreview;
  platform::TPanel& ScrollBox;  // the visible part of the page
  TPreviewPageView& PageView;   // fills the scroll box
  platform::TTabSheet& PageHeaderFooter;
  platform::TPanel& GroupHeader;
  platform::TEdit& EditHeader;
  platform::TCheckBox& CheckBoxHeader;
  platform::TPanel& GroupFooter;
  platform::TEdit& EditFooter;
  platform::TCheckBox& CheckBoxFooter;

  // The pictures of the colour button: printing in colour, or not.
  static constexpr int32_t kColourImage = kImageColour;
  static constexpr int32_t kMonochromeImage = kImageMonochrome;

  // The receiver of the commands (not owned); set by the grid.
  TBaseHandler* CellHandler = nullptr;
  // The printer's name; empty when none is chosen.
  std::u16string PrinterName;

  // The page the grid painted; an empty page shows nothing. The caption
  // names the printer and orientation, or says the page is empty.
  void KeepPage(std::unique_ptr<platform::TMetafile> page);
  void KeepPage(std::unique_ptr<platform::TMetafile> page, const std::u16string& empty_caption);
  void SetPageCaption(const std::u16string& empty_caption);
  bool AnythingToShow() const { return fAnythingToShow; }
  // "<printer>, <orientation>".
  std::u16string PrinterAndOrientation() const;
  // The kept page drawn at the zoom (an image zoom% of the page's size).
  // Empty before a page is kept.
  std::unique_ptr<platform::TImage> ShowTheMetafile();

  // Where the last preview window stood, shared by every preview: unknown
  // at start; the first showing stands the window beside the main window,
  // later ones where the last was when it was closed or destroyed.
  struct TRecordedBounds {
    platform::TRect rect;
    bool known = false;
  };
  static TRecordedBounds& LastBounds();
  // The settings file that keeps the place between runs; empty (as at
  // start) keeps it for the run only. The first showing of a run takes
  // the place from it when it has one.
  static void KeepPlaceIn(std::string file_name);

  // The smallest size that shows every control: the whole row of buttons,
  // and the header and footer.
  platform::TTextSize MinimumSize() const;

  // The zoom shared by every preview, in per cent; 50 at start.
  static int32_t Zoom();
  static void SetZoom(int32_t percent);
  int32_t PageFitsScrollboxPercent() const { return page_fits_scrollbox_percent; }

  // User actions.
  void FormShow();
  void FormResize();
  void ComboBoxZoomChange();
  void ToolButtonFitToPageClick();
  void ToolButtonZoom100Click();
  void ToolButtonNextPageClick() { Send(kPreviewNextPage); }
  void ToolButtonLastPageClick() { Send(kPreviewPreviousPage); }
  void ToolButtonPrintClick() { Send(kPreviewPrint); }
  void ToolButtonHelpClick() { Send(kPrintPreviewHelpContext); }
  void ToolButtonPortraitOrLandscapeClick(bool landscape);
  void ToolButtonMonochromeClick();
  // Enter in the header or footer edit stores its text; shown := not empty.
  void EditFooterOrHeaderChanged(bool header);
  // A "Show" box clicked, or the header and footer page left.
  void CheckBoxHeaderOrFooterVisibleClick();
  // Page Down and Page Up turn the page, Ctrl+P prints, Escape closes.
  void FormKeyDown(uint16_t& Key, platform::TShiftState Shift);
  // Leaving the header and footer page stores what it shows.
  void GvPageControl1Changing(bool& AllowChange);
  void FormActivate();
  void FormClose();
  void FormDestroy();

  // Dragging the page image inside the scroll box; X and Y are from the
  // image's top left (the page view's mouse is turned into these).
  void MMouseDown(int32_t X, int32_t Y);
  void MMouseMove(bool left_button_down, int32_t X, int32_t Y);
  int32_t ImageLeft() const { return fImageLeft; }
  int32_t ImageTop() const { return fImageTop; }

private:
  void LayOutControls();
  void PlaceButtonRow();
  void ShowColourImage();
  // The place the window was left in, for this run and the next ones.
  void RecordPlace();
  // The recorded place, or beside the main window the first time; either
  // way wholly on the screen, at no less than the minimum size where the
  // screen has room for it.
  void TakeRecordedPlace();
  // The kept page's size at the zoom; also where dragging it must stop.
  platform::TTextSize ZoomedPageSize();
  void PaintPage(platform::TCanvas& canvas, const platform::TRect& area);
  void FillZoomBox();
  void ApplyZoom(int32_t percent);
  void ApplyPageSizes();
  void SettingsChanged();
  void Send(int32_t command);
  platform::TTextSize PagePixels() const;

  TQMPrinter_rec& fPrintInfo;
  TPrinterInfoChangeEvent fPrintSettingsChanged;
  bool PPBusy = true;
  bool fFillingControls = false;
  bool fAnythingToShow = false;
  bool fSending = false;
  std::unique_ptr<platform::TMetafile> fPage;
  int32_t page_fits_scrollbox_percent = 50;
  int32_t LX = 0, LY = 0, SX = 0, SY = 0;
  int32_t fImageLeft = 0, fImageTop = 0;
};

}  // namespace qm::views
