/*
 * Parses texts that arrive in the command box and the program's start command line.
 * ParseBoxCommand sorts a box text by its prefix: texts beginning "VP" map to the Toolbar kinds,
 * "yVP4" texts carry a command line built by SecondStartCommand, and other "y" texts are kept as
 * text. ParseStartCommandLine handles the program's own arguments and passes anything that is not
 * a special switch to ParseOpenRequest.
 */
#include "core/command_box.h"

#include <cwctype>

namespace vp {

namespace {

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    // substr stops at the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::wstring TrimBlanks(std::wstring_view text) {
    const auto isBlank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return std::wstring(text.substr(begin, end - begin));
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Compares one unit at a time ignoring case, so "/NonBar" matches "/nonbar".
        if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
    }
    return true;
}

std::wstring StripSurroundingQuotes(std::wstring_view text) {
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') {
        // A lone quote is kept, since both ends must be distinct quote characters.
        return std::wstring(text.substr(1, text.size() - 2));
    }
    return std::wstring(text);
}

BoxCommand ParseBoxCommand(std::wstring_view text) {
    if (text.empty()) return {};
    if (text.front() != L'y') {
        if (!StartsWith(text, L"VP")) return {BoxCommandKind::CommunicationError, {}};
        if (StartsWith(text, L"VPisRUN")) return {BoxCommandKind::ToolbarIsRunning, {}};
        if (StartsWith(text, L"VPset"))
            return {BoxCommandKind::ToolbarSet, std::wstring(text.substr(5))};
        if (StartsWith(text, L"VPput"))
            return {BoxCommandKind::ToolbarPut, std::wstring(text.substr(5))};
        if (StartsWith(text, L"VPwake")) return {BoxCommandKind::ToolbarWake, {}};
        if (StartsWith(text, L"VPbye")) return {BoxCommandKind::ToolbarBye, {}};
        return {BoxCommandKind::UnknownVp, {}};
    }
    // Exactly "yVP4", or any other "y" text, is kept as plain text.
    if (!StartsWith(text, L"yVP4") || text.size() < 5) return {BoxCommandKind::KeepText, {}};
    if (StartsWith(text, L"yVP4/beend")) return {BoxCommandKind::Exit, {}};
    if (StartsWith(text, L"yVP4/txeign")) {
        // "yVP4/txeign " is twelve characters; the path follows.
        std::wstring path = text.size() > 12 ? std::wstring(text.substr(12)) : std::wstring();
        // Blanks are trimmed before the quotes are stripped, so " \"C:\\a b.txt\"" gives C:\a
        // b.txt.
        return {BoxCommandKind::AddFile, StripSurroundingQuotes(TrimBlanks(path))};
    }
    // Drops "yVP4"; the "0" that SecondStartCommand sends for an empty command line comes back
    // here as Wake.
    std::wstring_view commandLine = text.substr(4);
    if (commandLine == L"0" || TrimBlanks(commandLine).empty()) return {BoxCommandKind::Wake, {}};
    return {BoxCommandKind::OpenCommandLine, std::wstring(commandLine)};
}

std::wstring SecondStartCommand(std::wstring_view commandLine) {
    return commandLine.empty() ? std::wstring(L"yVP4") + L"0"
                               : std::wstring(L"yVP4") + std::wstring(commandLine);
}

OpenRequest ParseOpenRequest(std::wstring_view commandLine) {
    OpenRequest request;
    std::wstring rest = TrimBlanks(commandLine);
    // /openmaximized is only recognised before /nonbar; the opposite order leaves both switches in
    // the path.
    if (StartsWithNoCase(rest, L"/openmaximized")) {
        request.maximize = true;
        rest = TrimBlanks(std::wstring_view(rest).substr(14));
    }
    if (StartsWithNoCase(rest, L"/nonbar")) {
        request.hideTree = true;
        rest = TrimBlanks(std::wstring_view(rest).substr(7));
    }
    // Quotes are stripped before trimming, so blanks just inside the quotes are removed as well.
    request.path = TrimBlanks(StripSurroundingQuotes(rest));
    return request;
}

StartCommand ParseStartCommandLine(std::wstring_view commandLine) {
    StartCommand command;
    // A single blank counts as no arguments at all.
    if (commandLine.empty() || commandLine == L" ") return command;
    if (commandLine == L"/nosubclass") {
        command.noSubclass = true;
        return command;
    }
    // Unlike the switches in ParseOpenRequest, this one is case-sensitive; substr(8) skips
    // "/txeign" and the blank after it.
    if (StartsWith(commandLine, L"/txeign")) {
        command.kind = StartKind::AddFile;
        std::wstring path =
            commandLine.size() > 8 ? std::wstring(commandLine.substr(8)) : std::wstring();
        command.path = StripSurroundingQuotes(TrimBlanks(path));
        return command;
    }
    command.kind = StartKind::Open;
    command.open = ParseOpenRequest(commandLine);
    return command;
}

}  // namespace vp
