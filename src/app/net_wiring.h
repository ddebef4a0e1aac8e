// The network exchange in the running program: the Tools menu's receive entry, the note menu's
// "to other computer" (App::sendToOtherComputer), and receiving from the start when RecvAuto
// is "1". The exchange is made on first use, so a start without it stays light.
#pragma once

#include <memory>

#include "app/app.h"
#include "net/ui/net_exchange.h"
#include "platform/win_ansi_codec.h"

namespace vp {

class NetWiring {
  public:
    explicit NetWiring(App& app);
    NetWiring(const NetWiring&) = delete;
    NetWiring& operator=(const NetWiring&) = delete;

  private:
    net::NetExchange& Exchange();
    bool InsertIntoNote(const std::wstring& text);
    bool QuestionOpen() const;
    std::wstring NoteTextToSend() const;

    App& app_;
    win::WinAnsiCodec codec_;
    std::unique_ptr<net::NetExchange> exchange_;
};

}  // namespace vp
