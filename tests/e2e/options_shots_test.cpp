// Pictures of the options pages and of the update assistant's states, for a person to look at:
// runs only when VP_SHOTS_DIR names a folder (Windows path), with the language from VP_SHOTS_LANG
// ("0" German, "400" English). Each window is saved as a BMP of what the screen shows.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "core/ui/main_window.h"
#include "dialogs/ui/update_check_window.h"
#include "options/ui/options_dialog.h"
#include "support/e2e_support.h"

namespace vp::e2e {
namespace {

// Returns the variable's value, or an empty string when it is unset (length 0) or needs 512 or
// more characters; in that case the call reports the size it would need, so a 511-character value
// still fits.
std::wstring Env(const wchar_t* name) {
    wchar_t value[512] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 512);
    return length && length < 512 ? value : L"";
}

// The window as it is on the screen, as a 24-bit BMP.
void SaveShot(HWND window, const std::wstring& path) {
    // Pixels are copied from the screen, not from the window, so it is repainted with its children
    // and then given 400 ms to settle. Anything lying over it at that moment ends up in the
    // picture too.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(400);
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height makes a bottom-up DIB, the row order a BMP file stores, so the bits can be
    // written out unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    // BMP rows are padded to whole 4-byte units: a width of 101 gives 303 bytes, rounded up to
    // 304.
    const int stride = ((width * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // A 24-bit bitmap has no colour table, so the pixels start right after the two headers.
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + stride * height;
    std::string bytes(reinterpret_cast<char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<char*>(&info.bmiHeader), sizeof(info.bmiHeader));
    // The DIB section's memory stays valid until DeleteObject, so it must be copied out before the
    // bitmap is deleted.
    bytes.append(static_cast<char*>(bits), stride * height);
    WriteFileBytes(path, bytes);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Serves one version text on 127.0.0.1 for the assistant's pictures.
class OneAnswerServer {
  public:
    // Binding to port 0 lets the system pick a free loopback port, which getsockname then reads
    // back for Url. Every connection gets the same reply, whatever path it asks for.
    explicit OneAnswerServer(std::string body) : body_(std::move(body)) {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        int length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 4);
        // The loop ends only when accept fails, which happens once the destructor closes
        // listener_; the join there depends on that.
        thread_ = std::thread([this] {
            for (;;) {
                SOCKET client = accept(listener_, nullptr, nullptr);
                if (client == INVALID_SOCKET) return;
                char buffer[4096];
                // A single read of up to 4096 bytes; the request is never parsed, only taken in
                // before the reply.
                recv(client, buffer, sizeof(buffer), 0);
                const std::string reply =
                    "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                    "\r\n\r\n" + body_;
                send(client, reply.data(), static_cast<int>(reply.size()), 0);
                // Shutting down the send side marks the end of the reply, and the pause gives the
                // client time to read it before the socket closes.
                shutdown(client, SD_SEND);
                Sleep(100);
                closesocket(client);
            }
        });
    }
    ~OneAnswerServer() {
        closesocket(listener_);
        thread_.join();
        WSACleanup();
    }
    // Only connections made after this call get the new body; the test calls it between two
    // openings of the assistant.
    void Set(std::string body) { body_ = std::move(body); }
    std::wstring Url() const {
        return L"http://127.0.0.1:" + std::to_wstring(port_) + L"/vver.txt";
    }

  private:
    std::string body_;
    SOCKET listener_;
    int port_ = 0;
    std::thread thread_;
};

// Walks the top-level windows of the standard dialog class and returns the first visible one owned
// by the program's process; an empty caption matches any of them.
HWND FindOwn(const Program& program, const std::wstring& caption) {
    for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
         window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == program.id() && IsWindowVisible(window) &&
            (caption.empty() || TextOf(window) == caption)) {
            return window;
        }
    }
    return nullptr;
}

TEST(OptionsShots, EachPageAndEachAssistantState) {
    const std::wstring folder = Env(L"VP_SHOTS_DIR");
    if (folder.empty()) GTEST_SKIP() << "VP_SHOTS_DIR not set";
    // Any language other than "0" leads to the "en" prefix, and an unset variable falls back to
    // "400".
    const std::wstring language = Env(L"VP_SHOTS_LANG").empty() ? L"400" : Env(L"VP_SHOTS_LANG");
    const std::wstring prefix = folder + L"\\" + (language == L"0" ? L"de" : L"en") + L"-";
    SetProcessDPIAware();
    EndRunningProgramAndClearStore();
    // This first answer leads to the state saved as update-newer; Set later swaps it for the
    // answer behind update-current.
    OneAnswerServer server("ORVELVI05050060http://127.0.0.1/vellumpad.html");
    // The store is filled before Program starts so the program reads these values at startup;
    // VerSource1 points it at the local server.
    WriteValue(L"f", L"ja");
    WriteValue(L"lVer", L"5.5.53");
    WriteValue(L"lang", language);
    WriteValue(L"FldrSavNotZw", FreshTempFolder(L"vp-shots"));
    WriteValue(L"StartNoSleep", L"1");
    WriteValue(L"Anim", L"0");
    WriteValue(L"AufwArt", L"2");
    WriteValue(L"AufwHK", L"81");
    WriteValue(L"AufwHKm", L"3");
    WriteValue(L"VerSource1", server.Url());
    {
        Program program;
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(WaitFor([&] { return program.Window(L"Vellumpad.Form1", true) != nullptr; }));
        PostMessageW(program.MainWindow(), WM_COMMAND, kMenuOptions, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            dialog = FindOwn(program, L"");
            return dialog != nullptr;
        }));
        HWND strip = FindWindowExW(dialog, nullptr, L"Vellumpad.LightTab", nullptr);
        // The strip needs focus for its Right key to change pages. Each picture is taken before
        // the key, so files 0 to 3 follow the pages in order.
        SetFocus(strip);
        for (int page = 0; page < 4; ++page) {
            SaveShot(dialog, prefix + L"options-" + std::to_wstring(page) + L".bmp");
            SendMessageW(strip, WM_KEYDOWN, VK_RIGHT, 0);
        }
        // Opens the assistant, which is then found as any visible dialog of the process other than
        // the options dialog.
        PostMessageW(GetDlgItem(dialog, IDC_Command6), BM_CLICK, 0, 0);
        HWND assistant = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
                 window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process == program.id() && IsWindowVisible(window) && window != dialog) {
                    assistant = window;
                    return true;
                }
            }
            return false;
        }));
        SaveShot(assistant, prefix + L"update-opened.bmp");
        PostMessageW(GetDlgItem(assistant, kVerNext), BM_CLICK, 0, 0);
        // Close enabled with Next still showing is the state this test waits for after the check;
        // in the second run it waits for Next to be hidden instead.
        ASSERT_TRUE(WaitFor(
            [&] {
                return IsWindowEnabled(GetDlgItem(assistant, kVerClose)) &&
                       IsWindowVisible(GetDlgItem(assistant, kVerNext));
            },
            15000));
        SaveShot(assistant, prefix + L"update-newer.bmp");
        PostMessageW(assistant, WM_COMMAND, IDCANCEL, 0);
        // The old assistant must be gone before the body changes and the button is clicked again,
        // or the search below could find it instead of the new one.
        WaitFor([&] { return !IsWindow(assistant); }, 5000);
        server.Set("ORVELVI05050053http://127.0.0.1/vellumpad.html");
        PostMessageW(GetDlgItem(dialog, IDC_Command6), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor([&] {
            for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
                 window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process == program.id() && IsWindowVisible(window) && window != dialog) {
                    assistant = window;
                    return true;
                }
            }
            return false;
        }));
        PostMessageW(GetDlgItem(assistant, kVerNext), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                return IsWindowEnabled(GetDlgItem(assistant, kVerClose)) &&
                       !IsWindowVisible(GetDlgItem(assistant, kVerNext));
            },
            15000));
        SaveShot(assistant, prefix + L"update-current.bmp");
        // The program is ended from its own menu, then the store is cleared so later tests start
        // from nothing.
        PostMessageW(program.MainWindow(), WM_COMMAND, kMenuExit, 0);
        program.Ended(10000);
    }
    EndRunningProgramAndClearStore();
}

}  // namespace
}  // namespace vp::e2e
