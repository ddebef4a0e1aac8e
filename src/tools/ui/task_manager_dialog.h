// The task manager `Task`: the running processes in a sorted list ("0000 " TAB image), and
// buttons that close, maximise, minimise, hide or show a process's top-level windows, kill it,
// refresh the list or start a program. Modal over the main window.
//
// Controls: `Label1`, `lstProcesses`, `Command1(0..3)` End, Maximize, Minimize, Hide, the Show
// button, `cmdTerminate` Kill, `cmdRefresh`, `cmdShowAbout` Run, `Command2` Close.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/text_catalogue.h"
#include "ui/kit.h"

namespace vp::tools {

namespace task_ids {
enum : int {
    kLabel1 = 100,
    kList,
    kEnd,
    kKill,
    kMaximize,
    kMinimize,
    kHide,
    kShow,
    kRefresh,
    kRun,
};
}

struct ProcessRecord {
    uint32_t id = 0;
    std::wstring image;
};
// The processes the caller may open for query and read (others are left out).
std::vector<ProcessRecord> RunningProcesses();

struct TaskManagerHost {
    // Ends this program as its own Exit does (the kill of our own line, after the question).
    std::function<void()> exitProgram;
    // The run box; empty: a file dialog and a plain start through the shell.
    std::function<void(HWND owner, const std::wstring& title)> run;
};

class TaskManagerDialog : public ui::Dialog {
  public:
    TaskManagerDialog(const TextCatalogue& texts, TaskManagerHost host);
    void Run(HWND owner);

    // For tests.
    std::function<void(TaskManagerDialog&)> onOpen;
    HWND Control(int id) const { return Item(id); }
    void Refresh();
    bool SelectProcess(uint32_t processId);

  protected:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;

  private:
    enum class WindowAction { kClose, kMaximize, kMinimize, kHide, kShow };
    int SelectedLine() const;
    std::wstring LineText(int line) const;
    void ActOnWindows(WindowAction action);
    void Kill();
    void StartProgram();
    bool Ask(const std::wstring& text, UINT icon);

    const TextCatalogue& texts_;
    TaskManagerHost host_;
};

}  // namespace vp::tools
