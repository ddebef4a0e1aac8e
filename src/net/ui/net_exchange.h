// The network exchange of the running program: the window `FrmWsend` in send and receive
// mode, the listening receiver and the sender. The receiver lives on without the window: it
// reports to a message-only window of this object, and the form is made when it is first
// shown (and may stay hidden while receiving goes on).
//
//   FrmWsend (caption 326): Label1 heading, Image1, Label3 send status, Label2 + TxtIP address
//   with history, CmdOk Send, cmdSendFile, CmdAbbr Cancel; Frame1 (receive mode only): Label4
//   receive status, CmdRes(0)/(1) activate/deactivate, CmdIns insert or save, CmdHide,
//   ChkAutoact, lblHilf.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/ansi_codec.h"
#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "net/received_items.h"
#include "platform/tcp_exchange.h"
#include "ui/kit.h"

namespace vp::net {

// What the exchange needs of the program around it.
struct NetHost {
    HWND mainWindow = nullptr;
    // Shows a text on the main window's status line.
    std::function<void(const std::wstring&)> setStatus;
    // Inserts received text after the main note's selection; false when the note cannot take
    // it now (locked, or hidden by the sketch pad).
    std::function<bool(const std::wstring&)> insertIntoNote;
    // Whether a message box or the alert window is open: then a message arriving does not pop
    // the window up.
    std::function<bool()> questionOpen;
    // Where the save dialog starts: the user's documents.
    std::wstring documentsFolder;
    // The port to listen on (tests use another).
    uint16_t port = kReceivePort;
};

class NetWindow;  // the form FrmWsend

class NetExchange : private ui::Window {
  public:
    NetExchange(const TextCatalogue& texts, SettingsStore& store, const AnsiCodec& codec,
                NetHost host);
    ~NetExchange() override;

    // Tools menu: the window in receive mode (made, or shown again).
    void OpenReceive();
    // Note menu: the window in send mode with a text to send.
    void OpenSend(std::wstring text);
    // Program start with RecvAuto "1": receiving on, the window stays hidden unless it fails.
    void StartReceivingHidden();

    bool receiving() const { return receiver_ && receiver_->active(); }
    HWND form() const;

  private:
    friend class NetWindow;  // the form FrmWsend
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    NetWindow& Form();
    void ShowForm();
    void HideForm();
    void CloseForm();  // hides while receiving, else destroys
    // Commands of the form.
    void OnSend();
    void OnSendFile();
    void OnCancel();
    void OnHide();
    void OnCloseBox();
    bool Activate();
    void Deactivate();
    void OnInsert();
    void OnAutoActivate(bool on);
    void OnHelp();
    // Reports of the sockets.
    void OnReceived(win::ReceiveReport& report);
    // Receive mode shown (unless a question is open) and flashed, for what has just come.
    void ShowReceiveView();
    void OnSendReport(const win::SendReport& report);

    bool StartSend(std::string head, std::wstring filePath);
    void SetSendControlsEnabled(bool enabled);
    void UpdateInsertButton();
    void SetReceiveStatus(const std::wstring& text, bool alsoStatusLine);
    bool SaveReceivedFile();
    std::wstring Text(int id) const { return texts_.GetText(id); }
    void ShowError(const std::wstring& text, UINT flags = MB_ICONERROR);

    const TextCatalogue& texts_;
    SettingsStore& store_;
    const AnsiCodec& codec_;
    NetHost host_;
    win::WinsockSession winsock_;
    std::unique_ptr<win::TcpReceiver> receiver_;
    std::unique_ptr<win::TcpSender> sender_;
    std::unique_ptr<NetWindow> form_;
    std::optional<ui::TopmostHandOff> handOff_;
    ReceivedItems received_;
    std::wstring textToSend_;  // txtSnd
    bool isServer_ = false;
    bool returnToReceive_ = false;
};

}  // namespace vp::net
