// Finding a workbook file by name for OpenFileAndSearch: an absolute name
// as given, else in the base folder when one is set, else in the folder of
// the running program.
#pragma once

#include <string>

namespace qm::gridxls {

bool IsAbsolutePath(const std::u16string& FileName);

// The name of the file found; raises "Can't find the file "%s"" naming
// the absolute name, the joined name in the base folder, or the bare name.
std::u16string SearchFile(const std::u16string& BasePath, const std::u16string& FileName);

}  // namespace qm::gridxls
