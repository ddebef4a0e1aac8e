// The export package end to end: a profile is exported with the program's own package writer,
// the package (the real vptransf.exe with the data appended) is started and driven through
// its window, and the notes, settings and tasks must arrive whole in another notes folder.
// Hostile packages must be refused with a message and change nothing.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings_store.h"
#include "core/ui/main_window.h"
#include "core/ui/main_window_ids.h"
#include "options/ui/options_dialog.h"
#include "platform/package_export.h"
#include "platform/registry_transfer.h"
#include "support/e2e_support.h"
#include "transfer/package_format.h"
#include "transfer/reg_file.h"
#include "transfer/transfer_rules.h"
#include "transfer/ui/export_wizard.h"
#include "transfer/zip_archive.h"

namespace {

using namespace vp::e2e;
using namespace std::string_literals;

constexpr int kFolderEdit = 109, kDateLabel = 104, kNameLabel = 106;

// One started package.
class Package {
  public:
    explicit Package(const std::wstring& path) {
        std::wstring command = L"\"" + path + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_);
    }
    ~Package() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool Ended(int ms) { return WaitForSingleObject(process_.hProcess, ms) == WAIT_OBJECT_0; }
    // The importer's window (it has the folder box), or a message box (it has none).
    HWND Find(bool mainWindow) const {
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
             w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == process_.dwProcessId && IsWindowVisible(w) &&
                (GetDlgItem(w, kFolderEdit) != nullptr) == mainWindow)
                return w;
        }
        return nullptr;
    }
    HWND WaitFor(bool mainWindow) const {
        HWND found = nullptr;
        vp::e2e::WaitFor([&] { return (found = Find(mainWindow)) != nullptr; });
        return found;
    }
    // Answers the message box on the screen with the button; returns its texts.
    std::wstring Answer(int button) const {
        const HWND box = WaitFor(false);
        if (!box) return L"<no message box>";
        const std::wstring text = BoxText(box);
        Press(box, button);
        return text;
    }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

std::string Binary(size_t n, unsigned seed) {
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    return out;
}

// Every value of the program's key by "subkey\name", type and bytes.
std::map<std::wstring, std::pair<uint32_t, std::string>> ValuesOf(const vp::RegFile& file) {
    std::map<std::wstring, std::pair<uint32_t, std::string>> all;
    for (const auto& key : file.keys)
        for (const auto& value : key.values) {
            std::wstring name = key.path.substr(vp::kRegFileRoot.size()) + L"\\" + value.name;
            for (auto& c : name) c = static_cast<wchar_t>(towlower(c));
            all[name] = {value.type, value.data};
        }
    return all;
}

std::map<std::wstring, std::pair<uint32_t, std::string>> Snapshot() {
    const auto file = vp::ExportUserKey(vp::kMainKey, vp::kRegFileRoot);
    return file ? ValuesOf(*file) : std::map<std::wstring, std::pair<uint32_t, std::string>>{};
}

void SetString(std::map<std::wstring, std::pair<uint32_t, std::string>>& snapshot,
               const std::wstring& name, const std::wstring& text) {
    snapshot[name] = {vp::kRegSz, vp::RegStringData(text)};
}

void ClearKey() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

class Transfer : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        source_ = FreshTempFolder(L"vp-export-source");
        external_ = FreshTempFolder(L"vp-export-external");
        packages_ = FreshTempFolder(L"vp-packages");
        FreshFolder(FreshTempFolder(L"vp-import-target") + L"\\old");
        target_ = FreshTempFolder(L"vp-import-target");
    }
    void TearDown() override { ClearKey(); }

    // A profile of 20 side notes: 17 plain, one external, one image, one encrypted; two
    // reminder tasks (one opens a note of the data folder); the quick-text history.
    void WriteProfile() {
        WriteValue(L"FldrSavNotZw", source_);
        WriteValue(L"lang", L"400");
        WriteValue(L"f", L"ja");         // installed, so no download question
        WriteValue(L"lVer", L"5.5.53");  // no first-start notes when a test starts the program
        WriteValue(L"StartNoSleep", L"1");
        for (int n = 1; n <= 17; ++n) {
            WriteValue(L"zzNot" + std::to_wstring(n), L"\tNote " + std::to_wstring(n) + L"_");
            wchar_t name[32];
            swprintf(name, 32, L"\\quicktmp.%03d", n);
            WriteFileBytes(source_ + name,
                           "Side note " + std::to_string(n) + "\r\nsecond line \xe4\xf6\xfc");
        }
        WriteValue(L"zzNot18", external_ + L"\\todo.txt\tExternal_");
        WriteFileBytes(external_ + L"\\todo.txt", "kept outside the data folder");
        WriteValue(L"zzNot19", L"ii" + external_ + L"\\cat.bmp\tPicture_");
        WriteFileBytes(external_ + L"\\cat.bmp", "BM" + Binary(3000, 19));
        WriteValue(L"zzNot20", L"\tSecret@");
        // Cipher text: random bytes, with the package marker and its escaped form inside.
        WriteFileBytes(source_ + L"\\quicktmp.020",
                       Binary(2000, 20) + "\0Vpc"s + "\\\\\\\\\\Vpc" + Binary(100, 21));
        WriteFileBytes(source_ + L"\\QuickText.dat", "first\r\nsecond\r\n");
        WriteFileBytes(source_ + L"\\quicktmp.$$$", "rescued main note");
        const wchar_t* remind = L"software\\orvel\\Vellumpad\\remind";
        WriteValue(remind, L"ErAuftrGes", L"2");
        WriteValue(remind, L"Name1", L"Call Anna");
        WriteValue(remind, L"Zeit1", L"0|12:30");
        WriteValue(remind, L"Pfad1", L"VLAD" + source_ + L"\\quicktmp.003");
        WriteValue(remind, L"Name2", L"Back up");
        WriteValue(remind, L"Pfad2", L"VREMDo it");
        HKEY key;
        RegCreateKeyExW(HKEY_CURRENT_USER, L"software\\orvel\\Vellumpad\\prog", 0, nullptr, 0,
                        KEY_WRITE, nullptr, &key, nullptr);
        const DWORD count = 42;
        RegSetValueExW(key, L"starts", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4);
        RegCloseKey(key);
    }

    std::wstring Export() {
        vp::ExportRequest request;
        request.dataFolder = source_;
        request.importerPath = ExeFolder() + L"\\vptransf.exe";
        request.targetPath = packages_ + L"\\vp2024-3-5.exe";
        std::vector<std::wstring> entries(21);
        for (int n = 1; n <= 20; ++n)
            entries[n] = ReadValue((L"zzNot" + std::to_wstring(n)).c_str());
        request.externalNotes = vp::ListExternalNotes(entries);
        request.exportTime = L"05.03.2024 13:07:42";
        request.computerName = L"SOURCEPC";
        int last = -1;
        const auto result = vp::WriteExportPackage(request, [&](int p) { last = p; });
        EXPECT_TRUE(result.ok) << result.step << " "
                               << std::string(result.description.begin(), result.description.end());
        EXPECT_EQ(last, 100);
        return request.targetPath;
    }

    std::wstring source_, external_, packages_, target_;
};

using Values = std::map<std::wstring, std::pair<uint32_t, std::string>>;
using Files = std::map<std::wstring, std::string>;

// What the profile's import must give: the files by their name in the notes folder.
Files ExpectedFiles(const std::wstring& source, const std::wstring& external) {
    Files files;
    for (const wchar_t* name : {L"quicktmp.001", L"quicktmp.002", L"quicktmp.017", L"quicktmp.020",
                                L"quicktmp.$$$", L"QuickText.dat"})
        files[name] = ReadFileBytes(source + L"\\" + name);
    files[L"transfn18.vp"] = ReadFileBytes(external + L"\\todo.txt");
    files[L"transfn19.vp"] = ReadFileBytes(external + L"\\cat.bmp");
    return files;
}

// Every value and file identical to the exported ones, the paths moved to the target.
void ExpectImported(Values expected, const Files& files, const std::wstring& target) {
    SetString(expected, L"\\fldrsavnotzw", target);
    SetString(expected, L"\\zznot18", target + L"\\transfn18.vp\tExternal_");
    SetString(expected, L"\\zznot19", L"ii" + target + L"\\transfn19.vp\tPicture_");
    SetString(expected, L"\\remind\\pfad1", L"VLAD" + target + L"\\quicktmp.003");
    const auto imported = Snapshot();
    EXPECT_EQ(imported.size(), expected.size());
    for (const auto& [name, value] : expected) {
        const auto it = imported.find(name);
        ASSERT_NE(it, imported.end()) << std::string(name.begin(), name.end());
        EXPECT_EQ(it->second, value) << std::string(name.begin(), name.end());
    }
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadFileBytes(target + L"\\" + name), bytes)
            << std::string(name.begin(), name.end());
    EXPECT_FALSE(FileExists(target + L"\\vptransf.reg"));
    EXPECT_FALSE(FileExists(target + L"\\vptransf.jnl"));
    EXPECT_EQ(GetFileAttributesW((target + L"\\vptransf.new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Transfer, RoundTripIntoAnotherNotesFolder) {
    WriteProfile();
    const std::wstring package = Export();
    const Values expected = Snapshot();
    const Files files = ExpectedFiles(source_, external_);

    // Another computer: no settings, no source folders; the target already has a note.
    ClearKey();
    WriteValue(L"f", L"ja");
    WriteValue(L"zzNot1", L"\tOld target note_");
    FreshFolder(source_);
    FreshFolder(external_);
    WriteFileBytes(target_ + L"\\quicktmp.001", "note that was on the target");

    Package importer(package);
    const HWND window = importer.WaitFor(true);
    ASSERT_TRUE(window);
    EXPECT_EQ(TextOf(GetDlgItem(window, kDateLabel)), L"05.03.2024 13:07:42");
    EXPECT_EQ(TextOf(GetDlgItem(window, kNameLabel)), L"SOURCEPC");
    SetWindowTextW(GetDlgItem(window, kFolderEdit), (target_ + L"\\").c_str());
    Press(window, IDOK);
    EXPECT_NE(importer.Answer(IDOK).find(L"You may now launch Vellumpad"), std::wstring::npos);
    ASSERT_TRUE(importer.Ended(20000));

    ExpectImported(expected, files, target_);
    // The target's previous note and settings are kept in "old".
    EXPECT_EQ(ReadFileBytes(target_ + L"\\old\\quicktmp.001"), "note that was on the target");
    EXPECT_NE(ReadFileBytes(target_ + L"\\old\\settings.reg")
                  .find(std::string("O\0l\0d\0 \0t\0a\0r\0g\0e\0t", 19)),
              std::string::npos);
}

// The running program is ended through its command box and awaited before any file is
// touched; afterwards the installed program is started on the imported notes.
TEST_F(Transfer, EndsTheRunningProgramAndStartsTheInstalledOne) {
    WriteProfile();
    const std::wstring package = Export();
    const Files files = ExpectedFiles(source_, external_);
    ClearKey();
    WriteValue(L"f", L"ja");
    WriteValue(L"lang", L"400");
    WriteValue(L"lVer", L"5.5.53");
    WriteValue(L"StartNoSleep", L"1");
    WriteValue(L"clp", L"1");
    WriteValue(L"FldrSavNotZw", target_);  // the import replaces the running program's notes
    // Installed where the installer's uninstall entry says: the folder of the program under test.
    HKEY uninstall = nullptr;
    const wchar_t* uninstallKey =
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvel Vellumpad_is1";
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, uninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &uninstall, nullptr),
              ERROR_SUCCESS);
    const std::wstring location = ExeFolder();
    RegSetValueExW(uninstall, L"InstallLocation", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(location.c_str()),
                   static_cast<DWORD>((location.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(uninstall);
    struct Cleanup {
        const wchar_t* key;
        ~Cleanup() {
            EndRunningProgramAndClearStore();
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, key);
        }
    } cleanup{uninstallKey};

    Program running;
    ASSERT_TRUE(running.WaitForWindow(L"Vellumpad.Form1"));
    ASSERT_TRUE(WaitFor([] { return IsWindow(CommandBox()) != FALSE; }));

    Package importer(package);
    const HWND window = importer.WaitFor(true);
    ASSERT_TRUE(window);
    SetWindowTextW(GetDlgItem(window, kFolderEdit), target_.c_str());
    Press(window, IDOK);
    EXPECT_TRUE(running.Ended(30000));
    EXPECT_NE(importer.Answer(IDOK).find(L"Vellumpad will now be launched"), std::wstring::npos);
    ASSERT_TRUE(importer.Ended(20000));

    // A new instance of the installed program, with the imported settings.
    HWND started = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        started = FindWindowW(L"Vellumpad.Form1", nullptr);
        DWORD pid = 0;
        if (started) GetWindowThreadProcessId(started, &pid);
        return started && pid != running.id();
    }));
    EXPECT_EQ(ReadValue(L"FldrSavNotZw"), target_);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadFileBytes(target_ + L"\\" + name), bytes)
            << std::string(name.begin(), name.end());
    // It asks about the rescued main note of the package; no need to answer, it just goes.
    DWORD pid = 0;
    GetWindowThreadProcessId(started, &pid);
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
}

// A visible dialog of the process by its caption.
HWND DialogOf(const Program& program, const std::wstring& caption) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == program.id() && IsWindowVisible(w) && TextOf(w) == caption) return w;
    }
    return nullptr;
}

// Shows side note `number` with its button and types `typed` at the end of its text, as the
// user does; nothing is saved.
void TypeIntoSideNote(HWND main, int number, const std::wstring& shown, const std::wstring& typed) {
    const HWND note = GetDlgItem(main, vp::main_window::kIdText1);
    PostMessageW(GetDlgItem(main, vp::main_window::kIdOption0 + number), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return TextOf(note) == shown; })) << "side note not shown";
    const WPARAM end = shown.size();
    SendMessageTimeoutW(note, EM_SETSEL, end, end, SMTO_ABORTIFHUNG, 5000, nullptr);
    for (const wchar_t c : typed) PostMessageW(note, WM_CHAR, c, 1);
    ASSERT_TRUE(WaitFor([&] { return TextOf(note) == shown + typed; })) << "typing failed";
}

// Options, Transfer, then Next to the end (past the list of external notes when there is one),
// the package written to `package`.
void ExportThroughTheWizard(const Program& program, HWND main, const std::wstring& package) {
    PostMessageW(main, WM_COMMAND, vp::kMenuOptions, 0);
    HWND options = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (options = DialogOf(program, L"Options")) != nullptr; }));
    PostMessageW(GetDlgItem(options, vp::IDC_cmdTransfer), BM_CLICK, 0, 0);
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        wizard = DialogOf(program, L"Transfer Vellumpad's data and settings to another computer");
        return wizard != nullptr;
    }));
    const HWND list = GetDlgItem(wizard, vp::ExportWizard::IDC_ListView1);
    const HWND target = GetDlgItem(wizard, vp::ExportWizard::IDC_TxtTargetFile);
    Press(wizard, vp::ExportWizard::IDC_CmdNext);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(list) || IsWindowVisible(target); }));
    if (IsWindowVisible(list)) Press(wizard, vp::ExportWizard::IDC_CmdNext);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(target) != FALSE; }));
    SendMessageTimeoutW(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(package.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    Press(wizard, vp::ExportWizard::IDC_CmdNext);
    HWND done = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            done = program.Window(L"#32770", true);
            return done && done != wizard &&
                   BoxText(done).find(L"Export completed successfully!") != std::wstring::npos;
        },
        60000));
    Press(done, IDOK);
}

// The entries of a package's archive by name.
Files PackedFiles(const std::wstring& package) {
    Files files;
    const auto contents = vp::ParsePackage(ReadFileBytes(package));
    if (!contents) return files;
    const vp::ZipReader archive(contents->archive);
    for (const auto& entry : archive.entries())
        files[std::wstring(entry.name.begin(), entry.name.end())] =
            archive.Extract(entry).value_or("<unreadable>");
    return files;
}

// The package carried to another computer: scripts/test-transfer-prefixes runs the export in
// the session's prefix and the import in a prefix of its own, made afresh, with
// VP_TRANSFER_EXCHANGE naming a folder both reach. Skipped in a plain run.
std::wstring ExchangeFolder() {
    wchar_t folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"VP_TRANSFER_EXCHANGE", folder, MAX_PATH);
    return length && length < MAX_PATH ? folder : L"";
}

// Side note 2 of the profile as the note shows it, and what the user types into it.
constexpr wchar_t kSideNoteTwo[] = L"Side note 2\r\nsecond line \u00e4\u00f6\u00fc";
constexpr wchar_t kTypedUnsaved[] = L", typed and not saved";

// The running program exports while side note 2 holds an edit not yet saved.
TEST_F(Transfer, ExportForAnotherComputer) {
    const std::wstring exchange = ExchangeFolder();
    if (exchange.empty()) GTEST_SKIP() << "run by scripts/test-transfer-prefixes";
    WriteProfile();
    WriteInstalledStart(source_);
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    const std::string saved = ReadFileBytes(source_ + L"\\quicktmp.002");
    TypeIntoSideNote(main, 2, kSideNoteTwo, kTypedUnsaved);
    if (HasFatalFailure()) return;
    ASSERT_EQ(ReadFileBytes(source_ + L"\\quicktmp.002"), saved) << "already saved";
    const std::wstring package = exchange + L"\\vp2024-3-5.exe";
    ExportThroughTheWizard(program, main, package);
    if (HasFatalFailure()) return;

    // What the other computer must get is what the package carries: the settings as the
    // running program had them, the note files as they were packed.
    Files packed = PackedFiles(package);
    ASSERT_TRUE(packed.count(L"vptransf.reg"));
    WriteFileBytes(exchange + L"\\expected.reg", packed[L"vptransf.reg"]);
    for (const auto& [name, bytes] : ExpectedFiles(source_, external_)) {
        ASSERT_TRUE(packed.count(name)) << std::string(name.begin(), name.end());
        WriteFileBytes(exchange + L"\\" + name, packed[name]);
    }
}

TEST_F(Transfer, ImportOnAnotherComputer) {
    const std::wstring exchange = ExchangeFolder();
    if (exchange.empty()) GTEST_SKIP() << "run by scripts/test-transfer-prefixes";
    const auto exported = vp::ParseRegFile(ReadFileBytes(exchange + L"\\expected.reg"));
    ASSERT_TRUE(exported);
    Files files;
    for (const wchar_t* name :
         {L"quicktmp.001", L"quicktmp.002", L"quicktmp.017", L"quicktmp.020", L"quicktmp.$$$",
          L"QuickText.dat", L"transfn18.vp", L"transfn19.vp"})
        files[name] = ReadFileBytes(exchange + L"\\" + name);

    // Nothing of Vellumpad here: the importer offers the download page (declined) and the
    // notes folder in My Documents.
    Package importer(exchange + L"\\vp2024-3-5.exe");
    EXPECT_NE(importer.Answer(IDNO).find(L"must be installed"), std::wstring::npos);
    const HWND window = importer.WaitFor(true);
    ASSERT_TRUE(window);
    const std::wstring target = TextOf(GetDlgItem(window, kFolderEdit));
    EXPECT_TRUE(target.ends_with(L"\\Vellumpad")) << std::string(target.begin(), target.end());
    Press(window, IDOK);
    EXPECT_NE(importer.Answer(IDOK).find(L"You may now launch Vellumpad"), std::wstring::npos);
    ASSERT_TRUE(importer.Ended(20000));
    ExpectImported(ValuesOf(*exported), files, target);
    // The edit typed just before the export, never saved there, is in the imported note.
    EXPECT_EQ(ReadFileBytes(target + L"\\quicktmp.002"),
              "Side note 2\r\nsecond line \xe4\xf6\xfc, typed and not saved");
}

// The user types into a side note and exports at once, well before the next autosave: the
// package holds what was typed.
TEST_F(Transfer, AnExportFromTheRunningProgramHoldsItsUnsavedEdits) {
    WriteInstalledStart(source_);
    WriteValue(L"lang", L"400");
    WriteValue(L"zzNot2", L"\tSecond_");
    WriteFileBytes(source_ + L"\\quicktmp.002", "saved");
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    TypeIntoSideNote(main, 2, L"saved", L", typed");
    if (HasFatalFailure()) return;
    ASSERT_EQ(ReadFileBytes(source_ + L"\\quicktmp.002"), "saved") << "already saved";

    const std::wstring package = packages_ + L"\\typed.exe";
    ExportThroughTheWizard(program, main, package);
    if (HasFatalFailure()) return;
    const Files packed = PackedFiles(package);
    const auto note = packed.find(L"quicktmp.002");
    ASSERT_NE(note, packed.end());
    EXPECT_EQ(note->second, "saved, typed");
}

TEST_F(Transfer, TheRegistryEditorReadsTheExportedSettings) {
    WriteProfile();
    const std::string package = ReadFileBytes(Export());
    const auto contents = vp::ParsePackage(package);
    ASSERT_TRUE(contents);
    const vp::ZipReader archive(contents->archive);
    ASSERT_EQ(archive.error(), vp::ZipError::None);
    std::string reg;
    for (const auto& entry : archive.entries())
        if (entry.name == "vptransf.reg") reg = archive.Extract(entry).value_or("");
    ASSERT_FALSE(reg.empty());
    const auto parsed = vp::ParseRegFile(reg);
    ASSERT_TRUE(parsed);

    const std::wstring regPath = packages_ + L"\\settings.reg";
    WriteFileBytes(regPath, reg);
    ClearKey();
    std::wstring command = L"regedit.exe /s \"" + regPath + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    // What the registry editor wrote is what the file says, value for value.
    const auto written = Snapshot();
    size_t count = 0;
    for (const auto& key : parsed->keys)
        for (const auto& value : key.values) {
            ++count;
            std::wstring name = key.path.substr(vp::kRegFileRoot.size()) + L"\\" + value.name;
            for (auto& c : name) c = static_cast<wchar_t>(towlower(c));
            const auto it = written.find(name);
            ASSERT_NE(it, written.end()) << std::string(name.begin(), name.end());
            EXPECT_EQ(it->second.first, value.type);
            EXPECT_EQ(it->second.second, value.data) << std::string(name.begin(), name.end());
        }
    EXPECT_EQ(written.size(), count);
    EXPECT_GT(count, 25u);
}

TEST_F(Transfer, HostilePackagesAreRefusedAndChangeNothing) {
    const std::string importer = ReadFileBytes(ExeFolder() + L"\\vptransf.exe");
    ASSERT_FALSE(importer.empty());
    auto settings = [](const std::wstring& extraKey) {
        vp::RegFile file;
        file.keys.push_back({std::wstring(vp::kRegFileRoot),
                             false,
                             {vp::MakeRegString(L"FldrSavNotZw", L"C:\\old"),
                              vp::MakeRegString(L"sentinel", L"from the package")}});
        if (!extraKey.empty())
            file.keys.push_back({extraKey, false, {vp::MakeRegString(L"evil", L"C:\\evil.exe")}});
        return vp::WriteRegFile(file);
    };
    auto archive = [&](std::vector<std::pair<std::string, std::string>> entries) {
        vp::ZipWriter writer;
        for (const auto& [name, data] : entries) writer.Add(name, data);
        return writer.Finish();
    };
    const std::string sound = archive({{"quicktmp.001", "new"}, {"vptransf.reg", settings(L"")}});
    struct Case {
        const char* what;
        std::string file;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"parent folder",
         vp::BuildPackage(importer, "t", "c",
                          archive({{"..\\evil.txt", "evil"}, {"vptransf.reg", settings(L"")}})),
         L"may not be imported: ..\\evil.txt"},
        {"absolute path",
         vp::BuildPackage(importer, "t", "c",
                          archive({{"C:\\evil.txt", "evil"}, {"vptransf.reg", settings(L"")}})),
         L"may not be imported: C:\\evil.txt"},
        {"Run key",
         vp::BuildPackage(
             importer, "t", "c",
             archive(
                 {{"quicktmp.001", "new"},
                  {"vptransf.reg",
                   settings(
                       L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run")}})),
         L"registry key HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {"truncated",
         vp::BuildPackage(importer, "t", "c", sound)
             .substr(0, importer.size() + 8 + sound.size() / 2),
         L"damaged"},
        {"no marker", importer, L"contains no exported Vellumpad data"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearKey();
        WriteValue(L"f", L"ja");
        WriteValue(L"lang", L"400");
        WriteValue(L"sentinel", L"before");
        WriteFileBytes(target_ + L"\\quicktmp.001", "untouched");
        const std::wstring path = packages_ + L"\\hostile" + std::to_wstring(index++) + L".exe";
        WriteFileBytes(path, c.file);

        Package package(path);
        const std::wstring text = package.Answer(IDOK);
        EXPECT_NE(text.find(c.message), std::wstring::npos)
            << std::string(text.begin(), text.end());
        EXPECT_TRUE(package.Ended(10000));
        EXPECT_EQ(ReadValue(L"sentinel"), L"before");
        EXPECT_EQ(ReadValue(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"evil"),
                  L"<missing>");
        EXPECT_EQ(ReadFileBytes(target_ + L"\\quicktmp.001"), "untouched");
        EXPECT_FALSE(FileExists(packages_ + L"\\evil.txt"));
        EXPECT_FALSE(FileExists(L"C:\\evil.txt"));
        EXPECT_FALSE(FileExists(target_ + L"\\..\\evil.txt"));
    }
}

}  // namespace
