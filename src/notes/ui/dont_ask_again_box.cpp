/*
 * Shows a modal message box with one or two buttons and a "don't show again" tick, and sizes it to
 * its prompt. Run builds the dialog template once and counts the box in openBoxes_ while the modal
 * call runs. It reports whether the box closed with the first button. OnInit fills in the texts
 * and calls LayOut, which measures the wrapped prompt and moves the controls and the window.
 * OnCommand keeps ticked_ in step with the check box, and AskDontShowAgain stores "1" under the
 * value name when the tick was kept.
 */
#include "notes/ui/dont_ask_again_box.h"

#include <algorithm>

#include "core/settings_store.h"
#include "notes/note_texts.h"
#include "platform/handles.h"
#include "texts/text_ids.h"
#include "ui/modal.h"

namespace vp {
namespace {

// Dialog units. The label's height is set at run time from its text.
constexpr short kWidth = 250, kMargin = 7, kLabelWidth = kWidth - 2 * kMargin;
constexpr short kButtonWidth = 50, kButtonHeight = 14, kCheckHeight = 10, kGap = 4;

ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    // The height of 80 is only a start; LayOut sets the real height from the measured text.
    T dialog(L"Vellumpad", kWidth, 80);
    dialog.Add(T::kStatic, DontAskAgainBox::IDC_Label1, L"", SS_LEFT | SS_NOPREFIX, kMargin,
               kMargin, kLabelWidth, 8);
    // The buttons come first in the tab order: the first one has the focus at the start.
    dialog.Add(T::kButton, DontAskAgainBox::IDC_CmdK1, L"",
               BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, kWidth - kMargin - 2 * kButtonWidth - kGap,
               40, kButtonWidth, kButtonHeight);
    dialog.Add(T::kButton, DontAskAgainBox::IDC_CmdK2, L"", BS_PUSHBUTTON | WS_TABSTOP,
               kWidth - kMargin - kButtonWidth, 40, kButtonWidth, kButtonHeight);
    dialog.Add(T::kButton, DontAskAgainBox::IDC_DontShowAgain, L"",
               BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, kMargin, 20, kLabelWidth, kCheckHeight);
    return dialog;
}

}  // namespace

bool DontAskAgainBox::Run(HWND owner, DontShowAgainRequest request) {
    request_ = std::move(request);
    ticked_ = false;
    // Built on the first call and shared by every later box, since the template does not depend on
    // the request.
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    // The destructor lowers openBoxes_ again however RunModal returns, including by exception.
    struct Counted {
        Counted() { ++openBoxes_; }
        ~Counted() { --openBoxes_; }
    } counted;
    // RunModal returns the id given to Close. IDC_CmdK1 therefore means the first button, Enter,
    // or Escape on a one-button box; a failed dialog returns -1, which gives false.
    return RunModal(owner, dialogTemplate) == IDC_CmdK1;
}

void DontAskAgainBox::OnInit() {
    SetItemText(IDC_Label1, request_.text);
    SetItemText(IDC_DontShowAgain, texts_.Text(kTextDoNotShowThisMessage));
    if (request_.buttons == 1) {
        SetItemText(IDC_CmdK1, texts_.Text(kTextOK));
        Show(IDC_CmdK2, false);
    } else {
        SetItemText(IDC_CmdK1, texts_.Text(kTextYes));
        SetItemText(IDC_CmdK2, texts_.Text(kTextNo));
    }
    LayOut();
}

void DontAskAgainBox::LayOut() {
    // The label as high as its wrapped text, the tick and the buttons below it.
    HWND label = Item(IDC_Label1);
    const RECT labelBox = DialogUnits(kMargin, kMargin, kLabelWidth, 8);
    RECT text{0, 0, labelBox.right - labelBox.left, 0};
    // Without a DC the measured height stays 0, and the label keeps its one-line height.
    if (win::WindowDC dc(label); dc.get()) {
        win::SelectedObject font(dc.get(),
                                 reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        DrawTextW(dc.get(), request_.text.c_str(), static_cast<int>(request_.text.size()), &text,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    }
    // The box's own 8-unit height is the floor. If that comes to 13 pixels, a three-line prompt
    // measuring 39 gives 39, while an empty prompt keeps 13.
    const int labelHeight = std::max<int>(text.bottom, labelBox.bottom - labelBox.top);
    const RECT gap = DialogUnits(0, 0, kGap, kGap);
    const RECT check = DialogUnits(kMargin, 0, kLabelWidth, kCheckHeight);
    const RECT button = DialogUnits(0, 0, kButtonWidth, kButtonHeight);
    const int gapY = gap.bottom;
    const int buttonW = button.right, buttonH = button.bottom;
    const int margin = labelBox.left;

    MoveWindow(label, labelBox.left, labelBox.top, labelBox.right - labelBox.left, labelHeight,
               FALSE);
    // Three gaps separate label and tick, and three more separate tick and buttons.
    const int checkTop = labelBox.top + labelHeight + 3 * gapY;
    MoveWindow(Item(IDC_DontShowAgain), check.left, checkTop, check.right - check.left, check.bottom,
               FALSE);
    const int buttonTop = checkTop + check.bottom + 3 * gapY;
    RECT client{};
    GetClientRect(hwnd(), &client);
    const int right = client.right - margin;
    const bool two = request_.buttons != 1;
    // The second button is placed even when hidden; with one button, the first takes its spot at
    // the right edge.
    MoveWindow(Item(IDC_CmdK2), right - buttonW, buttonTop, buttonW, buttonH, FALSE);
    MoveWindow(Item(IDC_CmdK1), two ? right - 2 * buttonW - gap.right : right - buttonW, buttonTop,
               buttonW, buttonH, FALSE);

    // The window: the client area ends a margin below the buttons; the centre stays.
    RECT window{};
    GetWindowRect(hwnd(), &window);
    // Keeps the frame's non-client height and makes the client area end one margin below the
    // buttons. For example, window 200, client 170, buttonTop 90, buttonH 23 and margin 11 give 30
    // + 90 + 23 + 11 = 154.
    const int newHeight =
        (window.bottom - window.top) - client.bottom + buttonTop + buttonH + margin;
    // Half the height change moves the top, so the centre stays: shrinking from 200 to 154 moves
    // the top down by 23. A negative top is clamped to 0.
    const int top = window.top + ((window.bottom - window.top) - newHeight) / 2;
    SetWindowPos(hwnd(), nullptr, window.left, std::max<int>(top, 0), window.right - window.left,
                 newHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void DontAskAgainBox::ApplyTick() {
    ticked_ = Checked(IDC_DontShowAgain);
    // Any disabledByTick other than 1 or 2 leaves both buttons enabled.
    if (request_.disabledByTick == 1) Enable(IDC_CmdK1, !ticked_);
    if (request_.disabledByTick == 2) Enable(IDC_CmdK2, !ticked_);
}

void DontAskAgainBox::OnCommand(int id, int, HWND) {
    switch (id) {
        case IDC_DontShowAgain:
            ApplyTick();
            break;
        case IDC_CmdK1:
        case IDC_CmdK2:
            ticked_ = Checked(IDC_DontShowAgain);
            Close(id);
            break;
        case IDOK:  // Enter: the first button, unless the tick disabled it
            // Enter with the first button disabled does nothing, so a tick that forbids that
            // answer cannot be combined with it.
            if (!IsWindowEnabled(Item(IDC_CmdK1))) break;
            ticked_ = Checked(IDC_DontShowAgain);
            Close(IDC_CmdK1);
            break;
        case IDCANCEL: {  // Escape and the close box: "No", or "OK" when it is the only button
            const WORD answer = request_.buttons == 1 ? IDC_CmdK1 : IDC_CmdK2;
            // The tick is never kept with an answer it disables.
            ticked_ = Checked(IDC_DontShowAgain) && IsWindowEnabled(Item(answer));
            Close(answer);
            break;
        }
        default:
            break;
    }
}

bool AskDontShowAgain(HWND owner, const NoteTexts& texts, SettingsStore& store,
                      const DontShowAgainRequest& request, std::wstring_view valueName) {
    bool first = false;
    DontAskAgainBox box(texts);
    {
        // The braces end handOff's scope right after Run, before the setting is written.
        ui::TopmostHandOff handOff(owner);
        first = box.Run(owner, request);
    }
    // An empty valueName shows the box without storing the choice.
    if (box.ticked() && !valueName.empty()) store.Set(valueName, L"1");
    return first;
}

}  // namespace vp
