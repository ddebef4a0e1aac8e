// Large buffers whose pages are brought in by one system call.
//
// A buffer of a megabyte or more comes from the heap as fresh pages, and each of them costs a
// page fault on its first touch. Where a fault is dear (a busy virtual machine, where every
// one exits to the host) that was most of the time of a note switch. Locking and at once
// unlocking the range makes the system map all its pages in one call; nothing stays locked.
#pragma once

#include <cstddef>

namespace vp::win {

// Brings in the pages of [start, start + bytes) when the range is large enough to matter.
// Never fails: where the lock is refused (it is bounded by the working-set quota), the first
// touch brings the pages in as usual.
void BringInPages(void* start, size_t bytes);

// Sizes a string-like buffer to count units, bringing its new pages in first.
template <typename Buffer>
void ResizeFresh(Buffer& buffer, size_t count) {
    buffer.reserve(count);
    BringInPages(buffer.data(), count * sizeof(*buffer.data()));
    buffer.resize(count);
}

}  // namespace vp::win
