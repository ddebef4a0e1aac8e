/*
 * Tests the pure parts of the update check. These are: parsing the fetched version text, trying
 * version sources in order, reading source and timeout settings, filtering web addresses, choosing
 * the download page, capping the body that is read, and joining result texts. Fetching is a lambda
 * over a map, so no network is used.
 */
#include "dialogs/update_check.h"

#include <gtest/gtest.h>

#include <map>

#include "core/memory_store.h"

namespace vp {
namespace {

// Every parsed version is compared against this one.
const ProgramVersion kRunning{5, 5, 53};

TEST(VersionText, ComparesFieldsAsNumbersAgainstTheRunningVersion) {
    struct Case {
        const wchar_t* text;
        bool offered;
        const wchar_t* shown;
    };
    // Traced: "ORVELVI05050054" gives the marker, then fields of 2, 2 and 4 digits, 05, 05 and
    // 0054. That is 5.5.54, newer than 5.5.53, so it is offered. The shown form keeps the zeros
    // and adds dots.
    const Case cases[] = {
        {L"ORVELVI05050050http://example.org/vellumpad.html", false, L"05.05.0050"},  // older
        {L"ORVELVI05050053http://example.org/", false, L"05.05.0053"},                // equal
        {L"ORVELVI05050054http://example.org/", true, L"05.05.0054"},
        {L"ORVELVI05060000", true, L"05.06.0000"},
        {L"ORVELVI06000000x", true, L"06.00.0000"},
        {L"ORVELVI04999999", false, L"04.99.9999"},
    };
    for (const Case& c : cases) {
        const VersionText parsed = ParseVersionText(c.text);
        // ASSERT stops the loop at the first text that fails to parse.
        ASSERT_EQ(parsed.kind, VersionTextKind::Version) << c.text;
        EXPECT_EQ(IsNewerVersion(parsed.version, kRunning), c.offered) << c.text;
        EXPECT_EQ(parsed.versionShown, c.shown);
    }
    // Everything after the eight digits becomes the download address, unchanged.
    EXPECT_EQ(ParseVersionText(L"ORVELVI05050050http://x.org/a").downloadAddress,
              L"http://x.org/a");
}

TEST(VersionText, LengthMarkerAndDigitsDecideValidity) {
    const std::wstring body = L"ORVELVI05050060http://example.org/";
    // The bare marker alone is valid text.
    EXPECT_TRUE(IsValidVersionText(L"ORVELVI"));
    EXPECT_TRUE(IsValidVersionText(body + std::wstring(499 - body.size(), L'a')));
    // 500 characters: too long, whatever it holds.
    EXPECT_FALSE(IsValidVersionText(body + std::wstring(500 - body.size(), L'a')));
    // An otherwise well-formed version is still refused once the text is 500 characters long.
    EXPECT_EQ(ParseVersionText(body + std::wstring(500 - body.size(), L'a')).kind,
              VersionTextKind::Invalid);
    // The marker is case-sensitive, must start the text, and must be followed by full numeric
    // fields.
    const wchar_t* invalid[] = {
        L"",
        L"ORVELV",
        L"orvelvi05050060",
        L"<html><body>404 Not Found</body></html>",
        L" ORVELVI05050060",
        L"ORVELVI0505",      // fields cut short
        L"ORVELVI0a050060",  // a field that is no number
        L"ORVELVI05-50060",
    };
    for (const wchar_t* text : invalid) {
        EXPECT_EQ(ParseVersionText(text).kind, VersionTextKind::Invalid) << text;
    }
}

TEST(VersionText, NoticeSplitsLanguagesAndAddress) {
    const VersionText notice =
        ParseVersionText(L"ORVELVIMSGBitte neu laden>Please reload|https://example.org/news?a=1|x");
    ASSERT_EQ(notice.kind, VersionTextKind::Notice);
    EXPECT_EQ(NoticeShown(notice, true), L"Bitte neu laden");
    // The English box shows everything after ">", the "|" part included.
    EXPECT_EQ(NoticeShown(notice, false), L"Please reload|https://example.org/news?a=1|x");
    // The address is everything after the first "|", so any later "|" stays in it.
    EXPECT_EQ(notice.noticeAddress, L"https://example.org/news?a=1|x");

    // Without ">" the whole text is the German notice.
    const VersionText plain = ParseVersionText(L"ORVELVIMSGNur Deutsch");
    EXPECT_EQ(plain.germanNotice, L"Nur Deutsch");
    EXPECT_EQ(plain.otherNotice, L"");
    EXPECT_EQ(plain.noticeAddress, L"");
}

TEST(VersionSources, TriedInOrderUntilAnAnswerBeginsWithTheMarker) {
    std::map<std::wstring, std::wstring> answers = {
        {L"http://a/", L"<html><head><title>500 Internal Server Error</title></html>"},
        {L"http://b/", L""},
        {L"http://c/", L"ORVELVI05050060http://example.org/"},
        {L"http://d/", L"ORVELVI09090000"},
    };
    std::vector<std::wstring> asked;
    // operator[] gives an empty answer for an address not in the map.
    auto fetch = [&](const std::wstring& address) {
        asked.push_back(address);
        return answers[address];
    };
    FetchOutcome outcome =
        FetchFirstAnswer({L"http://a/", L"http://b/", L"http://c/", L"http://d/"}, fetch);
    EXPECT_EQ(outcome.text, L"ORVELVI05050060http://example.org/");
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"http://a/", L"http://b/", L"http://c/"}));

    // A marked answer ends the search even when it is too long; the check then fails.
    answers[L"http://a/"] = L"ORVELVI" + std::wstring(600, L'0');
    asked.clear();
    outcome = FetchFirstAnswer({L"http://a/", L"http://c/"}, fetch);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(IsValidVersionText(outcome.text));

    // Nothing anywhere: all four asked, the last answer kept; a source that is no web address
    // is skipped without being fetched.
    asked.clear();
    outcome =
        FetchFirstAnswer({L"file:///c:/vver.txt", L"http://b/", L"http://b/", L"http://b/"}, fetch);
    EXPECT_EQ(outcome.sourcesTried, 4);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(outcome.text, L"");
}

TEST(VersionSources, SettingsOverrideTheHttpsDefaults) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    // With nothing stored, the four defaults are returned.
    std::vector<std::wstring> sources = ReadVersionSources(store);
    ASSERT_EQ(sources.size(), 4u);
    for (const std::wstring& source : sources) EXPECT_TRUE(source.starts_with(L"https://"));
    // Surrounding spaces are trimmed, and only the overridden slot changes.
    store.Set(L"VerSource2", L"  http://127.0.0.1:8080/vver.txt ");
    sources = ReadVersionSources(store);
    EXPECT_EQ(sources[1], L"http://127.0.0.1:8080/vver.txt");
    EXPECT_EQ(sources[0], kVersionSourceDefaults[0]);

    EXPECT_EQ(ReadVersionTimeoutSeconds(store), kDefaultVersionTimeoutSeconds);
    // Zero, negative, 121, non-numeric and overflowing values all fall back to the default.
    for (const wchar_t* bad : {L"0", L"-3", L"121", L"ten", L"99999999999999999999"}) {
        store.Set(L"VerTimeout", bad);
        EXPECT_EQ(ReadVersionTimeoutSeconds(store), kDefaultVersionTimeoutSeconds) << bad;
    }
    store.Set(L"VerTimeout", L"2");
    EXPECT_EQ(ReadVersionTimeoutSeconds(store), 2);
}

// Also refuses user info, a non-numeric port and a leading space.
TEST(WebAddress, OnlyHttpAndHttpsWithAHostAreOpened) {
    const wchar_t* accepted[] = {
        L"http://example.org",
        L"https://example.org/vellumpad.html",
        L"HTTPS://Example.org:8443/a/b?c=d#e",
        L"http://127.0.0.1:8000/vver.txt",
    };
    for (const wchar_t* address : accepted) EXPECT_TRUE(IsWebAddress(address)) << address;
    const wchar_t* refused[] = {
        L"C:\\Windows\\System32\\calc.exe",
        L"calc.exe",
        L"file:///C:/Windows/System32/calc.exe",
        L"file://server/share/x.exe",
        L"\\\\server\\share\\setup.exe",
        L"cmd /c del *",
        L"javascript:alert(1)",
        L"ftp://example.org/x",
        L"http:\\\\example.org\\x",
        L"http://",
        L"https:///path",
        L"http://example.org/a b",
        L"http://example.org/\"x\"",
        L"http://user:pw@evil.example/",
        L"http://example.org:80x/",
        L" http://example.org",
        L"http://example.org\r\ncalc.exe",
        L"",
    };
    for (const wchar_t* address : refused) EXPECT_FALSE(IsWebAddress(address)) << address;
}

TEST(DownloadPage, EnglishPageOutsideGermanMode) {
    // The name is compared ignoring case and replaced only outside German mode. Other names are
    // kept, and a bare file name also works.
    EXPECT_EQ(DownloadPage(L"http://x.org/VellumPad.HTML", false), L"http://x.org/vellumen.html");
    EXPECT_EQ(DownloadPage(L"http://x.org/vellumpad.html", true), L"http://x.org/vellumpad.html");
    EXPECT_EQ(DownloadPage(L"http://x.org/other.html", false), L"http://x.org/other.html");
    EXPECT_EQ(DownloadPage(L"vellumpad.html", false), L"vellumen.html");
}

TEST(BodyLimit, ReadingStopsAtTheLimit) {
    std::string body;
    const std::string chunk(kVersionReadChunk, 'x');
    int reads = 0;
    while (AppendBodyChunk(body, chunk)) ++reads;
    EXPECT_EQ(body.size(), kVersionBodyLimit);
    EXPECT_EQ(reads, static_cast<int>(kVersionBodyLimit / kVersionReadChunk) - 1);
    std::string small;
    EXPECT_TRUE(AppendBodyChunk(small, "ORVELVI", 10));
    // With a limit of 10, 7 + 4 would reach 11, so only "050" is taken and false is returned.
    EXPECT_FALSE(AppendBodyChunk(small, "0505", 10));
    EXPECT_EQ(small, "ORVELVI050");
}

TEST(OutcomeText, JoinsTheCataloguePieces) {
    // The running version is printed without zero padding, while NewVersionText inserts the shown
    // text as given.
    EXPECT_EQ(UpToDateText(L"You are running version ", kRunning, L". Still current."),
              L"You are running version 5.5.53. Still current.");
    EXPECT_EQ(NewVersionText(L"New: ", L"05.05.0060", L" click."), L"New: 05.05.0060 click.");
}

}  // namespace
}  // namespace vp
