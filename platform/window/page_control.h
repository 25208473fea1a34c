// TPageControl and TTabSheet: pages stacked in one place with a tab each;
// only the active page shows. The program turns pages with SetActivePage
// quietly; the user's turn (ClickTab) asks OnChanging first, which may
// refuse it, and tells OnChange after. A page whose tab is hidden cannot
// be clicked, and while it is active its contents still show. When the
// active page goes, the next page with a visible tab (or the one before)
// becomes active.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/control.h"

namespace qm::platform {

class TPageControl;

class TTabSheet : public TControl {
public:
  ~TTabSheet() override;

  TPageControl* PageControl() const { return fPageControl; }
  // Moves the sheet to the end of the page control's pages (and into it
  // as its parent); nullptr takes it out.
  void SetPageControl(TPageControl* page_control);
  // The sheet's place among its control's pages, -1 outside one.
  int PageIndex() const;

  bool TabVisible = true;
  int32_t ImageIndex = -1;

private:
  friend class TPageControl;
  TPageControl* fPageControl = nullptr;
};

class TPageControl : public TControl {
public:
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(fPages.size()); }
  // Raises std::out_of_range outside 0 .. PageCount() - 1.
  TTabSheet& Pages(int index) const;

  TTabSheet* ActivePage() const { return fActivePage; }
  // A page of another control (or none, nullptr) is refused: false.
  bool SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return fActivePage == nullptr ? -1 : fActivePage->PageIndex(); }
  bool SetActivePageIndex(int index);

  // The user clicks the page's tab. False when the turn did not happen
  // (no such page, its tab hidden, already active, or refused).
  bool ClickTab(int index);
  std::function<void(bool& AllowChange)> OnChanging;
  std::function<void()> OnChange;

  // The next page after (or before) current with a visible tab, going
  // round; nullptr when there is none.
  TTabSheet* FindNextPage(const TTabSheet* current, bool forward) const;

  // The height of the row of tabs above the pages.
  static constexpr int32_t kTabHeight = 20;

protected:
  // The pages fill the control below the tabs.
  void Resize() override;
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  friend class TTabSheet;
  void PlacePage(TTabSheet& page) const;
  void InsertPage(TTabSheet& page);
  void RemovePage(TTabSheet& page);
  void ShowOnly(TTabSheet* page);

  std::vector<TTabSheet*> fPages;
  TTabSheet* fActivePage = nullptr;
};

}  // namespace qm::platform
