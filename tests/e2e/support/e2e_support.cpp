/*
 * Helpers for the end-to-end tests, built on the Win32 registry, file, window and process calls.
 * Settings are read and written as strings under the current user's key, and files are written,
 * read and emptied out of folders. WaitFor polls a condition, and many tests use it to await the
 * program's windows and results. Program starts vellumpad.exe and finds its top-level windows by
 * owner process and class. CommandBox reads the running instance's window handle from the store,
 * and Send and EndRunningProgramAndClearStore talk to that window.
 */
#include "support/e2e_support.h"

#include <chrono>

namespace vp::e2e {

// Cuts at the last backslash, so "C:\tests\e2e.exe" gives "C:\tests".
std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full = path;
    return full.substr(0, full.find_last_of(L'\\'));
}

std::wstring ReadValue(const wchar_t* key, const wchar_t* name) {
    wchar_t buffer[4096] = {};
    DWORD size = sizeof(buffer);
    // Only a string value that fits the 8192-byte buffer reads back; any other type, a longer
    // value or a missing key gives "<missing>".
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS) {
        return L"<missing>";
    }
    return buffer;
}

void WriteValue(const wchar_t* key, const std::wstring& name, const std::wstring& value) {
    HKEY handle = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

// Checks every 50 ms and once more after the deadline, so a 0 ms wait still evaluates the
// condition one time.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

std::wstring TextOf(HWND window) {
    wchar_t buffer[8192] = {};
    // The buffer starts zeroed, so a window that hangs past 5 s or has no text yields an empty
    // string.
    SendMessageTimeoutW(window, WM_GETTEXT, 8192, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    return buffer;
}

std::wstring BoxText(HWND box) {
    std::wstring all;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Children come in z-order, and each text is followed by "|".
        all += TextOf(child) + L"|";
    }
    return all;
}

void Press(HWND dialog, int id) {
    // Posted rather than sent, so the call returns while the program handles a click that may open
    // a modal box; lParam carries the button's handle as a real click would.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS replaces any earlier contents.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadFileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    // A missing or unopenable file reads as empty.
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Trims to the bytes actually read.
    bytes.resize(read);
    return bytes;
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring FreshTempFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The temporary path ends with a backslash, so the name is appended directly.
    return FreshFolder(std::wstring(temp) + name);
}

std::wstring FreshFolder(const std::wstring& folder) {
    // Creates one level only; an existing folder is kept.
    CreateDirectoryW(folder.c_str(), nullptr);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Subfolders are left in place; only the files directly inside are removed.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                const std::wstring file = folder + L"\\" + found.cFileName;
                // A read-only file would not delete, so its attributes are reset first.
                SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(file.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return folder;
}

HWND CommandBox() {
    const std::wstring stored = ReadValue(L"schonGestartet");
    // The store holds the handle as a decimal number; "<missing>" parses as 0 and gives a null
    // handle.
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(stored.c_str(), nullptr, 10)));
}

bool Send(HWND box, const std::string& text, int timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_NORMAL, timeout, &result) != 0;
}

bool ProgramRunning() {
    // The named mutex's existence alone marks a running instance; the handle is closed at once.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\Vellumpad.Running");
    if (!mutex) return false;
    CloseHandle(mutex);
    return true;
}

void WriteInstalledStart(const std::wstring& notesFolder) {
    WriteValue(L"f", L"ja");
    WriteValue(L"lVer", L"5.5.53");
    WriteValue(L"FldrSavNotZw", notesFolder);
    WriteValue(L"StartNoSleep", L"1");
    WriteValue(L"Leist", L"3");
}

void EndRunningProgramAndClearStore() {
    // The first start registers an autostart entry, so a new Wine session may have started
    // the program already.
    for (int attempt = 0; attempt < 100 && ProgramRunning(); ++attempt) {
        if (HWND running = CommandBox(); running && IsWindow(running)) {
            Send(running, "yVP4/beend", 5000);
        }
        Sleep(200);
    }
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                       L"Vellumpad");
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
}

Program::Program(const std::wstring& arguments, const std::wstring& exe) {
    std::wstring command = L"\"" + (exe.empty() ? ExeFolder() + L"\\vellumpad.exe" : exe) + L"\"";
    if (!arguments.empty()) command += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into the command line, hence the mutable buffer; on failure
    // started_ stays false.
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_);
}

Program::~Program() {
    if (!started_) return;
    // A process still running is killed and given up to 5 s to end before its handles are closed.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

bool Program::Ended(int milliseconds) {
    return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

HWND Program::Window(const wchar_t* className, bool visibleOnly) const {
    for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(nullptr, window, nullptr, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t cls[64] = {};
        GetClassNameW(window, cls, 64);
        // Dialog-class windows must always be visible; other classes must be visible only when
        // visibleOnly is set.
        if (pid == process_.dwProcessId && lstrcmpW(cls, className) == 0 &&
            ((!visibleOnly && lstrcmpW(className, L"#32770") != 0) || IsWindowVisible(window))) {
            return window;
        }
    }
    return nullptr;
}

HWND Program::WaitForWindow(const wchar_t* className, int milliseconds, bool visibleOnly) const {
    HWND window = nullptr;
    // On timeout the last search found nothing, so null is returned.
    WaitFor([&] { return (window = Window(className, visibleOnly)) != nullptr; }, milliseconds);
    return window;
}

}  // namespace vp::e2e
