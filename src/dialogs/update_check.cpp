/*
 * Holds the update check's logic without windows or network calls. It reads the sources and the
 * timeout from the settings store, checks the fetched text and splits it into a version form or a
 * notice form, and compares versions. It also picks the first source whose answer begins with the
 * marker, and vets every address before the window opens it. The window passes its fetch in as a
 * function, so FetchFirstAnswer can be run without a network.
 */
#include "dialogs/update_check.h"

#include <algorithm>
#include <tuple>

#include "core/setting_text.h"

namespace vp {

namespace {

bool AllDigits(std::wstring_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

int Number(std::wstring_view digits) {
    int value = 0;
    // Callers pass only text already checked by AllDigits, and at most four digits, so the value
    // cannot overflow.
    for (wchar_t c : digits) value = value * 10 + (c - L'0');
    return value;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

std::vector<std::wstring> ReadVersionSources(SettingsStore& store) {
    std::vector<std::wstring> sources;
    for (int i = 0; i < kVersionSourceCount; ++i) {
        // Blanks are trimmed first, so a value of only blanks also gives the default; the result
        // always has kVersionSourceCount entries in settings order.
        std::wstring value(TrimBlanks(store.Get(kVersionSourceSettings[i])));
        sources.push_back(value.empty() ? std::wstring(kVersionSourceDefaults[i]) : value);
    }
    return sources;
}

int ReadVersionTimeoutSeconds(SettingsStore& store) {
    // A value outside 1..120, or one that ParseIntegerIn does not accept, gives 15 seconds.
    return static_cast<int>(
        ParseIntegerIn(store.Get(kVersionTimeoutSetting), 1, kMaxVersionTimeoutSeconds)
            .value_or(kDefaultVersionTimeoutSeconds));
}

bool IsValidVersionText(std::wstring_view text) {
    // The length is checked first, so the shortest valid text is the marker alone.
    return text.size() >= kMinVersionTextLength && text.size() <= kMaxVersionTextLength &&
           text.substr(0, kVersionMarker.size()) == kVersionMarker;
}

VersionText ParseVersionText(std::wstring_view text) {
    VersionText parsed;
    if (!IsValidVersionText(text)) return parsed;
    const std::wstring_view rest = text.substr(kVersionMarker.size());
    // "MSG" directly after the marker selects the notice form; anything else is read as a version.
    if (rest.substr(0, 3) == L"MSG") {
        parsed.kind = VersionTextKind::Notice;
        const std::wstring_view notice = rest.substr(3);
        // Without a '>', the whole notice is German and the other part stays empty.
        const size_t split = notice.find(L'>');
        parsed.germanNotice = std::wstring(notice.substr(0, split));
        if (split != std::wstring_view::npos) parsed.otherNotice = notice.substr(split + 1);
        // The '|' is searched in the whole text, so the address is everything after the first '|',
        // while otherNotice keeps the '|' part.
        const size_t bar = text.find(L'|');
        if (bar != std::wstring_view::npos) parsed.noticeAddress = text.substr(bar + 1);
        return parsed;
    }
    // The version form needs 8 characters after the marker, which is 15 in all.
    if (rest.size() < 8) return parsed;
    const std::wstring_view major = rest.substr(0, 2), minor = rest.substr(2, 2),
                            revision = rest.substr(4, 4);
    if (!AllDigits(major) || !AllDigits(minor) || !AllDigits(revision)) return parsed;
    parsed.kind = VersionTextKind::Version;
    // For example, "ORVELVI05050050" followed by an address gives version 5, 5, 50 and shows
    // "05.05.0050".
    parsed.version = {Number(major), Number(minor), Number(revision)};
    parsed.versionShown =
        std::wstring(major) + L"." + std::wstring(minor) + L"." + std::wstring(revision);
    // The download address may be empty when the text ends after the revision.
    parsed.downloadAddress = rest.substr(8);
    return parsed;
}

std::wstring NoticeShown(const VersionText& text, bool germanMode) {
    return germanMode ? text.germanNotice : text.otherNotice;
}

bool IsNewerVersion(const ProgramVersion& published, const ProgramVersion& running) {
    // The comparison runs field by field: 5.6.0 is newer than 5.5.50 because the minor field
    // decides, and equal versions are not newer.
    return std::tie(published.major, published.minor, published.revision) >
           std::tie(running.major, running.minor, running.revision);
}

FetchOutcome FetchFirstAnswer(const std::vector<std::wstring>& sources,
                              const std::function<std::wstring(const std::wstring&)>& fetch) {
    FetchOutcome outcome;
    for (const std::wstring& source : sources) {
        // Skipped sources are counted too, so sourcesTried is the number of sources reached.
        ++outcome.sourcesTried;
        // A source that is no web address is never asked (a setting may hold anything).
        outcome.text = IsWebAddress(source) ? fetch(source) : std::wstring();
        // Starting with the marker is enough to stop here, even if the text is later found too
        // long to be valid.
        if (!outcome.text.empty() && outcome.text.starts_with(kVersionMarker)) break;
    }
    return outcome;
}

std::wstring DownloadPage(std::wstring_view address, bool germanMode) {
    constexpr std::wstring_view kGermanPage = L"VELLUMPAD.HTML";
    std::wstring page(address);
    // The suffix matches in any case, and the replacement is always lower case.
    if (!germanMode && EndsWithNoCase(page, kGermanPage)) {
        page.replace(page.size() - kGermanPage.size(), kGermanPage.size(), L"vellumen.html");
    }
    return page;
}

bool IsWebAddress(std::wstring_view address) {
    size_t hostStart = 0;
    if (StartsWithNoCase(address, L"http://")) {
        hostStart = 7;
    } else if (StartsWithNoCase(address, L"https://")) {
        hostStart = 8;
    } else {
        return false;
    }
    // The whole address is scanned, scheme included, so the forbidden characters are refused
    // anywhere.
    for (wchar_t c : address) {
        if (c <= L' ' || c == 0x7F || c == L'"' || c == L'\'' || c == L'\\' || c == L'<' ||
            c == L'>' || c == L'`' || c == L'^' || c == L'|' || (c >= 0x80 && c <= 0x9F)) {
            return false;
        }
    }
    const std::wstring_view afterScheme = address.substr(hostStart);
    // The authority ends at the first '/', '?' or '#'; for example, "host:8080/path" gives
    // "host:8080".
    const size_t hostEnd = afterScheme.find_first_of(L"/?#");
    std::wstring_view authority = afterScheme.substr(0, hostEnd);
    // user:password@ before the host is refused: it is how a link disguises its real host.
    if (authority.find(L'@') != std::wstring_view::npos) return false;
    // The last ':' splits off the port, which must be all digits; an empty port, as in "host:",
    // fails AllDigits.
    const size_t port = authority.rfind(L':');
    std::wstring_view host = authority.substr(0, port);
    if (port != std::wstring_view::npos && !AllDigits(authority.substr(port + 1))) return false;
    // The host must not be empty and must not begin with '.' or '-'.
    return !host.empty() && host.front() != L'.' && host.front() != L'-';
}

bool AppendBodyChunk(std::string& body, std::string_view chunk, size_t limit) {
    // room is clamped at 0 when the body already exceeds the limit. With a limit of 4096, a body
    // of 4000 and a chunk of 2048, only 96 bytes are appended, and false is returned.
    const size_t room = limit > body.size() ? limit - body.size() : 0;
    body.append(chunk.substr(0, std::min(room, chunk.size())));
    return body.size() < limit;
}

std::wstring UpToDateText(std::wstring_view before, const ProgramVersion& running,
                          std::wstring_view after) {
    return std::wstring(before) + running.Text() + std::wstring(after);
}

std::wstring NewVersionText(std::wstring_view before, std::wstring_view versionShown,
                            std::wstring_view after) {
    return std::wstring(before) + std::wstring(versionShown) + std::wstring(after);
}

}  // namespace vp
