// Identities of the toolbar text control library: its COM class, type library and interface,
// the settings values it shares with the main program, and its own status texts. The GUIDs are
// also in quicktext/VPQuickText.idl; a test keeps the two in step.
#pragma once

#include "core/settings_keys.h"

#include <string_view>

namespace vp::quicktext {

inline constexpr std::wstring_view kClassId = L"{097A7452-62E0-469E-9EB3-057357DE337F}";
inline constexpr std::wstring_view kTypeLibId = L"{C0CA78CC-5FBF-4854-9664-3AC8A4CC921D}";
inline constexpr std::wstring_view kDispInterfaceId = L"{5E31DF49-C20E-4B07-9F29-5C72B55864C7}";
// The standard proxy of dispatch interfaces (PSDispatch), which marshals the default interface.
inline constexpr std::wstring_view kDispatchProxyId = L"{00020420-0000-0000-C000-000000000046}";
// Component category "Controls".
inline constexpr std::wstring_view kControlCategoryId = L"{40FC6ED4-2438-11CF-A3DB-080036F12502}";

inline constexpr std::wstring_view kProgId = L"VPQuickText.VPQtuicktxt";
inline constexpr std::wstring_view kClassName = L"VPQtuicktxt Control";
inline constexpr std::wstring_view kTypeLibName = L"VPQuickText";
inline constexpr std::wstring_view kTypeLibVersion = L"1.0";

// Settings values of the main key that the control reads or writes.
inline constexpr std::wstring_view kInstalledValue =
    setting::kInitialised;  // "ja" once the program ran
inline constexpr std::wstring_view kInstalledYes = L"ja";
inline constexpr std::wstring_view kLanguageValue = L"lang";
inline constexpr std::wstring_view kMainBoxValue = setting::kRunningInstance;
inline constexpr std::wstring_view kOwnBoxValue = setting::kQuickTextToolbar;

// The control's own texts (they are not the main catalogue's ids 100..103).
inline constexpr int kTextNotInstalled = 100;
inline constexpr int kTextNotRunning = 101;
inline constexpr int kTextOtherInstance = 102;
inline constexpr int kTextWakeTip = 103;  // tool tip of the wake button

}  // namespace vp::quicktext
