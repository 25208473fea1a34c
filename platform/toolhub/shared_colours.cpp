// The program's copy of the default colours and typefaces.
#include "platform/toolhub/shared_colours.h"

namespace qm::platform {

TColoursAndTypefacesRec global_colours_and_typefaces;

}  // namespace qm::platform
