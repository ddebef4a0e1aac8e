// A thin base for the note dialogs: stores `this` at WM_INITDIALOG and hands each message to a
// short handler. No exception leaves the dialog procedure.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "notes/secure_string.h"
#include "ui/dialog_template.h"

namespace vp {

using ui::DialogTemplate;

class DialogWindow {
  public:
    DialogWindow() = default;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;
    virtual ~DialogWindow();

    HWND hwnd() const { return hwnd_; }

  protected:
    // Modal: returns the EndDialog result, -1 when the dialog could not be created.
    INT_PTR RunModal(HWND owner, const DialogTemplate& dialogTemplate);
    // Modeless: the dialog destroys itself through Close().
    HWND CreateModeless(HWND owner, const DialogTemplate& dialogTemplate);
    // Ends a modal dialog or destroys a modeless one.
    void Close(INT_PTR result);

    virtual void OnInit() {}
    virtual void OnCommand(WORD id, WORD code, HWND control) = 0;
    virtual void OnDestroy() {}
    // Other messages; true when handled.
    virtual bool OnMessage(UINT, WPARAM, LPARAM, INT_PTR*) { return false; }

    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    std::wstring ItemText(int id) const;
    void SetItemText(int id, std::wstring_view text);
    // Reads an edit box straight into wiped memory and empties the box.
    SecureWString TakeSecret(int id);
    bool Checked(int id) const { return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }
    void SetChecked(int id, bool checked) {
        CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    void Enable(int id, bool enable) { EnableWindow(Item(id), enable); }
    void Show(int id, bool show) { ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE); }

  private:
    static INT_PTR CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    bool modal_ = false;
};

}  // namespace vp
