// The options dialog's pages as they are laid out: in every language every caption and label
// shows its whole text, and the wake strip's boxes are labelled with what they hold.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "core/settings.h"
#include "core/text_catalogue.h"
#include "options/ui/options_dialog.h"
#include "support/layout_check.h"
#include "support/window_pump.h"
#include "texts/text_ids.h"

namespace vp {
namespace {

// The running program, as far as the dialog asks for it while it is open.
class QuietHost : public OptionsHost {
  public:
    // QuietHost has no main window. Running reports the language under test, sets germanMode only
    // for the German offset, and points both the notes folder and the program folder at the temp
    // folder.
    HWND MainWindow() override { return nullptr; }
    RunningOptions Running() override {
        RunningOptions running;
        running.languageOffset = languageOffset;
        running.germanMode = languageOffset == lang::kGerman;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        running.notesFolder = running.programFolder = temp;
        return running;
    }
    int SelectedNoteButton() override { return 0; }
    void SetWindowColours(const std::array<uint32_t, 3>&) override {}
    void SuspendWakeHotkey() override {}
    bool RegisterWakeHotkey() override { return true; }
    void SwitchToMainNote() override {}
    void SetNotesFolder(const std::wstring&) override {}
    void SetLanguageOffset(int) override {}
    void SetVolumeSwitchOff() override {}
    void ApplySettings() override {}
    void ChangeFont(HWND) override {}
    void OpenTransfer() override {}
    void OpenUpdateCheck(HWND) override {}
    void OptionsClosed() override {}

    // Set per test parameter before the dialog opens.
    int languageOffset = lang::kEnglish;
};

// Reads up to 511 characters. The buffer starts zeroed, so a control that is missing or empty
// gives an empty string.
std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

// "#32770" is the system dialog class. Every top-level dialog of this process that holds the tab
// strip counts as a match, and the last match found is returned. If none matches, the result is
// nullptr.
HWND OwnOptionsDialog() {
    HWND found = nullptr;
    for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
         window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() && GetDlgItem(window, IDC_TabStrip1)) found = window;
    }
    return found;
}

// The parameter is the language offset passed to both the catalogue and the host.
class OptionsLayout : public ::testing::TestWithParam<int> {};

TEST_P(OptionsLayout, EveryPageShowsItsWholeTextsAndTheStripBoxesSayWhatTheyHold) {
    // The process is made DPI aware so the system does not scale the measured text extents and
    // control rectangles.
    SetProcessDPIAware();
    MemoryStore store;
    store.Set(L"AufwArt", L"2");
    store.Set(L"wachZoegerZ", L"150");
    store.Set(L"freqAutosave", L"3");
    TextCatalogue texts;
    texts.SetLanguage(GetParam());
    // Settings looks up each text, with its German form, through the catalogue set to the tested
    // language.
    Settings settings(store, SettingsEnvironment{}, [&texts](int id, std::wstring_view german) {
        return texts.GetText(id, german);
    });
    QuietHost host;
    host.languageOffset = GetParam();
    OptionsDialog dialog(settings, texts, host);
    // The message queue is pumped after Open so the dialog window exists before it is searched for
    // among the top-level windows.
    ASSERT_TRUE(dialog.Open());
    test::Pump();
    HWND window = OwnOptionsDialog();
    ASSERT_TRUE(window);
    HWND strip = FindWindowExW(window, nullptr, L"Vellumpad.LightTab", nullptr);
    ASSERT_TRUE(strip);
    // The loop checks the page on show, then sends Right to the strip to move to the next page.
    // This covers the four pages in turn.
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        test::ExpectControlsFit(window);
        test::ExpectLabelsFit(window);
        // Page 2 is the third tab, the one holding the wake strip.
        if (page == 2) {
            // The labels beside the strip's boxes name the box, and the hint under them is
            // the one about an accidental wake-up.
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, IDC_LabPos)));
            // Each label must equal the catalogue's text for its id in the current language.
            EXPECT_EQ(ItemText(window, IDC_LabPos), texts.GetText(kTextDayCondition));
            EXPECT_EQ(ItemText(window, IDC_LabLang), texts.GetText(kTextWakeUpLineThickness));
            EXPECT_EQ(ItemText(window, IDC_LabHoch), texts.GetText(kTextWakeUpLineLength));
            EXPECT_EQ(ItemText(window, IDC_LabZoeger), texts.GetText(kTextPenColor));
            // In English the literal texts are checked as well. The last label is checked only by
            // its opening words: rfind at position 0 returns 0 only for a prefix.
            if (GetParam() == lang::kEnglish) {
                EXPECT_EQ(ItemText(window, IDC_LabPos), L"Position");
                EXPECT_EQ(ItemText(window, IDC_LabLang), L"Length");
                EXPECT_EQ(ItemText(window, IDC_LabHoch), L"Width");
                EXPECT_EQ(
                    ItemText(window, IDC_LabZoeger).rfind(L"To avoid accidental activation", 0),
                    0u);
            }
        }
        test::HoldForScreenshot();
        SendMessageW(strip, WM_KEYDOWN, VK_RIGHT, 0);
        test::Pump();
    }
    // Destruction messages are pumped before the OptionsDialog object goes out of scope.
    DestroyWindow(window);
    test::Pump();
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionsLayout,
                         ::testing::Values(lang::kEnglish, lang::kGerman, lang::kFrench,
                                           lang::kPolish, lang::kDutch, lang::kSpanish,
                                           lang::kSwedish, lang::kRomanian),
                         [](const testing::TestParamInfo<int>& info) {
                             // Test parameter names must be letters, digits or underscores, so
                             // each instance is named "offset" followed by its number.
                             return "offset" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vp
