// The wake strip window (`Form3`): a small borderless always-on-top window at a screen edge
// that stands for the sleeping main window. It owns the strip's timers (keeping it on top, the
// wake delay and the 20-second reminder check) and its menu; what they do is handed to the
// callbacks, which the sleep controller and the program fill.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "ui/drawing.h"
#include "ui/window.h"
#include "window/sleep_controller.h"

namespace vp::win {

struct WakeStripEvents {
    std::function<void()> mouseMove;      // the mouse moved on the strip
    std::function<void()> delayTimer;     // the wake delay ran out
    std::function<void()> hotkey;         // WM_HOTKEY id 1, when the strip receives the hotkey
    std::function<void()> reminderCheck;  // every 20 seconds
    std::function<bool()> mainHidden;     // for the one-shot topmost repair
    std::function<bool()> waking;         // no menu while a wake is in progress
    // Menu entries.
    std::function<void()> wake, taskManager, calculations, unitConverter, exit;
    std::function<std::vector<std::wstring>()> ownPrograms;  // captions; empty ones are skipped
    std::function<void(int index)> ownProgram;
    // A drop: files first go to the main window's drop handling, then the strip wakes it.
    std::function<void(const std::vector<std::wstring>& files)> dropFiles;
    std::function<void(bool shiftHeld)> dropped;
};

class WakeStripWindow : public WakeStripView, public ui::Window {
  public:
    static constexpr const wchar_t* kClassName = L"VellumpadWakeStrip";
    static constexpr UINT_PTR kTopTimer = 1, kOnTopOnceTimer = 2, kReminderTimer = 3,
                              kDelayTimer = 4;

    WakeStripWindow(TextLookup text, WakeStripEvents events);
    ~WakeStripWindow() override;
    WakeStripWindow(const WakeStripWindow&) = delete;
    WakeStripWindow& operator=(const WakeStripWindow&) = delete;

    // Loads the window (hidden); false when it could not be created.
    bool Create(HINSTANCE instance);
    // Starts the timers of the strip's own work (keeping on top, the reminder check). Apart
    // from Create: a strip shown early in the start must not check reminders before they are
    // loaded.
    void StartTimers();
    WakeStripEvents& events() { return events_; }
    uint32_t colour() const { return colour_.colour(); }

    WindowId Id() const override { return ToIdSafe(); }
    TwipRect Rect() override;
    void Place(const TwipRect& rect) override;
    void SetColour(uint32_t colour) override;
    void SetTopmost(bool topmost) override;
    void Show() override;
    void Hide() override;
    void StartDelayTimer(int milliseconds) override;
    void StopDelayTimer() override;

    // Opens the strip's menu at the cursor.
    void ShowMenu();

  protected:
    bool OnMouse(UINT message, POINT client, WPARAM keys) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnEraseBackground(HDC) override { return true; }
    bool OnPaint() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnClose() override { return true; }  // the strip stays loaded; the program ends it
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void OnDropFiles(HDROP drop);
    WindowId ToIdSafe() const { return reinterpret_cast<WindowId>(hwnd()); }

    TextLookup text_;
    WakeStripEvents events_;
    ui::SolidColour colour_{kDefaultStripColour};
};

}  // namespace vp::win
