// The system information window `Info`: uptime, screen, processor and clock rate, disk space,
// Windows version and folder, system language, user and computer, hours of use and starts, the
// program's folder and the internet connection. The changing facts refresh every 20 seconds.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/text_catalogue.h"
#include "tools/system_facts.h"
#include "ui/kit.h"

namespace vp::tools {

namespace info_ids {
enum : int {
    kFrame1 = 100,
    kUptime,     // Label1
    kScreen,     // Label3, Aufl, Label4, Farb
    kProcessor,  // Label6, Prozessor
    kDisk,       // Label7, Frei
    kVersion,    // Label5
    kLanguage,   // Sprache
    kUser,       // Label0
    kHours,      // Zeit
    kStarts,     // Zeit2
    kFolder,     // VPpfad
    kInternet,   // Intern
};
}

struct SystemInfoInputs {
    double storedMinutes = 0;       // gesZeit
    int64_t starts = 0;             // gesStart
    uint64_t programStartTick = 0;  // GetTickCount64 at the program's start
    std::wstring programFolder;
    std::wstring decimalSeparator = L".";
};

// The clock rate measured with the time-stamp counter over `waitMs`; 0 when it failed.
double MeasureClockRateMhz(int waitMs);

class SystemInfoDialog : public ui::Dialog {
  public:
    SystemInfoDialog(const TextCatalogue& texts, SystemInfoInputs inputs);
    void Run(HWND owner);

    std::function<void(SystemInfoDialog&)> onOpen;  // for tests
    HWND Control(int id) const { return Item(id); }

  protected:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void GatherFixedFacts();
    void GatherChangingFacts();

    const TextCatalogue& texts_;
    SystemInfoInputs inputs_;
    ProcessorFacts processor_;
};

}  // namespace vp::tools
