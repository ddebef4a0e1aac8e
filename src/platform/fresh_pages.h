// Large buffers whose pages are brought in by one system call (see base/fresh_pages.h): locking
// and at once unlocking the range makes the system map all its pages in one call; nothing stays
// locked. The program installs BringInPages as the portable code's page bringer at start.
#pragma once

#include <cstddef>

#include "base/fresh_pages.h"

namespace vp::win {

// Brings in the pages of [start, start + bytes) when the range is large enough to matter.
// Never fails: where the lock is refused (it is bounded by the working-set quota), the first
// touch brings the pages in as usual.
void BringInPages(void* start, size_t bytes);

// Sizes a string-like buffer to count units, bringing its new pages in first.
template <typename Buffer>
void ResizeFresh(Buffer& buffer, size_t count) {
    vp::ResizeFresh(buffer, count, &BringInPages);
}

}  // namespace vp::win
