// The export wizard under Wine: its steps driven through its buttons, the external-note list,
// the default target name, the step skipped without external notes, and the package written.
#include "transfer/ui/export_wizard.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/registry_store.h"
#include "remind/ui/modal_driver.h"
#include "transfer/package_format.h"
#include "transfer/zip_archive.h"

namespace {

using vp::ExportWizard;
using vp::test::Hold;

// Dispatches queued messages for at least ms milliseconds, sleeping 10 ms between rounds, so the
// wizard has reacted to a click before the test looks at it.
void Pump(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (GetTickCount() < until);
}

// BM_CLICK sent this way runs the button's handler before returning; the pump afterwards handles
// anything it posted.
void Click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    Pump(50);
}

bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

// Text longer than 1023 characters is cut off.
std::wstring Text(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// The message box the wizard shows at the end: its text, answered with OK. Runs on a thread of
// its own, because the box runs its own modal loop on the wizard's thread.
std::wstring AnswerBox(HWND wizard) {
    // Polls every 20 ms, 1500 times, giving up after about 30 seconds with "<no box>".
    for (int i = 0; i < 1500; ++i) {
        HWND box = nullptr;
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
             w = FindWindowExW(nullptr, w, L"#32770", nullptr))
            if (w != wizard && IsWindowVisible(w) && GetWindow(w, GW_OWNER) == wizard) box = w;
        if (box) {
            std::wstring text;
            // The texts of all children are joined with "|", so a caller can anchor a search on a
            // label's start, as "|Problem with target file: " does.
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                text += Text(c) + L"|";
            // VP_HOLD_MS keeps the box on screen for that many milliseconds so a person can watch.
            if (const char* hold = std::getenv("VP_HOLD_MS"))
                Sleep(static_cast<DWORD>(std::atoi(hold)));
            // Posting IDOK ends the box's modal loop without this thread waiting on the wizard's
            // thread.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return text;
        }
        Sleep(20);
    }
    return L"<no box>";
}

// Each test starts with a freshly deleted settings key and a temp notes folder holding a note, a
// text file and a picture. The folder value is set, and zzNot1 is an internal note that never
// shows in the external list.
class ExportWizardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(vp::kMainKey).c_str());
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vp-wizard";
        CreateDirectoryW(folder_.c_str(), nullptr);
        Write(folder_ + L"\\quicktmp.001", "first note");
        Write(folder_ + L"\\ext.txt", "external");
        Write(folder_ + L"\\pic.bmp", "BMpicture");
        // Removing the old target makes the existence checks depend on this run only.
        target_ = folder_ + L"\\out.exe";
        DeleteFileW(target_.c_str());
        store_.CreateKey(vp::kMainKey, vp::RegRoot::CurrentUser);
        store_.Set(L"FldrSavNotZw", folder_);
        store_.Set(L"zzNot1", L"\tFirst_");
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(vp::kMainKey).c_str());
    }

    static void Write(const std::wstring& path, const std::string& bytes) {
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    static std::string Read(const std::wstring& path) {
        std::string bytes;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return bytes;
        char buffer[65536];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got)
            bytes.append(buffer, got);
        CloseHandle(file);
        return bytes;
    }
    // Returns an empty list when the target cannot be parsed as a package.
    std::vector<std::string> PackageEntries() {
        std::vector<std::string> names;
        const auto contents = vp::ParsePackage(Read(target_));
        if (!contents) return names;
        const vp::ZipReader reader(contents->archive);
        for (const auto& entry : reader.entries()) names.push_back(entry.name);
        return names;
    }

    // The sentinel strings tell apart a target that is no package, a missing entry and an entry
    // that fails to extract.
    std::string PackagedFile(const std::string& name) {
        const auto contents = vp::ParsePackage(Read(target_));
        if (!contents) return "<no package>";
        const vp::ZipReader reader(contents->archive);
        for (const auto& entry : reader.entries())
            if (entry.name == name) return reader.Extract(entry).value_or("<unreadable>");
        return "<missing>";
    }

    vp::RegistryStore store_;
    vp::TextCatalogue texts_;
    std::wstring folder_, target_;
};

TEST_F(ExportWizardTest, StepsThroughTheListAndWritesThePackage) {
    // One external text note and one image note, marked by the "ii" prefix, so the list step has
    // two rows.
    store_.Set(L"zzNot2", folder_ + L"\\ext.txt\tTodo_");
    store_.Set(L"zzNot3", L"ii" + folder_ + L"\\pic.bmp\tCat_");
    std::wstring defaultTarget, rows[2], files[2];
    bool introShown = false, backOnFirst = true, listShown = false, finalDisabled = false;
    std::wstring message;
    std::thread answerer;
    // The callback runs once a dialog of class #32770 appears, while the wizard's own loop keeps
    // running.
    vp::test::DriveWhenShown(L"#32770", [&](HWND w) {
        // The first step shows the description and hides the target field.
        introShown =
            Visible(w, ExportWizard::IDC_LblDesc) && !Visible(w, ExportWizard::IDC_TxtTargetFile);
        backOnFirst = IsWindowEnabled(GetDlgItem(w, ExportWizard::IDC_CmdPrev)) != FALSE;
        Click(w, ExportWizard::IDC_CmdNext);
        Hold();
        HWND list = GetDlgItem(w, ExportWizard::IDC_ListView1);
        listShown = IsWindowVisible(list) != FALSE;
        wchar_t text[512];
        for (int i = 0; i < 2; ++i) {
            ListView_GetItemText(list, i, 0, text, 512);
            rows[i] = text;
            ListView_GetItemText(list, i, 1, text, 512);
            files[i] = text;
        }
        // With the picture unchecked, the package holds a transfer copy of note 2 only.
        ListView_SetCheckState(list, 1, FALSE);  // the picture stays where it is
        Click(w, ExportWizard::IDC_CmdNext);
        defaultTarget = Text(GetDlgItem(w, ExportWizard::IDC_TxtTargetFile));
        SetWindowTextW(GetDlgItem(w, ExportWizard::IDC_TxtTargetFile), target_.c_str());
        Hold();
        // The closing box runs its own loop on this thread: it is answered from another one.
        answerer = std::thread([&message, w] { message = AnswerBox(w); });
        SendMessageW(GetDlgItem(w, ExportWizard::IDC_CmdNext), BM_CLICK, 0, 0);
        // Read after the closing box has been answered: Back and Cancel must stay disabled once
        // the export has run.
        finalDisabled = !IsWindowEnabled(GetDlgItem(w, ExportWizard::IDC_CmdPrev)) &&
                        !IsWindowEnabled(GetDlgItem(w, ExportWizard::IDC_CmdCancel));
    });
    // The program's forced save, as it writes an edit not saved so far.
    bool packedYet = true;
    // The save callback records whether the target already existed, then writes an edit that must
    // reach the package, proving the save comes before packing.
    vp::OpenExportWizard(nullptr, texts_, store_, folder_, [&] {
        packedYet = GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
        Write(folder_ + L"\\quicktmp.001", "first note, edited");
    });
    if (answerer.joinable()) answerer.join();

    EXPECT_FALSE(packedYet) << "the notes were saved after the package was written";
    EXPECT_EQ(PackagedFile("quicktmp.001"), "first note, edited");
    EXPECT_TRUE(introShown);
    EXPECT_FALSE(backOnFirst);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(rows[0], L"Todo");
    EXPECT_EQ(rows[1], L"Cat (Image)");
    EXPECT_EQ(files[0], folder_ + L"\\ext.txt");
    EXPECT_EQ(files[1], folder_ + L"\\pic.bmp");
    SYSTEMTIME today;
    GetLocalTime(&today);
    // The expected default name uses unpadded numbers, for example vp2024-3-5.exe.
    const std::wstring name = L"\\vp" + std::to_wstring(today.wYear) + L"-" +
                              std::to_wstring(today.wMonth) + L"-" + std::to_wstring(today.wDay) +
                              L".exe";
    EXPECT_TRUE(defaultTarget.size() > name.size() &&
                defaultTarget.substr(defaultTarget.size() - name.size()) == name)
        << std::string(defaultTarget.begin(), defaultTarget.end());
    EXPECT_TRUE(finalDisabled);
    EXPECT_NE(message.find(L"Export completed successfully!"), std::wstring::npos);
    const auto entries = PackageEntries();
    // The settings file comes first, then the note, then the transfer copy of the checked external
    // note.
    EXPECT_EQ(entries, (std::vector<std::string>{"vptransf.reg", "quicktmp.001", "transfn2.vp"}));
}

// Only the internal note exists, so Next goes from the introduction straight to the target step
// and Back returns to the introduction.
TEST_F(ExportWizardTest, WithoutExternalNotesTheListStepIsSkippedBothWays) {
    int afterNext = -1, afterBack = -1;
    vp::test::DriveWhenShown(L"#32770", [&](HWND w) {
        Click(w, ExportWizard::IDC_CmdNext);
        // Encodes the visible step as 0 for the introduction, 1 for the list and 2 for the target.
        afterNext = Visible(w, ExportWizard::IDC_TxtTargetFile) ? 2
                    : Visible(w, ExportWizard::IDC_ListView1)   ? 1
                                                                : 0;
        Click(w, ExportWizard::IDC_CmdPrev);
        afterBack = Visible(w, ExportWizard::IDC_LblDesc)     ? 0
                    : Visible(w, ExportWizard::IDC_ListView1) ? 1
                                                              : 2;
        Click(w, ExportWizard::IDC_CmdCancel);
    });
    vp::OpenExportWizard(nullptr, texts_, store_, folder_, [] {});
    EXPECT_EQ(afterNext, 2);
    EXPECT_EQ(afterBack, 0);
    // Cancelling writes no package.
    EXPECT_FALSE(GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES);
}

TEST_F(ExportWizardTest, AnUnwritableTargetIsReportedWithItsName) {
    std::wstring message;
    std::thread answerer;
    const std::wstring bad = folder_ + L"\\missing folder\\out.exe";
    vp::test::DriveWhenShown(L"#32770", [&](HWND w) {
        Click(w, ExportWizard::IDC_CmdNext);
        SetWindowTextW(GetDlgItem(w, ExportWizard::IDC_TxtTargetFile), bad.c_str());
        answerer = std::thread([&message, w] { message = AnswerBox(w); });
        SendMessageW(GetDlgItem(w, ExportWizard::IDC_CmdNext), BM_CLICK, 0, 0);
    });
    vp::OpenExportWizard(nullptr, texts_, store_, folder_, [] {});
    if (answerer.joinable()) answerer.join();
    // The message names the target after the label and then a reason after ": ".
    EXPECT_NE(message.find(L"|Problem with target file: " + bad + L": "), std::wstring::npos)
        << std::string(message.begin(), message.end());
}

}  // namespace
