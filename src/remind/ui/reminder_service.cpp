#include "remind/ui/reminder_service.h"

#include "remind/ui/reminder_list.h"
#include "remind/ui/reminder_ui_kit.h"

namespace vp {

ReminderService::ReminderService(Environment environment)
    : env_(std::move(environment)),
      store_(env_.settings, env_.clock, locale_, env_.files, env_.programFolder),
      platform_([owner = env_.hooks.owner] { return owner ? owner() : nullptr; }),
      actions_(env_.texts, env_.hooks),
      scheduler_({store_, env_.clock, locale_, env_.texts, env_.files, env_.messages, actions_,
                  platform_}) {
    actions_.hooks().editTask = [this](int slot) {
        OpenList(actions_.hooks().owner ? actions_.hooks().owner() : nullptr, slot);
    };
}

void ReminderService::OnPowerBroadcast(WPARAM event) {
    if (event == PBT_APMSUSPEND) scheduler_.OnSuspend();
    if (event == PBT_APMRESUMEAUTOMATIC) scheduler_.OnResume();
}

bool ReminderService::StartOwnTimer() {
    if (timerWindow_) return true;
    if (!ui::RegisterWindowClass<ReminderService>(kTimerClassName, nullptr)) return false;
    // Top-level (not message-only), so that power broadcasts reach it; never shown.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kTimerClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    timerWindow_.reset(window);
    return SetTimer(window, kCheckTimer, 20000, nullptr) != 0;
}

LRESULT ReminderService::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kCheckTimer) {
        OnTimer();
        return 0;
    }
    if (message == WM_POWERBROADCAST) {
        OnPowerBroadcast(wParam);
        return TRUE;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void ReminderService::OpenList(HWND owner, int editSlot) {
    // One list at a time; a second request only brings it forward.
    if (listOpen_) {
        if (HWND open = FindWindowW(ReminderListWindow::kClassName, nullptr))
            SetForegroundWindow(open);
        return;
    }
    listOpen_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{listOpen_};
    ReminderListWindow list(WizardEnvironment{store_, env_.settings, env_.texts, env_.clock,
                                              locale_, env_.files, env_.codec, env_.messages,
                                              env_.mainNoteText});
    list.onClosed = env_.listClosed;
    list.ShowModal(owner, editSlot);
}

}  // namespace vp
