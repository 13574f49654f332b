#pragma once
// The software GL driver's compiler library (llvmpipe's LLVM) is large, and loading it touches
// much of it once (relocations, symbol tables, static initialisers): tens of MB of clean file
// pages then stay resident though little of them is used again. ReleaseDriverPages drops those
// pages from the process's resident set; they stay in the page cache and come back on use.

#include <cstddef>

namespace engine::render {

// Drops the resident, never-written pages of the driver's libraries whose names match (read-
// only mappings with no private copy: what comes back on use is the same file content).
// Returns the kB dropped; 0 where the system has no such mappings or cannot tell (not Linux).
size_t ReleaseDriverPages();

}  // namespace engine::render
