// Progress of a workbook save: the event a caller may assign, and the
// running fraction the writer reports through it.
//
// The writer reports 0 when it starts, fixed marks after the shared
// strings, the drawings and the globals, then after every cell record a
// share of the rest up to 0.9, and 1 at the end.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::xlswriter {

// Receives the fraction of the work done, 0 to 1.
using TProgressEvent = std::function<void(double ProgressRate)>;

class TWriterProgress {
 public:
  explicit TWriterProgress(const TProgressEvent& AOnProgress) : FOnProgress(AOnProgress) {}

  // Sets the fraction done and reports it.
  void SetRate(double ARate);
  // Shares what is left up to 0.9 among ACellCount cell records; nothing
  // for a count of 0.
  void ShareAmongCells(int64_t ACellCount);
  // One more cell record written.
  void CellWritten();

  double ProgressRate() const { return FProgressRate; }

 private:
  // Calls the event, when assigned, with the rate kept within 0..1.
  void DoProgress() const;

  const TProgressEvent& FOnProgress;
  double FProgressRate = 0;
  double FProgressForOneCell = 0;
};

}  // namespace qm::xlswriter
