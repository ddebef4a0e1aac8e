#include "window/ui/window_hooks.h"

#include "ui/subclass.h"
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

TEST(MessageBoxWithCaptions, EmptyCaptionsKeepTheStandardOnes) {
    WindowHooks hooks;
    SetTimer(nullptr, 0, 100, &ReadAndCloseBox);
    hooks.MessageBoxWithCaptions(nullptr, L"Text", L"Title", MB_YESNO, {L"", L"&Later", L"", L""});
    ASSERT_EQ(2u, snapshot.captions.size());
    EXPECT_EQ(L"&Yes", snapshot.captions[0]);
    EXPECT_EQ(L"&Later", snapshot.captions[1]);
}

LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) ++*static_cast<int*>(ProcedureOwner(window));
    return CallPreviousProcedure(window, message, wParam, lParam);
}

TEST(ProcedureReplacement, KeepsThePreviousProcedureAndRestoresIt) {
    HWND window = CreateWindowExW(0, L"STATIC", L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    const LONG_PTR original = GetWindowLongPtrW(window, GWLP_WNDPROC);
    int seen = 0;
    ASSERT_TRUE(InstallProcedure(window, &CountingProcedure, &seen));
    EXPECT_TRUE(HasReplacedProcedure(window));
    EXPECT_EQ(original, reinterpret_cast<LONG_PTR>(GetPropW(window, L"OldWndProc")));
    // A second install is refused silently: the saved procedure stays the original one.
    EXPECT_TRUE(InstallProcedure(window, &CountingProcedure, &seen));
    EXPECT_EQ(original, reinterpret_cast<LONG_PTR>(GetPropW(window, L"OldWndProc")));

    SendMessageW(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(1, seen);
    // Messages still reach the original procedure.
    SetWindowTextW(window, L"changed");
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    EXPECT_STREQ(L"changed", text);

    RemoveProcedure(window);
    EXPECT_EQ(original, GetWindowLongPtrW(window, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, GetPropW(window, L"ObjectPtr"));
    RemoveProcedure(window);  // nothing taken over: nothing happens
    SendMessageW(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(1, seen);
    DestroyWindow(window);
}

TEST(MainWindowTakeover, GivesBackOnDestroy) {
    HWND window = CreateWindowExW(0, L"STATIC", L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    MainWindowTakeover takeover;
    int activations = 0;
    takeover.TakeOver(window, {[&](bool) { ++activations; }, {}});
    EXPECT_TRUE(takeover.takenOver());
    SendMessageW(window, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(1, activations);
    DestroyWindow(window);
    EXPECT_FALSE(takeover.takenOver());
}

TEST(MainWindowTakeover, GivingBackKeepsASubclassPutOnLater) {
    HWND window = CreateWindowExW(0, L"STATIC", L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    MainWindowTakeover takeover;
    takeover.TakeOver(window, {});
    int seenLater = 0;
    ui::Subclass later;  // as the sleep code subclasses the taken-over main window
    later.Attach(window, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 2) ++seenLater;
        return std::nullopt;
    });
    takeover.GiveBack();
    SendMessageW(window, WM_USER + 2, 0, 0);
    EXPECT_EQ(1, seenLater);
    SetWindowTextW(window, L"after");  // the window's own procedure still answers
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    EXPECT_STREQ(L"after", text);
    DestroyWindow(window);
}

struct CountingWave : WaveSource {
    int calls = 0;
    void WaveCallback() override { ++calls; }
};

TEST(SoundTimer, CallsBackEvery25MillisecondsUntilStopped) {
    WindowHooks hooks;
    CountingWave wave;
    hooks.StartSoundTimer(&wave);
    const DWORD end = GetTickCount() + 400;
    MSG message{};
    while (GetTickCount() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    }
    EXPECT_GE(wave.calls, 4);
    hooks.StopSoundTimer();
    EXPECT_FALSE(hooks.soundTimerRunning());
    const int calls = wave.calls;
    Sleep(100);
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(calls, wave.calls);
}

TEST(SynthesizeKeys, NothingForACountOfZero) {
    // Sending keys to the desktop is not observable here; a zero count must not press anything.
    SynthesizeKeys(1, 'A', 0);
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
}

}  // namespace
}  // namespace vp
