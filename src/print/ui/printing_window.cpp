/*
 * Runs the print dialog, turns the chosen printer into a PrintTarget, and prints a note on a
 * detached worker thread while a small modeless window shows progress and offers Cancel.
 * PrinterChoice keeps the dialog's devmode and devnames memory between calls and builds a
 * PrinterTarget from them, with the note's font scaled to the printer. The worker lays out the
 * text, prints each copy as its own document, and reaches the window only by posting messages
 * through the shared Job. The Job's window handle, guarded by its mutex, is cleared when the
 * window cancels or is destroyed. On kJobDone the window reads the outcome, closes, shows any
 * error and calls finished.
 */
#include "print/ui/printing_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <cderr.h>

#include <mutex>
#include <thread>
#include <utility>

#include "platform/system_message.h"
#include "texts/text_ids.h"
#include "ui/texts.h"

namespace vp {
namespace {

// Private messages from the worker, posted only while the Job still has a window.
constexpr UINT kJobProgress = WM_APP + 31;  // wParam: pages done, lParam: pages in all
constexpr UINT kJobStage = WM_APP + 32;     // wParam: 1 while the text is laid out
constexpr UINT kJobDone = WM_APP + 33;      // the outcome is in the job

// The printer's device context, deleted with DeleteDC.
struct PrinterDCTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};
using UniquePrinterDC = win::UniqueHandle<PrinterDCTraits>;

// The system printer: pixels of the printable area, the note's font scaled to its resolution.
class PrinterTarget : public PrintTarget {
  public:
    PrinterTarget(UniquePrinterDC dc, const LOGFONTW& font) : dc_(std::move(dc)) {
        // The font is selected before the metrics are read, so the line height and the "M" height
        // are in the printer font.
        font_.reset(CreateFontIndirectW(&font));
        Select();
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_.get(), &metrics);
        // The line height includes the font's external leading, the spacing between lines.
        lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
        SIZE m{};
        GetTextExtentPoint32W(dc_.get(), L"M", 1, &m);
        mHeight_ = m.cy;
    }
    int TextWidth(std::wstring_view text) override {
        SIZE size{};
        GetTextExtentPoint32W(dc_.get(), text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    int LineHeight() override { return lineHeight_; }
    int LetterMHeight() override { return mHeight_; }
    int PrintableWidth() override { return GetDeviceCaps(dc_.get(), HORZRES); }
    int PrintableHeight() override { return GetDeviceCaps(dc_.get(), VERTRES); }

    bool StartDocument(const std::wstring& name) override {
        DOCINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszDocName = name.c_str();
        // StartDocW returns a positive job identifier on success.
        return Check(StartDocW(dc_.get(), &info) > 0);
    }
    bool StartPage() override {
        const bool started = Check(::StartPage(dc_.get()) > 0);
        // A page may come with the device's defaults again: the font goes back in.
        if (started) Select();
        return started;
    }
    void Draw(int x, int y, std::wstring_view text) override {
        TextOutW(dc_.get(), x, y, text.data(), static_cast<int>(text.size()));
    }
    bool EndPage() override { return Check(::EndPage(dc_.get()) > 0); }
    bool EndDocument() override { return Check(EndDoc(dc_.get()) > 0); }
    void AbortDocument() override { AbortDoc(dc_.get()); }
    DWORD lastError() const override { return error_; }

  private:
    void Select() {
        if (font_) SelectObject(dc_.get(), font_.get());
        SetBkMode(dc_.get(), TRANSPARENT);
        SetTextAlign(dc_.get(), TA_TOP | TA_LEFT);
    }
    // A failure without a system error code is stored as ERROR_PRINT_CANCELLED, so lastError is
    // not zero after a failed call.
    bool Check(bool ok) {
        if (!ok) {
            const DWORD error = GetLastError();
            error_ = error ? error : ERROR_PRINT_CANCELLED;
        }
        return ok;
    }

    UniquePrinterDC dc_;
    win::UniqueFont font_;
    // Starting at 1 keeps the layout from dividing by zero or looping if the metrics calls fail.
    int lineHeight_ = 1, mHeight_ = 1;
    DWORD error_ = 0;
};

}  // namespace

// ---- the print dialog -------------------------------------------------------------------------

PrinterChoice::~PrinterChoice() {
    // The devmode and devnames memory belongs to this object once the dialog has returned it.
    if (devMode_) GlobalFree(devMode_);
    if (devNames_) GlobalFree(devNames_);
}

PrinterChoice::Result PrinterChoice::Show(HWND owner) {
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    // The previous choice is passed back, so the dialog opens on the printer and settings last
    // chosen.
    dialog.hDevMode = devMode_;
    dialog.hDevNames = devNames_;
    // No warning of the dialog's own about a missing printer: the program says it once, with
    // the print error message, instead of two boxes in a row.
    dialog.Flags = PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                   PD_NONETWORKBUTTON | PD_NOWARNING;
    dialog.nCopies = static_cast<WORD>(copies_);
    dialog.nFromPage = dialog.nToPage = dialog.nMinPage = dialog.nMaxPage = 1;
    error_ = 0;
    BOOL chosen = FALSE;
    {
        // The always-on-top main window must not cover the dialog.
        ui::TopmostHandOff handOff(owner);
        chosen = PrintDlgW(&dialog);
    }
    // The dialog may have replaced the memory it was given: the handles it returns are ours.
    devMode_ = dialog.hDevMode;
    devNames_ = dialog.hDevNames;
    if (!chosen) {
        error_ = CommDlgExtendedError();
        // CommDlgExtendedError returns 0 when the user closed the dialog, and a code only when the
        // dialog failed.
        return error_ == 0 ? Result::Cancelled : Result::Failed;
    }
    // A device context from the dialog is not used; CreateTarget makes its own from the device
    // names.
    if (dialog.hDC) DeleteDC(dialog.hDC);
    // Without the devmode flag for copies the dialog hands the count to the program, which
    // prints each copy as a document of its own.
    copies_ = dialog.nCopies > 0 ? dialog.nCopies : 1;
    if (devMode_) {
        if (auto* mode = static_cast<DEVMODEW*>(GlobalLock(devMode_))) {
            // For example, a devmode asking for 3 copies gives copies_ = 3 and a devmode count of
            // 1, so the program prints three documents of one copy each.
            if ((mode->dmFields & DM_COPIES) && mode->dmCopies > 1) copies_ = mode->dmCopies;
            // The driver prints the copies itself otherwise, and every copy would come twice.
            mode->dmCopies = 1;
            GlobalUnlock(devMode_);
        }
    }
    return Result::Chosen;
}

std::unique_ptr<PrintTarget> PrinterChoice::CreateTarget(const LOGFONTW& screenFont,
                                                         int screenDpi) const {
    if (!devNames_) return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(devNames_));
    if (!names) return nullptr;
    // The DEVNAMES offsets count wchar_t units from the start of the block.
    const auto* base = reinterpret_cast<const wchar_t*>(names);
    const std::wstring driver = base + names->wDriverOffset;
    const std::wstring device = base + names->wDeviceOffset;
    // The names were copied into strings above, so the memory can be unlocked here.
    GlobalUnlock(devNames_);
    auto* mode = devMode_ ? static_cast<DEVMODEW*>(GlobalLock(devMode_)) : nullptr;
    UniquePrinterDC dc(CreateDCW(driver.c_str(), device.c_str(), nullptr, mode));
    // The error is read before GlobalUnlock, which may change the thread's last error.
    const DWORD error = GetLastError();
    if (mode) GlobalUnlock(devMode_);
    if (!dc) {
        SetLastError(error ? error : ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    // The note's font in the printer's pixels: the same size in points as on the screen.
    LOGFONTW font = screenFont;
    const int printerDpi = GetDeviceCaps(dc.get(), LOGPIXELSY);
    const int dpi = screenDpi > 0 ? screenDpi : ui::Dpi::kDesign;
    // For example, lfHeight -16 on a 96 dpi screen and a 600 dpi printer gives MulDiv(-16, 600,
    // 96) = -100.
    font.lfHeight = MulDiv(font.lfHeight, printerDpi, dpi);
    font.lfWidth = MulDiv(font.lfWidth, GetDeviceCaps(dc.get(), LOGPIXELSX), dpi);
    return std::make_unique<PrinterTarget>(std::move(dc), font);
}

std::wstring PrintDialogErrorText(DWORD error) {
    switch (error) {
        case PDERR_NODEFAULTPRN:
            return L"No printer is installed. Add a printer in the system's settings first.";
        case PDERR_PRINTERNOTFOUND:
            return L"The chosen printer was not found.";
        case PDERR_NODEVICES:
            return L"No printer driver was found.";
        case PDERR_CREATEICFAILURE:
            return L"The printer could not be opened.";
        case CDERR_MEMALLOCFAILURE:
        case CDERR_MEMLOCKFAILURE:
            return L"Not enough memory for the print dialog.";
        default:
            // Codes not listed are shown as hexadecimal with at least four digits.
            return L"The print dialog failed (error 0x" + [&] {
                wchar_t hex[16];
                swprintf(hex, 16, L"%04X", static_cast<unsigned>(error));
                return std::wstring(hex);
            }() + L").";
    }
}

// ---- the printing window ----------------------------------------------------------------------

// What the worker and the window share. The window may close first: then window is null and
// the worker only aborts its document.
struct PrintingWindow::Job {
    std::unique_ptr<PrintTarget> target;
    PrintingWindow::Request request;
    // Read by the worker without the mutex between lines and pages.
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    HWND window = nullptr;
    // Written only by the worker; the window reads them after kJobDone, which the worker posts
    // last.
    Outcome outcome = Outcome::Printed;
    std::wstring error;

    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        std::lock_guard lock(mutex);
        // The lock keeps a post from racing with Cancel or OnDestroy clearing window.
        if (window) PostMessageW(window, message, wParam, lParam);
    }
};

PrintingWindow::PrintingWindow(const TextCatalogue& texts)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }), texts_(texts) {}

PrintingWindow::~PrintingWindow() { Cancel(); }

bool PrintingWindow::Open(HWND owner, std::unique_ptr<PrintTarget> target, Request request,
                          std::function<void(Outcome, const std::wstring&)> finished) {
    // Refused while a job is already showing or when there is no target.
    if (open() || !target) return false;
    caption_ = request.caption;
    finished_ = std::move(finished);
    job_ = std::make_shared<Job>();
    job_->target = std::move(target);
    job_->request = std::move(request);
    if (job_->request.copies < 1) job_->request.copies = 1;

    ui::DialogTemplate dialog(ui::Placeholder<kTextPrint>, 220, 62);
    dialog.Add(ui::DialogTemplate::kStatic, kPrintLabel, L"", SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS, 8,
               8, 204, 10);
    dialog.Add(ui::DialogTemplate::kButton, kPrintCancel, ui::Placeholder<kTextCancel>,
               BS_DEFPUSHBUTTON | WS_TABSTOP, 82, 42, 56, 14);
    // If the window cannot be made, no thread is started and the job is dropped.
    if (!CreateModeless(owner, dialog)) {
        job_.reset();
        return false;
    }
    {
        // window is set before the thread starts, so the worker's first post already reaches the
        // window.
        std::lock_guard lock(job_->mutex);
        job_->window = hwnd();
    }
    // The thread holds its own shared_ptr, so the Job lives until the worker ends, even after the
    // window has let go of it.
    std::thread(&PrintingWindow::Run, job_).detach();
    return true;
}

void PrintingWindow::OnInit() {
    // No system menu: the window ends by Cancel or when printing is done.
    SetWindowLongPtrW(hwnd(), GWL_STYLE, GetWindowLongPtrW(hwnd(), GWL_STYLE) & ~WS_SYSMENU);
    // SWP_FRAMECHANGED makes the frame redraw with the style that no longer has a system menu.
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const RECT bar = DialogUnits(8, 24, 204, 10);
    CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, bar.left, bar.top,
                    bar.right - bar.left, bar.bottom - bar.top, hwnd(),
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPrintProgress)), nullptr,
                    nullptr);
    SetItemText(kPrintLabel, PrintingText());
}

std::wstring PrintingWindow::PrintingText() const {
    if (texts_.germanMode()) return caption_ + L" wird gedruckt...";
    return Text(kTextPrinting) + caption_ + L"...";
}

void PrintingWindow::OnCommand(int id, int code, HWND control) {
    if (id == kPrintCancel) {
        Cancel();
        return;
    }
    ui::Dialog::OnCommand(id, code, control);
}

void PrintingWindow::Cancel() {
    if (!job_) return;
    // window is cleared under the lock, so no message from this job arrives after Cancel; finished
    // then runs once, with Cancelled.
    job_->cancelled = true;
    {
        std::lock_guard lock(job_->mutex);
        job_->window = nullptr;
    }
    job_.reset();
    if (open()) Close(IDCANCEL);
    if (auto finished = std::exchange(finished_, nullptr)) finished(Outcome::Cancelled, L"");
}

void PrintingWindow::OnDestroy() {
    // Closed in any other way: the unfinished job is discarded.
    if (job_) {
        job_->cancelled = true;
        std::lock_guard lock(job_->mutex);
        job_->window = nullptr;
    }
}

std::optional<INT_PTR> PrintingWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kJobStage:
            SetItemText(kPrintLabel,
                        wParam ? Text(kTextCalculatingPositionOfTextOn) : PrintingText());
            return TRUE;
        case kJobProgress:
            // The range is sent with every step because only the worker knows the total page
            // count.
            SendMessageW(Item(kPrintProgress), PBM_SETRANGE32, 0, lParam);
            SendMessageW(Item(kPrintProgress), PBM_SETPOS, wParam, 0);
            return TRUE;
        case kJobDone: {
            // A null job means Cancel has already ended this job and reported it.
            if (!job_) return TRUE;
            const Outcome outcome = job_->outcome;
            const std::wstring error = job_->error;
            job_.reset();
            auto finished = std::exchange(finished_, nullptr);
            // The owner is read before Close, while hwnd() still names a window.
            const HWND owner = GetWindow(hwnd(), GW_OWNER);
            Close(IDOK);
            if (outcome == Outcome::Failed) {
                const std::wstring prefix =
                    texts_.germanMode() ? L"Druckerfehler: " : Text(kTextPrintError);
                // The error text is both the box's caption and, after the prefix, its message.
                MessageBoxW(owner, (prefix + error).c_str(), error.c_str(),
                            MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
            }
            if (finished) finished(outcome, error);
            return TRUE;
        }
    }
    return std::nullopt;
}

void PrintingWindow::Run(std::shared_ptr<Job> job) {
    PrintTarget& target = *job->target;
    // fail aborts the open document and turns lastError into a system message, or into "error" and
    // the number when the system has no text for it.
    auto fail = [&] {
        target.AbortDocument();
        job->outcome = Outcome::Failed;
        std::wstring words = win::SystemMessage(target.lastError());
        job->error = words.empty() ? L"error " + std::to_wstring(target.lastError()) : words;
    };
    job->Post(kJobStage, 1);
    const PrintLayout layout =
        LayOutForPrint(job->request.text, target, [&] { return job->cancelled.load(); });
    job->Post(kJobStage, 0);
    const int copies = job->request.copies;
    // For example, 3 pages and 2 copies give 6 steps for the progress bar.
    const int total = layout.pages * copies;
    job->Post(kJobProgress, 0, total);
    int done = 0;
    const std::wstring name = L"Vellumpad - " + job->request.caption;
    for (int copy = 0; copy < copies && !layout.cancelled; ++copy) {
        if (job->cancelled) break;
        if (!target.StartDocument(name)) {
            fail();
            break;
        }
        // line carries over from page to page, because the layout lists its lines in page order.
        size_t line = 0;
        bool ok = true;
        for (int page = 0; page < layout.pages && ok; ++page) {
            if (job->cancelled) break;
            if (!target.StartPage()) {
                ok = false;
                break;
            }
            for (; line < layout.lines.size() && layout.lines[line].page == page; ++line) {
                const PrintedLine& printed = layout.lines[line];
                target.Draw(printed.x, printed.y, printed.text);
            }
            if (!target.EndPage()) ok = false;
            // Progress moves on even when EndPage failed; the failure ends this copy just after.
            job->Post(kJobProgress, ++done, total);
        }
        if (!ok) {
            fail();
            break;
        }
        // A cancel during the pages aborts the document instead of ending it, so nothing partly
        // printed is sent.
        if (job->cancelled) {
            target.AbortDocument();
            break;
        }
        if (!target.EndDocument()) {
            fail();
            break;
        }
    }
    // A failure stays a failure even if a cancel came in as well.
    if (job->outcome != Outcome::Failed && (layout.cancelled || job->cancelled))
        job->outcome = Outcome::Cancelled;
    job->Post(kJobDone);
}

}  // namespace vp
