// Control ids and class names of the toolbar text control's windows; the tests find the
// children by them.
#pragma once

namespace vp::quicktext {

inline constexpr wchar_t kControlWindowClass[] = L"VPQuickText.Control";

inline constexpr int IDC_Text1 = 1001;
inline constexpr int IDC_cmdVP = 1002;
inline constexpr int IDC_lblError = 1003;
inline constexpr int IDC_txtComm = 1004;

}  // namespace vp::quicktext
