/*
 * Fills a modal dialog with facts about the machine and this program. The fixed facts are read
 * once when the dialog opens, all under one guard. The changing facts are read at open and again
 * every 20 seconds on a timer, each step under its own guard, so one failure blanks only its own
 * line. All wording comes from helpers such as UptimeLine, VersionLine and DiskSpaceLine. Pressing
 * OK or Cancel stops the timer and then closes the dialog.
 */
#include "tools/ui/system_info_dialog.h"

#include <intrin.h>
#include <lmcons.h>
#include <wininet.h>

#include <cmath>

#include "base/guarded.h"
#include "platform/handles.h"
#include "texts/text_ids.h"
#include "tools/ui/screen_text_reader.h"
#include "ui/texts.h"

namespace vp::tools {

namespace {

using namespace info_ids;

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 20000;
constexpr wchar_t kProcessorKey[] = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

// The positions are in dialog units. Each static row starts empty and is filled later through
// SetItemText by its id. The taller rows (processor, version, folder, internet) leave room for
// text that wraps.
ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    T dialog(ui::Placeholder<kTextInfo>, 320, 226);
    dialog.Add(T::kButton, kFrame1, ui::Placeholder<kTextInfo>, BS_GROUPBOX, 7, 4, 306, 196);
    struct Row {
        int id;
        short y, height;
    } rows[] = {{kUptime, 16, 9},   {kScreen, 28, 9},   {kProcessor, 40, 18}, {kDisk, 61, 9},
                {kVersion, 73, 18}, {kLanguage, 94, 9}, {kUser, 106, 9},      {kHours, 118, 9},
                {kStarts, 130, 9},  {kFolder, 142, 26}, {kInternet, 171, 18}};
    for (const Row& row : rows)
        dialog.Add(T::kStatic, static_cast<WORD>(row.id), L"", SS_LEFT | SS_NOPREFIX, 14, row.y,
                   292, row.height);
    dialog.Add(T::kButton, IDOK, ui::Placeholder<kTextOK>, BS_DEFPUSHBUTTON | WS_TABSTOP, 131, 206,
               58, 14);
    return dialog;
}

std::wstring RegistryText(const wchar_t* name) {
    wchar_t value[256] = {};
    // The size passed is one character smaller than the buffer. The last element was zeroed when
    // declared and can never be overwritten, so it always ends the string.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kProcessorKey, name, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return {};
    std::wstring text(value);
    // Names come padded with blanks on some machines.
    while (!text.empty() && text.front() == L' ') text.erase(text.begin());
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
}

// Yields 0 when the value is missing or is not a DWORD. GatherFixedFacts takes 0 to mean that the
// clock rate must be measured instead.
DWORD RegistryNumber(const wchar_t* name) {
    DWORD value = 0, size = sizeof(value);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kProcessorKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return 0;
    return value;
}

VersionFacts ReadVersion() {
    VersionFacts facts;
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // RtlGetVersion tells the truth where GetVersionEx answers for the manifest.
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    // Falls back to GetVersionExW when ntdll does not export RtlGetVersion or the call returns a
    // nonzero status.
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));
#pragma GCC diagnostic pop
    }
    facts.platform = static_cast<int>(info.dwPlatformId);
    facts.major = info.dwMajorVersion;
    facts.minor = info.dwMinorVersion;
    facts.build = info.dwBuildNumber;
    facts.servicePack = info.szCSDVersion;
    // A 64-bit build runs only on a 64-bit system; a 32-bit one may run there under WOW64.
    facts.system64Bit = SystemIs64Bit();
    return facts;
}

}  // namespace

// Counts processor cycles across a sleep of waitMs, timed by the performance counter. The thread
// runs at time-critical priority meanwhile, and Restore's destructor puts the old priority back on
// every return, including the early one. For example, a frequency of 10,000,000 gives 10,000 ticks
// per ms, so 1,000,000 elapsed ticks is 100 ms.
double MeasureClockRateMhz(int waitMs) {
    HANDLE thread = GetCurrentThread();
    const int previous = GetThreadPriority(thread);
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
    struct Restore {
        HANDLE thread;
        int priority;
        ~Restore() { SetThreadPriority(thread, priority); }
    } restore{thread, previous};
    LARGE_INTEGER frequency{}, start{}, end{};
    // Without a usable performance counter the result is 0, and GatherFixedFacts then shows an
    // empty rate.
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return 0;
    const double ticksPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;
    // What reading the two counters costs, averaged over 100 rounds.
    double overheadCycles = 0, overheadMs = 0;
    // Each round reads the performance counter and then the cycle counter twice over. The averages
    // go to ClockRateMhz together with the main measurement.
    for (int round = 0; round < 100; ++round) {
        LARGE_INTEGER a{}, b{};
        QueryPerformanceCounter(&a);
        const uint64_t t1 = __rdtsc();
        QueryPerformanceCounter(&b);
        const uint64_t t2 = __rdtsc();
        overheadCycles += static_cast<double>(CounterDifference(t1, t2));
        overheadMs += static_cast<double>(b.QuadPart - a.QuadPart) / ticksPerMs;
    }
    QueryPerformanceCounter(&start);
    const uint64_t cyclesStart = __rdtsc();
    Sleep(static_cast<DWORD>(waitMs));
    QueryPerformanceCounter(&end);
    const uint64_t cyclesEnd = __rdtsc();
    const double elapsedMs = static_cast<double>(end.QuadPart - start.QuadPart) / ticksPerMs;
    return ClockRateMhz(CounterDifference(cyclesStart, cyclesEnd), elapsedMs,
                        overheadCycles / 100.0, overheadMs / 100.0);
}

SystemInfoDialog::SystemInfoDialog(const TextCatalogue& texts, SystemInfoInputs inputs)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }),
      texts_(texts),
      inputs_(std::move(inputs)) {}

// The template is built only once, on the first Run. The topmost hand-off is taken only when there
// is a visible owner.
void SystemInfoDialog::Run(HWND owner) {
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    std::optional<ui::TopmostHandOff> handOff;
    if (owner && IsWindowVisible(owner)) handOff.emplace(owner);
    RunModal(owner, dialogTemplate);
}

void SystemInfoDialog::OnInit() {
    // Borrows the owner's small icon when it has one.
    if (HWND owner = GetWindow(hwnd(), GW_OWNER)) {
        if (auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(owner, GCLP_HICONSM)))
            SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // Each fact on its own: one that fails leaves the others shown.
    Guarded("system facts", [&] { GatherFixedFacts(); });
    GatherChangingFacts();
    // The timer starts after the first gathering. OnMessage refreshes on each tick, and OnCommand
    // kills the timer before closing.
    SetTimer(hwnd(), kRefreshTimer, kRefreshMs, nullptr);
    if (onOpen) onOpen(*this);
}

void SystemInfoDialog::GatherFixedFacts() {
    processor_.name = RegistryText(L"ProcessorNameString");
    const DWORD mhz = RegistryNumber(L"~MHz");
    if (mhz != 0) {
        processor_.mhz = std::to_wstring(mhz);
    } else {
        // A 100 ms measurement, rounded to whole MHz. A result that is not positive shows as an
        // empty rate.
        const double measured = MeasureClockRateMhz(100);
        processor_.mhz = measured > 0 ? std::to_wstring(std::llround(measured)) : L"";
    }

    // The time this run has lasted, in minutes. For example, 90,000 ms since programStartTick
    // gives 1.5.
    const double runMinutes =
        static_cast<double>(GetTickCount64() - inputs_.programStartTick) / 60000.0;
    SetItemText(kHours, UsageHoursLine(inputs_.storedMinutes, runMinutes, inputs_.decimalSeparator,
                                       texts_));
    SetItemText(kStarts, texts_.GetText(kTextInThisTimeYouHave) + std::to_wstring(inputs_.starts) +
                             texts_.GetText(kTextTimes));

    wchar_t windowsFolder[MAX_PATH] = {};
    GetWindowsDirectoryW(windowsFolder, MAX_PATH);
    SetItemText(kVersion, texts_.GetText(kTextWindowsVersion) + VersionLine(ReadVersion(), texts_) +
                              texts_.GetText(kTextIn) + windowsFolder);
    SetItemText(kLanguage, texts_.GetText(kTextSystemLanguage) +
                               LanguageName(GetSystemDefaultLangID(), texts_));

    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD computerSize = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(computer, &computerSize)) computer[0] = 0;
    wchar_t user[UNLEN + 1] = {};
    DWORD userSize = UNLEN + 1;
    if (!GetUserNameW(user, &userSize)) user[0] = 0;
    // When GetUserNameW fails or gives an empty name, "Default" is shown.
    const std::wstring userName = user[0] ? user : L"Default";
    SetItemText(kUser, texts_.GetText(kTextUser) + userName + texts_.GetText(kTextOn) + computer);
    SetItemText(kFolder, texts_.GetText(kTextVellumpadIsRunningIn) + inputs_.programFolder);
}

void SystemInfoDialog::GatherChangingFacts() {
    auto guarded = [](auto&& step) { Guarded("system fact", step); };
    guarded([&] {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        processor_.count = system.dwNumberOfProcessors;
        processor_.type = system.dwProcessorType;
        processor_.revision = system.wProcessorRevision;
        SetItemText(kProcessor,
                    texts_.GetText(kTextProcessorType) + L" " + ProcessorLine(processor_));
    });
    // The 64-bit tick count: the uptime does not wrap after 49.7 days.
    guarded([&] { SetItemText(kUptime, UptimeLine(GetTickCount64(), texts_)); });
    guarded([&] {
        const win::WindowDC dc(hwnd());
        // The colour count is 2 raised to the bits per pixel times the planes: 32 bits give
        // 4294967296. The 1 to 62 range keeps the shift within 64 bits; anything else shows "?".
        const int bits = GetDeviceCaps(dc.get(), BITSPIXEL) * GetDeviceCaps(dc.get(), PLANES);
        const std::wstring colours =
            bits >= 1 && bits <= 62 ? std::to_wstring(1ull << bits) : std::wstring(L"?");
        SetItemText(kScreen, texts_.GetText(kTextYourResolutionIs) + L" " +
                                 std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L" X " +
                                 std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L" " +
                                 texts_.GetText(kTextAt) + L" " + colours +
                                 texts_.GetText(kTextColors));
    });
    guarded([&] {
        uint64_t freeBytes = 0, totalBytes = 0;
        const DWORD drives = GetLogicalDrives();
        // Adds up only the fixed drives among the 26 letters. The free figure is the space
        // available to this caller, which may be less than the disk's total free space.
        for (int letter = 0; letter < 26; ++letter) {
            if (!(drives & (1u << letter))) continue;
            const wchar_t root[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', 0};
            if (GetDriveTypeW(root) != DRIVE_FIXED) continue;
            ULARGE_INTEGER available{}, total{};
            if (!GetDiskFreeSpaceExW(root, &available, &total, nullptr)) continue;
            freeBytes += available.QuadPart;
            totalBytes += total.QuadPart;
        }
        SetItemText(kDisk,
                    texts_.GetText(kTextFreeDiskSpace) + L" " +
                        DiskSpaceLine(freeBytes, totalBytes, inputs_.decimalSeparator, texts_));
    });
    guarded([&] {
        DWORD flags = 0;
        // The connection flags are passed on so that InternetLine can describe the connection
        // type.
        const bool connected = InternetGetConnectedState(&flags, 0) != FALSE;
        SetItemText(kInternet, InternetLine(connected, flags, texts_));
    });
}

void SystemInfoDialog::OnCommand(int id, int, HWND) {
    if (id == IDOK || id == IDCANCEL) {
        // The timer is stopped first, so no refresh can arrive while the dialog closes.
        KillTimer(hwnd(), kRefreshTimer);
        Close(IDOK);
    }
}

std::optional<INT_PTR> SystemInfoDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_TIMER && wParam == kRefreshTimer) {
        GatherChangingFacts();
        return TRUE;
    }
    // Every other message goes to the default dialog handling.
    return std::nullopt;
}

}  // namespace vp::tools
