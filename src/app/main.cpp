// Program entry: makes the process aware of the screen's dots per inch, then runs the
// application object.
#include <windows.h>

#include "app/app.h"
#include "app/editor_wiring.h"
#include "app/net_wiring.h"
#include "app/note_wiring.h"
#include "app/options_wiring.h"
#include "app/reminder_wiring.h"
#include "app/search_wiring.h"
#include "app/sleep_wiring.h"
#include "app/tool_wiring.h"
#include "platform/fault_log.h"
#include "platform/fresh_pages.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    SetProcessDPIAware();
    // Caught faults go to the debugger output from the start; the log file, when switched on,
    // follows once the settings are read.
    vp::win::StartFaultLog({});
    // Big notes, files and ciphers size their buffers with one mapping call, not a fault a page.
    vp::SetPageBringer(&vp::win::BringInPages);
    int result = 1;
    vp::Guarded(
        "program",
        [&] {
            vp::App app(instance, commandLine ? commandLine : L"");
            vp::NoteWiring notes(app);
            vp::ReminderWiring reminders(app, notes);
            vp::SleepWiring sleep(app, reminders);
            vp::NetWiring network(app);
            vp::ToolWiring tools(app);
            vp::SearchWiring search(app, notes);
            vp::OptionsWiring options(app);
            vp::EditorWiring editor(app, notes, search);
            result = app.Run();
        },
        [](std::string_view) {
            MessageBoxW(nullptr, L"Vellumpad ended after an unexpected error.", L"Vellumpad",
                        MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
        });
    return result;
}
