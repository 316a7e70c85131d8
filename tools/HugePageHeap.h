#pragma once

namespace dozuv::tool {

/// When the files named on the command line are large, starts the program again, once, with
/// the C library's allocator told to back its heap with transparent huge pages, unless the
/// environment already says whether it should. Returns when that does not apply (small
/// inputs, another C library, a sanitised build) or the restart fails; the run then goes on
/// as it is. Call before anything is read or written.
void restartWithHugePageHeap(int argc, char** argv);

} // namespace dozuv::tool
