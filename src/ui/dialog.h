// The base of every dialog: built from an in-memory template (ui::DialogTemplate), catalogue
// texts put in by id when it opens, `this` stored at WM_INITDIALOG, short On... handlers.
// Modal dialogs run in the kit's one modal loop (ui::RunModalLoop). No exception leaves the
// dialog procedure: a handler that throws leaves its message unhandled.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/dialog_template.h"
#include "ui/modal.h"
#include "ui/texts.h"

namespace vp::ui {

// Whether window is a dialog box of the system's dialog class: one of ours, a message box, or a
// common dialog such as Open.
bool IsDialogWindow(HWND window);

class Dialog {
  public:
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    // Destroys a dialog that is still open.
    virtual ~Dialog();

    HWND hwnd() const { return hwnd_; }

  protected:
    // texts resolves the "#<id>" placeholders of the template; may be empty.
    explicit Dialog(TextLookup texts = {}) : texts_(std::move(texts)) {}

    // Modal: shows the dialog and returns the result given to Close; IDCANCEL when the owner
    // or the dialog went away without one, -1 when the dialog could not be made. onClose runs
    // as in ui::RunModalLoop, before the dialog is destroyed when it still exists.
    INT_PTR RunModal(HWND owner, const DialogTemplate& dialogTemplate,
                     std::function<void(ModalEnd)> onClose = {});
    // Modeless: shown at once; it lives until Close or the owner's end.
    HWND CreateModeless(HWND owner, const DialogTemplate& dialogTemplate);
    // Ends a modal dialog with result, or destroys a modeless one.
    void Close(INT_PTR result);
    bool modal() const { return modal_; }

    // Handlers. OnCommand's default closes on IDOK and IDCANCEL (Enter, Escape, close box).
    virtual void OnInit() {}
    virtual void OnCommand(int id, int code, HWND control);
    virtual void OnDestroy() {}  // WM_DESTROY: the controls still exist
    // Other messages; a value is the dialog procedure's answer.
    virtual std::optional<INT_PTR> OnMessage(UINT, WPARAM, LPARAM) { return std::nullopt; }

    // Controls by id.
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    std::wstring ItemText(int id) const { return WindowText(Item(id)); }
    void SetItemText(int id, std::wstring_view text) { SetText(Item(id), text); }
    bool Checked(int id) const { return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }
    void SetChecked(int id, bool checked) {
        CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    void Enable(int id, bool enable) { EnableWindow(Item(id), enable); }
    void Show(int id, bool show) { ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE); }
    // A rectangle in dialog units, in pixels of this dialog.
    RECT DialogUnits(int x, int y, int width, int height) const;

  private:
    static INT_PTR CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    TextLookup texts_;
    HWND hwnd_ = nullptr;
    bool modal_ = false;
    bool ended_ = false;
    INT_PTR result_ = IDCANCEL;
};

}  // namespace vp::ui
