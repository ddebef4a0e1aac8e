/*
 * Keeps one process-wide fault sink in an atomic pointer; ReportFault forwards to it when one is
 * set, and AssertFailed reports through it as well.
 */
#include "base/guarded.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vp {
namespace {

std::atomic<FaultSink> g_sink{nullptr};

}  // namespace

void SetFaultSink(FaultSink sink) noexcept { g_sink.store(sink); }

void ReportFault(std::string_view step, std::string_view what) noexcept {
    if (const FaultSink sink = g_sink.load()) sink(step, what);
}

void AssertFailed(const char* condition, const char* file, int line) noexcept {
    char where[512];
    // snprintf cuts the location at 511 characters, so a very long path cannot overrun the buffer.
    std::snprintf(where, sizeof where, "%s:%d: %s", file, line, condition);
    ReportFault("assertion", where);
#ifndef NDEBUG
    std::fprintf(stderr, "assertion failed: %s\n", where);
    std::abort();
#endif
}

}  // namespace vp
