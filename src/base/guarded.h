// Guarded steps: a step that fails is skipped and the caller goes on with the next one. Used
// where a sequence of independent steps must all get their chance (start-up, shut-down, and
// every callback that no exception may leave). What a step threw is not swallowed silently: it
// goes to the fault sink (the debugger output and, when switched on, a log file), so developers
// can find out what went wrong while users see only the program's own messages.
#pragma once

#include <exception>
#include <string_view>

namespace vp {

// Receives every caught fault: the name of the step and what it threw. Must not throw.
using FaultSink = void (*)(std::string_view step, std::string_view what) noexcept;

// The sink for the whole process (null: faults are dropped). Set once at start-up.
void SetFaultSink(FaultSink sink) noexcept;
void ReportFault(std::string_view step, std::string_view what) noexcept;

namespace detail {
template <typename OnFault>
void Failed(std::string_view step, std::string_view what, OnFault& onFault) noexcept {
    ReportFault(step, what);
    try {
        onFault(what);
    } catch (const std::exception& again) {
        ReportFault(step, again.what());
    }
}
}  // namespace detail

// Runs `run`; true when it finished, false when it threw. What it threw is reported under
// `step`, then handed to `onFault` (for the few places that must tell the user).
template <typename Step, typename OnFault>
bool Guarded(std::string_view step, Step&& run, OnFault&& onFault) noexcept {
    try {
        run();
        return true;
    } catch (const std::exception& e) {
        detail::Failed(step, e.what(), onFault);
    } catch (...) {
        detail::Failed(step, "unknown exception", onFault);
    }
    return false;
}

template <typename Step>
bool Guarded(std::string_view step, Step&& run) noexcept {
    return Guarded(step, static_cast<Step&&>(run), [](std::string_view) {});
}

// What can never happen did. Reported like a fault; debug builds (the native tests) stop at
// once so the test that got there fails, a user's program goes on.
void AssertFailed(const char* condition, const char* file, int line) noexcept;

}  // namespace vp

#define VP_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::vp::AssertFailed(#condition, __FILE__, __LINE__))
