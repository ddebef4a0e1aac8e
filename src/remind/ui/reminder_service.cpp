/*
 * Builds the reminder parts over one environment and routes events to them. The constructor
 * creates the store, platform, actions and scheduler, and points the actions' editTask hook at
 * OpenList. A hidden timer window forwards its 20-second tick to the scheduler and power
 * broadcasts to OnPowerBroadcast. OpenList shows at most one reminder list at a time.
 */
#include "remind/ui/reminder_service.h"

#include "remind/ui/reminder_list.h"

namespace vp {

// Members are built in declaration order: locale_ exists before store_ and scheduler_ take it, and
// store_, platform_ and actions_ exist before scheduler_ is built over them.
ReminderService::ReminderService(Environment environment)
    : env_(std::move(environment)),
      store_(env_.settings, env_.clock, locale_, env_.files, env_.programFolder),
      platform_([owner = env_.hooks.owner] { return owner ? owner() : nullptr; }),
      actions_(env_.texts, env_.hooks),
      scheduler_({store_, env_.clock, locale_, env_.texts, env_.files, env_.messages, actions_,
                  platform_}) {
    // This is set after actions_ copied the hooks, so it lands in the actions' own copy, which
    // their EditTask calls.
    actions_.hooks().editTask = [this](int slot) {
        OpenList(actions_.hooks().owner ? actions_.hooks().owner() : nullptr, slot);
    };
}

void ReminderService::OnPowerBroadcast(WPARAM event) {
    // Only suspend and automatic resume reach the scheduler; other power events are ignored.
    if (event == PBT_APMSUSPEND) scheduler_.OnSuspend();
    if (event == PBT_APMRESUMEAUTOMATIC) scheduler_.OnResume();
}

bool ReminderService::StartOwnTimer() {
    // When the window already exists, the function returns true without starting a second timer.
    if (timerWindow_.hwnd()) return true;
    // Top-level (not message-only), so that power broadcasts reach it; never shown.
    ui::WindowSpec spec;
    spec.exStyle = WS_EX_TOOLWINDOW;
    spec.style = WS_POPUP;
    spec.x = spec.y = spec.width = spec.height = 0;
    if (!timerWindow_.Create({kTimerClassName}, spec)) return false;
    // 20000 ms is the 20-second check; the result is true only when both the window and the timer
    // exist.
    return SetTimer(timerWindow_.hwnd(), kCheckTimer, 20000, nullptr) != 0;
}

bool ReminderService::TimerWindow::OnTimer(UINT_PTR id) {
    if (id != kCheckTimer) return false;
    service_.OnTimer();
    return true;
}

std::optional<LRESULT> ReminderService::TimerWindow::OnMessage(UINT message, WPARAM wParam,
                                                               LPARAM) {
    if (message != WM_POWERBROADCAST) return std::nullopt;
    service_.OnPowerBroadcast(wParam);
    // Every power broadcast is answered TRUE, whatever the event.
    return TRUE;
}

void ReminderService::OpenList(HWND owner, int editSlot) {
    // One list at a time; a second request only brings it forward.
    if (listOpen_) {
        // The open list is found by its window class name.
        if (HWND open = FindWindowW(ReminderListWindow::kClassName, nullptr))
            SetForegroundWindow(open);
        return;
    }
    listOpen_ = true;
    // Clears the flag however ShowModal returns, so the next request can open a list.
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
