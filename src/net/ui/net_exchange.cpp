/*
 * Runs the network exchange. A hidden message-only window receives the reports of a TcpReceiver
 * and a TcpSender, and OnMessage routes them to OnReceived and OnSendReport. NetWindow is the
 * form: Form() builds it on demand, it shows either the send or the receive controls, and it
 * passes its commands back. What arrives waits in received_ until the insert button inserts the
 * texts or saves the oldest file. isServer_ tells which view is shown, and returnToReceive_ lets
 * Cancel go back to the receive view.
 */
#include "net/ui/net_exchange.h"

#include <commdlg.h>

#include <string_view>

#include "net/address.h"
#include "net/net_settings.h"
#include "net/ui/net_ids.h"
#include "platform/file_helpers.h"
#include "texts/text_ids.h"
#include "ui/texts.h"

namespace vp::net {

namespace {

// Private window messages given to the receiver and the sender; OnMessage tells their reports
// apart by them.
constexpr UINT kReceiveReport = WM_APP + 40, kSendReportMessage = WM_APP + 41;

// Layout in dialog units. The send controls and the receive frame share the space below the
// heading; the form shows one of the two.
constexpr short kWidth = 250, kSendHeight = 108, kReceiveHeight = 128;

constexpr int kSendControls[] = {kIdSendStatus, kIdAddressLabel, kIdAddress,
                                 kIdSend,       kIdSendFile,     kIdCancel};
constexpr int kReceiveControls[] = {kIdReceiveFrame, kIdReceiveStatus, kIdActivate,
                                    kIdDeactivate,   kIdInsert,        kIdHide,
                                    kIdAutoActivate, kIdHelp};

// The controls of both views sit in one template at overlapping places. The form starts at the
// receive height, and SetMode shows one set and sizes the form to it.
ui::DialogTemplate FormTemplate() {
    using T = ui::DialogTemplate;
    T form(ui::Placeholder<kTextTransferringTextsOrFilesVia>, kWidth, kReceiveHeight);
    form.Add(T::kStatic, kIdPicture, L"", SS_ICON, 7, 7, 21, 20);
    form.Add(T::kStatic, kIdHeading, L"", SS_LEFT, 34, 7, 209, 24);
    form.Add(T::kStatic, kIdSendStatus, ui::Placeholder<kTextTheReceivingComputerMustActivate>,
             SS_LEFT, 34, 34, 209, 18);
    form.Add(T::kStatic, kIdAddressLabel, ui::Placeholder<kTextIPAddressOrComputerName>, SS_LEFT, 7,
             56, 236, 9);
    form.Add(T::kCombo, kIdAddress, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
             7, 66, 236, 80);
    form.Add(T::kButton, kIdSend, ui::Placeholder<kTextSend>, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 86,
             70, 14);
    form.Add(T::kButton, kIdSendFile, ui::Placeholder<kTextSendFile>, BS_PUSHBUTTON | WS_TABSTOP,
             81, 86, 70, 14);
    form.Add(T::kButton, kIdCancel, ui::Placeholder<kTextCancel>, BS_PUSHBUTTON | WS_TABSTOP, 173,
             86, 70, 14);
    form.Add(T::kStatic, kIdReceiveStatus, ui::Placeholder<kTextReceivingIsNotActive>, SS_LEFT, 14,
             46, 222, 18);
    form.Add(T::kButton, kIdActivate, ui::Placeholder<kTextActivateReceiving>,
             BS_PUSHBUTTON | WS_TABSTOP, 14, 66, 72, 14);
    form.Add(T::kButton, kIdDeactivate, ui::Placeholder<kTextDeactivateReceiving>,
             BS_PUSHBUTTON | WS_TABSTOP, 90, 66, 72, 14);
    form.Add(T::kButton, kIdHide, ui::Placeholder<kTextHideNetworkExchange>,
             BS_PUSHBUTTON | WS_TABSTOP, 166, 66, 70, 14);
    form.Add(T::kButton, kIdInsert, ui::Placeholder<kTextInsertText>, BS_PUSHBUTTON | WS_TABSTOP,
             14, 84, 148, 14);
    form.Add(T::kButton, kIdAutoActivate, ui::Placeholder<kTextActivateTextReceivingAutomatically>,
             BS_AUTOCHECKBOX | WS_TABSTOP, 14, 104, 200, 10);
    form.Add(T::kButton, kIdHelp, L"?", BS_PUSHBUTTON | WS_TABSTOP, 222, 102, 14, 14);
    // The frame comes last, below its contents in the z-order, so it never paints over them.
    form.Add(T::kButton, kIdReceiveFrame, L"", BS_GROUPBOX, 7, 34, 236, 88);
    return form;
}

}  // namespace

// The form itself: shows what the exchange says and hands every command to it.
// The form FrmWsend.
class NetWindow : public ui::Dialog {
  public:
    NetWindow(NetExchange& exchange, ui::TextLookup texts)
        : ui::Dialog(std::move(texts)), exchange_(exchange) {}

    bool Create(HWND owner) {
        HWND made = CreateModeless(owner, FormTemplate());
        if (made) ShowWindow(made, SW_HIDE);
        return made != nullptr;
    }

    // Switches views. The other set of controls is hidden, and the heading turns bold only in the
    // receive view. The form takes that view's height, and Insert or Send becomes the default
    // button for Enter.
    void SetMode(bool receive, const std::wstring& heading) {
        for (int id : kSendControls) Show(id, !receive);
        for (int id : kReceiveControls) Show(id, receive);
        SetItemText(kIdHeading, heading);
        SendMessageW(Item(kIdHeading), WM_SETFONT,
                     reinterpret_cast<WPARAM>(receive ? boldFont_.get() : normalFont()), TRUE);
        // The form is as tall as the part it shows.
        RECT client = DialogUnits(0, 0, kWidth, receive ? kReceiveHeight : kSendHeight);
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE));
        DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE));
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
        SetWindowPos(hwnd(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(hwnd(), DM_SETDEFID, receive ? kIdInsert : kIdSend, 0);
    }

    using ui::Dialog::Checked;
    using ui::Dialog::Enable;
    using ui::Dialog::Item;
    using ui::Dialog::ItemText;
    using ui::Dialog::SetChecked;
    using ui::Dialog::SetItemText;

  protected:
    // Uses the program's icon resource 1 for both the picture and the window, or the system's
    // application icon when that resource is missing. The bold heading font is a copy of the
    // dialog font with only the weight changed.
    void OnInit() override {
        HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
        SendMessageW(Item(kIdPicture), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        LOGFONTW font{};
        GetObjectW(normalFont(), sizeof font, &font);
        font.lfWeight = FW_BOLD;
        boldFont_.reset(CreateFontIndirectW(&font));
    }

    void OnCommand(int id, int code, HWND) override {
        // IDOK and IDCANCEL are taken whatever their notification code; every other id counts only
        // as a button click.
        if (code != BN_CLICKED && id != IDCANCEL && id != IDOK) return;
        switch (id) {
            case IDOK:  // Enter: the default button of the mode shown
                // Enter follows the view shown. The send view sends the text; the receive view
                // inserts only while the insert button is enabled, that is, while something waits.
                if (IsWindowVisible(Item(kIdSend))) {
                    exchange_.OnSend();
                } else if (IsWindowEnabled(Item(kIdInsert))) {
                    exchange_.OnInsert();
                }
                break;
            case IDCANCEL:
                exchange_.OnCloseBox();
                break;
            case kIdSend:
                exchange_.OnSend();
                break;
            case kIdSendFile:
                exchange_.OnSendFile();
                break;
            case kIdCancel:
                exchange_.OnCancel();
                break;
            case kIdActivate:
                exchange_.Activate();
                break;
            case kIdDeactivate:
                exchange_.Deactivate();
                break;
            case kIdInsert:
                exchange_.OnInsert();
                break;
            case kIdHide:
                exchange_.OnHide();
                break;
            case kIdAutoActivate:
                // The check box toggles itself, so its state here is already the new one, and it
                // is stored at once.
                exchange_.OnAutoActivate(Checked(kIdAutoActivate));
                break;
            case kIdHelp:
                exchange_.OnHelp();
                break;
        }
    }

  private:
    HFONT normalFont() const {
        return reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0));
    }

    NetExchange& exchange_;
    win::UniqueFont boldFont_;
};

// The message-only window exists before the receiver and sender are made, because they are given
// its handle for their reports.
NetExchange::NetExchange(const TextCatalogue& texts, SettingsStore& store, const AnsiCodec& codec,
                         NetHost host)
    : texts_(texts), store_(store), codec_(codec), host_(std::move(host)) {
    ui::Window::Create({L"Vellumpad.NetExchange"},
                       {.style = 0, .title = {}, .parent = HWND_MESSAGE});
    receiver_ = std::make_unique<win::TcpReceiver>(hwnd(), kReceiveReport, codec_);
    sender_ = std::make_unique<win::TcpSender>(hwnd(), kSendReportMessage);
}

NetExchange::~NetExchange() {
    // The sockets first: their reports go to this object's window.
    receiver_.reset();
    sender_.reset();
    handOff_.reset();
    form_.reset();
}

HWND NetExchange::form() const { return form_ ? form_->hwnd() : nullptr; }

// Builds the form when there is none or its window is gone, then brings the new form up to date.
// The auto-activate box comes from the settings, the activate buttons and listening status from
// the receiver, and the insert button from what waits.
NetWindow& NetExchange::Form() {
    if (!form_ || !form_->hwnd()) {
        form_ = std::make_unique<NetWindow>(*this, [this](int id) { return texts_.GetText(id); });
        form_->Create(host_.mainWindow);
        form_->SetChecked(kIdAutoActivate, store_.Get(kRecvAutoValue) == L"1");
        form_->Enable(kIdDeactivate, receiving());
        form_->Enable(kIdActivate, !receiving());
        if (receiving())
            form_->SetItemText(
                kIdReceiveStatus,
                texts_.GetTextFormatted(text::kListening, {}, std::to_wstring(host_.port)));
        UpdateInsertButton();
    }
    return *form_;
}

void NetExchange::ShowForm() {
    NetWindow& form = Form();
    // The form's becoming visible here and in ShowReceiveView sets handOff_ up with the main
    // window; HideForm resets it.
    if (!handOff_ && host_.mainWindow) handOff_.emplace(host_.mainWindow);
    ShowWindow(form.hwnd(), SW_SHOW);
    SetForegroundWindow(form.hwnd());
}

void NetExchange::HideForm() {
    if (form()) ShowWindow(form(), SW_HIDE);
    handOff_.reset();
}

// While receiving, the form object stays so that arrivals can update it. Otherwise it is
// destroyed, and Form() makes a new one next time.
void NetExchange::CloseForm() {
    HideForm();
    if (!receiving()) form_.reset();
}

void NetExchange::OpenReceive() {
    NetWindow& form = Form();
    // Marks the receive view as the one shown; ShowReceiveView and the close box go by this.
    isServer_ = true;
    form.SetMode(true, Text(text::kReceiveHeading));
    form.SetChecked(kIdAutoActivate, store_.Get(kRecvAutoValue) == L"1");
    ShowForm();
}

void NetExchange::OpenSend(std::wstring text) {
    // A send that is still running is cancelled before the form is set up for a new one.
    sender_->Cancel();
    NetWindow& form = Form();
    // Remembers whether the receive view was up, so OnCancel can go back to it.
    returnToReceive_ = isServer_;
    isServer_ = false;
    textToSend_ = std::move(text);
    form.SetMode(false, Text(text::kSendHeading));
    HWND address = form.Item(kIdAddress);
    SendMessageW(address, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& entry : ReadAddressHistory(store_)) {
        SendMessageW(address, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageW(address, CB_SETCURSEL, 0, 0);
    form.SetItemText(kIdSendStatus, Text(text::kActivateHint));
    SetSendControlsEnabled(true);
    ShowForm();
    SetFocus(address);
}

// Starts receiving without showing the form; only a failure shows it, through Activate. isServer_
// is then set, so later arrivals and the close box treat the form as the receive view.
void NetExchange::StartReceivingHidden() {
    if (!Activate()) return;
    isServer_ = true;
}

// ---- receiving -------------------------------------------------------------------------------

bool NetExchange::Activate() {
    // The limit is read from the settings at every activation. It is the largest single message
    // for the receiver and also the largest total that may wait in received_.
    const uint64_t limit = MaxMessageBytes(store_.Get(kMaxMessageMbValue));
    received_.SetLimit(limit);
    int error = receiver_->Start(host_.port, limit);
    if (form_) {
        form_->Enable(kIdActivate, error != 0);
        form_->Enable(kIdDeactivate, error == 0);
    }
    if (error == 0) {
        SetReceiveStatus(texts_.GetTextFormatted(text::kListening, {}, std::to_wstring(host_.port)),
                         false);
        return true;
    }
    // A failure is shown with the window, also at start.
    OpenReceive();
    // A port already in use gets its own system-modal message; any other error shows its
    // description.
    if (win::IsPortTaken(error)) {
        MessageBoxW(form(), Text(text::kPortTaken).c_str(), Text(text::kCaption).c_str(),
                    MB_ICONERROR | MB_SYSTEMMODAL);
    } else {
        ShowError(Text(text::kError) + win::SocketErrorDescription(error));
    }
    return false;
}

void NetExchange::Deactivate() {
    receiver_->Stop();
    if (form_) {
        form_->Enable(kIdActivate, true);
        form_->Enable(kIdDeactivate, false);
        // Focus moves to Activate, because the Deactivate button that was clicked is now disabled.
        SetFocus(form_->Item(kIdActivate));
    }
    SetReceiveStatus(Text(text::kNotReceiving), false);
}

// The form's status changes whenever a form exists. The main window's status line changes only
// when asked and when the host provides one.
void NetExchange::SetReceiveStatus(const std::wstring& text, bool alsoStatusLine) {
    if (form_) form_->SetItemText(kIdReceiveStatus, text);
    if (alsoStatusLine && host_.setStatus) host_.setStatus(text);
}

void NetExchange::UpdateInsertButton() {
    if (!form_) return;
    // The caption says what the button will do: save when a file is next, insert otherwise. The
    // button is disabled while nothing waits.
    form_->SetItemText(kIdInsert, Text(received_.fileNext() ? text::kSaveFile : text::kInsertText));
    form_->Enable(kIdInsert, !received_.empty());
}

void NetExchange::OnReceived(win::ReceiveReport& report) {
    using Kind = win::ReceiveReport::Kind;
    switch (report.kind) {
        case Kind::NoMessage:
            return;  // an empty connection or stray bytes: nothing to show
        case Kind::TooLarge: {
            // Shows the megabyte figure Activate used: 268435456 bytes shifted right by 20 gives
            // 256.
            uint64_t megabytes = MaxMessageBytes(store_.Get(kMaxMessageMbValue)) >> 20;
            // Makes sure there is a form whose status SetReceiveStatus can set.
            Form();
            SetReceiveStatus(
                texts_.GetTextFormatted(text::kTooLarge, {}, std::to_wstring(megabytes)), true);
            ShowReceiveView();
            return;
        }
        case Kind::BrokenOff:
            Form();
            SetReceiveStatus(Text(text::kBrokenOff), true);
            ShowReceiveView();
            return;
        case Kind::Message:
            break;
    }
    bool isFile = report.message.isFile;
    if (!received_.Add(std::move(report.message), report.sender)) {
        // What already waits and this one together would pass the limit.
        report.kind = Kind::TooLarge;
        return OnReceived(report);
    }
    MessageBeep(MB_OK);
    // The receiver is told the new waiting total after each addition; OnInsert and
    // SaveReceivedFile do the same after taking something away.
    receiver_->SetWaitingBytes(received_.waitingBytes());
    Form();  // the window is up to date before it shows
    // Who sent it: nothing received is taken without the user seeing where it came from.
    std::wstring status = Text(isFile ? text::kFileReceived : text::kTextReceived);
    if (!report.sender.empty()) status += L" (" + report.sender + L")";
    SetReceiveStatus(status, true);
    UpdateInsertButton();
    ShowReceiveView();
}

void NetExchange::ShowReceiveView() {
    Form();
    // While the host has a question open the view is left alone; the status has already been set.
    if (host_.questionOpen && host_.questionOpen()) return;
    if (!isServer_ && IsWindowVisible(form())) {
        // The send view is open: what came waits until the window is back in receive mode.
        FlashWindow(form(), TRUE);
        return;
    }
    isServer_ = true;
    form_->SetMode(true, Text(text::kReceiveHeading));
    if (!IsWindowVisible(form())) {
        if (!handOff_ && host_.mainWindow) handOff_.emplace(host_.mainWindow);
        // SW_SHOWNA shows the form without activating it, so the window the user works in keeps
        // the focus.
        ShowWindow(form(), SW_SHOWNA);
    }
    FlashWindow(form(), TRUE);
}

void NetExchange::OnInsert() {
    if (received_.empty()) return;
    // A file is saved when it is next, and the form is hidden once nothing waits. A cancelled or
    // failed save leaves everything as it was.
    if (received_.fileNext()) {
        if (!SaveReceivedFile()) return;
        UpdateInsertButton();
        if (received_.empty()) HideForm();
        return;
    }
    // Each sender's block is headed by the kTextFrom text filled in with that sender.
    const std::wstring text = received_.TextToInsert([this](const std::wstring& sender) {
        return texts_.GetTextFormatted(text::kTextFrom, sender);
    });
    if (!host_.insertIntoNote || !host_.insertIntoNote(text)) {
        MessageBeep(MB_ICONWARNING);  // the note cannot take it now; the text keeps waiting
        return;
    }
    // The texts are forgotten only after the note has taken them.
    received_.ForgetTexts();
    receiver_->SetWaitingBytes(received_.waitingBytes());
    UpdateInsertButton();
    SetReceiveStatus(Text(text::kInserted), false);
}

bool NetExchange::SaveReceivedFile() {
    // In the code shown this is called only from OnInsert when fileNext() is true, so file is
    // never null here.
    const ReceivedMessage* file = received_.file();
    std::wstring title = Text(text::kSaveFile);
    // The filter is a list of string pairs ended by an extra null, so the nulls are added as
    // characters.
    std::wstring filter = Text(text::kAllFiles) + L'\0' + L"*.*" + L'\0' + L'\0';
    // The proposed name, which may be empty, fills the start of a 32768-character buffer that the
    // dialog writes the chosen path into. wcslen later cuts the buffer at the first null.
    std::wstring name = ProposedFileName(file->senderPath);
    name.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = form();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrInitialDir =
        host_.documentsFolder.empty() ? nullptr : host_.documentsFolder.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_LONGNAMES | OFN_EXPLORER | OFN_PATHMUSTEXIST |
                   OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // CommDlgExtendedError is 0 when the user cancelled, and then no message is shown.
    if (!GetSaveFileNameW(&dialog)) {
        DWORD error = CommDlgExtendedError();
        if (error != 0) ShowError(Text(text::kError) + L"(" + std::to_wstring(error) + L")");
        return false;
    }
    name.resize(wcslen(name.c_str()));
    // WriteFileAtomic returns 0 on success. The file leaves the queue only after a successful
    // write, so a failed save keeps it waiting.
    if (DWORD error = WriteFileAtomic(name, file->fileBytes.view())) {
        ShowError(Text(text::kError) + win::SocketErrorDescription(static_cast<int>(error)));
        return false;
    }
    received_.TakeFile();
    receiver_->SetWaitingBytes(received_.waitingBytes());
    return true;
}

void NetExchange::OnHide() {
    HideForm();
    if (!receiving()) form_.reset();
}

// In the send view the close box works like Cancel and may return to the receive view; in the
// receive view it closes the form.
void NetExchange::OnCloseBox() {
    if (!isServer_) return OnCancel();
    CloseForm();
}

void NetExchange::OnAutoActivate(bool on) { store_.Set(kRecvAutoValue, on ? L"1" : L"0"); }

void NetExchange::OnHelp() {
    MessageBoxW(form(), Text(text::kFirewallHint).c_str(), Text(text::kCaption).c_str(),
                MB_ICONINFORMATION);
}

// ---- sending ---------------------------------------------------------------------------------

void NetExchange::SetSendControlsEnabled(bool enabled) {
    // The send controls are off while a send runs, so no second send starts. Sent, Failed, Cancel
    // and OpenSend turn them back on.
    if (!form_) return;
    for (int id : {kIdSend, kIdSendFile, kIdAddress}) form_->Enable(id, enabled);
}

// The text given to OpenSend goes as a text message, with no file path passed.
void NetExchange::OnSend() { StartSend(BuildTextMessage(codec_, textToSend_), {}); }

void NetExchange::OnSendFile() {
    // The address is checked before the file dialog opens, so the user does not pick a file only
    // to be told that no address was typed. StartSend parses it fully afterwards.
    if (form_->ItemText(kIdAddress).find_first_not_of(L" \t") == std::wstring::npos) {
        ShowError(Text(text::kNoAddress), MB_ICONEXCLAMATION);
        return;
    }
    std::wstring title = Text(text::kSendFile);
    std::wstring filter = Text(text::kAllFiles) + L'\0' + L"*.*" + L'\0' + L'\0';
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = form();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    dialog.Flags =
        OFN_FILEMUSTEXIST | OFN_LONGNAMES | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) {
        DWORD error = CommDlgExtendedError();
        if (error != 0) ShowError(Text(text::kError) + L"(" + std::to_wstring(error) + L")");
        return;
    }
    path.resize(wcslen(path.c_str()));
    // Only the head is built here; the path goes along so the sender can append the file's bytes.
    StartSend(BuildFileMessageHead(codec_, path), path);
}

bool NetExchange::StartSend(std::string head, std::wstring filePath) {
    NetWindow& form = Form();
    std::wstring typed = form.ItemText(kIdAddress);
    std::optional<Address> address = ParseAddress(typed);
    if (!address) {
        bool empty = typed.find_first_not_of(L" \t") == std::wstring::npos;
        // An address of blanks alone gets the no-address message; any other failure is taken as a
        // bad port.
        ShowError(Text(empty ? text::kNoAddress : text::kBadPort), MB_ICONEXCLAMATION);
        return false;
    }
    // The history keeps what the user typed, port and all.
    std::wstring entry = typed.substr(typed.find_first_not_of(L" \t"));
    entry.erase(entry.find_last_not_of(L" \t") + 1);
    // The history is updated and the box refilled before connecting, so the address is kept even
    // when the send then fails.
    auto history = UpdateAddressHistory(ReadAddressHistory(store_), entry);
    WriteAddressHistory(store_, history);
    HWND box = form.Item(kIdAddress);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& known : history) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(known.c_str()));
    }
    SendMessageW(box, CB_SETCURSEL, 0, 0);

    form.SetItemText(kIdSendStatus, Text(text::kConnecting));
    SetSendControlsEnabled(false);
    sender_->Send(address->host, address->port, std::move(head), std::move(filePath));
    return true;
}

void NetExchange::OnSendReport(const win::SendReport& report) {
    using Kind = win::SendReport::Kind;
    // Reports that arrive while there is no form are dropped.
    if (!form_) return;
    switch (report.kind) {
        case Kind::Connected:
            form_->SetItemText(kIdSendStatus, Text(text::kConnected));
            break;
        case Kind::Progress:
            form_->SetItemText(
                kIdSendStatus,
                Text(text::kConnected) + L" " +
                    std::to_wstring(report.total ? report.sent * 100 / report.total : 0) + L"%");
            break;
        case Kind::Sent:
            form_->SetItemText(kIdSendStatus, Text(text::kSent));
            SetSendControlsEnabled(true);
            break;
        case Kind::Failed: {
            std::wstring failed = Text(text::kSendError);
            // The status line shows the text without its closing ": ".
            form_->SetItemText(kIdSendStatus,
                               failed.substr(0, failed.size() >= 2 ? failed.size() - 2 : 0));
            SetSendControlsEnabled(true);
            ShowError(failed + win::SocketErrorDescription(report.error));
            break;
        }
    }
}

void NetExchange::OnCancel() {
    sender_->Cancel();
    SetSendControlsEnabled(true);
    // Coming from the receive view, Cancel puts the form back in receive mode and keeps it hidden
    // instead of destroying it.
    if (returnToReceive_) {
        returnToReceive_ = false;
        isServer_ = true;
        HideForm();
        Form().SetMode(true, Text(text::kReceiveHeading));
        return;
    }
    CloseForm();
}

void NetExchange::ShowError(const std::wstring& text, UINT flags) {
    MessageBoxW(form() ? form() : host_.mainWindow, text.c_str(), Text(text::kCaption).c_str(),
                flags);
}

std::optional<LRESULT> NetExchange::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Each report is taken from its socket by the message's parameters. An empty result is
    // ignored, and the message still counts as handled.
    if (message == kReceiveReport) {
        if (auto report = receiver_->TakeReport(wParam, lParam)) OnReceived(*report);
        return 0;
    }
    if (message == kSendReportMessage) {
        if (auto report = sender_->TakeReport(wParam, lParam)) OnSendReport(*report);
        return 0;
    }
    return std::nullopt;
}

}  // namespace vp::net
