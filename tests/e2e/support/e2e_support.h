// What the end-to-end tests share: the program's settings key, reading and writing it, waiting,
// files, and one started vellumpad.exe driven through its windows and its command box.
#pragma once

#include "core/ui/main_window_ids.h"
#include <windows.h>

#include "core/ui/main_window_ids.h"
#include <functional>
#include "core/ui/main_window_ids.h"
#include <string>

namespace vp::e2e {

inline constexpr wchar_t kKey[] = L"software\\orvel\\Vellumpad";

std::wstring ExeFolder();
// A string value of the current user's key; "<missing>" when there is none.
std::wstring ReadValue(const wchar_t* key, const wchar_t* name);
inline std::wstring ReadValue(const wchar_t* name) { return ReadValue(kKey, name); }
void WriteValue(const wchar_t* key, const std::wstring& name, const std::wstring& value);
inline void WriteValue(const std::wstring& name, const std::wstring& value) {
    WriteValue(kKey, name, value);
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000);
std::wstring TextOf(HWND window);
// The texts of a window's children joined with "|" (a message box's prompt and buttons).
std::wstring BoxText(HWND box);
// Presses a button of a dialog without waiting for what it starts.
void Press(HWND dialog, int id);

void WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// A fresh folder under the temporary folder (emptied of files when it exists).
std::wstring FreshTempFolder(const std::wstring& name);
// The folder created, or emptied of files when it exists.
std::wstring FreshFolder(const std::wstring& folder);

// The running instance's command box, from the store.
HWND CommandBox();
// Sends a command as the other programs do: an ANSI WM_SETTEXT. False when it did not return in
// time (the program is showing a box).
bool Send(HWND box, const std::string& text, int timeout = 10000);
bool ProgramRunning();
// Ends a running instance (one started by an autostart entry, say) and removes the autostart
// entry and the settings key: every test starts from nothing.
void EndRunningProgramAndClearStore();
// The settings of a program that is installed and started before: this version, the notes in
// `notesFolder`, awake after start and no animations.
void WriteInstalledStart(const std::wstring& notesFolder);

// One started vellumpad.exe.
class Program {
  public:
    // vellumpad.exe beside the test, or the program file given.
    explicit Program(const std::wstring& arguments = L"", const std::wstring& exe = L"");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return started_; }
    bool Ended(int milliseconds);
    DWORD id() const { return process_.dwProcessId; }
    HANDLE process() const { return process_.hProcess; }
    // The first top-level window of a class that belongs to this process (message boxes and
    // dialogs, class "#32770", only when visible).
    HWND Window(const wchar_t* className, bool visibleOnly = false) const;
    HWND WaitForWindow(const wchar_t* className, int milliseconds = 20000,
                       bool visibleOnly = false) const;
    HWND MainWindow() const { return Window(vp::main_window::kClassName); }
    HWND WaitForBox(int milliseconds = 20000) const {
        return WaitForWindow(L"#32770", milliseconds);
    }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

}  // namespace vp::e2e
