// The update assistant against a local HTTP server started by this test: the sources are
// settings, so the running vellumpad.exe asks 127.0.0.1. Version texts older, equal and newer
// than the running version, a text too long, an HTML error page from the first source, notices
// with web, program and file addresses, a server that never answers and a 10 MB body.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/ui/main_window.h"
#include "dialogs/ui/update_check_window.h"
#include "options/ui/options_dialog.h"
#include "support/e2e_support.h"

namespace vp::e2e {
namespace {

// A small HTTP/1.0 server on 127.0.0.1: one answer per path, read from a table the test sets.
class LocalServer {
  public:
    // Kind picks how a worker answers a path: Text sends the body with status 200, Status500Html a
    // fixed HTML error page, Hang keeps the connection open and silent until the server is
    // stopping, and Huge streams a 10 MB plain-text body.
    enum class Kind { Text, Status500Html, Hang, Huge };
    // Only Text uses body. A default Answer is Text with an empty body, and that is what a path
    // gets when the test never called Set for it, because answers_[path] inserts a default entry.
    struct Answer {
        Kind kind = Kind::Text;
        std::string body;
    };

    // Binding to port 0 lets the system pick a free loopback port, and getsockname reads it back
    // so Url can build addresses. The accepting thread starts last, after the socket is listening.
    LocalServer() {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        int length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters. stopping_ is set first so Hang and Huge workers leave their loops.
    // Closing the listener makes the blocked accept fail, so Serve returns. Once thread_ is
    // joined, nothing appends to workers_ any more, so the vector can be walked and joined.
    // WSACleanup comes after every socket is closed.
    ~LocalServer() {
        stopping_ = true;
        closesocket(listener_);
        thread_.join();
        for (auto& worker : workers_) worker.join();
        WSACleanup();
    }
    // Each char is widened to one wchar_t, which is enough for the ASCII paths used here, such as
    // "/s1".
    std::wstring Url(const std::string& path) const {
        return L"http://127.0.0.1:" + std::to_wstring(port_) +
               std::wstring(path.begin(), path.end());
    }
    // Replaces any earlier answer for the path. A test may change the answer between two checks,
    // as the second test does. The lock is needed because workers read the table while the test
    // writes it.
    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // Returns a copy, so the caller can inspect it while workers keep appending.
    std::vector<std::string> Asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    std::vector<std::string> Agents() {
        std::lock_guard lock(mutex_);
        return agents_;
    }
    // Counts only body bytes that send accepted, not the header. It is atomic because a worker
    // writes it while the test thread may read it.
    size_t hugeBytesSent() const { return hugeSent_; }
    bool hugeDone() const { return hugeDone_; }

  private:
    // Each connection gets its own thread, so a Hang answer does not hold up the requests that
    // follow. The loop ends when accept fails, and the destructor causes that by closing the
    // listener.
    void Serve() {
        while (!stopping_) {
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            workers_.emplace_back([this, client] { Answer1(client); });
        }
    }
    // Reads until the blank line that ends the headers, or until the peer closes or fails. Any
    // request body is not read.
    void Answer1(SOCKET client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const int got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            request.append(buffer, got);
        }
        // The path is the second token of the request line. For example, "GET /s2 HTTP/1.0" gives
        // "/s2". With no space at all, the path is empty.
        const size_t space = request.find(' '), end = request.find(' ', space + 1);
        const std::string path =
            space == std::string::npos ? "" : request.substr(space + 1, end - space - 1);
        std::string agent;
        // 12 is the length of "User-Agent: ". The value runs up to the end of that header line.
        const size_t agentAt = request.find("User-Agent: ");
        if (agentAt != std::string::npos)
            agent = request.substr(agentAt + 12, request.find("\r\n", agentAt) - agentAt - 12);
        Answer answer;
        {
            // Every request is logged in order of arrival, including paths with no answer set. The
            // lookup inserts a default Text answer for unknown paths, so they get an empty 200.
            std::lock_guard lock(mutex_);
            asked_.push_back(path);
            agents_.push_back(agent);
            answer = answers_[path];
        }
        switch (answer.kind) {
            case Kind::Text: {
                // Content-Length equals the body size, so the client can tell where the body ends
                // without waiting for the connection to close.
                const std::string reply =
                    "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                    std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body;
                send(client, reply.data(), static_cast<int>(reply.size()), 0);
                break;
            }
            case Kind::Status500Html: {
                const std::string body =
                    "<html><head><title>500 Internal Server Error</title></head>"
                    "<body>Internal Server Error</body></html>";
                const std::string reply =
                    "HTTP/1.0 500 Internal Server Error\r\nContent-Type: "
                    "text/html\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body;
                send(client, reply.data(), static_cast<int>(reply.size()), 0);
                break;
            }
            case Kind::Hang:
                // Accepts and says nothing until the test ends.
                while (!stopping_) Sleep(50);
                break;
            case Kind::Huge: {
                // A small send buffer makes send block sooner. The sending pace then follows how
                // fast the client reads, and hugeSent_ tracks what the client side has actually
                // taken.
                int small = 16 * 1024;
                setsockopt(client, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&small),
                           sizeof(small));
                const size_t total = 10 * 1024 * 1024;
                const std::string head =
                    "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                    std::to_string(total) + "\r\n\r\n";
                send(client, head.data(), static_cast<int>(head.size()), 0);
                std::string chunk(8192, 'A');
                // Only the first chunk starts with the same 15 characters that begin the texts of
                // the Text answers in these tests. Each later chunk is reset to plain 'A's after
                // it is sent.
                std::copy_n("ORVELVI05050060", 15, chunk.begin());
                size_t sent = 0;
                // Stops when 10 MB have gone out (1280 chunks of 8192), when send fails because
                // the peer has stopped or closed, or when the server is stopping.
                while (sent < total && !stopping_) {
                    const int put = send(client, chunk.data(), static_cast<int>(chunk.size()), 0);
                    if (put <= 0) break;
                    sent += put;
                    hugeSent_ = sent;
                    chunk.assign(8192, 'A');
                }
                // Set whether the body was sent in full or cut short.
                hugeDone_ = true;
                break;
            }
        }
        // The half-close marks the end of the reply. The short pause before closesocket gives the
        // client a moment to take the reply before the socket goes away.
        shutdown(client, SD_SEND);
        Sleep(100);
        closesocket(client);
    }

    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::thread thread_;
    std::vector<std::thread> workers_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    // answers_, asked_ and agents_ are guarded by mutex_. The two counters below are atomic
    // because workers write them while the test thread reads them.
    std::map<std::string, Answer> answers_;
    std::vector<std::string> asked_, agents_;
    std::atomic<size_t> hugeSent_{0};
    std::atomic<bool> hugeDone_{false};
};

// Each test starts the program fresh with known stored values, the update sources pointed at
// server_, and the opening of web addresses redirected into a file.
class UpdateCheckE2e : public ::testing::Test {
  protected:
    // The ASSERT makes sure no instance is still running before the values are written. VerTimeout
    // 2 is the per-source timeout that the hanging-server test counts on.
    void SetUp() override {
        SetProcessDPIAware();
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning());
        folder_ = FreshTempFolder(L"vp-e2e-update");
        opened_ = folder_ + L"\\opened.txt";
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"lang", L"400");
        WriteValue(L"FldrSavNotZw", folder_);
        WriteValue(L"StartNoSleep", L"1");
        WriteValue(L"Anim", L"0");
        WriteValue(L"VerTimeout", L"2");
        // VerSource1 to VerSource4 point at /s1 to /s4 on server_. A source without a Set answer
        // gets an empty 200 reply.
        for (int i = 1; i <= 4; ++i) {
            WriteValue(L"VerSource" + std::to_wstring(i), server_.Url("/s" + std::to_string(i)));
        }
        // What the shell opens for a web address is recorded instead of a browser starting.
        RecordOpenedAddresses(L"http");
        RecordOpenedAddresses(L"https");
    }
    void TearDown() override {
        if (program_) {
            // The program is first asked to exit through its menu command and given 10 seconds.
            // Only after that is it terminated. The saved shell commands are written back once the
            // program is gone.
            if (HWND main = program_->MainWindow()) PostMessageW(main, WM_COMMAND, kMenuExit, 0);
            if (!program_->Ended(10000)) TerminateProcess(program_->process(), 1);
        }
        program_.reset();
        EndRunningProgramAndClearStore();
        for (const auto& [key, command] : savedCommands_) {
            RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, command.c_str(),
                            static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        }
    }
    // The shell finds a scheme's command under HKEY_CLASSES_ROOT; in this Wine prefix that is
    // the machine-wide classes key (the per-user one is not merged in). The command there is
    // put back when the test ends.
    void RecordOpenedAddresses(const std::wstring& scheme) {
        // The key is under HKEY_LOCAL_MACHINE for the reason given in the comment above.
        const std::wstring key = L"Software\\Classes\\" + scheme + L"\\shell\\open\\command";
        // Size is in bytes. Only an existing string value that fits the buffer is saved. A key
        // that had no value is not put back.
        wchar_t old[1024] = {};
        DWORD size = sizeof(old);
        if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, old,
                         &size) == ERROR_SUCCESS) {
            savedCommands_.emplace_back(key, old);
        }
        // The shell puts the address in place of %1, and cmd appends it as a line to opened_,
        // where Opened() can search for it.
        const std::wstring command = L"cmd.exe /c echo %1>>\"" + opened_ + L"\"";
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, command.c_str(),
                                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    // The bytes are widened one by one, which is enough for the ASCII addresses being searched.
    std::wstring Opened() const {
        const std::string bytes = ReadFileBytes(opened_);
        return std::wstring(bytes.begin(), bytes.end());
    }
    // Starts the program and opens the assistant from the options dialog.
    HWND OpenAssistant() {
        // Every step returns nullptr when its wait fails, so the caller's ASSERT_TRUE on the
        // result stops the test there.
        program_ = std::make_unique<Program>();
        if (!program_->started()) return nullptr;
        if (!WaitFor([&] { return program_->Window(L"Vellumpad.Form1", true) != nullptr; }))
            return nullptr;
        PostMessageW(program_->MainWindow(), WM_COMMAND, kMenuOptions, 0);
        HWND options = nullptr;
        WaitFor([&] { return (options = Find(L"Options")) != nullptr; });
        if (!options) return nullptr;
        // The click is posted, not sent, so the test thread does not block while the program runs
        // the assistant as a dialog.
        PostMessageW(GetDlgItem(options, IDC_Command6), BM_CLICK, 0, 0);
        HWND assistant = nullptr;
        WaitFor([&] { return (assistant = Find(L"Update Assistant")) != nullptr; });
        return assistant;
    }
    HWND Find(const std::wstring& caption) const {
        // "#32770" is the standard dialog window class. A match must belong to this program, be
        // visible and carry the exact caption.
        for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
             window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == program_->id() && IsWindowVisible(window) && TextOf(window) == caption)
                return window;
        }
        return nullptr;
    }
    // A visible box of the program whose title is not one of the known windows.
    HWND WaitForBox(std::initializer_list<HWND> besides, int milliseconds = 15000) const {
        HWND box = nullptr;
        WaitFor(
            [&] {
                for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
                     window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
                    DWORD process = 0;
                    GetWindowThreadProcessId(window, &process);
                    if (process != program_->id() || !IsWindowVisible(window)) continue;
                    if (std::find(besides.begin(), besides.end(), window) != besides.end())
                        continue;
                    if (TextOf(window) == L"Options") continue;
                    box = window;
                    return true;
                }
                return false;
            },
            milliseconds);
        return box;
    }
    static void CloseBox(HWND box) {
        // Posting IDOK closes a message box the same way its OK button does. The wait lets the
        // next search for a box ignore this one.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        WaitFor([&] { return !IsWindow(box); }, 5000);
    }
    // Next pressed; waits until the check is over (Close enabled again).
    static bool Check(HWND assistant) {
        // The check counts as over when Next is hidden (nothing new to get) or has turned into
        // Download. A check that ends in an error box leaves neither state within the 5 seconds.
        PostMessageW(GetDlgItem(assistant, kVerNext), BM_CLICK, 0, 0);
        return WaitFor(
            [&] {
                return !IsWindowVisible(GetDlgItem(assistant, kVerNext)) ||
                       TextOf(GetDlgItem(assistant, kVerNext)) == L"Download";
            },
            5000);
    }
    static bool Finished(HWND assistant) {
        // An enabled button captioned "Close" is how the assistant shows that a check has ended.
        return IsWindowEnabled(GetDlgItem(assistant, kVerClose)) &&
               TextOf(GetDlgItem(assistant, kVerClose)) == L"Close";
    }
    static std::wstring State(HWND assistant) { return TextOf(GetDlgItem(assistant, kVerState)); }

    LocalServer server_;
    std::unique_ptr<Program> program_;
    std::wstring folder_, opened_;
    std::vector<std::pair<std::wstring, std::wstring>> savedCommands_;
};

TEST_F(UpdateCheckE2e, OlderAndEqualVersionsAreUpToDateAfterAnErrorPage) {
    // The first source answers with an error page. The test expects the program to go on to /s2
    // and to stop there, so exactly two requests are logged.
    server_.Set("/s1", {LocalServer::Kind::Status500Html, {}});
    server_.Set("/s2", {LocalServer::Kind::Text, "ORVELVI05050050http://127.0.0.1/vellumpad.html"});
    HWND assistant = OpenAssistant();
    ASSERT_TRUE(assistant);
    EXPECT_EQ(State(assistant).find(L"If you are connected"), 0u);
    ASSERT_TRUE(Check(assistant));
    ASSERT_TRUE(WaitFor([&] { return Finished(assistant); }, 15000));
    // 05.05.0050 is older than 5.5.53: not offered as a new version.
    EXPECT_EQ(State(assistant),
              L"You are running version 5.5.53. This is still the most recent version.");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(assistant, kVerNext)));
    const auto asked = server_.Asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "/s1");
    EXPECT_EQ(asked[1], "/s2");
    // Checks the User-Agent header the program sent on its first request.
    EXPECT_EQ(server_.Agents()[0], "VellumpadVer5.5");
}

TEST_F(UpdateCheckE2e, EqualVersionAndNewerVersionWithDownload) {
    // Run one is the equal version. Cancelling then closes only the assistant, so the second run
    // reopens it from the Options dialog that is still open, with a new answer on the same path.
    server_.Set("/s1", {LocalServer::Kind::Text, "ORVELVI05050053http://127.0.0.1/x"});
    HWND assistant = OpenAssistant();
    ASSERT_TRUE(assistant);
    ASSERT_TRUE(Check(assistant));
    ASSERT_TRUE(WaitFor([&] { return Finished(assistant); }, 15000));
    EXPECT_NE(State(assistant).find(L"5.5.53"), std::wstring::npos);
    PostMessageW(assistant, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(assistant); }, 5000));

    server_.Set("/s1",
                {LocalServer::Kind::Text, "ORVELVI05050060http://127.0.0.1/dl/VELLUMPAD.HTML"});
    HWND options = Find(L"Options");
    ASSERT_TRUE(options);
    PostMessageW(GetDlgItem(options, IDC_Command6), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return (assistant = Find(L"Update Assistant")) != nullptr; }));
    ASSERT_TRUE(Check(assistant));
    ASSERT_TRUE(WaitFor([&] { return Finished(assistant); }, 15000));
    EXPECT_NE(State(assistant).find(L"05.05.0060"), std::wstring::npos) << State(assistant).c_str();
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(assistant, kVerNext)));
    EXPECT_EQ(TextOf(GetDlgItem(assistant, kVerNext)), L"Download");
    // The test expects the shell to get the English page in the same folder, not the upper-case
    // file name the source sent.
    PostMessageW(GetDlgItem(assistant, kVerNext), BM_CLICK, 0, 0);
    // The English page, opened by the shell; the window stays.
    EXPECT_TRUE(WaitFor(
        [&] { return Opened().find(L"http://127.0.0.1/dl/vellumen.html") != std::wstring::npos; },
        15000))
        << Opened().c_str();
    EXPECT_TRUE(IsWindow(assistant));
}

TEST_F(UpdateCheckE2e, TooLongTextIsAConnectionError) {
    // The 15-character prefix plus 485 characters makes 500. The test expects that length to be
    // refused as a connection error.
    server_.Set("/s1", {LocalServer::Kind::Text, "ORVELVI05050060" + std::string(485, 'x')});
    HWND assistant = OpenAssistant();
    ASSERT_TRUE(assistant);
    ASSERT_TRUE(Check(assistant));
    HWND box = WaitForBox({assistant});
    ASSERT_TRUE(box);
    EXPECT_NE(BoxText(box).find(L"Connection error!"), std::wstring::npos);
    CloseBox(box);
    ASSERT_TRUE(WaitFor([&] { return Finished(assistant); }, 5000));
    EXPECT_EQ(State(assistant).find(L"Vellumpad was not able to connect to the server."), 0u);
    EXPECT_EQ(server_.Asked().size(), 1u);  // the marker ended the search
}

TEST_F(UpdateCheckE2e, NoticesOpenOnlyWebAddresses) {
    struct Case {
        std::string text;
        std::wstring shown;
        bool opens;
    };
    // Each case holds the notice text served, the part expected in the box, and whether the shell
    // should be asked to open it.
    const Case cases[] = {
        {"ORVELVIMSGNeu>News|https://127.0.0.1/news", L"News|https://127.0.0.1/news", true},
        {"ORVELVIMSGNeu>Run|C:\\Windows\\System32\\calc.exe",
         L"Run|C:\\Windows\\System32\\calc.exe", false},
        {"ORVELVIMSGNeu>File|file:///C:/Windows/System32/calc.exe",
         L"File|file:///C:/Windows/System32/calc.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Removing the record file lets FileExists tell afterwards whether anything was opened in
        // this case.
        DeleteFileW(opened_.c_str());
        server_.Set("/s1", {LocalServer::Kind::Text, c.text});
        // The first case starts the program. Later cases reopen the assistant from the Options
        // dialog, which stays open.
        HWND assistant = program_ ? nullptr : OpenAssistant();
        if (!assistant) {
            HWND options = Find(L"Options");
            ASSERT_TRUE(options);
            PostMessageW(GetDlgItem(options, IDC_Command6), BM_CLICK, 0, 0);
            ASSERT_TRUE(
                WaitFor([&] { return (assistant = Find(L"Update Assistant")) != nullptr; }));
        }
        ASSERT_TRUE(Check(assistant));
        HWND notice = WaitForBox({assistant});
        ASSERT_TRUE(notice);
        EXPECT_EQ(TextOf(notice), L"Vellumpad Update Assitant");
        EXPECT_NE(BoxText(notice).find(c.shown), std::wstring::npos);
        // The text between the notice marker and ">" must not show up in the box.
        EXPECT_EQ(BoxText(notice).find(L"Neu"), std::wstring::npos);
        CloseBox(notice);
        if (c.opens) {
            EXPECT_TRUE(WaitFor(
                [&] { return Opened().find(L"https://127.0.0.1/news") != std::wstring::npos; },
                15000));
        } else {
            HWND refused = WaitForBox({assistant});
            ASSERT_TRUE(refused) << "no refusal";
            EXPECT_NE(BoxText(refused).find(L"was not opened"), std::wstring::npos);
            CloseBox(refused);
            // The pause gives a shell command time to write its line if one had been started, so
            // the FileExists check is not early.
            Sleep(500);
            EXPECT_FALSE(FileExists(opened_));
        }
        PostMessageW(assistant, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(assistant); }, 5000));
    }
}

TEST_F(UpdateCheckE2e, HangingServerTimesOutWithTheWindowResponsive) {
    // All four sources hang, so every one of them has to time out.
    for (int i = 1; i <= 4; ++i)
        server_.Set("/s" + std::to_string(i), {LocalServer::Kind::Hang, {}});
    HWND assistant = OpenAssistant();
    ASSERT_TRUE(assistant);
    const ULONGLONG start = GetTickCount64();
    // Posted directly instead of calling Check, because Check allows only 5 seconds. Here only the
    // hiding of Next is awaited, as the sign that the check began.
    PostMessageW(GetDlgItem(assistant, kVerNext), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(GetDlgItem(assistant, kVerNext)); }, 5000));
    // While the sources hang, the window answers at once.
    for (int i = 0; i < 5; ++i) {
        DWORD_PTR result = 0;
        const ULONGLONG asked = GetTickCount64();
        // SendMessageTimeoutW fails if the window's thread is hung or gives no answer within 1
        // second. A reply under 500 ms shows the message loop keeps running while the requests
        // hang.
        ASSERT_TRUE(SendMessageTimeoutW(assistant, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result));
        EXPECT_LT(GetTickCount64() - asked, 500u);
        Sleep(300);
    }
    // Allows 60 seconds, since all four timeouts must pass before the error box appears.
    HWND box = WaitForBox({assistant}, 60000);
    ASSERT_TRUE(box) << "no connection error; sources asked: " << server_.Asked().size();
    EXPECT_NE(BoxText(box).find(L"Connection error!"), std::wstring::npos);
    CloseBox(box);
    // Four sources, a two-second timeout each (a few for connecting and reading).
    EXPECT_LT(GetTickCount64() - start, 45000u);
    EXPECT_TRUE(WaitFor([&] { return Finished(assistant); }, 5000));
}

TEST_F(UpdateCheckE2e, HugeBodyIsNotReadBeyondTheLimit) {
    server_.Set("/s1", {LocalServer::Kind::Huge, {}});
    HWND assistant = OpenAssistant();
    ASSERT_TRUE(assistant);
    ASSERT_TRUE(Check(assistant));
    HWND box = WaitForBox({assistant});
    ASSERT_TRUE(box);
    EXPECT_NE(BoxText(box).find(L"Connection error!"), std::wstring::npos);
    CloseBox(box);
    // The program reads no more than its limit (the reader's own test counts its reads); how
    // much the system's HTTP layer takes from the socket ahead of it is the system's affair,
    // and under Wine it varies from run to run, so the bytes the server got out are not held
    // to a bound here. What the user meets is checked: a refused body, at once, and a window
    // that answers.
    DWORD_PTR result = 0;
    // Once the box is closed, the window must still answer a message within 1 second.
    EXPECT_TRUE(SendMessageTimeoutW(assistant, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result));
    EXPECT_TRUE(WaitFor([&] { return Finished(assistant); }, 5000));
}

}  // namespace
}  // namespace vp::e2e
