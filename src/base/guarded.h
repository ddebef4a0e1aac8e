// Guarded steps: a step that fails is skipped and the caller goes on with the next one. Used
// where a sequence of independent steps must all get their chance (start-up, shut-down, and
// every callback that no exception may leave).
#pragma once

namespace vp {

template <typename Step>
void Guarded(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace vp
