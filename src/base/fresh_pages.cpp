/*
 * Holds the process-wide page bringer in an atomic pointer, null until SetPageBringer installs
 * one.
 */
#include "base/fresh_pages.h"

#include <atomic>

namespace vp {

namespace {
std::atomic<PageBringer> installed{nullptr};
}  // namespace

void SetPageBringer(PageBringer bringer) { installed.store(bringer); }

PageBringer InstalledPageBringer() { return installed.load(std::memory_order_relaxed); }

}  // namespace vp
