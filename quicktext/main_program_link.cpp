#include "main_program_link.h"

#include <sddl.h>

#include <string>

#include "platform/win_ansi_codec.h"

namespace vp::quicktext {
namespace {

// The class of the main program's top-level window, whose hidden child is the command box.
constexpr wchar_t kMainWindowClass[] = L"Vellumpad.Form1";

HWND AsWindow(uint64_t handle) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle)); }

std::wstring UserSid() {
    win::UniqueKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return L"user";
    alignas(TOKEN_USER) BYTE buffer[256] = {};
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenUser, buffer, sizeof(buffer), &size)) return L"user";
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
        return L"user";
    }
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

}  // namespace

bool WinMainProgramLink::IsCommandBox(uint64_t handle) {
    // Handles are 32-bit values on both builds; a larger number is no window at all.
    if (handle > 0xFFFFFFFFu) return false;
    HWND box = AsWindow(handle);
    if (!IsWindow(box)) return false;
    // A handle left behind by a crashed main program may now belong to any other program's
    // window: only a child of the main program's window is its command box.
    HWND root = GetAncestor(box, GA_ROOT);
    if (root == box) return false;
    wchar_t className[64] = {};
    GetClassNameW(root, className, 64);
    return lstrcmpW(className, kMainWindowClass) == 0;
}

SendResult WinMainProgramLink::Send(uint64_t handle, const std::wstring& command) {
    if (!IsCommandBox(handle)) return SendResult::Gone;
    const std::string bytes = win::WinAnsiCodec().Encode(command);
    DWORD_PTR result = 0;
    // Never SMTO_BLOCK: while it waits, this thread must take the main program's answer (its
    // "VPset" to txtComm), or both programs would wait for each other until the timeout.
    if (SendMessageTimeoutA(AsWindow(handle), WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(bytes.c_str()), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                            kSendTimeoutMs, &result)) {
        return SendResult::Delivered;
    }
    return IsCommandBox(handle) ? SendResult::NoAnswer : SendResult::Gone;
}

bool InstanceClaim::Claim() {
    if (mutex_) return true;
    const std::wstring name = L"Local\\Vellumpad.QuickText." + UserSid();
    win::UniqueKernelHandle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!mutex) return false;  // a name taken by another kind of object: not ours to run
    if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
    mutex_ = std::move(mutex);
    return true;
}

}  // namespace vp::quicktext
