// Kills a program at random moments while it saves side notes through the atomic write, many
// times over; afterwards every note file must hold one whole version of its text, never a
// truncated or empty one. The program is this test itself, started again with "--child".
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "notes/side_note_entry.h"
#include "platform/win_file_system.h"

namespace {

constexpr int kNotes = 12;

// Version v of note n: a header naming both, padded to a length that changes with v so that
// a truncated file cannot pass for another version.
std::string NoteText(int note, unsigned version) {
    std::string text = "note " + std::to_string(note) + " version " + std::to_string(version) + "|";
    const size_t length =
        1000 + (version * 7919u + static_cast<unsigned>(note) * 104729u) % 120000u;
    text.resize(length, static_cast<char>('a' + version % 26));
    return text;
}

// True when text is exactly some version of note n.
bool IsWholeVersion(const std::string& text, int note) {
    unsigned version = 0;
    int readNote = -1;
    if (std::sscanf(text.c_str(), "note %d version %u|", &readNote, &version) != 2) return false;
    return readNote == note && text == NoteText(note, version);
}

int RunChild(const std::wstring& folder) {
    vp::win::WinFileSystem files;
    for (unsigned version = 1;; ++version) {
        for (int n = 1; n <= kNotes; ++n) {
            files.WriteAtomic(vp::InternalNoteFilePath(folder, n), NoteText(n, version));
        }
    }
}

std::wstring SelfPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST(NoteKillSave, EveryNoteFileHoldsAWholeVersionAfterAKill) {
    vp::win::WinFileSystem files;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"vpkill" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(files.CreateFolder(folder));
    for (int n = 1; n <= kNotes; ++n) {
        ASSERT_EQ(files.WriteAtomic(vp::InternalNoteFilePath(folder, n), NoteText(n, 0)),
                  vp::FileError::None);
    }
    ASSERT_TRUE(files.SetHidden(vp::InternalNoteFilePath(folder, 1), true));

    std::mt19937 random(20261212);
    const int runs = std::getenv("VP_KILL_RUNS") ? std::atoi(std::getenv("VP_KILL_RUNS")) : 60;
    int checkedVersions = 0;
    for (int run = 0; run < runs; ++run) {
        std::wstring command = L"\"" + SelfPath() + L"\" --child \"" + folder + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process));
        Sleep(std::uniform_int_distribution<DWORD>(20, 400)(random));
        TerminateProcess(process.hProcess, 9);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);

        for (int n = 1; n <= kNotes; ++n) {
            const auto text = files.ReadAll(vp::InternalNoteFilePath(folder, n));
            ASSERT_TRUE(text.has_value()) << "run " << run << " note " << n << " is missing";
            ASSERT_TRUE(IsWholeVersion(*text, n))
                << "run " << run << " note " << n << " holds " << text->size() << " bytes";
            ++checkedVersions;
        }
        ASSERT_TRUE(files.IsHidden(vp::InternalNoteFilePath(folder, 1))) << "run " << run;
    }
    EXPECT_EQ(checkedVersions, runs * kNotes);

    // The versions moved on: the child really was writing when it was killed.
    const auto last = files.ReadAll(vp::InternalNoteFilePath(folder, 2));
    ASSERT_TRUE(last.has_value());
    EXPECT_NE(*last, NoteText(2, 0));

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = folder + L"\\" + data.cFileName;
            SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(name.c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int wideCount = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    if (wide && wideCount == 3 && std::wstring(wide[1]) == L"--child") return RunChild(wide[2]);
    LocalFree(wide);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
