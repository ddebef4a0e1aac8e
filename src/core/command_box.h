// The command box protocol: what another process may write into the running program's hidden
// command box, and the command line a start (or a second start) carries. Pure text rules; the
// main window carries the commands out.
#pragma once

#include <string>
#include <string_view>

namespace vp {

enum class BoxCommandKind {
    Nothing,             // empty box (also the change caused by emptying it)
    KeepText,            // a "y" text that is not a command: ignored, the box keeps it
    CommunicationError,  // anything not starting with "y" or "VP"
    Exit,                // "yVP4/beend"
    Wake,                // "yVP4" + "0" or nothing after it: wake only, the box keeps its text
    AddFile,             // "yVP4/txeign <path>": append a file to the main note
    OpenCommandLine,     // "yVP4" + a command line of a second start
    ToolbarIsRunning,    // "VPisRUN"
    ToolbarSet,          // "VPset" + text
    ToolbarPut,          // "VPput" + text
    ToolbarWake,         // "VPwake"
    ToolbarBye,          // "VPbye"
    UnknownVp,           // any other "VP" text: ignored, the box is emptied
};

struct BoxCommand {
    BoxCommandKind kind = BoxCommandKind::Nothing;
    std::wstring argument;  // the path, text or command line the command carries
};

BoxCommand ParseBoxCommand(std::wstring_view text);

// What a second start writes into the running program's box after "yy".
std::wstring SecondStartCommand(std::wstring_view commandLine);

// The elements of an "open" command line: "/openmaximized", then "/nonbar" (both any case),
// then a path that may be wrapped in one pair of double quotes.
struct OpenRequest {
    bool maximize = false;
    bool hideTree = false;
    std::wstring path;  // empty: no file
};
OpenRequest ParseOpenRequest(std::wstring_view commandLine);

// The command line of a start, classified.
enum class StartKind {
    Plain,    // empty, a single blank or exactly "/nosubclass": show or sleep
    AddFile,  // "/txeign <path>": the file's text first, the previous main note after it
    Open,     // anything else: an OpenRequest
};
struct StartCommand {
    StartKind kind = StartKind::Plain;
    bool noSubclass = false;  // the whole command line is "/nosubclass"
    std::wstring path;        // AddFile: the file
    OpenRequest open;         // Open
};
StartCommand ParseStartCommandLine(std::wstring_view commandLine);

// Text helpers shared by the handlers.
std::wstring TrimBlanks(std::wstring_view text);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
std::wstring StripSurroundingQuotes(std::wstring_view text);

}  // namespace vp
