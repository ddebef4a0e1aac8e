// Large new buffers whose pages can be brought in by one system call.
//
// A buffer of a megabyte or more comes from the heap as fresh pages, and each of them costs a
// page fault on its first touch. Where a fault is dear (a busy virtual machine, where every one
// exits to the host) that is a large part of the work on a big note. The platform knows how to
// map a whole range at once (platform/fresh_pages.h) and installs that way here at start, so
// that portable code can size its large buffers the same way.
#pragma once

#include <cstddef>

namespace vp {

// Brings in the pages of [start, start + bytes); never fails (the first touch still would).
using PageBringer = void (*)(void* start, std::size_t bytes);

// Installed once at start, before other threads run. Without one, pages come in on first touch.
void SetPageBringer(PageBringer bringer);
PageBringer InstalledPageBringer();

// Sizes a string-like buffer to count units, bringing its new pages in first.
template <typename Buffer>
void ResizeFresh(Buffer& buffer, std::size_t count, PageBringer bring = InstalledPageBringer()) {
    buffer.reserve(count);
    if (bring) bring(buffer.data(), count * sizeof(*buffer.data()));
    buffer.resize(count);
}

}  // namespace vp
