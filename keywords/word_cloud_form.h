// TFormWordCloud: the word-cloud window, without its window. It owns the
// picture the cloud is drawn on (one printed page in size), draws the
// words of a list into it, shows the details of the row under the
// pointer, and copies and prints the picture as a recording.
//
// The window layer puts the picture in a scroll box and calls the event
// handlers below; until then they are called directly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "keywords/word_cloud.h"
#include "platform/toolhub/records.h"
#include "platform/ui/image.h"
#include "platform/ui/metafile.h"
#include "platform/ui/printer.h"

namespace qm::keywords {

// The picture size, in pixels, of the printer's page: its width and height
// in inches times the screen's pixels per inch. A record whose units per
// inch or page cannot give a picture is replaced by the default printer.
platform::TTextSize PictureSizeOfPrinterPage(const platform::TPrinterInfoRec& info);

class TFormWordCloud {
public:
  // FormCreate: reads the printer information and makes the picture and
  // the cloud (weights from 2 up, no source yet).
  TFormWordCloud();

  // Draws the words of Alist (given by source) anew.
  void ComputeTheCloud(datamodel::TQMBaseDataClass* Alist, const std::u16string& aCaption, TWordCloudWordGetNext source,
                       int32_t aMinFreq, int32_t AmaxFreq, int32_t ATotalCount);

  // Copy: the picture, as a recording, goes to OnCopyToClipboard.
  void GvGlowButtonCopyClick();
  // Print: the picture, as a recording, fills the printer's page. The
  // printer's page is set from the printer information; a failure aborts
  // the job and is raised again.
  void GvGlowButtonPrintClick(platform::TPrinter& printer);
  // Refresh: the same words again, in the order the list gives them.
  void GvGlowButtonRefreshClick();
  // The pointer at (X, Y) of the picture: the word there is highlighted and
  // its row's details fill DetailLines; elsewhere DetailLines is emptied.
  void GvScrollBox1MouseMove(int32_t X, int32_t Y);

  // Installed by the window layer: puts a copy of the recording on the
  // clipboard.
  std::function<void(const platform::TMetafile&)> OnCopyToClipboard;

  std::u16string Caption;
  // The side panel's label: one line per column of the row under the
  // pointer.
  std::vector<std::u16string> DetailLines;
  // Sort the words by weight before placing them (the next computation
  // only).
  bool ResortAfterLoading = false;
  datamodel::TQMBaseDataClass* BaseList = nullptr;
  platform::TPrinterInfoRec fPrintInfo;

  platform::TImage& Image() { return *fImage; }
  TWordCloud& cloud() { return *fCloud; }

private:
  std::unique_ptr<platform::TImage> fImage;
  std::unique_ptr<TWordCloud> fCloud;
};

}  // namespace qm::keywords
