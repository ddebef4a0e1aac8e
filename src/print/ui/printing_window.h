// Printing the shown note: the print dialog wrapper (`DruckCls`), the printer it leaves chosen,
// and the printing window `Druken` that lays the text out and prints it on a worker thread
// while it shows progress and offers Cancel.
//
// Controls of the printing window: Label1 (progress text), a progress bar over the pages,
// Command1 (text 151 "Cancel", the cancel button). Caption text 132 "Print", no system menu.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/text_catalogue.h"
#include "print/print_layout.h"
#include "ui/kit.h"

namespace vp {

// Control ids, shared with the tests.
enum PrintingWindowIds : int {
    kPrintLabel = 2301,       // Label1
    kPrintProgress = 2302,    // the page bar
    kPrintCancel = IDCANCEL,  // Command1
};

// What a print job prints on: the printer, or a stand-in in tests. Called on the worker thread
// only. The failing calls return false; lastError() then says why.
class PrintTarget : public PrintMeasure {
  public:
    virtual bool StartDocument(const std::wstring& name) = 0;
    virtual bool StartPage() = 0;
    virtual void Draw(int x, int y, std::wstring_view text) = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;
    virtual void AbortDocument() = 0;
    virtual DWORD lastError() const = 0;
};

// The system print dialog, and the printer and settings chosen in it, kept for the next time.
class PrinterChoice {
  public:
    enum class Result { Chosen, Cancelled, Failed };

    PrinterChoice() = default;
    PrinterChoice(const PrinterChoice&) = delete;
    PrinterChoice& operator=(const PrinterChoice&) = delete;
    ~PrinterChoice();

    // Shows the dialog owned by owner: all pages, no selection, no page numbers, no print to
    // file, no network button. Failed: error() holds the dialog's extended error code.
    Result Show(HWND owner);
    DWORD error() const { return error_; }
    // Whether a printer was chosen once (Ctrl+P then prints at once with it).
    bool chosen() const { return devNames_ != nullptr; }
    int copies() const { return copies_; }
    // A target on the chosen printer with the note's font, or null (lastError() of the
    // system says why).
    std::unique_ptr<PrintTarget> CreateTarget(const LOGFONTW& screenFont, int screenDpi) const;

  private:
    HGLOBAL devMode_ = nullptr;
    HGLOBAL devNames_ = nullptr;
    int copies_ = 1;
    DWORD error_ = 0;
};

// The words for a print dialog's extended error code.
std::wstring PrintDialogErrorText(DWORD error);

class PrintingWindow : public ui::Dialog {
  public:
    enum class Outcome { Printed, Cancelled, Failed };
    struct Request {
        std::wstring text;     // Text1 as it was when printing started
        std::wstring caption;  // OpenedFileCaption, for the progress text and the job's name
        int copies = 1;        // each copy is a document of its own
    };

    explicit PrintingWindow(const TextCatalogue& texts);
    ~PrintingWindow() override;

    // Shows the window (not modal) and starts printing. finished runs on the GUI thread when
    // the job has ended, with the error's words when it failed.
    bool Open(HWND owner, std::unique_ptr<PrintTarget> target, Request request,
              std::function<void(Outcome, const std::wstring&)> finished = {});
    bool open() const { return hwnd() != nullptr; }
    // Stops printing and discards the unfinished job, as Cancel does.
    void Cancel();

  private:
    struct Job;

    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnDestroy() override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    static void Run(std::shared_ptr<Job> job);
    std::wstring Text(int id, std::wstring_view german = {}) const {
        return texts_.GetText(id, german);
    }
    std::wstring PrintingText() const;

    const TextCatalogue& texts_;
    std::shared_ptr<Job> job_;
    std::function<void(Outcome, const std::wstring&)> finished_;
    std::wstring caption_;
};

}  // namespace vp
