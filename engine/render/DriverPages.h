#pragma once
// The software GL driver's compiler library (llvmpipe's LLVM) is large, and loading it touches
// much of it once (relocations, symbol tables, static initialisers), and compiling a shader
// touches more: tens of MB of clean file pages then stay resident, most of them not used again. ReleaseDriverPages drops those
// pages from the process's resident set; they stay in the page cache and come back on use.

#include <cstddef>

namespace engine::render {

// Drops the resident, never-written pages of the mappings whose file path contains pathPart:
// read-only private mappings with no private copy, so what comes back on use is the same file
// content (a copy made by relocation, then made read-only, is left alone). Returns the kB
// dropped; 0 where the system cannot tell (not Linux).
size_t ReleaseCleanFilePages(const char* pathPart);
// The same for the driver's compiler library (its own code and data are in use every frame).
size_t ReleaseDriverPages();

}  // namespace engine::render
