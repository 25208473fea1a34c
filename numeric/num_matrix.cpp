// The two instantiations of the shared matrix: doubles and 32-bit integers.
#include "numeric/num_matrix.h"

#include "numeric/num_matrix_core_impl.h"
#include "numeric/num_matrix_files_impl.h"
#include "numeric/num_matrix_products_impl.h"
#include "numeric/num_matrix_rearrange_impl.h"
#include "numeric/num_matrix_stats_impl.h"
#include "numeric/num_matrix_xml_impl.h"

namespace qm::numeric {

template class TNumMatrix<double>;
template class TNumMatrix<int32_t>;

}  // namespace qm::numeric
