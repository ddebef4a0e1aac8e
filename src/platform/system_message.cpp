/*
 * Looks up error descriptions through FormatMessageW and trims them for use inside sentences.
 */
#include "platform/system_message.h"

namespace vp::win {

std::wstring SystemMessage(DWORD code, HMODULE module) {
    wchar_t* buffer = nullptr;
    // A module handle switches the lookup to that module's message table; without one the system's
    // table is used.
    const DWORD from = module ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | from | FORMAT_MESSAGE_IGNORE_INSERTS,
                       module, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

std::wstring SystemMessageWithoutStop(DWORD code, HMODULE module) {
    std::wstring text = SystemMessage(code, module);
    while (!text.empty() && (text.back() == L'.' || text.back() == L' ')) text.pop_back();
    return text;
}

}  // namespace vp::win
