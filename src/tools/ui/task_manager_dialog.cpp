/*
 * Lists the running processes in a sorted list box and acts on the selected one: on its top-level
 * windows, by terminating it, or by starting another program. RunningProcesses collects process
 * ids and keeps only those whose image path can be read. Refresh turns each process into a line
 * with ProcessLine and stores its id as item data. OnCommand sends each button to ActOnWindows,
 * Kill, Refresh or StartProgram. Each of these reads the selection through SelectedLine and
 * LineText, confirms with Ask, and refreshes the list where it may have changed. The host supplies
 * the program's own exit and an optional run box.
 */
#include "tools/ui/task_manager_dialog.h"

#include <psapi.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/system_message.h"
#include "platform/handles.h"
#include "texts/text_ids.h"
#include "tools/process_list.h"
#include "tools/ui/own_programs_dialog.h"
#include "ui/texts.h"

namespace vp::tools {

namespace {

using namespace task_ids;

// Sizes are in dialog units. LBS_SORT reorders the lines as they are added, so each line carries
// its process id as item data instead of relying on its position. IDCANCEL is the default button,
// so Enter closes the window.
ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    T dialog(ui::Placeholder<kTextVellumpadTaskManager>, 300, 196);
    const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    dialog.Add(T::kStatic, kLabel1, ui::Placeholder<kTextRunningPrograms>, SS_LEFT, 7, 7, 200, 9);
    dialog.Add(T::kListBox, kList, L"",
               LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | WS_VSCROLL |
                   WS_HSCROLL | WS_BORDER | WS_TABSTOP,
               7, 18, 210, 171);
    dialog.Add(T::kButton, kEnd, ui::Placeholder<kTextEndProgram>, push, 223, 18, 70, 14);
    dialog.Add(T::kButton, kKill, ui::Placeholder<kTextKillProgram>, push, 223, 35, 70, 14);
    dialog.Add(T::kButton, kMaximize, ui::Placeholder<kTextMaximize>, push, 223, 56, 70, 14);
    dialog.Add(T::kButton, kMinimize, ui::Placeholder<kTextMinimize>, push, 223, 73, 70, 14);
    dialog.Add(T::kButton, kHide, ui::Placeholder<kTextHide>, push, 223, 90, 70, 14);
    dialog.Add(T::kButton, kShow, ui::Placeholder<kTextShow>, push, 223, 107, 70, 14);
    dialog.Add(T::kButton, kRefresh, ui::Placeholder<kTextUpdate>, push, 223, 128, 70, 14);
    dialog.Add(T::kButton, kRun, ui::Placeholder<kTextRun>, push, 223, 145, 70, 14);
    dialog.Add(T::kButton, IDCANCEL, ui::Placeholder<kTextClose>, BS_DEFPUSHBUTTON | WS_TABSTOP,
               223, 175, 70, 14);
    return dialog;
}

// First asks for the path of the process's first module, which is its executable. If the process
// refuses query and memory-read access, it falls back to the limited query. Returns empty when
// neither open succeeds, and RunningProcesses then drops that process.
std::wstring ImageOf(DWORD processId) {
    win::UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    wchar_t path[MAX_PATH] = {};
    if (process) {
        HMODULE module = nullptr;
        DWORD needed = 0;
        if (EnumProcessModules(process.get(), &module, sizeof(module), &needed) &&
            GetModuleFileNameExW(process.get(), module, path, MAX_PATH))
            return path;
    }
    // A process that allows less than reading its memory still shows its image.
    win::UniqueKernelHandle limited(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    // QueryFullProcessImageNameW reads size as the buffer length and overwrites it with the number
    // of characters written, excluding the terminator.
    DWORD size = MAX_PATH;
    if (limited && QueryFullProcessImageNameW(limited.get(), 0, path, &size))
        return std::wstring(path, size);
    return {};
}

// Whether the system marks a process critical (an answer only where the system has the call).
bool ReportedCritical(DWORD processId) {
    using IsCritical = BOOL(WINAPI*)(HANDLE, PBOOL);
    // The function is looked up once and cached in the static. Where kernel32 does not export it,
    // the pointer is null and every process counts as not critical.
    static const auto isCritical = reinterpret_cast<IsCritical>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsProcessCritical")));
    if (!isCritical) return false;
    win::UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    BOOL critical = FALSE;
    // Also false when the process cannot be opened or the call fails.
    return process && isCritical(process.get(), &critical) && critical;
}

}  // namespace

std::vector<ProcessRecord> RunningProcesses() {
    // EnumProcesses gives no error for a short buffer; it just fills it. A full buffer may
    // therefore mean ids were cut off. Starting with 2 ids (8 bytes), a reply of 8 bytes doubles
    // the buffer to 4 ids, then 8, and so on.
    std::vector<DWORD> ids(2);
    DWORD bytes = 0;
    // Grows until the answer is shorter than the buffer: then it holds every id.
    for (;;) {
        const auto size = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        if (!EnumProcesses(ids.data(), size, &bytes)) return {};
        if (bytes < size) break;
        // Stops growing at 1,048,576 ids (4 MiB) and keeps whatever that buffer returned.
        if (ids.size() >= (1u << 20)) break;
        ids.resize(ids.size() * 2);
    }
    // The byte count becomes the number of ids actually written.
    ids.resize(bytes / sizeof(DWORD));
    std::vector<ProcessRecord> records;
    for (DWORD id : ids) {
        std::wstring image = ImageOf(id);
        if (!image.empty()) records.push_back({id, std::move(image)});
    }
    return records;
}

// texts_ is a reference, so the catalogue must outlive the dialog. The base class resolves the
// template's placeholders through the same catalogue.
TaskManagerDialog::TaskManagerDialog(const TextCatalogue& texts, TaskManagerHost host)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }),
      texts_(texts),
      host_(std::move(host)) {}

void TaskManagerDialog::Run(HWND owner) {
    // The template is built on the first Run and reused by every later one.
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    std::optional<ui::TopmostHandOff> handOff;
    // The hand-off object exists only for a visible owner and lives until RunModal returns.
    if (owner && IsWindowVisible(owner)) handOff.emplace(owner);
    RunModal(owner, dialogTemplate);
}

void TaskManagerDialog::OnInit() {
    // The id column ends at the tab stop, the image follows.
    const int tabStop = 28;
    // List box tab stops are given in dialog template units.
    SendMessageW(Item(kList), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    Refresh();
    // Called after the first fill, so a test sees a populated list.
    if (onOpen) onOpen(*this);
}

void TaskManagerDialog::Refresh() {
    HWND list = Item(kList);
    // Redraw is off while the list is emptied and refilled, so it is painted once at the end.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const win::WindowDC listDc(list);
    const HDC dc = listDc.get();
    // The list's own font is selected so the measured widths match the drawn lines. The old object
    // is put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const ProcessRecord& record : RunningProcesses()) {
        const std::wstring line = ProcessLine(record.id, record.image);
        const LRESULT index =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // A negative index (LB_ERR or LB_ERRSPACE) means the line was not added, so no id is
        // attached.
        if (index >= 0) SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), record.id);
        SIZE size{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    // Without a horizontal extent the list box never shows its horizontal scroll bar. The 40
    // pixels are extra room past the widest line.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 40), 0);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Searches by stored id, not by text, and selects the first match. Returns false when the process
// is no longer listed, for example after it ended.
bool TaskManagerDialog::SelectProcess(uint32_t processId) {
    HWND list = Item(kList);
    const auto lines = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int line = 0; line < lines; ++line) {
        if (static_cast<uint32_t>(SendMessageW(list, LB_GETITEMDATA, line, 0)) == processId) {
            SendMessageW(list, LB_SETCURSEL, line, 0);
            return true;
        }
    }
    return false;
}

int TaskManagerDialog::SelectedLine() const {
    const LRESULT line = SendMessageW(Item(kList), LB_GETCURSEL, 0, 0);
    if (line != LB_ERR) return static_cast<int>(line);
    // Nothing selected: the first line, which a refresh selects.
    return SendMessageW(Item(kList), LB_GETCOUNT, 0, 0) > 0 ? 0 : -1;
}

// The buffer gets one extra character for the terminator LB_GETTEXT writes. It is then cut to the
// returned length, and a failed read gives an empty string.
std::wstring TaskManagerDialog::LineText(int line) const {
    HWND list = Item(kList);
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, line, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got = SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

// The message box is owned by the dialog, so the dialog stays disabled while it is open. Returns
// true only for Yes.
bool TaskManagerDialog::Ask(const std::wstring& text, UINT icon) {
    return MessageBoxW(hwnd(), text.c_str(), L"Vellumpad", MB_YESNO | icon) == IDYES;
}

void TaskManagerDialog::ActOnWindows(WindowAction action) {
    const int line = SelectedLine();
    if (line < 0) return;
    // The id here is parsed from the line's text, and a line that does not parse does nothing.
    const auto processId = ProcessIdOfLine(LineText(line));
    if (!processId) return;
    // The warning is asked for every window action, including show and maximise.
    if (!Ask(texts_.GetText(kTextTheseFunctionsCanCauseSome), MB_ICONWARNING)) return;
    // The callback is a named CALLBACK function: a lambda converts only to the default calling
    // convention, which is not the system's on 32-bit Windows.
    struct Job {
        DWORD processId;
        WindowAction action;

        // Always returns TRUE, so the enumeration visits every window. The posted WM_CLOSE and
        // ShowWindowAsync do not wait for the target's thread, so a hung program cannot block this
        // dialog.
        static BOOL CALLBACK Visit(HWND window, LPARAM data) {
            const Job& job = *reinterpret_cast<const Job*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != job.processId) return TRUE;
            switch (job.action) {
                case WindowAction::kClose:
                    PostMessageW(window, WM_CLOSE, 0, 0);
                    break;
                case WindowAction::kMaximize:
                    ShowWindowAsync(window, SW_SHOWMAXIMIZED);
                    break;
                case WindowAction::kMinimize:
                    ShowWindowAsync(window, SW_SHOWMINIMIZED);
                    break;
                case WindowAction::kHide:
                    ShowWindowAsync(window, SW_HIDE);
                    break;
                case WindowAction::kShow:
                    ShowWindowAsync(window, SW_SHOW);
                    break;
            }
            return TRUE;
        }
    } job{*processId, action};
    // Every top-level window, hidden ones too, to the last.
    EnumWindows(&Job::Visit, reinterpret_cast<LPARAM>(&job));
    // Only closing can change the process list. Afterwards the same process is selected again if
    // it is still running.
    if (action == WindowAction::kClose) {
        Sleep(200);  // the closing windows get a moment before the list is read again
        Refresh();
        SelectProcess(*processId);
    }
}

void TaskManagerDialog::Kill() {
    const int line = SelectedLine();
    if (line < 0) return;
    const std::wstring text = LineText(line);
    // Unlike ActOnWindows, Kill takes the id from the item data and only the image name from the
    // text.
    const auto processId =
        static_cast<uint32_t>(SendMessageW(Item(kList), LB_GETITEMDATA, line, 0));
    const std::wstring image = ImageOfLine(text);
    const std::wstring name = L"\"" + image + L"\"";
    switch (KillQuestionFor(processId, image, GetCurrentProcessId(), ReportedCritical(processId))) {
        // Ending this program closes the dialog first and then asks the host to exit, rather than
        // terminating its own process.
        case KillQuestion::kOwnProgram:
            if (!Ask(texts_.GetText(kTextDoYouReallyWantToEnd), MB_ICONQUESTION)) return;
            Close(IDCANCEL);
            if (host_.exitProgram) host_.exitProgram();
            return;
        case KillQuestion::kCriticalSystem:
            if (!Ask(texts_.GetTextFormatted(kTextDoYouReallyWantTo, name), MB_ICONQUESTION))
                return;
            // The second question for a critical process defaults to No.
            if (!Ask(texts_.GetTextFormatted(kTextSIsACriticalPart, name),
                     MB_ICONWARNING | MB_DEFBUTTON2))
                return;
            break;
        case KillQuestion::kPlain:
            if (!Ask(texts_.GetTextFormatted(kTextDoYouReallyWantTo, name), MB_ICONQUESTION))
                return;
            break;
    }
    // A failed open and a failed termination both keep GetLastError for the message. The process
    // exits with code 1.
    win::UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    DWORD error = ERROR_SUCCESS;
    if (!process)
        error = GetLastError();
    else if (!TerminateProcess(process.get(), 1))
        error = GetLastError();
    if (error != ERROR_SUCCESS) {
        // The id, the name, and why (access denied is the usual reason).
        std::wstring message = texts_.GetText(kTextTheProcessWithTheID) +
                               std::to_wstring(processId) + L" (" + name + L")" +
                               texts_.GetText(kTextCouldNotBeTerminated);
        const std::wstring reason = win::SystemMessage(error);
        if (!reason.empty()) message += L"\r\n\r\n" + reason;
        MessageBoxW(hwnd(), message.c_str(), texts_.GetText(kTextNotPossibleToTerminate).c_str(),
                    MB_OK | MB_ICONERROR);
    } else {
        // Waits up to one second for the process to end, so the refresh below usually no longer
        // lists it.
        WaitForSingleObject(process.get(), 1000);
    }
    Refresh();
}

// With a host run box the call is delegated and the list is not refreshed here. Otherwise a
// refresh follows only when StartChosenProgram reports a start, 300 ms later so the new process
// can appear.
void TaskManagerDialog::StartProgram() {
    const std::wstring title = texts_.GetText(kTextRun);
    if (host_.run) {
        host_.run(hwnd(), title);
        return;
    }
    if (!StartChosenProgram(hwnd(), title, texts_)) return;
    Sleep(300);
    Refresh();
}

void TaskManagerDialog::OnCommand(int id, int code, HWND) {
    // Ignores notifications other than clicks, except those from the list; list notifications then
    // fall to default anyway.
    if (code != BN_CLICKED && id != kList) return;
    switch (id) {
        case kEnd:
            ActOnWindows(WindowAction::kClose);
            return;
        case kMaximize:
            ActOnWindows(WindowAction::kMaximize);
            return;
        case kMinimize:
            ActOnWindows(WindowAction::kMinimize);
            return;
        case kHide:
            ActOnWindows(WindowAction::kHide);
            return;
        case kShow:
            ActOnWindows(WindowAction::kShow);
            return;
        case kKill:
            Kill();
            return;
        case kRefresh:
            Refresh();
            return;
        case kRun:
            StartProgram();
            return;
        case IDOK:
        case IDCANCEL:
            Close(IDCANCEL);
            return;
        default:
            return;
    }
}

}  // namespace vp::tools
