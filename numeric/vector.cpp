// The two instantiations of the vector twins.
#include "numeric/vector.h"

#include "numeric/vector_compute_impl.h"
#include "numeric/vector_core_impl.h"
#include "numeric/vector_files_impl.h"

namespace qm::numeric {

template class TNumVector<double>;
template class TNumVector<int32_t>;

}  // namespace qm::numeric
