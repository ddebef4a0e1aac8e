/*
 * Reads the text of a window that the user points at by dragging a crosshair out of an owner-drawn
 * static. OnCrosshair handles the mouse on that control. On release, ReadAt resolves the target
 * and starts a worker thread that reads its text. The worker posts kReadFinished, and OnMessage
 * then calls FinishRead, which joins the thread and shows the text. An advanced section stays
 * hidden until requested, and showing it grows the window. That section offers the window's
 * handle, class and process, enabled and visible switches, an alternative extraction method and
 * Set. The worker writes finished_ before setting readerDone_, and the dialog reads finished_ only
 * after joining.
 */
#include "tools/ui/text_from_screen_dialog.h"

#include "platform/handles.h"
#include "texts/text_ids.h"
#include "tools/screen_text.h"
#include "ui/texts.h"

namespace vp::tools {

namespace {

using namespace insert_ids;

// A private message the worker posts to the dialog when its read is done.
constexpr UINT kReadFinished = WM_APP + 1;
// Dialog units. kHeight ends just below the main buttons; kAdvancedHeight also takes in the rows
// from y 152 to 207.
constexpr short kWidth = 260, kHeight = 150, kAdvancedHeight = 212;

// The controls placed below kHeight form the advanced section. OnInit hides them, and ShowAdvanced
// reveals them by resizing.
ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    T dialog(ui::Placeholder<kTextInsertEditor>, kWidth, kHeight);
    const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    const DWORD readOnly = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    dialog.Add(T::kStatic, kLabel1, ui::Placeholder<kTextDragTheCrosshairOntoA>, SS_LEFT, 7, 7, 210,
               26);
    dialog.Add(T::kStatic, kPicFind, L"", SS_OWNERDRAW | SS_NOTIFY, 223, 5, 30, 30);
    dialog.Add(T::kEdit, kText1, L"",
               ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL |
                   ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
               7, 38, 246, 86);
    dialog.Add(T::kButton, kCmdIns, ui::Placeholder<kTextInsertEditor>,
               BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 130, 56, 14);
    dialog.Add(T::kButton, IDCANCEL, ui::Placeholder<kTextClose>, push, 67, 130, 56, 14);
    dialog.Add(T::kButton, kCmdAdvanced, ui::Placeholder<kTextAdvanced>, push, 187, 130, 66, 14);
    dialog.Add(T::kEdit, kTxtHwnd, L"", readOnly, 7, 152, 110, 12);
    dialog.Add(T::kEdit, kTxtClass, L"", readOnly, 121, 152, 132, 12);
    dialog.Add(T::kEdit, kTxtProcess, L"", readOnly, 7, 168, 246, 12);
    dialog.Add(T::kButton, kChkEnabled, ui::Placeholder<kTextEnabled>, BS_AUTOCHECKBOX | WS_TABSTOP,
               7, 184, 80, 10);
    dialog.Add(T::kButton, kChkVisible, ui::Placeholder<kTextVisibleTextFromScreen>,
               BS_AUTOCHECKBOX | WS_TABSTOP, 91, 184, 80, 10);
    dialog.Add(T::kButton, kChkUseAcc, ui::Placeholder<kTextAlternativeTextExtraction>,
               BS_AUTOCHECKBOX | WS_TABSTOP, 7, 197, 170, 10);
    dialog.Add(T::kButton, kCmdSet, ui::Placeholder<kTextSet>, push, 187, 184, 66, 14);
    return dialog;
}

// While dragging, the box is drawn empty. Otherwise a circle and a cross are drawn around the
// centre. For a 45-pixel box, r = 13, the pen is max(1, 2) = 2 wide, and the lines reach 19 pixels
// from the centre. The +1 covers the end point that Ellipse and LineTo leave out.
void DrawCrosshair(const DRAWITEMSTRUCT& item, bool inHand) {
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    if (inHand) return;  // the crosshair is in the user's hand
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const int r = std::min(box.right - box.left, box.bottom - box.top) * 3 / 10;
    HPEN pen = CreatePen(PS_SOLID, std::max(1, r / 6), RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // With the null brush the circle is drawn as an outline, not filled.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
    MoveToEx(dc, cx - r - r / 2, cy, nullptr);
    LineTo(dc, cx + r + r / 2 + 1, cy);
    MoveToEx(dc, cx, cy - r - r / 2, nullptr);
    LineTo(dc, cx, cy + r + r / 2 + 1);
    SelectObject(dc, oldBrush);
    // The old pen is restored before the new one is deleted, because a selected object cannot be
    // deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace

TextFromScreenDialog::TextFromScreenDialog(const TextCatalogue& texts, TextFromScreenHost host)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }),
      texts_(texts),
      host_(std::move(host)) {}

TextFromScreenDialog::~TextFromScreenDialog() {
    // Joining a joinable thread is required; destroying a std::thread that was not joined calls
    // std::terminate.
    if (reader_.joinable()) reader_.join();  // normally joined when the window went
}

void TextFromScreenDialog::Run(HWND owner) {
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    std::optional<ui::TopmostHandOff> handOff;
    if (owner && IsWindowVisible(owner)) handOff.emplace(owner);
    RunModal(owner, dialogTemplate);
}

void TextFromScreenDialog::OnInit() {
    advanced_ = false;
    // Starts in the small layout. Set is hidden here too, and ShowAdvanced does not show it; only
    // FinishRead does.
    for (int id : {kTxtHwnd, kTxtClass, kTxtProcess, kChkEnabled, kChkVisible, kChkUseAcc, kCmdSet})
        Show(id, false);
    Resize();
    // Routes the crosshair control's messages to OnCrosshair. A nullopt reply leaves a message to
    // the control's default handling.
    crosshair_.Attach(Item(kPicFind), [this](HWND control, UINT message, WPARAM w, LPARAM l) {
        return OnCrosshair(control, message, w, l);
    });
    if (onOpen) onOpen(*this);
}

void TextFromScreenDialog::Resize() {
    // Converts the client size from dialog units to pixels. AdjustWindowRectEx then adds the
    // caption and borders to give the outer size, and the window keeps its position.
    const RECT client = DialogUnits(0, 0, kWidth, advanced_ ? kAdvancedHeight : kHeight);
    RECT frame = client;
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
    SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A one-way switch: the Advanced button is hidden and nothing hides the section again.
void TextFromScreenDialog::ShowAdvanced() {
    if (advanced_) return;
    advanced_ = true;
    for (int id : {kTxtHwnd, kTxtClass, kTxtProcess, kChkEnabled, kChkVisible, kChkUseAcc})
        Show(id, true);
    Show(kCmdAdvanced, false);
    Resize();
    // ReadAt fills the process field only in the advanced view, so an earlier target's process is
    // filled in here.
    if (target_.window)
        SetItemText(kTxtProcess,
                    target_.processName + L" (" + std::to_wstring(target_.processId) + L")");
}

std::optional<LRESULT> TextFromScreenDialog::OnCrosshair(HWND control, UINT message, WPARAM,
                                                         LPARAM) {
    switch (message) {
        case WM_LBUTTONDOWN:
            // Not while the last drop is still being read, nor a second press in a drag.
            if (reading_ || dragging_) return 0;
            // The capture comes first: hiding the main window can take a moment, and a quick
            // hand may let go meanwhile; that release must still come here.
            SetCapture(control);
            // If the capture was not granted, no drag starts.
            if (GetCapture() != control) return 0;
            dragging_ = true;
            SetCursor(LoadCursorW(nullptr, IDC_CROSS));
            InvalidateRect(control, nullptr, TRUE);
            // Shift keeps the main window in sight.
            if (!(GetKeyState(VK_SHIFT) & 0x8000) && host_.hideMainWindow) {
                host_.hideMainWindow();
                // Remembers that this drag hid the main window, so only a window it hid is
                // restored.
                mainHidden_ = true;
            }
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_) SetCursor(LoadCursorW(nullptr, IDC_CROSS));
            return std::nullopt;
        case WM_LBUTTONUP:
        // Losing the capture ends the drag without reading; only a button release reads.
        case WM_CAPTURECHANGED: {
            if (!dragging_) return std::nullopt;
            dragging_ = false;
            if (GetCapture() == control) ReleaseCapture();
            InvalidateRect(control, nullptr, TRUE);
            POINT cursor{};
            GetCursorPos(&cursor);
            const DropPoint point = TargetPoint({cursor.x, cursor.y});
            // Dropping the crosshair starts the read before the main window comes back.
            if (message == WM_LBUTTONUP) ReadAt({point.x, point.y});
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            if (mainHidden_ && host_.restoreMainWindow) host_.restoreMainWindow();
            mainHidden_ = false;
            return 0;
        }
        default:
            return std::nullopt;
    }
}

void TextFromScreenDialog::ReadAt(POINT screen) {
    // While reading_ is false, any earlier worker has been joined by FinishRead or OnDestroy.
    // Assigning reader_ below therefore never replaces a joinable thread.
    if (reading_) return;
    Show(kCmdSet, false);
    SetItemText(kText1, L"");
    target_ = TargetAt(screen);
    // When no window is found, no read starts and reading_ stays false.
    if (!target_.window) return;
    SetItemText(kTxtHwnd, HandleText(reinterpret_cast<uintptr_t>(target_.window)));
    SetItemText(kTxtClass, target_.className);
    if (advanced_)
        SetItemText(kTxtProcess,
                    target_.processName + L" (" + std::to_wstring(target_.processId) + L")");
    SetChecked(kChkEnabled, IsWindowEnabled(target_.window) != FALSE);
    SetChecked(kChkVisible, IsWindowVisible(target_.window) != FALSE);
    const ReadMethod method =
        Checked(kChkUseAcc) ? ReadMethod::kAccessibility : ReadMethod::kByKind;
    reading_ = true;
    readerDone_ = false;
    // The worker gets copies of the target, the method and the window handle. It touches only
    // finished_ and readerDone_ through this.
    reader_ = std::thread([this, target = target_, method, dialog = hwnd()] {
        // COM is set up on the worker thread itself for the accessibility read.
        win::ComScope com;  // the accessibility interface
        finished_ = ReadScreenTarget(target, method);
        // readerDone_ is set before posting, so WaitForReader can stop looping even when the
        // posted message has not yet been handled.
        readerDone_ = true;
        PostMessageW(dialog, kReadFinished, 0, 0);
    });
}

void TextFromScreenDialog::WaitForReader() {
    if (!reader_.joinable()) return;
    // The target may be one of our own windows: messages sent to this thread are answered
    // while waiting, or the reader would wait for us in vain.
    while (!readerDone_) {
        // Wakes at least every 20 ms, or sooner when a message is sent to this thread. PeekMessage
        // with PM_QS_SENDMESSAGE handles only sent messages and leaves posted ones queued.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    reader_.join();
}

void TextFromScreenDialog::FinishRead() {
    // Also reached when OnDestroy has already waited for the reader, in which case nothing is
    // shown.
    if (!reading_) return;
    WaitForReader();
    reading_ = false;
    SetItemText(kText1, finished_.text);
    // Set is offered only for plain text and only in the advanced view.
    if (finished_.plainText && advanced_) Show(kCmdSet, true);
    // An empty result on a 64-bit system opens the advanced view and explains why.
    if (HoldsNothing(finished_.text) && SystemIs64Bit()) {
        ShowAdvanced();
        MessageBoxW(hwnd(), texts_.GetText(kTextObtainingTextFromA64).c_str(), L"Vellumpad",
                    MB_OK | MB_ICONINFORMATION);
    }
}

void TextFromScreenDialog::OnDestroy() {
    // The worker writes through this, so the thread must not outlive the dialog's members.
    WaitForReader();
    reading_ = false;
}

void TextFromScreenDialog::OnCommand(int id, int code, HWND) {
    switch (id) {
        case kCmdIns: {
            const std::wstring text = ItemText(kText1);
            if (host_.insert) host_.insert(text);
            if (host_.status) host_.status(texts_.GetText(kTextTextSuccessfullyInserted));
            SetItemText(kText1, L"");
            return;  // the dialog stays open
        }
        case kCmdAdvanced:
            ShowAdvanced();
            return;
        case kCmdSet:
            // The user's own text into the target, as its window text.
            if (target_.window && IsWindow(target_.window)) {
                const std::wstring text = ItemText(kText1);
                DWORD_PTR result = 0;
                // SMTO_ABORTIFHUNG and the 2-second limit keep a hung target from freezing the
                // dialog. IsWindow skips a target that closed after it was read.
                SendMessageTimeoutW(target_.window, WM_SETTEXT, 0,
                                    reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 2000,
                                    &result);
            }
            return;
        case kChkEnabled:
            // Acts only on clicks, and only on a target that still exists.
            if (code == BN_CLICKED && target_.window && IsWindow(target_.window))
                EnableWindow(target_.window, Checked(kChkEnabled));
            return;
        case kChkVisible:
            if (code == BN_CLICKED && target_.window && IsWindow(target_.window))
                ShowWindowAsync(target_.window, Checked(kChkVisible) ? SW_SHOW : SW_HIDE);
            return;
        case IDOK:
            return;  // Enter in the text box is a line break, not Insert
        case IDCANCEL:
            Close(IDCANCEL);
            return;
        default:
            return;
    }
}

std::optional<INT_PTR> TextFromScreenDialog::OnMessage(UINT message, WPARAM, LPARAM lParam) {
    if (message == kReadFinished) {
        FinishRead();
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID != kPicFind) return std::nullopt;
        // Passes dragging_ so the box shows empty while the crosshair is in use. Owner-draw
        // messages from other controls are passed on.
        DrawCrosshair(item, dragging_);
        return TRUE;
    }
    return std::nullopt;
}

}  // namespace vp::tools
