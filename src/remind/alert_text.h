// Texts of the alert window that follow rules: the countdown before a power action.
#pragma once

#include <string>

#include "core/text_catalogue.h"

namespace vp {

inline constexpr int kCountdownSeconds = 60;

// "The PC will be shut down in 60 sec!" for modes 0 (shut down), 1 (restart), 2 (log off).
std::wstring CountdownText(const TextCatalogue& texts, int mode);
// The text after a tick: its last seven characters become the seconds left and " sec!"
// (a blank follows when the number has one digit, so the text keeps its length).
std::wstring CountdownTick(const std::wstring& text, int secondsLeft);

}  // namespace vp
