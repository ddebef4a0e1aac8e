#include "notes/ui/window_note_view.h"

#include <commctrl.h>

#include "base/file_errors.h"
#include "notes/note_texts.h"
#include "notes/ui/note_tree_view.h"
#include "platform/fresh_pages.h"
#include "platform/picture_file.h"
#include "ui/dpi.h"

namespace vp {
namespace {

// After the last size change of a resize, the picture is decoded again once.
constexpr UINT_PTR kRedrawTimer = 0x494D;
constexpr UINT kRedrawDelayMs = 150;

ErrorChoice FromAnswer(int answer) {
    switch (answer) {
        case IDRETRY:
            return ErrorChoice::Retry;
        case IDIGNORE:
            return ErrorChoice::Ignore;
        default:
            return ErrorChoice::Abort;
    }
}

}  // namespace

WindowNoteView::WindowNoteView(const NoteControls& controls, const NoteTexts& texts)
    : c_(controls), texts_(texts) {}

std::wstring WindowNoteView::WindowText(HWND hwnd) {
    if (!hwnd) return {};
    std::wstring text;
    win::ResizeFresh(text, static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1);
    text.resize(
        static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring WindowNoteView::Text() const { return WindowText(c_.text); }

void WindowNoteView::UseText(const std::function<void(std::wstring_view)>& use) const {
    // A multiline edit control hands out the buffer it keeps its text in: read there, a large
    // note is not copied on every switch and autosave. The buffer is locked for the call only;
    // the control keeps using it. Where the handle is missing or does not hold the text as
    // expected, a copy does.
    const auto length = c_.text ? static_cast<size_t>(GetWindowTextLengthW(c_.text)) : 0;
    const auto buffer =
        c_.text ? reinterpret_cast<HLOCAL>(SendMessageW(c_.text, EM_GETHANDLE, 0, 0)) : nullptr;
    if (buffer && LocalSize(buffer) >= (length + 1) * sizeof(wchar_t)) {
        if (const auto* text = static_cast<const wchar_t*>(LocalLock(buffer))) {
            const struct Unlock {
                HLOCAL buffer;
                ~Unlock() { LocalUnlock(buffer); }
            } unlock{buffer};
            if (text[length] == L'\0') {
                use(std::wstring_view(text, length));
                return;
            }
        }
    }
    use(Text());
}

bool WindowNoteView::TextModified() const {
    return c_.text && SendMessageW(c_.text, EM_GETMODIFY, 0, 0) != 0;
}

void WindowNoteView::SetTextModified(bool modified) {
    if (c_.text) SendMessageW(c_.text, EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}

void WindowNoteView::SetText(std::wstring_view text) { SetTerminatedText(std::wstring(text)); }

void WindowNoteView::SetTerminatedText(const std::wstring& text) {
    SetWindowTextW(c_.text, text.c_str());
}

size_t WindowNoteView::Caret() const {
    DWORD start = 0;
    SendMessageW(c_.text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return start;
}

void WindowNoteView::SetCaret(size_t position) {
    SendMessageW(c_.text, EM_SETSEL, position, position);
    SendMessageW(c_.text, EM_SCROLLCARET, 0, 0);
}

void WindowNoteView::SetPicture(win::UniqueBitmap picture) {
    HGDIOBJ old = reinterpret_cast<HGDIOBJ>(SendMessageW(c_.image, STM_SETIMAGE, IMAGE_BITMAP,
                                                         reinterpret_cast<LPARAM>(picture.get())));
    // A static control may show a copy of a bitmap with alpha; the copy comes back here and is
    // the caller's to delete, beside the original.
    if (old && old != picture_.get()) DeleteObject(old);
    picture_ = std::move(picture);
    // The static paints only what is invalid: the old picture's place is painted over too.
    InvalidateRect(c_.image, nullptr, TRUE);
}

void WindowNoteView::ShowImage(std::wstring_view path) {
    if (!c_.image) return;
    picturePath_ = path;
    if (!imageSizing_.attached()) {
        imageSizing_.Attach(
            c_.image,
            [this](HWND image, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                if (message == WM_SIZE && !picturePath_.empty()) {
                    // A static keeps the bits it was moved with: all of it is painted again,
                    // and the picture drawn again once the size rests.
                    InvalidateRect(image, nullptr, TRUE);
                    SetTimer(image, kRedrawTimer, kRedrawDelayMs, nullptr);
                }
                if (message != WM_TIMER || wParam != kRedrawTimer) return std::nullopt;
                KillTimer(image, kRedrawTimer);
                if (!picturePath_.empty()) DrawPicture();
                return 0;
            });
    }
    DrawPicture();
    ShowWindow(c_.text, SW_HIDE);
    ShowWindow(c_.image, SW_SHOW);
}

void WindowNoteView::DrawPicture() {
    // The note area is where the picture goes: Text1 has the size ImgNote gets.
    RECT area{};
    GetClientRect(c_.text ? c_.text : c_.image, &area);
    // A picture that cannot be loaded leaves the note empty.
    SetPicture(win::LoadPictureBitmap(picturePath_,
                                      {area.right - area.left, area.bottom - area.top},
                                      ui::DpiOf(c_.image), GetSysColor(COLOR_BTNFACE)));
}

void WindowNoteView::HideImage() {
    picturePath_.clear();
    if (c_.image) {
        KillTimer(c_.image, kRedrawTimer);
        SetPicture({});
        ShowWindow(c_.image, SW_HIDE);
    }
    ShowWindow(c_.text, SW_SHOW);
}

void WindowNoteView::SetCaption(std::wstring_view caption) {
    caption_ = caption;
    if (onCaption) {
        onCaption(caption_);
    } else if (c_.caption) {
        SetWindowTextW(c_.caption, caption_.c_str());
    }
}

void WindowNoteView::CheckOption(int index) {
    for (int i = 0; i < 5; ++i) {
        if (c_.options[i]) {
            SendMessageW(c_.options[i], BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void WindowNoteView::ShowZxControls(bool show) {
    // They belong to the note bar: while it is hidden (its buttons are), they stay hidden too.
    if (c_.options[4] && !(GetWindowLongW(c_.options[4], GWL_STYLE) & WS_VISIBLE)) show = false;
    for (HWND hwnd : {c_.zxText, c_.zxScroll, c_.zxButton}) {
        if (hwnd) ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    }
}

std::wstring WindowNoteView::ZxText() const { return WindowText(c_.zxText); }

void WindowNoteView::SetZxText(std::wstring_view text) {
    SetWindowTextW(c_.zxText, std::wstring(text).c_str());
}

void WindowNoteView::SetZxScroll(int value) {
    if (!c_.zxScroll) return;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 4, 999, 0, value, 0};
    SetScrollInfo(c_.zxScroll, SB_CTL, &info, TRUE);
}

void WindowNoteView::SelectTreeNode(int note, wchar_t mark) {
    if (tree_) tree_->SelectNoteNode(note, mark);
}

void WindowNoteView::FocusText() {
    if (IsWindowVisible(c_.text)) SetFocus(c_.text);
}

bool WindowNoteView::KeyboardBrowsingTree() const { return tree_ && tree_->keyboardBrowsing(); }

ErrorChoice WindowNoteView::AskSaveError(int note, FileError error) {
    const std::wstring text =
        texts_.Text(text_id::kSaveNoteError, L"Fehler beim Speichern der Zwischennotiz ") +
        std::to_wstring(note) + L": " + FileErrorDescription(error);
    return FromAnswer(MessageBoxW(GetAncestor(c_.text, GA_ROOT), text.c_str(), L"Vellumpad",
                                  MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_SYSTEMMODAL));
}

ErrorChoice WindowNoteView::AskReadError(int note, FileError error) {
    const std::wstring text =
        texts_.Text(text_id::kReadNoteError, L"Fehler beim \u00d6ffnen der Zwischennotiz ") +
        std::to_wstring(note) + L" :" + FileErrorDescription(error);
    return FromAnswer(MessageBoxW(GetAncestor(c_.text, GA_ROOT), text.c_str(), L"Vellumpad",
                                  MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_SYSTEMMODAL));
}

bool WindowNoteView::ConfirmDoubtfulDecryption() {
    std::wstring text = texts_.Text(text_id::kDoubtfulDecryption);
    for (size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at)) {
        text.replace(at, 2, L"\r\n\r\n");
    }
    return MessageBoxW(GetAncestor(c_.text, GA_ROOT), text.c_str(), L"Vellumpad",
                       MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES;
}

}  // namespace vp
