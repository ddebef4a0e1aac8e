// The update check without windows: the version text the maker publishes ("vver.txt"), how it
// compares with the running version, the order of the sources, and which addresses it may open.
//
// Version text, positions counted from 1:
//   1..7   "ORVELVI"                       1..7   "ORVELVI"
//   8..9   major, two digits               8..10  "MSG"
//   10..11 minor, two digits               11..   German notice up to the first ">"
//   12..15 revision, four digits           after ">": the notice in the other languages,
//   16..   address of the download page    optionally "|" and an address to open
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace vp {

inline constexpr std::wstring_view kVersionMarker = L"ORVELVI";
// A valid version text is 7 to 499 characters long.
inline constexpr size_t kMinVersionTextLength = 7;
inline constexpr size_t kMaxVersionTextLength = 499;
// The fetch reads no more than this many bytes of a body: anything longer than the longest
// valid version text is invalid anyway, so a huge answer costs neither time nor memory.
inline constexpr size_t kVersionBodyLimit = 4096;
inline constexpr size_t kVersionReadChunk = 2048;

// Settings values naming the four sources, tried in this order, and their built-in defaults.
inline constexpr int kVersionSourceCount = 4;
inline constexpr std::wstring_view kVersionSourceSettings[kVersionSourceCount] = {
    L"VerSource1", L"VerSource2", L"VerSource3", L"VerSource4"};
inline constexpr std::wstring_view kVersionSourceDefaults[kVersionSourceCount] = {
    L"https://vellumpad.example.org/vver.txt",
    L"https://mirror1.orvel.example.net/vellumpad/vver.txt",
    L"https://mirror2.orvel.example.net/vellumpad/vver.txt",
    L"https://mirror3.orvel.example.net/vellumpad/vver.txt"};
// Seconds a source may take to connect or to answer before the next one is tried.
inline constexpr std::wstring_view kVersionTimeoutSetting = L"VerTimeout";
inline constexpr int kDefaultVersionTimeoutSeconds = 15;
inline constexpr int kMaxVersionTimeoutSeconds = 120;

// The sources from the store: a missing or empty value gives its default.
std::vector<std::wstring> ReadVersionSources(SettingsStore& store);
// The timeout from the store, 1..120 seconds; anything else gives the default.
int ReadVersionTimeoutSeconds(SettingsStore& store);

enum class VersionTextKind { Invalid, Version, Notice };

struct VersionText {
    VersionTextKind kind = VersionTextKind::Invalid;
    // Version form.
    ProgramVersion version;
    std::wstring versionShown;     // "05.05.0050": the digits as published
    std::wstring downloadAddress;  // positions 16 to the end
    // Notice form.
    std::wstring germanNotice;   // position 11 up to before the first ">"
    std::wstring otherNotice;    // after the first ">" (with any "|" part)
    std::wstring noticeAddress;  // after the first "|", empty when there is none
};

// True when the text is 7 to 499 characters long and begins with the marker.
bool IsValidVersionText(std::wstring_view text);

// Reads a fetched text. Invalid when IsValidVersionText fails, or when a version field is not
// all digits (a text the program cannot compare is no answer).
VersionText ParseVersionText(std::wstring_view text);

// The notice as the message box shows it: German mode the German part, else the other part.
std::wstring NoticeShown(const VersionText& text, bool germanMode);

// True only when the published version is newer than the running one. An older published
// version is not offered: the running program is up to date.
bool IsNewerVersion(const ProgramVersion& published, const ProgramVersion& running);

// Tries the sources in order while the answer is empty or does not begin with the marker, as
// the check does; returns the last answer (possibly invalid) and how many sources were asked.
struct FetchOutcome {
    std::wstring text;
    int sourcesTried = 0;
};
FetchOutcome FetchFirstAnswer(const std::vector<std::wstring>& sources,
                              const std::function<std::wstring(const std::wstring&)>& fetch);

// The download page: when not in German mode, an address ending in "VELLUMPAD.HTML" (any
// case) ends in "vellumen.html" instead.
std::wstring DownloadPage(std::wstring_view address, bool germanMode);

// Only web addresses are ever opened from a downloaded text: "http://" or "https://" (any case)
// followed by a host, with no blanks, control characters, quotes or backslashes. Program
// paths, "file:", UNC paths, other schemes and commands are refused.
bool IsWebAddress(std::wstring_view address);

// Appends body bytes to what was read so far, keeping at most the limit; false when the limit
// is reached and the caller must stop reading.
bool AppendBodyChunk(std::string& body, std::string_view chunk, size_t limit = kVersionBodyLimit);

// The label texts of the outcome (the catalogue's pieces joined as the window shows them).
std::wstring UpToDateText(std::wstring_view before, const ProgramVersion& running,
                          std::wstring_view after);
std::wstring NewVersionText(std::wstring_view before, std::wstring_view versionShown,
                            std::wstring_view after);

}  // namespace vp
