// The chosen-texts file: the 57-byte header of the suite's data files (the
// controller's signature and "QUILLMARK_CHOSEN_TEXTS_(<signature>)"), the
// running totals, the texts, the folders and the notes.
//
// A file is read whole before the set takes anything from it, so a foreign,
// truncated or damaged file leaves the set as it was.
#include <string>

#include "platform/rt/tables.h"
#include "textinput/chosen_files.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

// Whichever tool writes, the file carries the controller's signature.
int32_t ChosenTextsSignature() { return CurrentSignature(tool_type::Controller); }

std::string ChosenTextsHeaderText(int32_t signature) {
  return "QUILLMARK_CHOSEN_TEXTS_(" + std::to_string(signature) + ")";
}

}  // namespace

bool TSharedChosenFilesClass::SaveToStream(TStream& Stream) {
  try {
    fCheck = TCheckSignature{};
    fCheck.tool_signature = ChosenTextsSignature();
    fCheck.header_size = TCheckSignature::kSize;
    fCheck.check_height = version;
    fCheck.check_width = 0;
    fCheck.SetListSignature(ChosenTextsHeaderText(fCheck.tool_signature));
    return WriteCheckSignature(Stream, fCheck) && fExtraStats.SaveToStream(Stream) &&
           fFiles.SaveToStream(Stream) && fFolders.SaveToStream(Stream) && fNotes.SaveToStream(Stream);
  } catch (...) {
    return false;
  }
}

bool TSharedChosenFilesClass::ReadFromStream(TStream& Stream) {
  try {
    TCheckSignature header;
    if (!ReadCheckSignature(Stream, header)) return false;
    const int32_t signature = ChosenTextsSignature();
    if (header.tool_signature != signature || header.ListSignature() != ChosenTextsHeaderText(signature))
      return false;

    TExtraStats stats;
    TChosenFilesList files;
    TChosenFoldersList folders = fFolders;
    TChosenNotesList notes = fNotes;
    if (!stats.LoadFromStream(Stream) || !files.LoadFromStream(Stream)) return false;
    // The oldest layout (totals version 0) kept its folders as 8-bit text.
    if (!folders.ReadFromStream(Stream, stats.data.version != 0) || !notes.ReadFromStream(Stream)) return false;
    for (int32_t i = 0; i < files.Count(); ++i)
      if (files[i].data.folder_index >= folders.Count()) return false;

    fCheck = header;
    version = header.check_height;
    fExtraStats = stats;
    fFolders = std::move(folders);
    fNotes = std::move(notes);
    for (int32_t i = 0; i < files.Count(); ++i)
      fFiles.Add(std::make_unique<TChosenFileHolder>(files[i].data));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qm::textinput
