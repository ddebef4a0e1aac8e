/*
 * Tests the modal alert window by arming a driver that acts on the window once it is visible, then
 * checking what ShowModal returns after the driver closes it. Each test fills AlertOptions, lets
 * the driver read controls, click buttons or send countdown timer messages, and then compares the
 * result, the OK hook and whether the window is gone. The fixture sets the catalogue to English so
 * that the expected labels match.
 */
#include "remind/ui/alert_window.h"

#include <gtest/gtest.h>

#include "modal_driver.h"

#include <functional>
#include <string>

namespace vp {
namespace {

// The driver has to be armed before ShowModal, because ShowModal does not return until the window
// closes. The driver then runs from inside the window's own message loop.
int ShowDriven(AlertWindow& window, const AlertOptions& options, std::function<void(HWND)> driver) {
    test::DriveWhenShown(AlertWindow::kClassName, std::move(driver));
    return window.ShowModal(nullptr, options);
}

std::wstring TextOf(HWND window, int id) { return test::ItemText(window, id); }

class AlertWindowTest : public ::testing::Test {
  protected:
    // English texts are needed so that the label and countdown strings compared below match.
    AlertWindowTest() { texts.SetLanguage(lang::kEnglish); }
    TextCatalogue texts;
    // One alert object is shown several times within a test, with default colours.
    AlertWindow alert{texts, AlertColours{}};
};

TEST_F(AlertWindowTest, TickingDontShowDisablesEditAndDeleteAndOkSilences) {
    AlertOptions options;
    // The lone \n in the option text comes back from the text box as \r\n, as the first check
    // shows.
    options.text = L"Water the plants\nand the garden";
    options.offerDontShow = true;
    bool okHook = false;
    // The hook is set before showing. The check after ShowModal proves that OK runs it even when
    // the result is a silence request.
    alert.onOkClosed = [&] { okHook = true; };
    const int result = ShowDriven(alert, options, [](HWND window) {
        EXPECT_EQ(TextOf(window, AlertWindow::kIdText), L"Water the plants\r\nand the garden");
        EXPECT_EQ(TextOf(window, AlertWindow::kIdDontShow),
                  L"Don't show this reminder today again");
        // offerDontShow makes the box visible. Without showExecuteNow, the execute button stays
        // hidden.
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, AlertWindow::kIdDontShow)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, AlertWindow::kIdExecuteNow)));
        // BM_CLICK is handled synchronously, so the enabled state can be checked on the very next
        // lines.
        SendDlgItemMessageW(window, AlertWindow::kIdDontShow, BM_CLICK, 0, 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, AlertWindow::kIdEdit)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, AlertWindow::kIdDelete)));
        SendDlgItemMessageW(window, AlertWindow::kIdOk, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, alert_result::kSilenceToday);
    EXPECT_TRUE(okHook);
    // Once ShowModal has returned, no window of the alert class is left.
    EXPECT_EQ(FindWindowW(AlertWindow::kClassName, nullptr), nullptr);
}

TEST_F(AlertWindowTest, ButtonsGiveTheirResults) {
    struct Case {
        int button, result;
    };
    // Each case opens a fresh modal alert. The button id streamed into the failure message names
    // the case that broke.
    for (const Case c : {Case{AlertWindow::kIdOk, alert_result::kNone},
                         Case{AlertWindow::kIdEdit, alert_result::kEdit},
                         Case{AlertWindow::kIdDelete, alert_result::kDelete},
                         Case{AlertWindow::kIdExecuteNow, alert_result::kExecuteNow}}) {
        AlertOptions options;
        options.text = L"Missed Reminder Task (4/20/2005 14:30): Backup";
        // Only showExecuteNow is set here, so the driver expects the don't-show box to be hidden.
        options.showExecuteNow = true;
        const int result = ShowDriven(alert, options, [&](HWND window) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, AlertWindow::kIdExecuteNow)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, AlertWindow::kIdDontShow)));
            SendDlgItemMessageW(window, c.button, BM_CLICK, 0, 0);
        });
        EXPECT_EQ(result, c.result) << c.button;
    }
}

TEST_F(AlertWindowTest, LongTextGetsAScrollBarShortTextNone) {
    // The same options object is rebuilt each pass, and the same alert object is shown once for
    // short text and once for long text.
    for (const bool longText : {false, true}) {
        AlertOptions options;
        options.text = L"Short";
        // Forty extra lines make the text taller than its box, so only the long pass expects
        // WS_VSCROLL in the box's style.
        if (longText)
            for (int line = 0; line < 40; ++line)
                options.text += L"\nline " + std::to_wstring(line);
        ShowDriven(alert, options, [&](HWND window) {
            HWND box = GetDlgItem(window, AlertWindow::kIdText);
            const bool scrollBar = (GetWindowLongW(box, GWL_STYLE) & WS_VSCROLL) != 0;
            EXPECT_EQ(scrollBar, longText);
            SendDlgItemMessageW(window, AlertWindow::kIdOk, BM_CLICK, 0, 0);
        });
    }
}

TEST_F(AlertWindowTest, CountdownRunsOutOrIsCancelled) {
    AlertOptions options;
    // Mode 0 gives the shutdown wording and mode 1 the restart wording. No text is set, because
    // the countdown writes its own.
    options.countdownMode = 0;
    int result = ShowDriven(alert, options, [](HWND window) {
        EXPECT_EQ(TextOf(window, AlertWindow::kIdText), L"The PC will be shut down in 60 sec!");
        EXPECT_EQ(TextOf(window, AlertWindow::kIdOk), L"Cancel");
        // The count starts at 60, so 51 ticks leave 9. The expected text then ends with a trailing
        // space.
        for (int tick = 0; tick < 51; ++tick)
            SendMessageW(window, WM_TIMER, AlertWindow::kCountdownTimer, 0);
        EXPECT_EQ(TextOf(window, AlertWindow::kIdText), L"The PC will be shut down in 9 sec! ");
        // The last 9 ticks bring the count to zero and the window closes without any click.
        for (int tick = 0; tick < 9; ++tick)
            SendMessageW(window, WM_TIMER, AlertWindow::kCountdownTimer, 0);
    });
    // A countdown that runs out yields kNone, while OK during a restart countdown yields
    // kCountdownCancelled.
    EXPECT_EQ(result, alert_result::kNone);

    options.countdownMode = 1;
    // The OK button is labelled Cancel during a countdown, and clicking it here ends the restart
    // countdown early.
    result = ShowDriven(alert, options, [](HWND window) {
        EXPECT_EQ(TextOf(window, AlertWindow::kIdText), L"The PC will be restarted in 60 sec!");
        SendDlgItemMessageW(window, AlertWindow::kIdOk, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, alert_result::kCountdownCancelled);
}

}  // namespace
}  // namespace vp
