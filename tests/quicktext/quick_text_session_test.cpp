/*
 * Unit tests for the toolbar text control's session logic, run against fakes in place of its
 * windows and of the main program. FakeView records what the session shows and, like a real edit
 * box, hands any text put into the box back to the session as a change. FakeMainProgram answers
 * sends, and it replies to "VPisRUN" by calling the session's OnCommand before Send returns.
 * Fixture joins a MemoryStore, both fakes and one session, presets the install marker and the
 * language, and Start calls Initialise with a claim callback that counts its calls. Later tests
 * cover reading the look, resizing the layout, the texts for each language and registration.
 */
#include "quicktext/quick_text_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "core/memory_store.h"
#include "quicktext/quick_text_ids.h"
#include "quicktext/quick_text_registration.h"
#include "quicktext/quick_text_texts.h"

namespace vp::quicktext {
namespace {

// kOwnBox is what the session is given as its own box at Start and publishes in the store as
// "4242". kMainBox is the only box the fake main program accepts until a test adds more.
constexpr uint64_t kOwnBox = 4242;
constexpr uint64_t kMainBox = 1000;

// The control's windows: records what is shown; putting text into the box raises the box's
// change event as a real edit box does.
struct FakeView : QuickTextView {
    // Set by Fixture so that SetBoxText can re-enter the session the way a real edit box's change
    // notification would.
    QuickTextSession* session = nullptr;
    std::wstring status;
    bool boxShown = false;
    std::wstring boxText;
    std::wstring tip;
    // Stays empty until the session applies a look, so has_value tells whether the session got as
    // far as styling the view; inactive starts never do.
    std::optional<QuickTextLook> look;

    // ShowStatus and ShowBox each undo the other, so status text and a shown box never hold at
    // once; the tests check both.
    void ShowStatus(const std::wstring& text) override {
        status = text;
        boxShown = false;
    }
    void ShowBox() override {
        status.clear();
        boxShown = true;
    }
    void SetBoxText(const std::wstring& text) override {
        boxText = text;
        // This re-entry means a "VPset" from the main program reaches OnBoxChanged; test 316
        // expects the session not to send that text back.
        if (session) session->OnBoxChanged(text);
    }
    void ApplyLook(const QuickTextLook& value) override { look = value; }
    void SetWakeTip(const std::wstring& text) override { tip = text; }
};

// The main program: knows its command box and answers "VPisRUN" synchronously, as the real one
// does while the control waits in its send.
struct FakeMainProgram : MainProgramLink {
    QuickTextSession* session = nullptr;
    // A handle mapped to false is a window that is not the main program's command box (test 390
    // uses 2000); clearing the map stands for a killed program.
    std::map<uint64_t, bool> boxes{{kMainBox, true}};
    std::vector<std::wstring> received;
    std::wstring quickText = L"from main";
    SendResult result = SendResult::Delivered;

    // count is checked first, so operator[] never adds an entry for an unknown handle.
    bool IsCommandBox(uint64_t handle) override { return boxes.count(handle) && boxes[handle]; }
    SendResult Send(uint64_t handle, const std::wstring& command) override {
        // A vanished box reports Gone before the scripted result is looked at, and undelivered
        // commands are not recorded in received.
        if (!IsCommandBox(handle)) return SendResult::Gone;
        if (result != SendResult::Delivered) return result;
        received.push_back(command);
        // The answer arrives inside the send, so the session gets "VPset" while it is still in
        // Initialise.
        if (command == L"VPisRUN" && session) session->OnCommand(L"VPset" + quickText);
        return SendResult::Delivered;
    }
};

struct Fixture {
    MemoryStore store;
    FakeView view;
    FakeMainProgram main;
    QuickTextSession session{store, view, main};
    int claims = 0;
    bool otherInstance = false;

    Fixture() {
        view.session = &session;
        main.session = &session;
        // Values go under the main key. The marker "ja" counts as installed, and lang "400"
        // selects the English texts.
        store.CreateKey(kMainKey, RegRoot::CurrentUser);
        store.Set(kInstalledValue, L"ja");
        store.Set(L"lang", L"400");
    }
    void Start() {
        // The callback counts each claim and succeeds unless otherInstance is set, so a count of 0
        // shows that the session never tried to claim.
        session.Initialise(
            [this] {
                ++claims;
                return !otherInstance;
            },
            kOwnBox);
    }
    // Publishes the main program's box in decimal, as the main program does when it starts.
    void MainRuns() { store.Set(kMainBoxValue, std::to_wstring(kMainBox)); }
};

TEST(QuickTextSession, StartBeforeTheMainProgramWaitsForItsSet) {
    Fixture f;
    // A stored "0" is not a usable handle, so Start sends nothing, not even "VPisRUN".
    f.store.Set(kMainBoxValue, L"0");  // what a clean exit leaves
    f.Start();
    EXPECT_EQ(QuickTextSession::State::NotRunning, f.session.state());
    EXPECT_EQ(L"Vellumpad is not running!", f.view.status);
    EXPECT_FALSE(f.view.boxShown);
    EXPECT_EQ(L"4242", f.store.Get(kOwnBoxValue));
    EXPECT_TRUE(f.main.received.empty());

    // The main program starts, reads hQuicktextQQ and sends its quick text.
    f.MainRuns();
    // The text after the "VPset" prefix becomes the box text; the session reads the main box from
    // the store now because at Start it was "0".
    f.session.OnCommand(L"VPsetHello world");
    EXPECT_EQ(QuickTextSession::State::Connected, f.session.state());
    EXPECT_TRUE(f.view.boxShown);
    EXPECT_EQ(L"", f.view.status);
    EXPECT_EQ(L"Hello world", f.view.boxText);
    EXPECT_TRUE(f.main.received.empty()) << "a text from the main program is not echoed";

    // The main box was learnt from the store: typing now reaches the main program.
    f.session.OnBoxChanged(L"Hello world!");
    // Exactly one send: the re-entered change from "VPset" was not echoed, but the user's edit is.
    ASSERT_EQ(1u, f.main.received.size());
    EXPECT_EQ(L"VPsetHello world!", f.main.received[0]);
}

TEST(QuickTextSession, StartWithTheMainProgramRunningAsksForItsText) {
    Fixture f;
    f.MainRuns();
    f.main.quickText = L"";  // an empty quick text still shows the box
    f.Start();
    // With a usable main box at Start, the session sends "VPisRUN" once, and the synchronous
    // answer connects it before Initialise returns.
    ASSERT_EQ(std::vector<std::wstring>{L"VPisRUN"}, f.main.received);
    EXPECT_EQ(QuickTextSession::State::Connected, f.session.state());
    EXPECT_TRUE(f.view.boxShown);
    EXPECT_EQ(L"", f.view.boxText);
    ASSERT_TRUE(f.view.look.has_value());
    EXPECT_EQ(L"Wake up Vellumpad", f.view.tip);
}

// Box changes become "VPset" plus the text (empty too), Enter becomes "VPput" plus the text with
// no de-duplication, and the wake button becomes "VPwake".
TEST(QuickTextSession, UserInputGoesToTheMainProgram) {
    Fixture f;
    f.MainRuns();
    f.Start();
    // Drops the "VPisRUN" sent by Start.
    f.main.received.clear();
    f.session.OnBoxChanged(L"a");
    f.session.OnBoxChanged(L"");
    f.session.OnEnter(L"line");
    f.session.OnEnter(L"line");  // the same text twice is sent twice
    f.session.OnWakeClicked();
    EXPECT_EQ(
        (std::vector<std::wstring>{L"VPseta", L"VPset", L"VPputline", L"VPputline", L"VPwake"}),
        f.main.received);
}

TEST(QuickTextSession, ByeFromTheMainProgramShowsNotRunningAndStopsSending) {
    Fixture f;
    f.MainRuns();
    f.Start();
    // "VPbye" resets the main box to 0, so the later Enter and wake send nothing.
    f.session.OnCommand(L"VPbye");
    EXPECT_EQ(QuickTextSession::State::NotRunning, f.session.state());
    EXPECT_EQ(L"Vellumpad is not running!", f.view.status);
    EXPECT_FALSE(f.view.boxShown);
    EXPECT_EQ(0u, f.session.mainBox());
    f.main.received.clear();
    f.session.OnEnter(L"x");
    f.session.OnWakeClicked();
    EXPECT_TRUE(f.main.received.empty());

    // Texts that are not commands of the main program change nothing.
    for (const wchar_t* other : {L"VPbye ", L"VPBYE", L"VPput x", L"Hello", L"VPisRUN", L""}) {
        f.session.OnCommand(other);
        EXPECT_EQ(QuickTextSession::State::NotRunning, f.session.state()) << other;
    }
}

// Each value must leave the main box at 0 and send nothing: empty, zero, letters, trailing
// letters, a sign, a leading space, a window that is not a command box, and a number beyond 64
// bits.
TEST(QuickTextSession, UnusableMainBoxHandlesAreNeverSentTo) {
    // Garbage, a handle of no window and a stale handle that now names another program's
    // window: the control waits for the main program instead of sending anywhere.
    for (const wchar_t* stored :
         {L"", L"0", L"abc", L"12x", L"-1000", L" 1000", L"2000", L"99999999999999999999999"}) {
        Fixture f;
        f.main.boxes[2000] = false;  // a window, but not the main program's command box
        f.store.Set(kMainBoxValue, stored);
        f.Start();
        EXPECT_EQ(QuickTextSession::State::NotRunning, f.session.state()) << stored;
        EXPECT_EQ(0u, f.session.mainBox()) << stored;
        EXPECT_TRUE(f.main.received.empty()) << stored;
    }
}

TEST(QuickTextSession, MainProgramThatVanishedOrHangs) {
    Fixture f;
    f.MainRuns();
    f.Start();
    // A hung program: the command is dropped, the control stays in step with what it shows.
    f.main.result = SendResult::NoAnswer;
    f.session.OnBoxChanged(L"typed while hung");
    EXPECT_EQ(QuickTextSession::State::Connected, f.session.state());
    // A program that ended without "VPbye" (killed): the next send finds its box gone.
    f.main.result = SendResult::Delivered;
    f.main.boxes.clear();
    f.session.OnEnter(L"lost");
    EXPECT_EQ(QuickTextSession::State::NotRunning, f.session.state());
    EXPECT_EQ(L"Vellumpad is not running!", f.view.status);
    EXPECT_EQ(0u, f.session.mainBox());
}

TEST(QuickTextSession, NotInstalledAndSecondInstanceStayInactive) {
    // Installed "Ja" is refused while "ja" passes, so the marker is compared with case. Lang "0"
    // gives German texts, "400" and non-numeric "x" give English, and claims stays 0 when the
    // install check fails first.
    struct Case {
        const wchar_t* installed;
        bool otherInstance;
        const wchar_t* lang;
        const wchar_t* status;
        int claims;
    } cases[] = {
        {L"", false, L"400", L"Vellumpad is not installed! Please run setup again.", 0},
        {L"Ja", false, L"0",
         L"Vellumpad ist nicht installiert! Bitte starten Sie die Installation erneut.", 0},
        {L"ja", true, L"0",
         L"Eine andere Quickbar läuft schon, es wird jedoch maximal eine Instanz unterstützt.", 1},
        {L"ja", true, L"x",
         L"Another Vellumpad Quickbar is already running. Maximum one is possible!", 1},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.MainRuns();
        f.store.Set(kInstalledValue, c.installed);
        f.store.Set(L"lang", c.lang);
        // Another control's published box, which an inactive session must neither replace at Start
        // nor clear at Terminate.
        f.store.Set(kOwnBoxValue, L"777");  // the active control's box
        f.otherInstance = c.otherInstance;
        f.Start();
        EXPECT_EQ(c.status, f.view.status) << c.installed << c.lang;
        EXPECT_EQ(c.claims, f.claims);
        EXPECT_FALSE(f.view.look.has_value());
        // Inactive: commands are not taken, nothing is sent, the other control's handle stays.
        f.session.OnCommand(L"VPsetx");
        f.session.OnBoxChanged(L"y");
        f.session.Terminate();
        EXPECT_FALSE(f.view.boxShown);
        EXPECT_TRUE(f.main.received.empty());
        EXPECT_EQ(L"777", f.store.Get(kOwnBoxValue));
    }
}

// Terminate empties kOwnBoxValue, sends "VPbye" as its last command and ends in Ended.
TEST(QuickTextSession, TerminateWithdrawsItsOwnHandleAndSaysBye) {
    Fixture f;
    f.MainRuns();
    f.Start();
    f.session.Terminate();
    EXPECT_EQ(L"", f.store.Get(kOwnBoxValue));
    EXPECT_EQ(L"VPbye", f.main.received.back());
    EXPECT_EQ(QuickTextSession::State::Ended, f.session.state());

    // A handle published by another control since then is left alone.
    Fixture g;
    g.MainRuns();
    g.Start();
    // Another control published 5555 after Start; Terminate compares the stored value with its own
    // box before clearing it.
    g.store.Set(kOwnBoxValue, L"5555");
    g.session.Terminate();
    EXPECT_EQ(L"5555", g.store.Get(kOwnBoxValue));
}

TEST(QuickTextSession, ParsesWindowHandles) {
    // Plain decimal digits from 1 up to 18446744073709551615, the 64-bit maximum, are accepted.
    EXPECT_EQ(1u, ParseWindowHandle(L"1"));
    EXPECT_EQ(18446744073709551615u, ParseWindowHandle(L"18446744073709551615"));
    // Refused: empty, zero even as "00", signs, a trailing space, hex, an exponent, one past the
    // 64-bit maximum, and a character outside ASCII.
    for (const wchar_t* bad : {L"", L"0", L"00", L"+5", L"-5", L"5 ", L"0x10", L"1e3",
                               L"18446744073709551616", L"\x0661"}) {
        EXPECT_FALSE(ParseWindowHandle(bad).has_value()) << bad;
    }
}

// Every field of the look is optional; a value that is missing, does not parse or falls outside
// its range leaves the field unset and never becomes a default.
TEST(QuickTextLook, ReadsOnlyUsableValues) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    QuickTextLook empty = ReadQuickTextLook(store, L".");
    EXPECT_FALSE(empty.controlBackground || empty.boxBackground || empty.boxText ||
                 empty.fontPoints || empty.bold || empty.italic || empty.charset);
    EXPECT_EQ(L"", empty.fontName);

    store.Set(L"farbe0", L"12632256");
    // 16777215 is white, the largest 24-bit colour, so 16777216 is refused.
    store.Set(L"farbe1", L"16777216");  // above white: not a colour
    store.Set(L"farbe2", L"x");
    store.Set(L"fSize", L"10.5");
    store.Set(L"fNam", L"Courier New");
    store.Set(L"fBold", L"True");
    store.Set(L"fItal", L"0");
    store.Set(L"fChar", L"238");
    QuickTextLook look = ReadQuickTextLook(store, L",");
    EXPECT_EQ(12632256u, look.controlBackground);
    EXPECT_FALSE(look.boxBackground);
    EXPECT_FALSE(look.boxText);
    EXPECT_EQ(8.5, look.fontPoints);
    EXPECT_EQ(L"Courier New", look.fontName);
    EXPECT_EQ(true, look.bold);
    EXPECT_EQ(false, look.italic);
    EXPECT_EQ(238, look.charset);

    // A font size of 2 or less would leave nothing to read; too long a face name is no name.
    for (const wchar_t* size : {L"2", L"1.5", L"-8", L"abc", L"99999"}) {
        store.Set(L"fSize", size);
        EXPECT_FALSE(ReadQuickTextLook(store, L".").fontPoints) << size;
    }
    // A 32-character face name is refused as a whole, not cut short.
    store.Set(L"fNam", std::wstring(32, L'a'));
    store.Set(L"fChar", L"256");
    EXPECT_EQ(L"", ReadQuickTextLook(store, L".").fontName);
    EXPECT_FALSE(ReadQuickTextLook(store, L".").charset);
}

TEST(QuickTextLayout, ResizeRules) {
    // At 4000 by 400: box height 370, label height 410, label width 4010, button 30 from the right
    // edge, box ending 50 before the button, and button as tall as the box.
    const QuickTextLayout design = DesignLayout();
    // Wide and tall: everything follows the size.
    QuickTextLayout wide = ResizeLayout(design, 4000, 400);
    EXPECT_EQ(370, wide.box.height);
    EXPECT_EQ(410, wide.label.height);
    EXPECT_EQ(4000 - design.button.width - 30, wide.button.left);
    EXPECT_EQ(wide.button.left - 50, wide.box.width);
    EXPECT_EQ(4010, wide.label.width);
    EXPECT_EQ(wide.box.height, wide.button.height);

    // Too narrow and too low to follow: the places of the last size stay.
    QuickTextLayout tiny = ResizeLayout(wide, 450, 40);
    EXPECT_EQ(wide.button.left, tiny.button.left);
    EXPECT_EQ(wide.box, tiny.box);
    EXPECT_EQ(wide.label, tiny.label);

    // Just wide enough to move the button but narrower than it and its margins: the box is
    // empty, never of negative width.
    QuickTextLayout narrow = ResizeLayout(design, 451, 300);
    EXPECT_EQ(451 - design.button.width - 30, narrow.button.left);
    EXPECT_EQ(0, narrow.box.width);
}

TEST(QuickTextTexts, EveryLanguageHasItsOwnTexts) {
    // Language offsets. Each id must have a non-empty text that differs for every offset, and an
    // unknown offset such as 17 gives the same English as 400.
    const int offsets[] = {0, 400, 1900, 3900, 5900, 7900, 9900, 11900};
    for (int id = kTextNotInstalled; id <= kTextWakeTip; ++id) {
        std::map<std::wstring, int> seen;
        for (int offset : offsets) {
            const std::wstring text = StatusText(id, offset);
            EXPECT_FALSE(text.empty()) << id << " " << offset;
            EXPECT_EQ(0, seen[text]++) << "id " << id << " offset " << offset << " repeats";
        }
        EXPECT_EQ(StatusText(id, 400), StatusText(id, 17)) << "English for other offsets";
    }
    EXPECT_EQ(L"Vellumpad no esta en función.", StatusText(kTextNotRunning, 9900));
    // Ids 99 and 104 give an empty string rather than any fallback text.
    EXPECT_EQ(L"", StatusText(99, 400));
    EXPECT_EQ(L"", StatusText(104, 400));
}

std::string ReadSource(const char* relative) {
    // VP_SOURCE_DIR comes from the build; a missing file reads as empty, which the ASSERT at 574
    // catches.
    std::ifstream in(std::string(VP_SOURCE_DIR) + "/" + relative);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Casts each wide character to char; used only on ASCII id and version strings.
std::string Narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

TEST(QuickTextRegistration, TypeLibraryDeclaresTheRegisteredIdentities) {
    const std::string idl = ReadSource("quicktext/VPQuickText.idl");
    ASSERT_FALSE(idl.empty());
    for (auto id : {kClassId, kTypeLibId, kDispInterfaceId}) {
        // Drops the first and last characters, the braces of the registry-form id, to match the
        // IDL's uuid(...) form.
        const std::string bare = Narrow(id.substr(1, id.size() - 2));
        EXPECT_NE(std::string::npos, idl.find("uuid(" + bare + ")")) << bare;
    }
    EXPECT_NE(std::string::npos, idl.find("version(" + Narrow(kTypeLibVersion) + ")"));
}

TEST(QuickTextRegistration, EveryKeyWrittenIsRemovedByUnregistering) {
    // false writes the 32-bit type library entry and true writes win64 (see entries64). Each key
    // written must equal a removed key or sit under one; the trailing backslash keeps a key that
    // only shares a prefix from counting.
    const auto entries = ControlRegistration(L"C:\\Programs\\VP\\VPQuickText.dll", false);
    const auto removed = ControlRegistrationKeys();
    for (const auto& entry : entries) {
        bool covered = false;
        for (const auto& key : removed) {
            covered |= entry.key == key || entry.key.starts_with(key + L"\\");
        }
        EXPECT_TRUE(covered) << entry.key;
    }
    auto value = [&](const std::wstring& key, const std::wstring& name = L"") {
        for (const auto& entry : entries) {
            if (entry.key == key && entry.name == name) return entry.value;
        }
        // An absent entry yields "<missing>" so the failing EXPECT shows what was not found.
        return std::wstring(L"<missing>");
    };
    const std::wstring clsid = L"CLSID\\" + std::wstring(kClassId);
    EXPECT_EQ(L"C:\\Programs\\VP\\VPQuickText.dll", value(clsid + L"\\InprocServer32"));
    EXPECT_EQ(L"Apartment", value(clsid + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_EQ(kClassId, value(std::wstring(kProgId) + L"\\CLSID"));
    const std::wstring typeLib = L"TypeLib\\" + std::wstring(kTypeLibId) + L"\\1.0";
    EXPECT_EQ(L"C:\\Programs\\VP\\VPQuickText.dll", value(typeLib + L"\\0\\win32"));
    // HELPDIR is the DLL's folder, the path without its file name.
    EXPECT_EQ(L"C:\\Programs\\VP", value(typeLib + L"\\HELPDIR"));
    const auto entries64 = ControlRegistration(L"D:\\VPQuickText.dll", true);
    EXPECT_TRUE(std::any_of(entries64.begin(), entries64.end(), [&](const RegistryEntry& e) {
        return e.key == typeLib + L"\\0\\win64" && e.value == L"D:\\VPQuickText.dll";
    }));
}

}  // namespace
}  // namespace vp::quicktext
