// The registry store against the real (Wine) registry, under a private test key.
#include "platform/registry_store.h"

#include <gtest/gtest.h>
#include <sddl.h>
#include <shlobj.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/setting_text.h"
#include "core/text_catalogue.h"
#include "notes/note_tree.h"
#include "platform/file_helpers.h"
#include "platform/handles.h"
#include "platform/message_box_messages.h"
#include "platform/settings_environment.h"
#include "remind/locale_names.h"
#include "remind/remind_fixtures.h"
#include "remind/reminder_store.h"
#include "support/english_note_texts.h"

namespace vp {
namespace {

// Alias for the current-user root, matching the HKEY_CURRENT_USER that the fixture's raw Win32
// helpers open directly.
constexpr auto HKCU = RegRoot::CurrentUser;

// Each test gets its own key under the current user, named after the process id, so test processes
// running side by side never share one. The key is deleted before and after each test, so a tree
// left by an aborted run cannot leak into a test. The raw helpers below check what the registry
// really holds, apart from what the store reports.
class RegistryStoreTest : public ::testing::Test {
  public:
    RegistryStoreTest()
        : path_(L"software\\orvel\\VellumpadTest\\store" + std::to_wstring(GetCurrentProcessId())) {
        // Clears any tree left by an earlier process with the same id; when nothing exists the
        // call just fails, and that is ignored.
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        // English is set here so that message texts compare against the English wording until a
        // test switches the language itself.
        catalogue_.SetLanguage(lang::kEnglish);
    }
    // Runs after each test's locals, including any LockedKey, are destroyed, so the whole private
    // tree and its subkeys go in one call.
    ~RegistryStoreTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

    bool KeyExists(const std::wstring& path) {
        // The handle is closed by the wrapper, so the check leaves nothing open.
        win::UniqueRegKey key;
        return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.put()) ==
               ERROR_SUCCESS;
    }
    // Stores raw bytes of any type, bypassing the store.
    void PutRaw(const std::wstring& name, DWORD type, const void* data, size_t bytes) {
        win::UniqueRegKey key;
        // Creates the key when needed, unlike the store's WriteValue. An ASSERT inside this void
        // helper only returns from the helper; the failure is still recorded for the test.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        // The byte count is passed exactly as given, so values with an odd size, no terminator or
        // the wrong size for their type can be stored.
        ASSERT_EQ(RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                 static_cast<DWORD>(bytes)),
                  ERROR_SUCCESS);
    }
    // The type and byte size the registry holds for a value.
    std::pair<DWORD, DWORD> RawInfo(const std::wstring& name) {
        win::UniqueRegKey key;
        DWORD type = 0, size = 0;
        // The query has no data buffer, so only the type and byte size come back. A missing key or
        // value gives REG_NONE with size 0.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, key.put()) !=
                ERROR_SUCCESS ||
            RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
                ERROR_SUCCESS)
            return {REG_NONE, 0};
        return {type, size};
    }
    // Drops notFound, so a missing value and an empty string both read as "".
    std::wstring Read(const std::wstring& name) { return store.ReadValue(HKCU, path_, name).value; }

    std::wstring path_;
    RecordingMessages messages;
    TextCatalogue catalogue_;
    // Members are built in declaration order, so messages and catalogue_ exist before the store
    // that is given them is constructed.
    RegistryStore store{&messages, TextsOf(catalogue_)};
};

TEST_F(RegistryStoreTest, StringsAreWrittenWithTheirTerminatorCounted) {
    store.CreateKey(path_, HKCU);
    store.WriteValue(HKCU, path_, L"f3left", L"3000");
    // "3000" is four characters plus the terminator: 5 * sizeof(wchar_t), which is 10 bytes.
    EXPECT_EQ(RawInfo(L"f3left"), std::make_pair(DWORD{REG_SZ}, DWORD{5 * sizeof(wchar_t)}));
    store.WriteValue(HKCU, path_, L"empty", L"");
    // Even an empty string stores its terminator, so the value takes 2 bytes.
    EXPECT_EQ(RawInfo(L"empty"), std::make_pair(DWORD{REG_SZ}, DWORD{sizeof(wchar_t)}));
    // Non-ASCII characters must come back unchanged.
    store.WriteValue(HKCU, path_, L"umlaut", L"Geschäftliche Notizen;3;4;");
    EXPECT_EQ(Read(L"umlaut"), L"Geschäftliche Notizen;3;4;");
    // One value under different case forms.
    EXPECT_EQ(Read(L"F3Left"), L"3000");
    // Writing under an upper-case name replaces the existing value instead of adding a second one.
    store.WriteValue(HKCU, path_, L"F3LEFT", L"12");
    EXPECT_EQ(Read(L"f3left"), L"12");
    // The key path is matched without regard to case as well.
    EXPECT_EQ(store
                  .ReadValue(HKCU,
                             L"SOFTWARE\\ORVEL\\VELLUMPADTEST\\STORE" +
                                 std::to_wstring(GetCurrentProcessId()),
                             L"f3Left")
                  .value,
              L"12");
}

// The program's own keys moved under another key, so the notes and reminder code write through
// the real registry store without touching this user's settings.
class MovedKeys : public SettingsStore {
  public:
    // Holds the wrapped store by reference, so that store must outlive this object.
    MovedKeys(SettingsStore& store, std::wstring mainKey)
        : store_(store), mainKey_(std::move(mainKey)) {}
    // Each override forwards unchanged except for the rewritten path.
    RegRead ReadValue(RegRoot root, std::wstring_view path, std::wstring_view name) override {
        return store_.ReadValue(root, Moved(path), name);
    }
    void WriteValue(RegRoot root, std::wstring_view path, std::wstring_view name,
                    std::wstring_view value, RegType type) override {
        store_.WriteValue(root, Moved(path), name, value, type);
    }
    void CreateKey(std::wstring_view path, RegRoot root) override {
        store_.CreateKey(Moved(path), root);
    }
    void DeleteValue(RegRoot root, std::wstring_view path, std::wstring_view name) override {
        store_.DeleteValue(root, Moved(path), name);
    }
    void DeleteKey(RegRoot root, std::wstring_view path) override {
        store_.DeleteKey(root, Moved(path));
    }

  private:
    // A path starting with kMainKey gets that prefix replaced by mainKey_, for example kMainKey +
    // "\\remind" becomes mainKey_ + "\\remind". Other paths pass through. starts_with compares
    // case-sensitively, so a path differing only in case is not moved.
    std::wstring Moved(std::wstring_view path) const {
        if (!path.starts_with(kMainKey)) return std::wstring(path);
        return mainKey_ + std::wstring(path.substr(kMainKey.size()));
    }
    SettingsStore& store_;
    std::wstring mainKey_;
};

// Category names, note names and reminder texts are the user's own text: written and read by
// the notes and reminder code through the registry store, every character comes back, the
// code page's own and those it cannot hold (a narrowing step on the way would give "?").
TEST_F(RegistryStoreTest, UserTextsInSettingsKeepEveryCharacter) {
    // The last text mixes a check mark, CJK characters and an emoji, and the emoji needs a UTF-16
    // surrogate pair.
    const std::wstring texts[] = {L"plain", L"Grüße", L"Grüße ✓ 日本 😀"};
    MovedKeys settings(store, path_);
    // kMainKey itself maps to path_, so this creates the test key. Writes below need it, because
    // WriteValue never creates keys.
    settings.CreateKey(kMainKey, HKCU);

    test::EnglishNoteTexts noteTexts;
    NoteTreeModel tree;
    tree.Build(settings, noteTexts, false);
    std::vector<std::pair<int, int>> written;  // category number, note number
    for (const std::wstring& text : texts) {
        const size_t category = tree.NewCategory(text);
        const auto note = tree.NewSideNote(settings, noteTexts, category, std::nullopt).number;
        // NewSideNote may give no number; without one, the rename and the check below would have
        // nothing to use.
        ASSERT_TRUE(note);
        ASSERT_TRUE(NoteTreeModel::RenameNote(settings, *note, text));
        // Numbers are recorded rather than positions, so the check after the reread finds each
        // note by its number.
        written.emplace_back(tree.categories()[category].number, *note);
    }
    // All categories are written in one step, after every category has been added.
    tree.SaveCategories(settings);
    NoteTreeModel reread;
    reread.Build(settings, noteTexts, false);
    for (size_t i = 0; i < written.size(); ++i) {
        const auto [categoryNumber, note] = written[i];
        // Find gives the category position as first and the note's position within that category
        // as second.
        const auto found = reread.Find(note);
        ASSERT_TRUE(found) << "note " << note;
        const TreeCategory& category = reread.categories()[found->first];
        EXPECT_EQ(category.number, categoryNumber);
        EXPECT_EQ(category.name, texts[i]);
        EXPECT_EQ(category.notes[found->second].text, texts[i]);
    }

    // A fixed clock, fixed German locale names and in-memory files leave the registry as the only
    // real storage the reminder code touches.
    test::FixedClock clock;
    FixedLocaleNames locale = FixedLocaleNames::German();
    test::MemoryFiles files;
    ReminderStore reminders(settings, clock, locale, files, L"C:\\Vellumpad");
    // Loads from the freshly created key before the tasks are put.
    reminders.LoadTasks();
    std::vector<ReminderTask> tasks;
    for (const std::wstring& text : texts) {
        // The text goes into the task's first field and again after the kActionAlert prefix in its
        // action, so it crosses the registry twice per task.
        tasks.push_back(
            {text, L"12:00", L"1", std::wstring(kActionAlert) + text, std::wstring(kNoSound)});
        // Task positions start at 1.
        ASSERT_TRUE(reminders.PutTask(static_cast<int>(tasks.size()), tasks.back()));
    }
    reminders.SaveTasks();
    // A second instance reads everything back from the registry, not from the first instance's
    // memory.
    ReminderStore rereadReminders(settings, clock, locale, files, L"C:\\Vellumpad");
    rereadReminders.LoadTasks();
    for (size_t i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(rereadReminders.Task(static_cast<int>(i) + 1), tasks[i]) << "task " << i;
}

TEST_F(RegistryStoreTest, IntegersAreDwordsAndReadAsSignedNumbers) {
    store.CreateKey(path_, HKCU);
    // 16777215 fits a DWORD, so the value is stored as REG_DWORD with 4 bytes.
    store.WriteValue(HKCU, path_, L"farbe2", L"16777215", RegType::Integer);
    EXPECT_EQ(RawInfo(L"farbe2"), std::make_pair(DWORD{REG_DWORD}, DWORD{4}));
    EXPECT_EQ(Read(L"farbe2"), L"16777215");
    store.WriteValue(HKCU, path_, L"minus", L"-1", RegType::Integer);
    EXPECT_EQ(Read(L"minus"), L"-1");
    // 4294967295 has the same 32 bits as -1, so it reads back as the signed "-1".
    store.WriteValue(HKCU, path_, L"big", L"4294967295", RegType::Integer);
    EXPECT_EQ(Read(L"big"), L"-1");
    // Text that is not a number writes nothing, so the value stays missing and reads as notFound.
    store.WriteValue(HKCU, path_, L"bad", L"12 Äpfel", RegType::Integer);
    EXPECT_TRUE(store.ReadValue(HKCU, path_, L"bad").notFound);
}

TEST_F(RegistryStoreTest, OtherTypesAndDamagedValuesReadAsEmpty) {
    const DWORD number = 81;
    const uint64_t quad = 5;
    const BYTE binary[] = {'4', 0, '2', 0, 0, 0};
    const wchar_t expand[] = L"%TEMP%";
    const wchar_t multi[] = L"a\0b\0";
    const wchar_t noTerminator[] = {L'a', L'b', L'c'};
    const wchar_t embedded[] = {L'a', L'b', 0, L'c', L'd', 0};
    const BYTE oddBytes[] = {'x', 0, 'y'};
    const uint16_t shortDword = 7;
    struct Case {
        const wchar_t* name;
        DWORD type;
        const void* data;
        size_t bytes;
        const wchar_t* expected;
    };
    // Only REG_SZ and a REG_DWORD of exactly 4 bytes yield text. A REG_SZ stops at its first zero
    // character, ignores a trailing odd byte and may lack a terminator. For example oddBytes (3
    // bytes) holds one whole character 'x'. Every other type or size reads as "".
    const Case cases[] = {
        {L"dword", REG_DWORD, &number, sizeof number, L"81"},
        {L"binary", REG_BINARY, binary, sizeof binary, L""},
        {L"qword", REG_QWORD, &quad, sizeof quad, L""},
        {L"expand", REG_EXPAND_SZ, expand, sizeof expand, L""},
        {L"multi", REG_MULTI_SZ, multi, sizeof multi, L""},
        {L"none", REG_NONE, binary, sizeof binary, L""},
        {L"noTerminator", REG_SZ, noTerminator, sizeof noTerminator, L"abc"},
        {L"embedded", REG_SZ, embedded, sizeof embedded, L"ab"},
        {L"oddBytes", REG_SZ, oddBytes, sizeof oddBytes, L"x"},
        {L"zeroBytes", REG_SZ, nullptr, 0, L""},
        {L"oneByte", REG_SZ, oddBytes, 1, L""},
        {L"shortDword", REG_DWORD, &shortDword, sizeof shortDword, L""},
        {L"longDword", REG_DWORD, &quad, sizeof quad, L""},
    };
    // Each case overwrites nothing else, since every case has its own value name.
    for (const auto& c : cases) {
        PutRaw(c.name, c.type, c.data, c.bytes);
        const RegRead read = store.ReadValue(HKCU, path_, c.name);
        EXPECT_EQ(read.value, c.expected) << c.name;
        // Unreadable data still counts as present; only a missing value sets notFound.
        EXPECT_FALSE(read.notFound) << c.name;
    }
}

TEST_F(RegistryStoreTest, HugeAndRandomValuesNeverCrash) {
    // 3 * 1024 * 1024 = 3145728 characters, and all of them must come back.
    std::wstring huge(3 * 1024 * 1024, L'x');
    PutRaw(L"huge", REG_SZ, huge.c_str(), (huge.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(Read(L"huge").size(), huge.size());

    // The fixed seed gives the same 200 cases on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 299 bytes, so odd sizes and empty values occur.
        std::vector<BYTE> bytes(random() % 300);
        for (auto& b : bytes) b = static_cast<BYTE>(random());
        // Types 0 to 11 run from REG_NONE through REG_QWORD.
        const DWORD type = random() % 12;
        PutRaw(L"random", type, bytes.data(), bytes.size());
        const RegRead read = store.ReadValue(HKCU, path_, L"random");
        EXPECT_LE(read.value.size(), bytes.size() / 2);
        // Only these two types can ever produce text.
        if (type != REG_SZ && type != REG_DWORD) {
            EXPECT_TRUE(read.value.empty());
        }
    }
}

TEST_F(RegistryStoreTest, NotFoundOnlyForAMissingValue) {
    // A missing key is not notFound; only a missing value in an existing key is.
    EXPECT_FALSE(store.ReadValue(HKCU, path_, L"width").notFound);  // the key is missing
    store.CreateKey(path_, HKCU);
    EXPECT_TRUE(store.ReadValue(HKCU, path_, L"width").notFound);
    // An empty string written counts as present.
    store.WriteValue(HKCU, path_, L"width", L"");
    const RegRead empty = store.ReadValue(HKCU, path_, L"width");
    EXPECT_FALSE(empty.notFound);
    EXPECT_EQ(empty.value, L"");
}

TEST_F(RegistryStoreTest, WriteNeverCreatesTheKeyButDeleteValueDoes) {
    // Writing into a missing key neither creates it nor reports anything.
    store.WriteValue(HKCU, path_, L"f", L"ja");
    EXPECT_FALSE(KeyExists(path_));
    store.WriteValue(HKCU, path_ + L"\\sub", L"f", L"1", RegType::Integer);
    EXPECT_FALSE(KeyExists(path_));
    EXPECT_TRUE(messages.shown.empty());  // a missing key is silent

    // DeleteValue creates the key when it is missing.
    store.DeleteValue(HKCU, path_ + L"\\remind", L"Name1");
    EXPECT_TRUE(KeyExists(path_ + L"\\remind"));
    store.WriteValue(HKCU, path_ + L"\\remind", L"Name1", L"Arzt");
    // The value name is matched without regard to case, so the upper-case form removes "Name1".
    store.DeleteValue(HKCU, path_ + L"\\remind", L"NAME1");
    EXPECT_TRUE(store.ReadValue(HKCU, path_ + L"\\remind", L"Name1").notFound);

    store.CreateKey(path_ + L"\\a\\b", HKCU);
    EXPECT_TRUE(KeyExists(path_ + L"\\a\\b"));
    // Removes the subkey together with its own subkey "b", and leaves the parent in place.
    store.DeleteKey(HKCU, path_ + L"\\a");
    EXPECT_FALSE(KeyExists(path_ + L"\\a"));
    EXPECT_TRUE(KeyExists(path_));
    // An empty path must not reach the current-user root; "software" still existing shows the root
    // was left alone.
    store.DeleteKey(HKCU, L"");  // never the whole root
    EXPECT_TRUE(KeyExists(L"software"));
}

// A key under the test key whose DACL allows only what `sddl` grants. It keeps a handle with
// full rights so that the test can open the key up again and delete it.
class LockedKey {
  public:
    LockedKey(const std::wstring& path, const wchar_t* sddl) : path_(path) {
        // WRITE_DAC on this handle lets the DACL be changed later. If creation fails, owner_ stays
        // empty, and operator bool reports that.
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | WRITE_DAC,
                        nullptr, owner_.put(), nullptr);
        // Access is checked when a key is opened, so this handle keeps its full rights after the
        // DACL shuts out later opens.
        SetDacl(sddl);
    }
    ~LockedKey() {
        // Sets a DACL giving everyone full access before the handle is closed, so the delete that
        // follows can open the tree.
        SetDacl(L"D:(A;;KA;;;WD)");
        owner_.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    explicit operator bool() const { return static_cast<bool>(owner_); }

  private:
    void SetDacl(const wchar_t* sddl) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // With no handle or an SDDL string that does not convert, the DACL is left as it is.
        if (!owner_ || !ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                             &descriptor, nullptr))
            return;
        RegSetKeySecurity(owner_.get(), DACL_SECURITY_INFORMATION, descriptor);
        // The converted descriptor is allocated by the conversion call and must be freed with
        // LocalFree.
        LocalFree(descriptor);
    }
    std::wstring path_;
    win::UniqueRegKey owner_;
};

TEST_F(RegistryStoreTest, AccessDeniedShowsTheRegistryMessage) {
    const std::wstring readOnly = path_ + L"\\readonly", closed = path_ + L"\\closed";
    LockedKey readOnlyKey(readOnly, L"D:P(A;;KR;;;WD)");  // everyone may only read
    LockedKey closedKey(closed, L"D:P");                  // nobody may do anything
    // Both locks must exist, or the checks below would test unlocked keys.
    ASSERT_TRUE(readOnlyKey && closedKey);
    {
        // The registry itself refuses: the store really meets ERROR_ACCESS_DENIED.
        win::UniqueRegKey key;
        // Proves the DACL works, so any message below comes from a real refusal.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, readOnly.c_str(), 0, KEY_SET_VALUE, key.put()),
                  ERROR_ACCESS_DENIED);
    }

    // A write into the read-only key shows exactly one error and stores nothing.
    store.WriteValue(HKCU, readOnly, L"vor", L"1");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              L"If you use Windows NT or Windows 2000/XP and you aren't the administrator you have "
              L"not got the rights to write in the Registry. Please ignore this or contact the "
              L"Admin.\r\nError writing in the Registry!");
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(store.ReadValue(HKCU, readOnly, L"vor").notFound);

    // Opening succeeds for reading, so CreateKey has nothing to do and reports nothing.
    store.CreateKey(readOnly, HKCU);  // exists and is readable: nothing to create or report
    store.DeleteValue(HKCU, readOnly, L"vor");  // silent
    EXPECT_EQ(messages.shown.size(), 1u);

    // The store picks up the new language without being rebuilt.
    catalogue_.SetLanguage(lang::kGerman);
    // A key that nobody may open makes CreateKey report the error, now in German.
    store.CreateKey(closed, HKCU);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[1].text.starts_with(L"Falls Sie unter Windows 2000/XP"));
    EXPECT_TRUE(messages.shown[1].text.ends_with(L"\r\nFehler beim Schreiben in die Registry."));
}

// ---- message boxes ---------------------------------------------------------------------

TEST(MessageBoxMessagesTest, ShowsASystemModalBoxWithTheText) {
    // The process id in the caption means FindWindowW can only match this test's box.
    const std::wstring caption = L"Vellumpad test " + std::to_wstring(GetCurrentProcessId());
    // Show blocks until the box closes, so a second thread polls for the box, up to 200 × 50 ms =
    // 10 s, checks it and closes it.
    std::thread closer([&] {
        HWND box = nullptr;
        for (int i = 0; i < 200 && !box; ++i) {
            Sleep(50);
            box = FindWindowW(L"#32770", caption.c_str());
        }
        if (!box) return;
        // The box must be topmost.
        const LONG_PTR exStyle = GetWindowLongPtrW(box, GWL_EXSTYLE);
        EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        EXPECT_STREQ(text, L"Line one\r\nLine two");
        // Posting IDOK closes the box, which lets Show return and the join finish.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    MessageBoxMessages messages;
    messages.Show(L"Line one\r\nLine two", caption, MessageKind::Error);
    closer.join();
    // Warning boxes get the system-modal style as well.
    EXPECT_TRUE(MessageBoxMessages::StyleFor(MessageKind::Warning) & MB_SYSTEMMODAL);
}

// ---- file helpers and the environment ------------------------------------------------------

TEST(FileHelpers, ExistsFolderAndSpecialFolders) {
    EXPECT_TRUE(FileExists(L"kernel32.dll"));  // no "\": the system folder
    EXPECT_FALSE(FileExists(L"no-such-file-here.dll"));
    // An empty path is never a file.
    EXPECT_FALSE(FileExists(L""));

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = temp;
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_FALSE(FileExists(folder));  // a folder is no file
    const std::wstring file = folder + L"vp-settings-helper.txt";
    {
        // Creates a hidden file; the handle closes at the end of the block, before the checks.
        win::UniqueKernelHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr,
                                                   CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
        ASSERT_TRUE(handle);
    }
    EXPECT_TRUE(FileExists(file));
    // Given FILE_ATTRIBUTE_HIDDEN as the second argument, FileExists reports false for this hidden
    // file.
    EXPECT_FALSE(FileExists(file, FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(IsFolder(file));
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(file.c_str());

    const std::wstring documents = SpecialFolderPath(CSIDL_PERSONAL);
    EXPECT_FALSE(documents.empty());
    // The path must hold no embedded zero left over from a fixed-size buffer.
    EXPECT_EQ(documents.find(L'\0'), std::wstring::npos);
    EXPECT_TRUE(IsFolder(documents));
    EXPECT_TRUE(SpecialFolderPath(0x7FFF).empty());  // no such folder

    wchar_t separator[10] = {};
    GetLocaleInfoW(GetSystemDefaultLCID(), LOCALE_SDECIMAL, separator, 10);
    // The helper must agree with the system locale's own decimal separator.
    EXPECT_EQ(SystemDecimalSeparator(), separator);
}

TEST(SettingsEnvironmentTest, DescribesThisProgram) {
    const SettingsEnvironment environment = ReadSettingsEnvironment();
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    // The comparison ignores case, as Windows paths do.
    EXPECT_TRUE(EqualsNoCase(environment.program.ExePath(), module))
        << std::string(environment.program.ExePath().begin(), environment.program.ExePath().end());
    EXPECT_EQ(environment.program.fileName, L"wintest_platform");
    EXPECT_TRUE(environment.ntFamily);
    EXPECT_TRUE(environment.windows2000OrLater);
    // The flag must agree with FileExists for the calculator program.
    EXPECT_TRUE(environment.systemCalculatorExists == FileExists(L"calc.exe"));
    // Both finders must be set before they are called below.
    ASSERT_TRUE(environment.findTrueWord && environment.findMyDocuments);
    EXPECT_FALSE(environment.findTrueWord().empty());
    EXPECT_FALSE(environment.findMyDocuments().empty());
    EXPECT_FALSE(environment.decimalSeparator.empty());
    EXPECT_EQ(environment.buttonFaceColour, GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace vp
