/*
 * Connects the network exchange to the running program: at the settings step it sets the receive
 * menu action and App::sendToOtherComputer, and starts hidden receiving when the stored RecvAuto
 * value is "1". Exchange() builds the net::NetExchange on first call and hands it a host of
 * callbacks that set the status line, insert text into the note and ask whether another dialog is
 * open. Incoming text lands after the note's selection; outgoing text is the selection, or the
 * whole note when nothing is selected.
 */
#include "app/net_wiring.h"

#include <shlobj.h>

#include "net/net_settings.h"
#include "platform/file_helpers.h"
#include "ui/dialog.h"

namespace vp {

namespace {

// State for FindOtherDialog: the exchange's own form, which is skipped, and whether some other
// visible dialog of the thread turned up.
struct DialogSearch {
    HWND except;
    bool found = false;
};

// EnumThreadWindows callback; returning FALSE stops the enumeration at the first match.
BOOL CALLBACK FindOtherDialog(HWND window, LPARAM search) {
    auto* state = reinterpret_cast<DialogSearch*>(search);
    if (window != state->except && IsWindowVisible(window) && ui::IsDialogWindow(window)) {
        state->found = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

NetWiring::NetWiring(App& app) : app_(app) {
    app_.AddStep(Phase::ReadSettings, "network", [this] {
        app_.mainWindow().SetMenuAction(kMenuReceive, [this] { Exchange().OpenReceive(); });
        app_.sendToOtherComputer = [this] { Exchange().OpenSend(NoteTextToSend()); };
        if (app_.store().Get(net::kRecvAutoValue) == L"1") Exchange().StartReceivingHidden();
    });
    // Receiving ends before the windows go.
    app_.AddStep(Phase::Exit, "network", [this] { exchange_.reset(); });
}

net::NetExchange& NetWiring::Exchange() {
    if (!exchange_) {
        net::NetHost host;
        host.mainWindow = app_.mainWindow().handle();
        host.setStatus = [this](const std::wstring& text) { app_.mainWindow().SetStatus(text); };
        host.insertIntoNote = [this](const std::wstring& text) { return InsertIntoNote(text); };
        host.questionOpen = [this] { return QuestionOpen(); };
        host.documentsFolder = SpecialFolderPath(CSIDL_PERSONAL);
        exchange_ =
            std::make_unique<net::NetExchange>(app_.texts(), app_.store(), codec_, std::move(host));
    }
    return *exchange_;
}

// Returns false and leaves the note untouched when the main note is locked or the note control is
// hidden; when ShownNote() is not 0, Select() is called before inserting.
bool NetWiring::InsertIntoNote(const std::wstring& text) {
    HWND note = app_.mainWindow().note();
    // The note's own visibility (hidden by the sketch pad): while the window sleeps, the normal
    // state when a text arrives, the note still takes it.
    const bool noteShown = (GetWindowLongPtrW(note, GWL_STYLE) & WS_VISIBLE) != 0;
    if (app_.mainNote().Locked() || !noteShown) return false;
    if (app_.mainNote().ShownNote() != 0) app_.mainNote().Select();
    // After the selection, which stays; without one at the cursor.
    DWORD start = 0, end = 0;
    SendMessageW(note, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Collapsing the selection to its end makes EM_REPLACESEL insert instead of replace: with 3..7
    // selected, the text goes in at 7 and characters 3..7 remain.
    SendMessageW(note, EM_SETSEL, end, end);
    SendMessageW(note, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}

// True when the main window is disabled; otherwise true only if this thread has a visible dialog
// window other than the exchange's form.
bool NetWiring::QuestionOpen() const {
    if (!IsWindowEnabled(app_.mainWindow().handle())) return true;
    DialogSearch search{exchange_ ? exchange_->form() : nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindOtherDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring NetWiring::NoteTextToSend() const {
    HWND note = app_.mainWindow().note();
    // The +1 leaves room for the terminator GetWindowTextW writes; the resize then trims to the
    // count actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(note)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(note, text.data(), static_cast<int>(text.size()))));
    DWORD start = 0, end = 0;
    SendMessageW(note, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The end check keeps substr inside the text read; an empty selection (start equal to end)
    // sends the whole note.
    if (start < end && end <= text.size()) return text.substr(start, end - start);
    return text;
}

}  // namespace vp
