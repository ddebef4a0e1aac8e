// Fetching a small text over HTTP or HTTPS with WinINet, on any thread, with timeouts, a body
// limit and cancelling from another thread.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace vp::win {

// Shared between the fetching thread and the thread that may cancel it.
class FetchCancel {
  public:
    // Stops the fetch at once: the open handle is closed, which ends a blocking call.
    void Cancel();
    bool cancelled() const { return cancelled_; }

    // For the fetching thread: the session handle while one is open.
    bool Track(HINTERNET session);
    // True when the session is still open and the caller must close it.
    bool Untrack();

  private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    HINTERNET session_ = nullptr;
};

struct FetchResult {
    std::string body;      // at most the limit; empty when the address could not be read
    DWORD error = 0;       // the last error when it failed
    int status = 0;        // the HTTP status, 0 when none came
    size_t bytesRead = 0;  // what was read from the connection
};

// GET without the cache. A status other than 2xx gives an empty body. Reads stop at `limit`.
FetchResult FetchUrl(const std::wstring& url, const std::wstring& agent, int timeoutSeconds,
                     size_t limit, size_t chunk, FetchCancel& cancel);

// The system's description of an error, WinINet's own errors included.
std::wstring ErrorDescription(DWORD error);

}  // namespace vp::win
