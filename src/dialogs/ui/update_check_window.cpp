/*
 * Runs the update assistant dialog. Pressing Next moves it from Opened to Checking and starts a
 * detached worker that asks each source through AskSource, which runs every fetch on a further
 * detached thread bounded by a deadline. The worker stores the answer in the shared Job under its
 * mutex and posts kCheckDone. OnCheckDone then parses the answer on the window thread and moves to
 * Done or NewerFound. Closing or destroying the window cancels the Job and clears its window, so a
 * late answer posts nothing. Download parses the kept text again and opens its page through
 * OpenWebAddress, which refuses anything but a web address.
 */
#include "dialogs/ui/update_check_window.h"

#include <shellapi.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/file_helpers.h"
#include "platform/http_fetch.h"
#include "texts/text_ids.h"
#include "ui/texts.h"

namespace vp {

namespace {

// A private message that only the worker posts and only OnMessage handles; it carries nothing,
// because the answer is read from the job.
constexpr UINT kCheckDone = WM_APP + 21;  // the worker's answer is in the job

}  // namespace

// What the worker thread and the window share. The window may close before the worker ends:
// then `window` is null and the worker's answer goes nowhere.
struct UpdateCheckWindow::Job {
    // Guards every field below, since both the worker and the window thread read and write them.
    std::mutex mutex;
    HWND window = nullptr;
    bool cancelled = false;
    // Points into the Fetch that AskSource created, so a Cancel from the window keeps that Fetch
    // alive even after AskSource has returned.
    std::shared_ptr<win::FetchCancel> current;  // the source being asked
    std::wstring text;
    DWORD error = 0;

    // Stops the check: the source being asked is cut off at once.
    void Cancel() {
        // The source is copied under the lock and cut off after the lock is released, so the mutex
        // is held only to read and clear the shared fields.
        std::shared_ptr<win::FetchCancel> fetch;
        {
            std::lock_guard lock(mutex);
            cancelled = true;
            window = nullptr;
            fetch = current;
        }
        if (fetch) fetch->Cancel();
    }
};

// The base dialog resolves text ids through this lambda, which captures the catalogue by
// reference, so the catalogue must outlive the dialog.
UpdateCheckWindow::UpdateCheckWindow(SettingsStore& store, const TextCatalogue& texts,
                                     ProgramVersion running)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }),
      store_(store),
      texts_(texts),
      running_(running) {}

UpdateCheckWindow::~UpdateCheckWindow() {
    // Reached with a job only when OnDestroy did not already drop it; cancelling clears the job's
    // window, so the detached worker never posts to a handle that is gone.
    if (job_) job_->Cancel();
}

bool UpdateCheckWindow::Open(HWND owner) {
    ui::DialogTemplate dialog(ui::Placeholder<kTextUpdateAssistant>, 250, 112);
    dialog.Add(ui::DialogTemplate::kStatic, kVerImage, L"", SS_ICON, 8, 8, 21, 20);
    dialog.Add(ui::DialogTemplate::kStatic, kVerTitle,
               ui::Placeholder<kTextVellumpadUpdateAssistant>, SS_LEFT, 36, 8, 206, 14);
    dialog.Add(ui::DialogTemplate::kStatic, kVerState, ui::Placeholder<kTextIfYouAreConnectedTo>,
               SS_LEFT, 36, 28, 206, 56);
    dialog.Add(ui::DialogTemplate::kButton, kVerNext, ui::Placeholder<kTextNext>,
               BS_DEFPUSHBUTTON | WS_TABSTOP, 124, 90, 56, 14);
    dialog.Add(ui::DialogTemplate::kButton, kVerClose, ui::Placeholder<kTextCancel>,
               BS_PUSHBUTTON | WS_TABSTOP, 186, 90, 56, 14);
    // Modeless: returns as soon as the window exists, and false only when it could not be created.
    return CreateModeless(owner, dialog) != nullptr;
}

void UpdateCheckWindow::OnInit() {
    const ui::Dpi dpi = ui::Dpi::Of(hwnd());
    // The title font is made bold at 12 points and then rebuilt from its own LOGFONT with italic
    // set; if GetObjectW fails, the bold font stays.
    titleFont_ = ui::CreatePointFont(L"Times New Roman", 12, dpi, FW_BOLD);
    LOGFONTW italic{};
    if (titleFont_ && GetObjectW(titleFont_.get(), sizeof(italic), &italic)) {
        italic.lfItalic = TRUE;
        titleFont_ = ui::CreateFontFrom(italic);
    }
    ui::SetFont(Item(kVerTitle), titleFont_.get());
    // Resource icon 1 is loaded at 32 pixels scaled to the DPI. The fallback is a copy of the
    // system information icon, so that icon_ owns a handle it may destroy.
    icon_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                              IMAGE_ICON, dpi.Scale(32), dpi.Scale(32), 0)));
    if (!icon_) icon_.reset(CopyIcon(LoadIconW(nullptr, IDI_INFORMATION)));
    SendMessageW(Item(kVerImage), STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.get()));
    SetState(State::Opened);
}

void UpdateCheckWindow::SetState(State state) {
    state_ = state;
    switch (state) {
        case State::Opened:
            SetItemText(kVerNext, Text(kTextNext));
            Show(kVerNext, true);
            SetItemText(kVerClose, Text(kTextCancel));
            Enable(kVerClose, true);
            break;
        case State::Checking:
            Show(kVerNext, false);
            Enable(kVerClose, false);
            break;
        case State::Done:
        case State::NewerFound:
            // Next stays visible only when a newer version was found, relabelled Download, and
            // focus goes to the button the user is expected to press.
            Show(kVerNext, state == State::NewerFound);
            if (state == State::NewerFound) {
                SetItemText(kVerNext, Text(kTextDownload));
            }
            Enable(kVerClose, true);
            SetItemText(kVerClose, Text(kTextCloseUpdateCheck));
            SetFocus(Item(state == State::NewerFound ? kVerNext : kVerClose));
            break;
    }
}

void UpdateCheckWindow::OnCommand(int id, int code, HWND) {
    // Next acts by state: it downloads in NewerFound, starts the check in Opened, and does nothing
    // while checking or when done.
    if (code != BN_CLICKED) return;
    if (id == kVerNext) {
        if (state_ == State::NewerFound) {
            Download();
        } else if (state_ == State::Opened) {
            StartCheck();
        }
    } else if (id == kVerClose) {
        // Escape and the close box also come here; while checking they stop the check.
        Close(IDCANCEL);
    }
}

// After the job is dropped, a kCheckDone that was already posted finds job_ null, and OnCheckDone
// returns at once.
void UpdateCheckWindow::OnDestroy() {
    if (job_) {
        job_->Cancel();
        job_.reset();
    }
}

std::optional<INT_PTR> UpdateCheckWindow::OnMessage(UINT message, WPARAM, LPARAM) {
    // Returning nullopt leaves every other message to the base dialog.
    if (message != kCheckDone) return std::nullopt;
    OnCheckDone();
    return TRUE;
}

void UpdateCheckWindow::StartCheck() {
    SetState(State::Checking);
    SetItemText(kVerState, Text(kTextConnectingPleaseWait));
    // Paints the "connecting" text now, before the worker begins and the window waits for its
    // answer.
    UpdateWindow(hwnd());
    // A new Job is made for each check; the worker holds its own reference, so the Job outlives
    // the window if the window closes first.
    job_ = std::make_shared<Job>();
    job_->window = hwnd();
    const std::vector<std::wstring> sources = ReadVersionSources(store_);
    const int timeout = ReadVersionTimeoutSeconds(store_);
    const std::wstring agent =
        L"VellumpadVer" + std::to_wstring(running_.major) + L"." + std::to_wstring(running_.minor);
    // The network never blocks the window: the sources are asked on a worker thread.
    std::thread([job = job_, sources, timeout, agent] {
        DWORD lastError = 0;
        // lastError keeps the latest nonzero error, even when a later source answered; it is read
        // only when the answer turns out invalid.
        const FetchOutcome outcome = FetchFirstAnswer(sources, [&](const std::wstring& address) {
            std::wstring body;
            if (const unsigned long error = AskSource(*job, address, agent, timeout, body)) {
                lastError = error;
            }
            return body;
        });
        // Because Cancel clears window under the same lock, the answer is either posted before a
        // cancel or not posted at all.
        std::lock_guard lock(job->mutex);
        job->text = outcome.text;
        job->error = lastError;
        if (job->window) PostMessageW(job->window, kCheckDone, 0, 0);
    }).detach();
}

unsigned long UpdateCheckWindow::AskSource(Job& job, const std::wstring& address,
                                           const std::wstring& agent, int timeout,
                                           std::wstring& body) {
    // One source on a thread of its own. WinINet's timeouts do not cover every wait, and a
    // blocked call does not always return when its handle is closed: when the source stalls
    // past its deadline the check goes on without it and the thread is left to end by itself.
    struct Fetch {
        win::FetchCancel cancel;
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        win::FetchResult result;
    };
    // The Fetch is shared between this call and its fetch thread, so whichever ends last frees it.
    auto fetch = std::make_shared<Fetch>();
    {
        std::lock_guard lock(job.mutex);
        // Checked before each source, so a cancel between sources stops any further asking with
        // ERROR_CANCELLED.
        if (job.cancelled) return ERROR_CANCELLED;
        job.current = std::shared_ptr<win::FetchCancel>(fetch, &fetch->cancel);
    }
    std::thread([fetch, address, agent, timeout] {
        win::FetchResult result = win::FetchUrl(address, agent, timeout, kVersionBodyLimit,
                                                kVersionReadChunk, fetch->cancel);
        std::lock_guard lock(fetch->mutex);
        fetch->result = std::move(result);
        fetch->finished = true;
        fetch->done.notify_all();
    }).detach();
    std::unique_lock lock(fetch->mutex);
    // The deadline is three timeouts plus 2 seconds, so a timeout of 15 gives 47 s. The predicate
    // covers spurious wakeups and a fetch that finished before the wait began.
    const bool finished = fetch->done.wait_for(lock, std::chrono::seconds(3 * timeout + 2),
                                               [&] { return fetch->finished; });
    if (!finished) {
        // The lock is released before cutting off the fetch. The fetch thread still owns its copy
        // of fetch and writes its late result there, where nothing reads it.
        lock.unlock();
        fetch->cancel.Cancel();
        return ERROR_INTERNET_TIMEOUT;
    }
    // The body is handed back even when an error follows; FetchFirstAnswer decides by the marker
    // whether it counts.
    body = FromSystemCodePage(fetch->result.body);
    if (fetch->result.error) return fetch->result.error;
    // A fetch that was cut off without an error of its own is still reported as ERROR_CANCELLED.
    return fetch->cancel.cancelled() ? ERROR_CANCELLED : 0;
}

void UpdateCheckWindow::OnCheckDone() {
    // With no job, the window already cancelled the check, and this message arrived late.
    if (!job_) return;
    DWORD error = 0;
    {
        std::lock_guard lock(job_->mutex);
        // The text is kept in fetched_ because Download parses it again.
        fetched_ = job_->text;
        error = job_->error;
    }
    // Only the window's reference is dropped; the worker may hold the last one until its thread
    // ends.
    job_.reset();
    const VersionText parsed = ParseVersionText(fetched_);
    switch (parsed.kind) {
        case VersionTextKind::Invalid:
            ShowConnectionError(error);
            SetState(State::Done);
            return;
        case VersionTextKind::Notice:
            // The state is set before the message box, so the buttons already read Close while the
            // notice is shown.
            SetState(State::Done);
            ShowNotice(parsed);
            return;
        case VersionTextKind::Version:
            if (IsNewerVersion(parsed.version, running_)) {
                SetItemText(kVerState,
                            NewVersionText(Text(kTextThereIsANewVellumpad,
                                                L"Es gibt eine neuere Version von Vellumpad. Sie "
                                                L"können die neue Version "),
                                           parsed.versionShown,
                                           Text(kTextIfYouClickOnDownload,
                                                L" heunterladen, indem Sie auf \"Herunterladen\" "
                                                L"klicken.")));
                SetState(State::NewerFound);
            } else {
                // Equal, or older than this program: nothing to download.
                SetItemText(kVerState, UpToDateText(Text(kTextYouAreRunningVersion,
                                                         L"Es gibt noch keine neuere Version "
                                                         L"von Vellumpad. Ihre Version "),
                                                    running_, Text(kTextThisIsStillTheMost)));
                SetState(State::Done);
            }
            return;
    }
}

void UpdateCheckWindow::ShowConnectionError(unsigned long error) {
    // The caption describes the error code; with 0 (no error recorded) it is just the program
    // name.
    const std::wstring title = error ? win::ErrorDescription(error) : L"Vellumpad";
    MessageBoxW(hwnd(), Text(kTextConnectionError).c_str(), title.c_str(),
                MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    SetItemText(kVerState,
                Text(kTextVellumpadWasNotAbleTo) + L"\r\n" + Text(kTextIfThisErrorPersistsPlease));
}

void UpdateCheckWindow::ShowNotice(const VersionText& text) {
    const std::wstring notice = NoticeShown(text, texts_.germanMode());
    MessageBoxW(hwnd(), notice.c_str(), kNoticeTitle, MB_OK | MB_ICONINFORMATION);
    // MessageBoxW is modal, so the address is opened only after the user has closed the notice.
    if (!text.noticeAddress.empty()) OpenWebAddress(text.noticeAddress);
}

bool UpdateCheckWindow::OpenWebAddress(const std::wstring& address) {
    // The text came from the network: only a web address is handed to the shell, never a
    // program, a file or a command.
    if (!IsWebAddress(address)) {
        MessageBoxW(hwnd(), texts_.GetTextFormatted(kTextTheAddressSWasNot, address).c_str(),
                    L"Vellumpad", MB_OK | MB_ICONWARNING);
        return false;
    }
    // ShellExecuteW reports success with a value above 32. Otherwise SE_ERR_NOASSOC maps to
    // ERROR_NO_ASSOCIATION, and any other failure maps to GetLastError.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(hwnd(), L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    std::wstring message = Text(kTextErrorOpeningBrowser) +
                           win::ErrorDescription(static_cast<DWORD>(
                               result == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : GetLastError())) +
                           L"\r\n";
    // In German mode a request to open the browser manually is added before the address is shown.
    if (texts_.germanMode()) {
        message += L" Bitte öffnen Sie ihn manuell und gehen Sie auf die Adresse ";
    }
    message += address;
    MessageBoxW(hwnd(), message.c_str(), L"Vellumpad", MB_OK | MB_ICONERROR);
    return false;
}

void UpdateCheckWindow::Download() {
    // Reachable only in NewerFound, so fetched_ parses as a version text. In English mode, a
    // download address ending in VELLUMPAD.HTML is opened ending in vellumen.html instead.
    const VersionText parsed = ParseVersionText(fetched_);
    OpenWebAddress(DownloadPage(parsed.downloadAddress, texts_.germanMode()));
}

}  // namespace vp
