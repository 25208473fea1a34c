// Page controls: pages, the active page, and turning by tab clicks.
#include "platform/window/page_control.h"

#include <algorithm>
#include <stdexcept>

#include "platform/window/menus.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

// Keeps a page control's list of sheets in step with each sheet's pointer back to its control.
// SetPageControl takes a sheet out of its old control before adding it to the new one, and a dying
// sheet leaves the same way. Each change of the active page ends in ShowOnly, which sets
// fActivePage and the pages' Visible flags together. Both sides hold plain pointers, so each
// clears the other's when it goes.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* page_control) {
  // Removal comes before fPageControl changes: RemovePage may need the sheet's PageIndex, which
  // reads it.
  if (fPageControl != nullptr) fPageControl->RemovePage(*this);
  fPageControl = page_control;
  SetParent(page_control);
  if (fPageControl != nullptr) fPageControl->InsertPage(*this);
}

int TTabSheet::PageIndex() const {
  if (fPageControl == nullptr) return -1;
  const auto& pages = fPageControl->fPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

TPageControl::~TPageControl() {
  for (TTabSheet* page : fPages) page->fPageControl = nullptr;
}

TTabSheet& TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount())
    throw std::out_of_range("page index " + std::to_string(index) + " out of range");
  return *fPages[static_cast<size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet& page) {
  fPages.push_back(&page);
  PlacePage(page);
  // The first sheet becomes active at once, as does one added while no page is active.
  if (fActivePage == nullptr)
    ShowOnly(&page);
  else
    page.Visible = false;
}

void TPageControl::PlacePage(TTabSheet& page) const {
  page.SetBounds(0, kTabHeight, Width(), std::max(0, Height() - kTabHeight));
}

void TPageControl::Resize() {
  for (TTabSheet* page : fPages) PlacePage(*page);
  TControl::Resize();
}

void TPageControl::RemovePage(TTabSheet& page) {
  if (fActivePage == &page) {
    // The successor is sought before the erase, while the page still has an index to search from.
    // The search ends at the page itself when no other tab is visible; then no page is active.
    TTabSheet* next = FindNextPage(&page, true);
    if (next == &page) next = nullptr;
    std::erase(fPages, &page);
    ShowOnly(next);
    return;
  }
  std::erase(fPages, &page);
}

void TPageControl::ShowOnly(TTabSheet* page) {
  fActivePage = page;
  for (TTabSheet* each : fPages) each->Visible = each == page;
}

bool TPageControl::SetActivePage(TTabSheet* page) {
  if (page != nullptr && page->fPageControl != this) return false;
  ShowOnly(page);
  return true;
}

bool TPageControl::SetActivePageIndex(int index) {
  // -1 is what ActivePageIndex gives for no active page, so a saved index can be set back.
  if (index == -1) return SetActivePage(nullptr);
  if (index < 0 || index >= PageCount()) return false;
  return SetActivePage(fPages[static_cast<size_t>(index)]);
}

bool TPageControl::ClickTab(int index) {
  if (!Enabled || index < 0 || index >= PageCount()) return false;
  TTabSheet* page = fPages[static_cast<size_t>(index)];
  if (!page->TabVisible || page == fActivePage) return false;
  bool allow = true;
  if (OnChanging) OnChanging(allow);
  if (!allow) return false;
  // The page is shown before OnChange runs, so the handler already finds it in ActivePage.
  ShowOnly(page);
  if (OnChange) OnChange();
  return true;
}

TTabSheet* TPageControl::FindNextPage(const TTabSheet* current, bool forward) const {
  const int count = PageCount();
  if (count == 0) return nullptr;
  const int start = current == nullptr ? (forward ? -1 : count) : current->PageIndex();
  for (int step = 1; step <= count; ++step) {
    // Adding count keeps the remainder from being negative: going back from page 0 of 3 gives (-1
    // % 3 + 3) % 3 = 2.
    const int index = ((start + (forward ? step : -step)) % count + count) % count;
    if (fPages[static_cast<size_t>(index)]->TabVisible) return fPages[static_cast<size_t>(index)];
  }
  return nullptr;
}

void TPageControl::Paint(TCanvas& canvas, const TRect& area) {
  TControl::Paint(canvas, area);
  int32_t left = area.Left;
  for (TTabSheet* page : fPages) {
    if (!page->TabVisible) continue;
    canvas.Font = Font;
    const std::u16string caption = StripHotkey(page->Caption);
    const int32_t width = canvas.TextExtent(caption).cx + 4 * kTextMargin;
    const TRect tab{left, area.Top, left + width, area.Top + kTabHeight};
    PaintBox(canvas, tab, page == fActivePage ? clWindow : Color);
    PaintCentredText(canvas, tab, caption, Font);
    left += width;
  }
}

}  // namespace qm::platform
