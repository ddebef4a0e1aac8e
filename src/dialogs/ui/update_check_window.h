// The update assistant `Ver`: fetches the version text on a worker thread, says whether the
// program is up to date, offers the download page of a newer version, or shows the maker's
// notice. Opened without being modal from the options dialog.
//
// Controls: Image1 (icon), Label1 (text 215), Label2 (the state), Command1 ("Next >", later
// "Download"), Command2 ("Cancel", later "Close"); Text1 is the fetched text, kept here.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "core/settings.h"
#include "core/text_catalogue.h"
#include "dialogs/update_check.h"
#include "ui/kit.h"

namespace vp {

// Control ids, shared with the tests.
enum UpdateCheckIds : int {
    kVerImage = 2101,
    kVerTitle = 2102,     // Label1
    kVerState = 2103,     // Label2
    kVerNext = 2104,      // Command1
    kVerClose = IDCANCEL  // Command2
};

class UpdateCheckWindow : public ui::Dialog {
  public:
    static constexpr wchar_t kNoticeTitle[] = L"Vellumpad Update Assitant";

    UpdateCheckWindow(SettingsStore& store, const TextCatalogue& texts, ProgramVersion running);
    ~UpdateCheckWindow() override;

    // Shows the window (not modal); nothing is fetched until Next is pressed.
    bool Open(HWND owner);
    bool open() const { return hwnd() != nullptr; }

  private:
    struct Job;
    enum class State { Opened, Checking, Done, NewerFound };

    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnDestroy() override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void StartCheck();
    // Asks one source, on a thread of its own, for at most a few timeouts; the error (0: none)
    // and the body as text.
    static unsigned long AskSource(Job& job, const std::wstring& address, const std::wstring& agent,
                                   int timeout, std::wstring& body);
    void OnCheckDone();
    void ShowConnectionError(unsigned long error);
    void ShowNotice(const VersionText& text);
    void Download();
    // Opens a web address with the shell; anything else is refused with a message.
    bool OpenWebAddress(const std::wstring& address);
    void SetState(State state);
    std::wstring Text(int id, std::wstring_view german = {}) const {
        return texts_.GetText(id, german);
    }

    SettingsStore& store_;
    const TextCatalogue& texts_;
    ProgramVersion running_;
    State state_ = State::Opened;
    std::wstring fetched_;  // Text1
    std::shared_ptr<Job> job_;
    win::UniqueFont titleFont_;
    win::UniqueIcon icon_;
};

}  // namespace vp
