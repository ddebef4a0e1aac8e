/*
 * Wires the wake strip window's event callbacks to the sleep controller and provides the two start
 * paths. The constructor fills each callback with a lambda that captures this object, so the
 * object must outlive the strip's messages. Load and ShowStripEarly both create the strip when
 * needed, aim the hotkey at the strip unless another window was set, and load the controller's
 * settings.
 */
#include "window/ui/sleep_mode.h"

namespace vp::win {

SleepMode::SleepMode(SleepHost& host, SettingsStore& store, TextLookup text)
    : host_(host), strip_(text, {}), controller_(host, strip_, system_, store, text) {
    WakeStripEvents& events = strip_.events();
    events.mouseMove = [this] { controller_.OnStripMouseMove(); };
    events.delayTimer = [this] { controller_.OnDelayTimer(); };
    events.hotkey = [this] { controller_.OnHotkey(); };
    events.wake = [this] { controller_.WakeDirect(); };
    events.dropped = [this](bool shift) { controller_.OnStripDrop(shift); };
    events.mainHidden = [this] { return !host_.IsShown(); };
    events.waking = [this] { return controller_.IsWaking(); };
}

bool SleepMode::Load(HINSTANCE instance, bool firstStart) {
    if (!strip_.hwnd()) strip_.Create(instance);
    // Timers start only here, not in ShowStripEarly, so an early strip runs no reminder check yet.
    if (strip_.hwnd()) strip_.StartTimers();
    if (!system_.hotkeyWindowSet()) system_.SetHotkeyWindow(strip_.hwnd());
    controller_.LoadSettings(firstStart);
    if (controller_.strip().colour) strip_.SetColour(*controller_.strip().colour);
    return controller_.RegisterWakeHotkey();
}

bool SleepMode::ShowStripEarly(HINSTANCE instance) {
    if (!strip_.hwnd() && !strip_.Create(instance)) return false;
    controller_.LoadSettings(false);
    if (!controller_.ShowStripAtStart()) return false;
    // Painted now: the rest of the start keeps this thread from its messages for a while.
    UpdateWindow(strip_.hwnd());
    if (!system_.hotkeyWindowSet()) system_.SetHotkeyWindow(strip_.hwnd());
    controller_.RegisterWakeHotkey(false);
    return true;
}

}  // namespace vp::win
