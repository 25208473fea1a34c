// How the program's heap treats memory it frees. The tools read texts in
// chunks of megabytes and build tables and lists of a similar size one
// after the other; by default the C library hands each freed large block
// back to the system and the next one is faulted in again page by page,
// which on a virtual machine costs more than the work done in it.
#pragma once

namespace qm::platform {

// Called once at the start of the program, before any work: blocks of up
// to tens of megabytes come from the heap and stay with the program when
// freed, so that the next chunk, table or list reuses them.
void KeepFreedMemoryForReuse();

}  // namespace qm::platform
