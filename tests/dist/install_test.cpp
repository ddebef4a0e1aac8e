// The x64 installer as a user meets it: a silent install, the installed program started, an
// upgrade over the running program, and a silent uninstall that keeps the notes.
// Also the portable package: its unpacked vellumpad.exe starts.
// Run by scripts/test-dist: dist_install_test.exe <setup.exe> <unpacked portable vellumpad.exe>
// (not a CTest: both come from `make dist`).
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "support/e2e_support.h"

#include <cstring>
#include <string>

namespace {

using namespace vp::e2e;

std::wstring g_setup;
std::wstring g_portable;

constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvel Vellumpad_is1";

std::wstring ProgramFilesFolder() {
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, folder);
    return std::wstring(folder) + L"\\Vellumpad";
}

std::wstring StartMenuShortcut() {
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, folder);
    return std::wstring(folder) + L"\\Vellumpad.lnk";
}

// Runs a program with NUL handles and waits for it; its exit code, or -1.
DWORD RunAndWait(const std::wstring& command, DWORD milliseconds = 180000) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::wstring line = command;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return static_cast<DWORD>(-1);
    }
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

std::wstring UninstallValue(const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS) {
        return L"<missing>";
    }
    wchar_t value[1024] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return L"<missing>";
    if (type == REG_DWORD) {
        DWORD number = 0;
        std::memcpy(&number, value, sizeof number);
        return std::to_wstring(number);
    }
    return value;
}

bool UninstallKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

FILETIME WriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// Sets a file's write time to the first of January of a year; the time set.
FILETIME SetWriteTime(const std::wstring& path, WORD year) {
    SYSTEMTIME day{};
    day.wYear = year;
    day.wMonth = 1;
    day.wDay = 1;
    FILETIME time{};
    SystemTimeToFileTime(&day, &time);
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, file) << "cannot mark the installed program";
    if (file != INVALID_HANDLE_VALUE) {
        SetFileTime(file, nullptr, nullptr, &time);
        CloseHandle(file);
    }
    return time;
}

class Installer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(g_setup.empty()) << "usage: install_test <setup.exe>";
        ASSERT_TRUE(FileExists(g_setup)) << "no installer at the given path";
        EndRunningProgramAndClearStore();
        notes_ = FreshTempFolder(L"vp-install-notes");
    }
    // The store of an earlier start, so the installed program starts without first-start
    // questions and keeps its notes in the test's folder.
    void PrepareStore() {
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"StartNoSleep", L"1");
    }
    std::wstring notes_;
};

TEST_F(Installer, InstallsUpgradesOverTheRunningProgramAndUninstallsKeepingTheNotes) {
    const std::wstring folder = ProgramFilesFolder();
    ASSERT_EQ(0u, RunAndWait(L"\"" + g_setup + L"\" /S"));

    for (const wchar_t* file : {L"vellumpad.exe", L"readme.txt", L"readmeen.txt", L"alert.wav",
                                L"help\\index.html", L"uninstall.exe"}) {
        EXPECT_TRUE(FileExists(folder + L"\\" + file)) << file;
    }
    EXPECT_TRUE(FileExists(StartMenuShortcut()));
    EXPECT_EQ(L"Vellumpad", UninstallValue(L"DisplayName"));
    EXPECT_EQ(L"Orvel", UninstallValue(L"Publisher"));
    EXPECT_EQ(L"\"" + folder + L"\\uninstall.exe\"", UninstallValue(L"UninstallString"));
    EXPECT_NE(L"<missing>", UninstallValue(L"DisplayVersion"));
    EXPECT_NE(L"<missing>", UninstallValue(L"EstimatedSize"));

    // The installed program starts, and holds a side note written while it runs.
    PrepareStore();
    const std::string note = "Written before the upgrade\r\nsecond line";
    WriteFileBytes(notes_ + L"\\quicktmp.007", note);
    Program running(L"", folder + L"\\vellumpad.exe");
    ASSERT_TRUE(running.started());
    ASSERT_TRUE(WaitFor([] { return IsWindow(CommandBox()) != 0; }));
    // The installer gives a file the package's time; mark the running program's file with
    // another, which only a replaced file loses.
    const FILETIME marked = SetWriteTime(folder + L"\\vellumpad.exe", 2010);

    // Run again: the installer ends the running program through its command box and replaces
    // the files in place.
    ASSERT_EQ(0u, RunAndWait(L"\"" + g_setup + L"\" /S"));
    EXPECT_TRUE(running.Ended(1000)) << "the upgrade did not end the running program";
    const FILETIME after = WriteTime(folder + L"\\vellumpad.exe");
    EXPECT_NE(0, CompareFileTime(&after, &marked)) << "the program file was not replaced";
    EXPECT_EQ(note, ReadFileBytes(notes_ + L"\\quicktmp.007"));

    // The upgraded program starts again.
    {
        Program upgraded(L"", folder + L"\\vellumpad.exe");
        ASSERT_TRUE(upgraded.started());
        ASSERT_TRUE(WaitFor([] { return IsWindow(CommandBox()) != 0; }));
    }
    EndRunningProgramAndClearStore();

    // What the program writes outside its key at a first start, for the uninstaller to remove.
    PrepareStore();
    const std::wstring quoted = L"\"" + folder + L"\\vellumpad.exe\"";
    HKEY run = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER,
                                             L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                                             0, nullptr, 0, KEY_WRITE, nullptr, &run, nullptr));
    RegSetValueExW(run, L"Vellumpad", 0, REG_SZ, reinterpret_cast<const BYTE*>(quoted.c_str()),
                   static_cast<DWORD>((quoted.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(run);
    const std::wstring verb = L"Software\\Classes\\txtfile\\Shell\\VellumpadO\\Command";
    HKEY shell = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, verb.c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &shell, nullptr));
    RegCloseKey(shell);

    ASSERT_EQ(0u, RunAndWait(L"\"" + folder + L"\\uninstall.exe\" /S _?=" + folder));
    EXPECT_FALSE(FileExists(folder + L"\\vellumpad.exe"));
    EXPECT_FALSE(FileExists(StartMenuShortcut()));
    EXPECT_FALSE(UninstallKeyExists());
    EXPECT_EQ(L"<missing>",
              ReadValue(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Vellumpad"));
    HKEY gone = nullptr;
    EXPECT_NE(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\txtfile\\Shell\\VellumpadO", 0,
                            KEY_READ, &gone));
    // The notes and the settings stay: nobody ticked the box.
    EXPECT_EQ(note, ReadFileBytes(notes_ + L"\\quicktmp.007"));
    EXPECT_EQ(notes_, ReadValue(L"FldrSavNotZw"));
    // The uninstaller ran from the folder (_?=), so it is left to delete.
    DeleteFileW((folder + L"\\uninstall.exe").c_str());
    RemoveDirectoryW(folder.c_str());
    EndRunningProgramAndClearStore();
}

TEST(Portable, TheUnpackedProgramStartsFromItsFolder) {
    ASSERT_TRUE(FileExists(g_portable)) << "no unpacked portable program at the given path";
    EndRunningProgramAndClearStore();
    {
        Program portable(L"", g_portable);
        ASSERT_TRUE(portable.started());
        EXPECT_TRUE(WaitFor([] { return IsWindow(CommandBox()) != 0; }));
        // A first start offers the help; its files lie beside the program.
        EXPECT_NE(nullptr, portable.WaitForBox());
    }
    EndRunningProgramAndClearStore();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto wide = [](const char* text) {
        const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        std::wstring result(size > 0 ? size - 1 : 0, L'\0');
        if (size > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, result.data(), size);
        return result;
    };
    if (argc > 1) g_setup = wide(argv[1]);
    if (argc > 2) g_portable = wide(argv[2]);
    return RUN_ALL_TESTS();
}
