// Program entry: makes the process aware of the screen's dots per inch, then runs the
// application object.
#include <windows.h>

#include "app/app.h"
#include "app/net_wiring.h"
#include "app/note_wiring.h"
#include "app/reminder_wiring.h"
#include "app/search_wiring.h"
#include "app/sleep_wiring.h"
#include "app/tool_wiring.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    SetProcessDPIAware();
    int result = 0;
    try {
        vp::App app(instance, commandLine ? commandLine : L"");
        vp::NoteWiring notes(app);
        vp::ReminderWiring reminders(app, &notes);
        vp::SleepWiring sleep(app, reminders);
        vp::NetWiring network(app);
        vp::ToolWiring tools(app);
        vp::SearchWiring search(app, notes);
        result = app.Run();
    } catch (...) {
        MessageBoxW(nullptr, L"Vellumpad ended after an unexpected error.", L"Vellumpad",
                    MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
        result = 1;
    }
    return result;
}
