/*
 * Drives WindowHooks::MessageBoxWithCaptions with real message boxes and checks their button texts
 * and widths. A thread timer is set before each modal call, and the box's modal loop dispatches
 * it. ReadAndCloseBox then finds this thread's visible dialog, records captions, button widths and
 * box width in the global snapshot, and clicks Yes to end the box. The snapshot is global because
 * a timer callback gets no user data.
 */
#include "window/ui/window_hooks.h"

#include "window/key_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

// What the timer saw of the message box before it pressed the first button.
struct BoxSnapshot {
    std::vector<std::wstring> captions;
    std::vector<int> widths;
    int boxWidth = 0;
};
BoxSnapshot snapshot;

// Returning FALSE stops the enumeration at the first visible window of the #32770 dialog class,
// which message boxes use.
BOOL CALLBACK FindMessageBox(HWND window, LPARAM data) {
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
    }
    return TRUE;
}

HWND OwnMessageBox() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Repeats every 100 ms until a box is visible, then acts once. The timer is killed and the
// snapshot reset so that an earlier box's captions are not kept, and only Button children are
// recorded.
void CALLBACK ReadAndCloseBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = OwnMessageBox();
    if (!box) return;
    KillTimer(nullptr, id);
    snapshot = {};
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    snapshot.boxWidth = boxRect.right - boxRect.left;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {}, text[64] = {};
        GetClassNameW(child, cls, 16);
        if (lstrcmpiW(cls, L"Button") != 0) continue;
        GetWindowTextW(child, text, 64);
        RECT rect{};
        GetWindowRect(child, &rect);
        snapshot.captions.push_back(text);
        snapshot.widths.push_back(rect.right - rect.left);
    }
    // Posted rather than sent, so the callback returns first and the box then ends with IDYES,
    // which ShowBox expects.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDYES)));
}

BoxSnapshot ShowBox(WindowHooks& hooks, const std::wstring& third, UINT type = MB_YESNOCANCEL) {
    SetTimer(nullptr, 0, 100, &ReadAndCloseBox);
    const int answer = hooks.MessageBoxWithCaptions(nullptr, L"Save the changes?", L"Exit", type,
                                                    {L"&Yes", L"&No", third, L""});
    EXPECT_EQ(IDYES, answer);
    return snapshot;
}

// The count includes the ampersand. "&Abbrechen1" has eleven characters and stays. "No &Shutdown"
// has twelve and widens the third button and the box by kWidenPixels each, while the first button
// keeps its width.
TEST(MessageBoxWithCaptions, RenamesButtonsAndWidensAThirdCaptionOfTwelveCharacters) {
    WindowHooks hooks;
    const BoxSnapshot eleven = ShowBox(hooks, L"&Abbrechen1");
    EXPECT_FALSE(hooks.lastBoxWidened());
    const BoxSnapshot twelve = ShowBox(hooks, L"No &Shutdown");
    EXPECT_TRUE(hooks.lastBoxWidened());

    ASSERT_EQ(3u, twelve.captions.size());
    EXPECT_EQ(L"&Yes", twelve.captions[0]);
    EXPECT_EQ(L"&No", twelve.captions[1]);
    EXPECT_EQ(L"No &Shutdown", twelve.captions[2]);
    ASSERT_EQ(3u, eleven.widths.size());

    EXPECT_EQ(eleven.widths[2] + kWidenPixels, twelve.widths[2]);
    EXPECT_EQ(eleven.widths[0], twelve.widths[0]);
    EXPECT_EQ(eleven.boxWidth + kWidenPixels, twelve.boxWidth);
}

TEST(MessageBoxWithCaptions, ModalBoxesKeepEveryCaption) {
    // The system may set the texts of task- and system-modal boxes after activating them.
    for (UINT modality : {UINT(MB_TASKMODAL), UINT(MB_SYSTEMMODAL | MB_ICONWARNING)}) {
        WindowHooks hooks;
        const BoxSnapshot box = ShowBox(hooks, L"No &Shutdown", MB_YESNOCANCEL | modality);
        EXPECT_EQ((std::vector<std::wstring>{L"&Yes", L"&No", L"No &Shutdown"}), box.captions)
            << modality;
        EXPECT_TRUE(hooks.lastBoxWidened()) << modality;
    }
}

// A Yes/No box has two buttons. The empty first caption leaves the standard "&Yes", and the second
// is replaced.
TEST(MessageBoxWithCaptions, EmptyCaptionsKeepTheStandardOnes) {
    WindowHooks hooks;
    SetTimer(nullptr, 0, 100, &ReadAndCloseBox);
    hooks.MessageBoxWithCaptions(nullptr, L"Text", L"Title", MB_YESNO, {L"", L"&Later", L"", L""});
    ASSERT_EQ(2u, snapshot.captions.size());
    EXPECT_EQ(L"&Yes", snapshot.captions[0]);
    EXPECT_EQ(L"&Later", snapshot.captions[1]);
}

}  // namespace
}  // namespace vp
