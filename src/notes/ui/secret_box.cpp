/*
 * Copies a password box's text into a SecureWString through a zeroing buffer, wipes that buffer,
 * then blanks the box.
 */
#include "notes/ui/secret_box.h"

#include <string>
#include <vector>

namespace vp {

SecureWString TakeSecret(HWND box) {
    const int length = GetWindowTextLengthW(box);
    std::vector<wchar_t, ZeroingAllocator<wchar_t>> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(box, buffer.data(), static_cast<int>(buffer.size()));
    SecureWString secret(std::wstring_view(buffer.data(), static_cast<std::size_t>(copied)));
    SecureZero(buffer.data(), buffer.size() * sizeof(wchar_t));
    // Spaces of the secret's length overwrite the box's own text buffer before it is emptied.
    std::wstring blank(static_cast<std::size_t>(length), L' ');
    SetWindowTextW(box, blank.c_str());
    SetWindowTextW(box, L"");
    return secret;
}

}  // namespace vp
