// The reminder export file imported by the system's registry editor gives back the same tasks,
// line breaks, quotes and backslashes included.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "platform/handles.h"
#include "remind/reminder_export.h"
#include "remind/ui/system_locale_names.h"
#include "../remind_fixtures.h"

namespace vp {
namespace {

// Converts through the system ANSI code page. Each conversion is called twice: once to get the
// length and once to fill a buffer of that size.
class AcpCodec : public AnsiCodec {
  public:
    std::string Encode(std::wstring_view text) const override {
        // Empty input returns early, because a zero-length conversion reports failure as a size of
        // 0.
        if (text.empty()) return {};
        const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0,
                                             nullptr, nullptr);
        std::string bytes(size, '\0');
        WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                            nullptr);
        return bytes;
    }
    std::wstring Decode(std::string_view bytes) const override {
        if (bytes.empty()) return {};
        const int size =
            MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
        std::wstring text(size, L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), text.data(), size);
        return text;
    }
};

// The first query only fetches the byte size. A value that is absent yields "<missing>", so the
// comparison fails visibly instead of matching an empty string.
std::wstring ReadRegistryString(HKEY key, const std::wstring& name, DWORD* type) {
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, type, nullptr, &size) != ERROR_SUCCESS)
        return L"<missing>";
    // The byte size is halved and one spare character is added. The string is then cut at the
    // first NUL, since stored data includes its terminator. For example, "10" stored as 6 bytes
    // gives 4 characters, trimmed to 2.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    RegQueryValueExW(key, name.c_str(), nullptr, type, reinterpret_cast<BYTE*>(value.data()),
                     &size);
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

TEST(ReminderExportImport, RegistryEditorImportsTheSameTasks) {
    MemoryStore settings;
    settings.CreateKey(kRemindKey, RegRoot::CurrentUser);
    test::FixedClock clock;
    win::SystemLocaleNames locale;
    test::MemoryFiles files;
    ReminderStore store(settings, clock, locale, files, L"C:\\VP");
    // The tasks cover quotes, a non-ASCII letter, CRLF, a tab and backslashes. The empty second
    // task checks that a blank slot comes back as empty REG_SZ values, and the fourth checks long
    // runs of a single character.
    const ReminderTask tasks[] = {
        {L"Zahnarzt \"Dr. M\u00fcller\"", L"14:30", L"04-23-2005-x",
         L"VREMZeile 1\r\nZeile 2\r\n\r\n\tEnde \\o/", L""},
        {},
        {L"Backup", L"i90", L"xx-41-xxxx-x|xx-45-xxxx-x", L"VRUNc:\\tools\\backup.bat<-q \"x y\"",
         L"(N)"},
        {L"Lang", L"b", L"1", L"VREM" + std::wstring(300, L'a') + L"\n" + std::wstring(200, L'\\'),
         L"c:\\a.wav"},
    };
    // Slots count from 1, so slot n stores tasks[n - 1].
    for (int slot = 1; slot <= 4; ++slot) store.PutTask(slot, tasks[slot - 1]);
    // The missed state of slot 1 is read back below as the value auftrVerp1.
    store.WriteMissedState(1, L"10");

    AcpCodec codec;
    ReminderExport exported = BuildReminderExport(store, codec);
    // notCarried being empty means no part of the store was left out of the export.
    EXPECT_TRUE(exported.notCarried.empty());
    // Import into a key of the test's own, so a real user's reminders stay untouched.
    const std::string realKey = "\\orvel\\Vellumpad\\remind]";
    // The key path is replaced inside the exported bytes. The ASSERT stops the test before any
    // import if the export names the key differently.
    const size_t at = exported.bytes.find(realKey);
    ASSERT_NE(at, std::string::npos);
    exported.bytes.replace(at, realKey.size(), "\\orvel\\VellumpadExportTest\\remind]");

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vp-reminder-export.reg";
    {
        win::UniqueKernelHandle file(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.get(), exported.bytes.data(), DWORD(exported.bytes.size()),
                              &written, nullptr));
    }
    // /s makes the registry editor import without asking for confirmation.
    std::wstring command = L"regedit.exe /s \"" + path + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command-line buffer, so a writable string is passed rather
    // than a literal.
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    // Both handles are wrapped so that they close even when an ASSERT leaves the test early.
    win::UniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
    // The test waits up to 60 seconds for the import to finish before reading anything.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DeleteFileW(path.c_str());

    win::UniqueRegKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\orvel\\VellumpadExportTest\\remind", 0,
                            KEY_READ, key.put()),
              ERROR_SUCCESS);
    // Every field of every slot must read back as the same string with type REG_SZ, multi-line
    // text included.
    for (int slot = 1; slot <= 4; ++slot) {
        const ReminderTask& task = tasks[slot - 1];
        const std::pair<const wchar_t*, const std::wstring*> fields[] = {{L"Name", &task.name},
                                                                         {L"Datum", &task.day},
                                                                         {L"Zeit", &task.time},
                                                                         {L"Pfad", &task.action},
                                                                         {L"Sound", &task.sound}};
        for (const auto& [field, expected] : fields) {
            DWORD type = 0;
            EXPECT_EQ(ReadRegistryString(key.get(), SlotValueName(field, slot), &type), *expected)
                << slot;
            EXPECT_EQ(type, DWORD(REG_SZ)) << slot;
        }
    }
    DWORD type = 0;
    EXPECT_EQ(ReadRegistryString(key.get(), L"auftrVerp1", &type), L"10");
    // The key is closed before its tree is deleted, so the test leaves nothing behind in the
    // current user's registry.
    key.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\orvel\\VellumpadExportTest");
}

}  // namespace
}  // namespace vp
