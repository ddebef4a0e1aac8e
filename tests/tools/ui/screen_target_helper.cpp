// A second process for the text-from-screen tests: one window holding an edit box, a list box,
// a list view with three columns, a tree view and a long list box, each at a fixed place. With
// "big" as argument the long list box has 30000 items. Below them two browser panes: windows of
// the pane's class that answer select-all and copy by putting the page's text on the clipboard,
// one at once and one late; and, as a separate window of a thread that never answers ("Hung
// pane"), one that does not.
// Ends on WM_CLOSE or after a minute.
// With "--record ..." it only writes its arguments to "recorded.txt" beside itself and ends
// (the own-programs test starts it through the shell).
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
           int h, int id) {
    return CreateWindowExW(WS_EX_CLIENTEDGE, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
}

constexpr wchar_t kPaneClass[] = L"Internet Explorer_Server";
constexpr wchar_t kPageText[] = L"Page heading\r\nA paragraph of the page.";

constexpr wchar_t kLatePageText[] = L"Late page";
constexpr int kLatePaneId = 7;

// Select-all marks the page, copy puts it on the clipboard (only once it was selected). The
// late pane carries the copy out only after 3 seconds, then takes "Copied late" as its title.
LRESULT CALLBACK PaneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static bool selected = false;
    if (message == WM_COMMAND && wParam == 0x1001F) selected = true;
    if (message == WM_COMMAND && wParam == 0x1000F && selected) {
        const bool late = GetDlgCtrlID(window) == kLatePaneId;
        if (late) Sleep(3000);
        if (!OpenClipboard(window)) return 0;
        EmptyClipboard();
        const wchar_t* text = late ? kLatePageText : kPageText;
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(block), text, bytes);
        GlobalUnlock(block);
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
        if (late) SetWindowTextW(window, L"Copied late");
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI HungPane(void*) {
    // Disabled, so that it is never made the active window: activating it would wait on this
    // thread for good (a hidden main window hands the activation on to the next window).
    CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPaneClass, L"Hung pane",
                    WS_POPUP | WS_VISIBLE | WS_DISABLED, 300, 420, 200, 40, nullptr, nullptr,
                    GetModuleHandleW(nullptr), nullptr);
    Sleep(INFINITE);  // never looks at its messages
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    if (arguments && std::wstring(arguments).rfind(L"--record", 0) == 0) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring file = path;
        file.resize(file.find_last_of(L'\\') + 1);
        file += L"recorded.txt";
        HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) return 1;
        DWORD written = 0;
        WriteFile(out, arguments, static_cast<DWORD>(wcslen(arguments) * sizeof(wchar_t)), &written,
                  nullptr);
        CloseHandle(out);
        return 0;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"VpScreenTarget";
    RegisterClassW(&windowClass);
    WNDCLASSW paneClass{};
    paneClass.lpfnWndProc = &PaneProcedure;
    paneClass.hInstance = instance;
    paneClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    paneClass.lpszClassName = kPaneClass;
    RegisterClassW(&paneClass);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"VpScreenTarget", L"Screen target",
                                  WS_POPUP | WS_VISIBLE | WS_BORDER, 300, 100, 620, 310, nullptr,
                                  nullptr, instance, nullptr);
    Child(window, L"EDIT", L"An edit box's text", ES_AUTOHSCROLL, 10, 10, 180, 24, 1);
    HWND list = Child(window, L"LISTBOX", L"", WS_VSCROLL, 10, 44, 180, 80, 2);
    for (const wchar_t* item : {L"First item", L"Second item", L"Third item"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));

    HWND view = Child(window, WC_LISTVIEWW, L"", LVS_REPORT, 200, 10, 250, 114, 3);
    const wchar_t* headings[] = {L"Name", L"Size", L"Kind"};
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH;
        info.cx = 80;
        info.pszText = const_cast<wchar_t*>(headings[column]);
        SendMessageW(view, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
    }
    const wchar_t* cells[2][3] = {{L"a.txt", L"12", L"Text"}, {L"b.png", L"3400", L"Picture"}};
    for (int row = 0; row < 2; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(cells[row][0]);
        SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int column = 1; column < 3; ++column) {
            item.iSubItem = column;
            item.pszText = const_cast<wchar_t*>(cells[row][column]);
            SendMessageW(view, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        }
    }

    HWND tree =
        Child(window, WC_TREEVIEWW, L"", TVS_HASLINES | TVS_HASBUTTONS, 460, 10, 150, 114, 4);
    auto add = [&](HTREEITEM parent, const wchar_t* text) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<wchar_t*>(text);
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    };
    HTREEITEM root = add(TVI_ROOT, L"Root");
    add(root, L"Child one");
    HTREEITEM two = add(root, L"Child two");
    add(two, L"Grandchild");
    add(TVI_ROOT, L"Second root");

    HWND big = Child(window, L"LISTBOX", L"", WS_VSCROLL, 10, 134, 600, 110, 5);
    const int count = arguments && std::wstring(arguments) == L"big" ? 30000 : 3;
    for (int i = 0; i < count; ++i) {
        const std::wstring text = L"Line " + std::to_wstring(i);
        SendMessageW(big, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Child(window, kPaneClass, L"", 0, 10, 254, 295, 46, 6);
    Child(window, kPaneClass, L"", 0, 315, 254, 295, 46, kLatePaneId);
    CloseHandle(CreateThread(nullptr, 0, &HungPane, nullptr, 0, nullptr));
    SetTimer(window, 1, 60000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
