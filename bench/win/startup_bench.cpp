// Start-up benchmark: the time from starting a program to its window being shown, and its
// working set then, for vellumpad.exe (beside this program) against Wine's own notepad.exe
// started the same way in the same run. Prints the medians and the ratios.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kKey[] = L"software\\orvel\\Vellumpad";
constexpr int kRuns = 5;

struct Sample {
    double milliseconds = 0;
    double workingSetKb = 0;
};

// The program's first visible top-level window of some size. It may be owned: Vellumpad's main
// window has a hidden owner that keeps it off the task bar. Message boxes and tooltips do not
// count (a box at start is not the window being shown).
HWND VisibleWindowOf(DWORD pid) {
    for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(nullptr, window, nullptr, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != pid || !IsWindowVisible(window)) continue;
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        if (lstrcmpW(className, L"#32770") == 0 || lstrcmpW(className, TOOLTIPS_CLASSW) == 0) {
            continue;
        }
        RECT rect{};
        GetWindowRect(window, &rect);
        if (rect.right - rect.left > 50) return window;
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

// Starts command, waits for its window, measures, then ends it with close().
bool Measure(std::wstring command, Sample& sample, void (*close)(HWND, HANDLE)) {
    LARGE_INTEGER frequency{}, start{}, shown{};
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
    for (int i = 0; i < 30000 && !(window = VisibleWindowOf(process.dwProcessId)); ++i) Sleep(1);
    QueryPerformanceCounter(&shown);
    bool ok = window != nullptr;
    if (ok) {
        Sleep(300);  // let the first paint settle before the working set is read
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof(memory);
        GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory));
        sample.milliseconds = double(shown.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
        sample.workingSetKb = double(memory.WorkingSetSize) / 1024;
        close(window, process.hProcess);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ok;
}

void CloseVellumpad(HWND, HANDLE) {
    wchar_t stored[32] = {};
    DWORD size = sizeof(stored);
    RegGetValueW(HKEY_CURRENT_USER, kKey, L"schonGestartet", RRF_RT_REG_SZ, nullptr, stored, &size);
    HWND box = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(stored, nullptr, 10)));
    DWORD_PTR result = 0;
    SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("yVP4/beend"), SMTO_NORMAL,
                        10000, &result);
}

void CloseNotepad(HWND window, HANDLE) { PostMessageW(window, WM_CLOSE, 0, 0); }

Sample Median(std::vector<Sample> samples) {
    Sample median;
    auto pick = [&](auto member) {
        std::sort(samples.begin(), samples.end(),
                  [&](const Sample& a, const Sample& b) { return a.*member < b.*member; });
        return samples[samples.size() / 2].*member;
    };
    median.milliseconds = pick(&Sample::milliseconds);
    median.workingSetKb = pick(&Sample::workingSetKb);
    return median;
}

}  // namespace

int main() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\'));
    const std::wstring vellumpad = L"\"" + folder + L"\\vellumpad.exe\"";

    // A store as a later start finds it, with the window opening instead of sleeping.
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    SetValue(L"f", L"ja");
    SetValue(L"lVer", L"5.5.53");
    SetValue(L"StartNoSleep", L"1");
    SetValue(L"Leist", L"3");

    std::vector<Sample> ours, theirs;
    for (int run = 0; run < kRuns; ++run) {
        Sample sample;
        if (Measure(vellumpad, sample, &CloseVellumpad)) {
            ours.push_back(sample);
        } else {
            std::fprintf(stderr, "run %d: vellumpad showed no window\n", run + 1);
        }
        if (Measure(L"notepad.exe", sample, &CloseNotepad)) {
            theirs.push_back(sample);
        } else {
            std::fprintf(stderr, "run %d: notepad showed no window\n", run + 1);
        }
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    if (ours.empty() || theirs.empty()) {
        std::printf("startup: a program did not show its window (vellumpad %zu, notepad %zu)\n",
                    ours.size(), theirs.size());
        return 1;
    }
    const Sample a = Median(ours), b = Median(theirs);
    std::printf("start to window (median of %d): vellumpad %.0f ms, notepad %.0f ms, ratio %.2f\n",
                kRuns, a.milliseconds, b.milliseconds, a.milliseconds / b.milliseconds);
    // On a busy machine the fastest start is the one least disturbed by other work.
    auto fastest = [](const std::vector<Sample>& samples) {
        double best = samples.front().milliseconds;
        for (const Sample& sample : samples) best = std::min(best, sample.milliseconds);
        return best;
    };
    const double fastA = fastest(ours), fastB = fastest(theirs);
    std::printf("fastest start to window: vellumpad %.0f ms, notepad %.0f ms, ratio %.2f\n", fastA,
                fastB, fastA / fastB);
    std::printf("working set at window: vellumpad %.0f KB, notepad %.0f KB, ratio %.2f\n",
                a.workingSetKb, b.workingSetKb, a.workingSetKb / b.workingSetKb);
    return 0;
}
