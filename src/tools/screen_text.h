// Text from screen: which reading fits a window class, how the read parts are joined, and the
// small rules of the dialog (the point under the crosshair, the handle's text, a result that
// holds nothing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vp::tools {

enum class ControlKind { kListBox, kComboBox, kListView, kTreeView, kBrowser, kOther };
ControlKind KindOfClass(std::wstring_view className);

// Items each followed by CR LF (list and combo boxes, tree nodes).
std::wstring JoinLines(const std::vector<std::wstring>& items);
// Rows of cells: cells separated by TAB, each row ended by CR LF.
std::wstring JoinRows(const std::vector<std::vector<std::wstring>>& rows);

// True when the text holds nothing but blanks, tabs and line breaks.
bool HoldsNothing(std::wstring_view text);

// The handle as the advanced view shows it: "1234 = 0x4D2".
std::wstring HandleText(uint64_t handle);

// Where the target is read: the drop point moved 6 pixels left and 7 up, not below 0.
struct DropPoint {
    int x = 0, y = 0;
};
DropPoint TargetPoint(DropPoint cursor);

// Upper bounds of a read from another process, so that a hostile or broken window cannot make
// us allocate without end.
inline constexpr int kMaxItems = 100000;
inline constexpr int kMaxColumns = 64;
inline constexpr int kMaxItemChars = 511;     // the 512-character item buffer
inline constexpr int kMaxWindowText = 65535;  // a plain window text
inline constexpr int kMaxPaneText = 1 << 22;  // a browser pane's text, taken from the clipboard

}  // namespace vp::tools
