/*
 * Runs one GET through WinINet that bypasses the cache, and lets another thread abort it. FetchUrl
 * opens a session and registers it with FetchCancel. It then sets the timeouts, reads the body in
 * chunk-sized pieces and keeps the body only for a 2xx status or when no status came. FetchCancel
 * holds the open session under a mutex so that exactly one of Cancel and FetchUrl closes it. A
 * close from Cancel makes a read blocked on the fetching thread return. ErrorDescription turns the
 * error codes into text, looking up WinINet's own range in wininet.dll.
 */
#include "platform/http_fetch.h"

#include <vector>

#include "platform/system_message.h"
#include "dialogs/update_check.h"

namespace vp::win {

namespace {

// Owns an internet handle.
class InternetHandle {
  public:
    explicit InternetHandle(HINTERNET handle = nullptr) : handle_(handle) {}
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    ~InternetHandle() {
        if (handle_) InternetCloseHandle(handle_);
    }
    HINTERNET get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    HINTERNET handle_;
};

}  // namespace

// The flag is set before the lock is taken. A Track that gets the lock afterwards sees the flag
// and refuses, and a session Tracked earlier is closed here.
void FetchCancel::Cancel() {
    cancelled_ = true;
    std::lock_guard lock(mutex_);
    // Closing the session ends every request under it, also a blocking one on another thread.
    if (session_) InternetCloseHandle(session_);
    session_ = nullptr;
}

bool FetchCancel::Track(HINTERNET session) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return false;
    session_ = session;
    return true;
}

// Returns false when Cancel already closed the session, so the caller must not close it a second
// time.
bool FetchCancel::Untrack() {
    std::lock_guard lock(mutex_);
    const bool stillOpen = session_ != nullptr;
    session_ = nullptr;
    return stillOpen;
}

FetchResult FetchUrl(const std::wstring& url, const std::wstring& agent, int timeoutSeconds,
                     size_t limit, size_t chunk, FetchCancel& cancel) {
    FetchResult result;
    HINTERNET rawSession =
        InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!rawSession) {
        result.error = GetLastError();
        return result;
    }
    // The session is closed by whoever comes first: this thread, or Cancel from another.
    if (!cancel.Track(rawSession)) {
        InternetCloseHandle(rawSession);
        result.error = ERROR_CANCELLED;
        return result;
    }
    // Exactly one side closes the session: Cancel when it came first, else this thread.
    auto closeSession = [&] {
        if (cancel.Untrack()) InternetCloseHandle(rawSession);
    };
    // Milliseconds for every WinINet timeout: 15 seconds gives 15000, and the overall deadline
    // below is three times that, 45000.
    DWORD timeout = static_cast<DWORD>(timeoutSeconds) * 1000;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT}) {
        InternetSetOptionW(rawSession, option, &timeout, sizeof(timeout));
    }
    {
        InternetHandle request(InternetOpenUrlW(
            rawSession, url.c_str(), nullptr, 0,
            INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH,
            0));
        if (!request) {
            result.error = GetLastError();
        } else {
            DWORD status = 0, size = sizeof(status);
            if (HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                               &status, &size, nullptr)) {
                result.status = static_cast<int>(status);
            }
            // A whole answer may not take longer than a few timeouts, however it trickles in.
            const ULONGLONG deadline = GetTickCount64() + 3ull * timeout;
            std::vector<char> buffer(chunk);
            std::string body;
            for (;;) {
                DWORD read = 0;
                // A failed read discards what was gathered, so a partial body is never returned.
                if (!InternetReadFile(request.get(), buffer.data(),
                                      static_cast<DWORD>(buffer.size()), &read)) {
                    result.error = GetLastError();
                    body.clear();
                    break;
                }
                // Counts every byte received, including the chunk on which AppendBodyChunk ends
                // the loop.
                result.bytesRead += read;
                if (read == 0) break;
                // When AppendBodyChunk, given the limit, returns false, the loop ends and the body
                // gathered so far is kept.
                if (!AppendBodyChunk(body, std::string_view(buffer.data(), read), limit)) break;
                if (cancel.cancelled() || GetTickCount64() > deadline) {
                    result.error = cancel.cancelled() ? ERROR_CANCELLED : ERROR_INTERNET_TIMEOUT;
                    body.clear();
                    break;
                }
            }
            // A status of 0 means HttpQueryInfoW gave none, and it still counts as success. Any
            // other status outside 200..299 leaves result.body empty while error stays 0.
            const bool success =
                result.status == 0 || (result.status >= 200 && result.status < 300);
            if (success) result.body = std::move(body);
        }
    }
    closeSession();
    // A Cancel that came after the last read still wins: the body is dropped and ERROR_CANCELLED
    // replaces any other error.
    if (cancel.cancelled()) {
        result.body.clear();
        result.error = ERROR_CANCELLED;
    }
    return result;
}

std::wstring ErrorDescription(DWORD error) {
    HMODULE wininet = GetModuleHandleW(L"wininet.dll");
    // When wininet.dll is loaded and the code lies in the WinINet range, the text is looked up in
    // that module; otherwise the system's table is used. A code with no text, say 12345, yields
    // "Error 12345".
    const bool internetError = error >= INTERNET_ERROR_BASE && error <= INTERNET_ERROR_LAST;
    const std::wstring description =
        SystemMessage(error, internetError && wininet ? wininet : nullptr);
    return description.empty() ? L"Error " + std::to_wstring(error) : description;
}

}  // namespace vp::win
