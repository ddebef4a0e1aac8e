// The printing window on a stand-in printer: every copy is its own document, Cancel stops at
// once and discards the job, a printer error ends with the print error message, and the
// window never blocks its thread while the worker prints.
#include "print/ui/printing_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/window_pump.h"

namespace vp {
namespace {

// A page of 700 x 1000 pixels, letters 10 wide and lines 20 high; what is printed is kept.
class FakePrinter : public PrintTarget {
  public:
    // The worker thread appends events while the test thread counts them, so both go through the
    // mutex.
    struct Log {
        std::mutex mutex;
        std::vector<std::wstring> events;  // "doc", "page", "end", "abort" and drawn lines
    };
    // The page delay is slept at every StartPage; failAtPage is the zero-based EndPage call that
    // fails, counted across all documents, and -1 never matches.
    FakePrinter(std::shared_ptr<Log> log, DWORD pageDelay = 0, int failAtPage = -1)
        : log_(std::move(log)), delay_(pageDelay), failAt_(failAtPage) {}

    int TextWidth(std::wstring_view text) override { return 10 * static_cast<int>(text.size()); }
    int LineHeight() override { return 20; }
    int LetterMHeight() override { return 20; }
    int PrintableWidth() override { return 700; }
    int PrintableHeight() override { return 1000; }
    // The comma operator logs the event first and then returns true.
    bool StartDocument(const std::wstring&) override { return Add(L"doc"), true; }
    bool StartPage() override {
        Sleep(delay_);
        return Add(L"page"), true;
    }
    void Draw(int, int, std::wstring_view text) override { Add(std::wstring(text)); }
    bool EndPage() override {
        // This compares the count before the increment, so a failAt of 0 fails the very first
        // EndPage and reports ERROR_OUT_OF_PAPER through lastError.
        if (pages_++ == failAt_) {
            error_ = ERROR_OUT_OF_PAPER;
            return false;
        }
        return true;
    }
    bool EndDocument() override { return Add(L"end"), true; }
    void AbortDocument() override { Add(L"abort"); }
    DWORD lastError() const override { return error_; }

  private:
    void Add(std::wstring event) {
        std::lock_guard lock(log_->mutex);
        log_->events.push_back(std::move(event));
    }
    std::shared_ptr<Log> log_;
    DWORD delay_;
    int failAt_;
    int pages_ = 0;
    DWORD error_ = 0;
};

// Only whole matching events are counted, so a drawn line counts once for each copy in which it
// was printed.
int Count(FakePrinter::Log& log, const std::wstring& event) {
    std::lock_guard lock(log.mutex);
    return static_cast<int>(std::count(log.events.begin(), log.events.end(), event));
}

// Window messages are pumped between the checks so that the window and its callbacks, which run on
// this thread, can make progress; the function returns false on timeout.
bool PumpUntil(const std::function<bool()>& condition, DWORD milliseconds = 10000) {
    const DWORD until = GetTickCount() + milliseconds;
    while (!condition()) {
        if (GetTickCount() > until) return false;
        test::Pump();
        Sleep(5);
    }
    return true;
}

// 80 lines of 20 pixels: two pages of the 1000-pixel page with its margin of three lines.
std::wstring TwoPagesOfText() {
    std::wstring text;
    for (int i = 0; i < 80; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
    return text;
}

struct Finished {
    bool called = false;
    PrintingWindow::Outcome outcome{};
    std::wstring error;
    auto Callback() {
        return [this](PrintingWindow::Outcome o, const std::wstring& e) {
            // The comma operator stores all three values in one statement.
            called = true, outcome = o, error = e;
        };
    }
};

TEST(PrintingWindow, PrintsEachCopyAsItsOwnDocumentAndClosesWhenDone) {
    TextCatalogue texts;
    auto log = std::make_shared<FakePrinter::Log>();
    PrintingWindow window(texts);
    Finished finished;
    // Slow pages while a screenshot is wanted, so the window stays up with its progress.
    const DWORD pageDelay = std::getenv("VP_SHOW_SECONDS") ? 1500 : 30;
    // Three copies of two pages must give three documents and six pages.
    ASSERT_TRUE(window.Open(nullptr, std::make_unique<FakePrinter>(log, pageDelay),
                            {TwoPagesOfText(), L"C:\\notes\\list.txt", 3}, finished.Callback()));
    ASSERT_TRUE(window.open());
    EXPECT_EQ(ui::WindowText(GetDlgItem(window.hwnd(), kPrintLabel)),
              L"Printing C:\\notes\\list.txt...");
    EXPECT_EQ(GetWindowLongPtrW(window.hwnd(), GWL_STYLE) & WS_SYSMENU, 0) << "no system menu";
    test::HoldForScreenshot();
    // The long limit covers the screenshot delay: 6 pages at 1500 ms take about 9 seconds.
    ASSERT_TRUE(PumpUntil([&] { return finished.called; }, 60000));
    EXPECT_EQ(finished.outcome, PrintingWindow::Outcome::Printed);
    EXPECT_FALSE(window.open()) << "the window closes itself";
    EXPECT_EQ(Count(*log, L"doc"), 3);
    EXPECT_EQ(Count(*log, L"end"), 3);
    EXPECT_EQ(Count(*log, L"page"), 6);
    EXPECT_EQ(Count(*log, L"line 79"), 3);
    EXPECT_EQ(Count(*log, L"abort"), 0);
}

TEST(PrintingWindow, CancelStopsAtOnceAndDiscardsTheJob) {
    TextCatalogue texts;
    auto log = std::make_shared<FakePrinter::Log>();
    PrintingWindow window(texts);
    Finished finished;
    // At 300 ms a page, five copies would take seconds, leaving time to cancel partway through the
    // first one.
    ASSERT_TRUE(window.Open(nullptr, std::make_unique<FakePrinter>(log, 300),
                            {TwoPagesOfText(), L"note", 5}, finished.Callback()));
    // Waiting for the first page ensures that the worker is inside a document when Cancel is
    // clicked.
    ASSERT_TRUE(PumpUntil([&] { return Count(*log, L"page") >= 1; }));
    // The window answers while the worker prints: the button is clicked through its messages.
    SendMessageW(GetDlgItem(window.hwnd(), kPrintCancel), BM_CLICK, 0, 0);
    // SendMessageW returns only after the click has been handled, so the window must already be
    // closed and report Cancelled without waiting for the worker.
    EXPECT_FALSE(window.open());
    EXPECT_TRUE(finished.called);
    EXPECT_EQ(finished.outcome, PrintingWindow::Outcome::Cancelled);
    // The abort comes from the worker after the window has closed, so it is awaited by pumping
    // messages.
    ASSERT_TRUE(PumpUntil([&] { return Count(*log, L"abort") == 1; }))
        << "the document being printed was not discarded";
    // 700 ms spans more than two page delays, so a worker that went on printing would show an end
    // or a second document.
    Sleep(700);
    EXPECT_EQ(Count(*log, L"end"), 0);
    EXPECT_EQ(Count(*log, L"doc"), 1) << "no further copy was started";
}

TEST(PrintingWindow, APrinterErrorEndsWithThePrintErrorMessage) {
    TextCatalogue texts;
    auto log = std::make_shared<FakePrinter::Log>();
    PrintingWindow window(texts);
    Finished finished;
    std::atomic<bool> stop{false};
    std::wstring boxText;
    // The thread treats any dialog other than the printing window that has a control with ID
    // 0xFFFF as the error box, records its text and posts OK so that printing can finish.
    std::thread answer([&] {
        while (!stop) {
            HWND box = FindWindowW(L"#32770", nullptr);
            if (box && box != window.hwnd() && GetDlgItem(box, 0xFFFF)) {
                boxText = ui::WindowText(GetDlgItem(box, 0xFFFF));
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    // A failAt of 0 makes the first page of the first copy fail.
    ASSERT_TRUE(window.Open(nullptr, std::make_unique<FakePrinter>(log, 0, 0),
                            {TwoPagesOfText(), L"note", 2}, finished.Callback()));
    EXPECT_TRUE(PumpUntil([&] { return finished.called; }));
    // Setting stop before joining lets the thread end even if no box ever appeared.
    stop = true;
    answer.join();
    EXPECT_EQ(finished.outcome, PrintingWindow::Outcome::Failed);
    EXPECT_FALSE(finished.error.empty());
    // An rfind at position 0 that returns 0 means the text begins with the error prefix.
    EXPECT_EQ(boxText.rfind(L"Print error: ", 0), 0u) << boxText.c_str();
    EXPECT_EQ(Count(*log, L"abort"), 1);
    // Only one document was started, so the second copy never began after the error.
    EXPECT_EQ(Count(*log, L"doc"), 1) << "printing stops at the first error";
}

}  // namespace
}  // namespace vp
