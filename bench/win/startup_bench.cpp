// Start-up benchmark: vellumpad.exe (beside this program, the stripped build that ships)
// against Wine's own notepad.exe, started the same way in the same run, interleaved:
// - the default start, which ends asleep with only the wake strip shown, and the start that
//   shows the main window, each against notepad's start to its window;
// - the working set and private bytes once the start has settled;
// - a 1 MB file on the command line, until its text is in the note, against notepad opening
//   the same file.
// Prints the medians, the ratios and the goals they are held to.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../bench_timing.h"

namespace {

constexpr wchar_t kKey[] = L"software\\orvel\\Vellumpad";
constexpr wchar_t kStripClass[] = L"VellumpadWakeStrip";
constexpr wchar_t kMainClass[] = L"Vellumpad.Form1";
constexpr int kRuns = 5;
constexpr size_t kBigFileBytes = 1 << 20;

struct Sample {
    double milliseconds = 0;
    double workingSetKb = 0;
    double privateKb = 0;
};

struct Series {
    std::vector<Sample> samples;
    double Median(double Sample::*member) const {
        std::vector<double> values;
        for (const Sample& sample : samples) values.push_back(sample.*member);
        return vp::bench::Median(values);
    }
};

// What counts as "shown" for one measurement.
using ShownTest = bool (*)(HWND window);

bool IsClass(HWND window, const wchar_t* name) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    return lstrcmpW(className, name) == 0;
}

// Any sizeable window that is not a message box or a tooltip: notepad's main window.
bool AnyMainWindow(HWND window) {
    if (IsClass(window, L"#32770") || IsClass(window, TOOLTIPS_CLASSW)) return false;
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.right - rect.left > 50;
}
bool WakeStrip(HWND window) { return IsClass(window, kStripClass); }
bool MainWindow(HWND window) { return IsClass(window, kMainClass); }

BOOL CALLBACK FindLongText(HWND child, LPARAM found) {
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(child, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) &&
        length >= kBigFileBytes) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}
// A main window whose note holds the whole 1 MB file.
bool ShowsBigFile(HWND window) {
    if (!AnyMainWindow(window) || IsClass(window, kStripClass)) return false;
    bool found = false;
    EnumChildWindows(window, FindLongText, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND ShownWindowOf(DWORD pid, ShownTest shown) {
    for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(nullptr, window, nullptr, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == pid && IsWindowVisible(window) && shown(window)) return window;
    }
    return nullptr;
}

void SetValue(const wchar_t* name, const wchar_t* value) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   DWORD((lstrlenW(value) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void CloseVellumpad(HWND) {
    wchar_t stored[32] = {};
    DWORD size = sizeof(stored);
    RegGetValueW(HKEY_CURRENT_USER, kKey, L"schonGestartet", RRF_RT_REG_SZ, nullptr, stored, &size);
    HWND box = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(stored, nullptr, 10)));
    DWORD_PTR result = 0;
    SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("yVP4/beend"), SMTO_NORMAL,
                        10000, &result);
}

// Notepad's window size, kept for a run of ours in a window as large (see main).
RECT notepadRect{};

// The stored window size is in twips.
int Twips(int pixels) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixels, 1440, dpi > 0 ? dpi : 96);
}

void CloseNotepad(HWND window) {
    GetWindowRect(window, &notepadRect);
    PostMessageW(window, WM_CLOSE, 0, 0);
}

// Starts command, waits until shown() holds for one of its windows, reads its memory once the
// start has settled, then ends it with close().
bool Measure(std::wstring command, ShownTest shown, void (*close)(HWND), Series& series) {
    LARGE_INTEGER frequency{}, start{}, at{};
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    HWND window = nullptr;
    for (int i = 0; i < 30000 && !(window = ShownWindowOf(process.dwProcessId, shown)); ++i) {
        Sleep(1);
    }
    QueryPerformanceCounter(&at);
    const bool ok = window != nullptr;
    if (ok) {
        Sleep(500);  // the first paint and the work posted after it
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof(memory);
        GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof(memory));
        Sample sample;
        sample.milliseconds = double(at.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
        sample.workingSetKb = double(memory.WorkingSetSize) / 1024;
        // Private bytes: the commit charge, which Wine reports as the page-file usage only.
        sample.privateKb = double(std::max(memory.PrivateUsage, memory.PagefileUsage)) / 1024;
        series.samples.push_back(sample);
        close(window);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ok;
}

// The shipped program carries neither symbols nor debug sections (they go to
// vellumpad.exe.debug). Long section names such as ".debug_info" are stored as "/<offset>"
// into the string table behind the symbols.
bool IsStripped(const std::wstring& path, long long* bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    *bytes = size.QuadPart;
    std::vector<char> image(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    ReadFile(file, image.data(), DWORD(image.size()), &got, nullptr);
    CloseHandle(file);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    if (got < sizeof(*dos) || dos->e_magic != IMAGE_DOS_SIGNATURE ||
        DWORD(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS) > got) {
        return false;
    }
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.data() + dos->e_lfanew);
    if (nt->FileHeader.NumberOfSymbols != 0) return false;
    const size_t strings = nt->FileHeader.PointerToSymbolTable;
    const auto* section = IMAGE_FIRST_SECTION(nt);
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (reinterpret_cast<const char*>(section + 1) > image.data() + got) return false;
        std::string name(reinterpret_cast<const char*>(section->Name),
                         strnlen(reinterpret_cast<const char*>(section->Name), 8));
        if (name.starts_with("/") && strings != 0) {
            const size_t at = strings + strtoul(name.c_str() + 1, nullptr, 10);
            if (at >= got) return false;
            name.assign(image.data() + at, strnlen(image.data() + at, got - at));
        }
        if (name.starts_with(".debug")) return false;
    }
    return true;
}

std::wstring WriteBigFile(const std::wstring& folder) {
    const std::wstring path = folder + L"\\startbench-1mb.txt";
    std::string text;
    text.reserve(kBigFileBytes + 80);
    for (int line = 0; text.size() < kBigFileBytes; ++line) {
        text +=
            "Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog\r\n";
    }
    text.resize(kBigFileBytes);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

}  // namespace

int main() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\'));
    const std::wstring exe = folder + L"\\vellumpad.exe";
    const std::wstring vellumpad = L"\"" + exe + L"\"";

    long long exeBytes = 0;
    if (IsStripped(exe, &exeBytes)) {
        std::printf("vellumpad.exe: stripped, %lld KB\n", exeBytes / 1024);
    } else {
        std::printf(
            "vellumpad.exe: NOT stripped (%lld KB): the figures are not the shipped "
            "program's\n",
            exeBytes / 1024);
    }
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring tempFolder(temp);
    if (!tempFolder.empty() && tempFolder.back() == L'\\') tempFolder.pop_back();
    const std::wstring bigFile = WriteBigFile(tempFolder);

    // A store as a later start finds it, made anew for every round: the 1 MB run leaves its
    // file as the last main note, which must not slow down the next round's plain starts.
    // Its notes folder is stored, as every start after the first finds it.
    const std::wstring notesFolder = tempFolder + L"\\startbench-notes";
    CreateDirectoryW(notesFolder.c_str(), nullptr);
    auto freshStore = [&] {
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        SetValue(L"f", L"ja");
        SetValue(L"lVer", L"5.5.53");
        SetValue(L"Leist", L"3");
        SetValue(L"FldrSavNotZw", notesFolder.c_str());
    };

    Series asleep, shown, opened, openedWide, notepad, notepadOpened;
    auto run = [](const std::wstring& command, ShownTest test, void (*close)(HWND), Series& series,
                  const char* what, int round) {
        if (!Measure(command, test, close, series)) {
            std::fprintf(stderr, "run %d: %s: no window\n", round, what);
        } else if (std::getenv("VP_BENCH_EACH")) {  // every sample, to see the spread
            std::printf("run %d: %s: %.0f ms\n", round, what, series.samples.back().milliseconds);
        }
    };
    for (int round = 1; round <= kRuns; ++round) {
        freshStore();
        SetValue(L"StartNoSleep", L"0");
        run(vellumpad, WakeStrip, CloseVellumpad, asleep, "vellumpad asleep", round);
        run(L"notepad.exe", AnyMainWindow, CloseNotepad, notepad, "notepad", round);
        SetValue(L"StartNoSleep", L"1");
        run(vellumpad, MainWindow, CloseVellumpad, shown, "vellumpad window", round);
        run(vellumpad + L" \"" + bigFile + L"\"", ShowsBigFile, CloseVellumpad, opened,
            "vellumpad 1 MB file", round);
        run(L"notepad.exe \"" + bigFile + L"\"", ShowsBigFile, CloseNotepad, notepadOpened,
            "notepad 1 MB file", round);
        // The note wraps its lines and notepad's does not: in our small window a line of the
        // file becomes three, and the edit control measures each again. The same file in a
        // window as large as notepad's shows what is ours and what is the wrapping.
        freshStore();
        SetValue(L"StartNoSleep", L"1");
        SetValue(L"width", std::to_wstring(Twips(notepadRect.right - notepadRect.left)).c_str());
        SetValue(L"height", std::to_wstring(Twips(notepadRect.bottom - notepadRect.top)).c_str());
        run(vellumpad + L" \"" + bigFile + L"\"", ShowsBigFile, CloseVellumpad, openedWide,
            "vellumpad 1 MB file, notepad's size", round);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    DeleteFileW(bigFile.c_str());
    if (asleep.samples.empty() || shown.samples.empty() || opened.samples.empty() ||
        notepad.samples.empty() || notepadOpened.samples.empty()) {
        std::printf("startup: a program did not show its window\n");
        return 1;
    }

    std::printf("medians of %d interleaved runs\n", kRuns);
    const double notepadStart = notepad.Median(&Sample::milliseconds);
    using vp::bench::PrintRatio;
    PrintRatio("default start, to the wake strip", asleep.Median(&Sample::milliseconds),
               "notepad start to window", notepadStart, 0.8);
    PrintRatio("start to the main window", shown.Median(&Sample::milliseconds),
               "notepad start to window", notepadStart, 1.0);
    PrintRatio("1 MB file opened and shown", opened.Median(&Sample::milliseconds),
               "notepad opening the same file", notepadOpened.Median(&Sample::milliseconds), 1.5);
    if (!openedWide.samples.empty()) {
        PrintRatio("1 MB file in a window of notepad's size",
                   openedWide.Median(&Sample::milliseconds), "notepad opening the same file",
                   notepadOpened.Median(&Sample::milliseconds), 0);
    }
    PrintRatio("working set after the default start", asleep.Median(&Sample::workingSetKb),
               "notepad's after its start", notepad.Median(&Sample::workingSetKb), 1.2, "KB");
    PrintRatio("working set, main window shown", shown.Median(&Sample::workingSetKb),
               "notepad's after its start", notepad.Median(&Sample::workingSetKb), 0, "KB");
    PrintRatio("private bytes after the default start", asleep.Median(&Sample::privateKb),
               "notepad's after its start", notepad.Median(&Sample::privateKb), 0, "KB");
    PrintRatio("private bytes, main window shown", shown.Median(&Sample::privateKb),
               "notepad's after its start", notepad.Median(&Sample::privateKb), 0, "KB");
    return 0;
}
