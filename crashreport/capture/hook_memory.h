// The memory side of hooking in this process: writing into pages that are
// not writable (code, relocated tables), each page made writable only for
// the write and given its protection back afterwards, and taking pages for
// trampolines within reach of a 32-bit displacement from the code they
// serve.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::crashreport {

// The protection (PROT_ flags) of the mapping that holds Address, from the
// kernel's list of the process's mappings; -1 when no mapping holds it.
int ProtectionOfAddress(uintptr_t Address);

// How many of the Wanted bytes at Address can be read: up to the end of
// the readable mapping that holds it; 0 when none holds it.
size_t ReadableBytesAt(uintptr_t Address, size_t Wanted);

// Copies Count bytes from Source to Destination, which may lie in pages
// that are not writable: those are made writable (keeping their other
// rights) for the copy and given their protection back. When the bytes lie
// within one aligned 8-byte word, that word is written in one store, so a
// thread running the code meanwhile sees either the old or the new bytes.
// False, writing nothing, when a page is not mapped or cannot be made
// writable.
bool WriteProtectedBytes(void* Destination, const void* Source, size_t Count);

// One page, readable and writable, not executable yet, that lies within
// 2 GB less a margin of Near in either direction; null when no free place
// within reach is found.
void* AllocatePageNear(uintptr_t Near);
// Makes a page taken by AllocatePageNear executable and no longer writable.
bool SealCodePage(void* Page);
// Gives back a page taken by AllocatePageNear.
void FreeCodePage(void* Page);

inline constexpr size_t kHookPageSize = 4096;

}  // namespace qm::crashreport
