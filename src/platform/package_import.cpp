#include "platform/package_import.h"

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/system_message.h"
#include "core/settings_store.h"
#include "platform/handles.h"
#include "platform/registry_transfer.h"
#include "platform/registry_store.h"
#include "platform/win_file_system.h"
#include "transfer/importer_texts.h"
#include "transfer/transfer_rules.h"

namespace vp {

namespace {

constexpr wchar_t kStagingName[] = L"vptransf.new";
constexpr wchar_t kBackupName[] = L"old";
constexpr wchar_t kSettingsBackupName[] = L"settings";
constexpr wchar_t kRunningValue[] = L"SchonGestartet";
constexpr wchar_t kExitCommand[] = L"yVP4/beend";

std::wstring SystemErrorText(DWORD code) {
    const std::wstring text = win::SystemMessageWithoutStop(code);
    return text.empty() ? L"error " + std::to_wstring(code) : text;
}

bool WriteNewFile(const std::wstring& path, std::string_view bytes, DWORD* error) {
    win::UniqueKernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return *error = GetLastError(), false;
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return *error = GetLastError(), false;
        done += written;
    }
    if (!FlushFileBuffers(file.get())) return *error = GetLastError(), false;
    return true;
}

std::vector<std::wstring> NoteFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    win::UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsNoteFileName(data.cFileName))
            names.push_back(data.cFileName);
    } while (FindNextFileW(find.get(), &data));
    return names;
}

void EmptyAndRemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    {
        win::UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
        if (find) {
            do {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    const std::wstring path = folder + L"\\" + data.cFileName;
                    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(find.get(), &data));
        }
    }
    RemoveDirectoryW(folder.c_str());
}

bool PathExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// name, or "name (2)", "name (3)" ... whichever does not exist in folder yet.
std::wstring FreeName(const std::wstring& folder, const std::wstring& name) {
    if (!PathExists(folder + L"\\" + name)) return name;
    for (int n = 2;; ++n) {
        const std::wstring candidate = name + L" (" + std::to_wstring(n) + L")";
        if (!PathExists(folder + L"\\" + candidate)) return candidate;
    }
}

struct Move {
    std::wstring from, to;
};

ImportOutcome Failed(std::wstring_view step, DWORD error) {
    return {importer_text::kFailedKept, std::wstring(step) + L": " + SystemErrorText(error)};
}

std::wstring FileNameOf(std::wstring_view path) {
    const size_t slash = path.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

bool IsProgramWindow(HWND window, DWORD* processId) {
    if (!IsWindow(window)) return false;
    GetWindowThreadProcessId(window, processId);
    win::UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, *processId));
    if (!process) return false;
    wchar_t image[MAX_PATH * 2];
    DWORD length = MAX_PATH * 2;
    if (!QueryFullProcessImageNameW(process.get(), 0, image, &length)) return false;
    return CompareStringOrdinal(FileNameOf(std::wstring_view(image, length)).c_str(), -1,
                                L"vellumpad.exe", -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring TrimFolder(std::wstring_view folder) {
    std::wstring out(folder);
    while (!out.empty() && (out.back() == L' ')) out.pop_back();
    while (out.size() > 3 && out.back() == L'\\') out.pop_back();
    if (out.size() == 2 && out[1] == L':') out += L'\\';
    return out;
}

bool StopRunningProgram(DWORD waitMs) {
    RegistryStore store;
    const std::wstring text = store.Get(kRunningValue);
    if (text.empty()) return true;
    wchar_t* end = nullptr;
    const long long number = wcstoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != L'\0' || number == 0) return true;
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(number));
    DWORD processId = 0;
    // A stale handle may by now name another program's window: only Vellumpad gets the command.
    if (!IsProgramWindow(window, &processId)) return true;
    win::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kExitCommand),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
    if (!process) {
        Sleep(300);
        return !IsWindow(window);
    }
    return WaitForSingleObject(process.get(), waitMs) == WAIT_OBJECT_0;
}

namespace {

constexpr wchar_t kJournalName[] = L"vptransf.jnl";
constexpr wchar_t kStagedSettingsName[] = L"vptransf.settings";
constexpr wchar_t kJournalHeader[] = L"vptransf journal 1";
constexpr wchar_t kJournalEnd[] = L"end";
// Where the folder of an unfinished switch is recorded, outside the program's own key, which
// the switch replaces.
constexpr wchar_t kPendingKey[] = L"software\\orvel";
constexpr wchar_t kPendingValue[] = L"vptransfPending";

// One rename of the switch. Backups (old note -> "old") are done once their target exists:
// the name was free when the switch was planned. New files (staging -> folder) are done once
// their source is gone. Both tests hold at any point of a killed switch or a killed undo.
struct JournalMove {
    bool backup = false;
    std::wstring from, to;
};

std::string EncodeJournal(const std::vector<JournalMove>& moves) {
    std::wstring text = std::wstring(kJournalHeader) + L"\n";
    for (const JournalMove& move : moves)
        text += (move.backup ? L"B\t" : L"N\t") + move.from + L"\t" + move.to + L"\n";
    text += std::wstring(kJournalEnd) + L"\n";
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

std::optional<std::vector<JournalMove>> DecodeJournal(std::string_view bytes) {
    if (bytes.size() % sizeof(wchar_t) != 0) return std::nullopt;
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    memcpy(text.data(), bytes.data(), bytes.size());
    std::vector<std::wstring> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find(L'\n', at);
        if (end == std::wstring::npos) return std::nullopt;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() < 2 || lines.front() != kJournalHeader || lines.back() != kJournalEnd)
        return std::nullopt;
    std::vector<JournalMove> moves;
    for (size_t n = 1; n + 1 < lines.size(); ++n) {
        const std::wstring& line = lines[n];
        const size_t tab1 = line.find(L'\t'),
                     tab2 = tab1 == std::wstring::npos ? tab1 : line.find(L'\t', tab1 + 1);
        if (tab1 != 1 || tab2 == std::wstring::npos || (line[0] != L'B' && line[0] != L'N'))
            return std::nullopt;
        moves.push_back({line[0] == L'B', line.substr(2, tab2 - 2), line.substr(tab2 + 1)});
    }
    return moves;
}

bool MoveDone(const JournalMove& move) {
    return move.backup ? PathExists(move.to) : !PathExists(move.from);
}

std::wstring BaseOf(const std::wstring& folder) {
    return folder.back() == L'\\' ? folder : folder + L"\\";
}

void ClearPending() {
    RegistryStore store;
    store.DeleteValue(RegRoot::CurrentUser, kPendingKey, kPendingValue);
}

// The switch is over (done or undone): the journal goes first, then the rest.
void EndSwitch(const std::wstring& base) {
    DeleteFileW((base + kJournalName).c_str());
    EmptyAndRemoveFolder(base + kStagingName);
    ClearPending();
}

// Carries out the moves that are not done yet, then replaces the settings with the staged
// ones. Safe to run again after a kill at any point of itself.
ImportOutcome RollForward(const std::wstring& base, const std::vector<JournalMove>& moves) {
    for (const JournalMove& move : moves) {
        if (MoveDone(move)) continue;
        if (!move.backup && PathExists(move.to)) {
            // A file written there since (a program started on the half-switched folder) is
            // kept in "old" as well.
            const std::wstring name = FileNameOf(move.to);
            const std::wstring backup = base + kBackupName;
            CreateDirectoryW(backup.c_str(), nullptr);
            if (!MoveFileExW(move.to.c_str(), (backup + L"\\" + FreeName(backup, name)).c_str(),
                             MOVEFILE_WRITE_THROUGH))
                return Failed(L"R " + name, GetLastError());
        }
        if (!MoveFileExW(move.from.c_str(), move.to.c_str(), MOVEFILE_WRITE_THROUGH))
            return Failed(L"R " + FileNameOf(move.from), GetLastError());
    }
    const win::WinFileSystem fs;
    const auto staged = fs.ReadAll(base + kStagingName + L"\\" + kStagedSettingsName);
    const auto settings = staged ? ParseRegFile(*staged) : std::nullopt;
    if (!settings || FindKeyOutside(*settings, kRegFileRoot))
        return {importer_text::kFailedKept, std::wstring(L"R ") + kStagedSettingsName};
    std::wstring registryError;
    if (!ReplaceUserKey(*settings, kMainKey, kRegFileRoot, &registryError))
        return Failed(L"R settings", ERROR_WRITE_FAULT);
    EndSwitch(base);
    return {};
}

}  // namespace

std::wstring PendingImportFolder() {
    RegistryStore store;
    return store.ReadValue(RegRoot::CurrentUser, kPendingKey, kPendingValue).value;
}

bool HasInterruptedImport(std::wstring_view folder) {
    const std::wstring trimmed = TrimFolder(folder);
    return !trimmed.empty() && PathExists(BaseOf(trimmed) + kJournalName);
}

ImportOutcome FinishInterruptedImport(std::wstring_view folderText) {
    const std::wstring folder = TrimFolder(folderText);
    if (folder.empty()) return {};
    const std::wstring base = BaseOf(folder);
    const win::WinFileSystem fs;
    if (!PathExists(base + kJournalName)) {
        // Killed before the switch began: the notes were not touched, only the staging is left.
        EmptyAndRemoveFolder(base + kStagingName);
        if (CompareStringOrdinal(PendingImportFolder().c_str(), -1, folder.c_str(), -1, TRUE) ==
            CSTR_EQUAL)
            ClearPending();
        return {};
    }
    const auto journal = fs.ReadAll(base + kJournalName);
    if (!journal) return Failed(L"R", GetLastError());
    const auto moves = DecodeJournal(*journal);
    if (!moves) return {importer_text::kFailedKept, std::wstring(L"R ") + kJournalName};
    return RollForward(base, *moves);
}

ImportOutcome ImportIntoFolder(const ImportPackage& package, std::wstring_view folderText,
                               const std::function<bool()>& proceed) {
    const std::wstring folder = TrimFolder(folderText);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (folder.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {importer_text::kFolderMissing, folder};
    const std::wstring base = BaseOf(folder);

    // Writable? A test file that deletes itself.
    {
        win::UniqueKernelHandle probe(
            CreateFileW((base + L"tmp.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!probe) {
            const DWORD error = GetLastError();
            if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
                return {importer_text::kAccessDenied, folder};
            return Failed(L"1", error);
        }
    }
    // An earlier import into this folder that was killed in the middle is finished first.
    // When it cannot be finished, the folder stays half switched: that is what the user hears.
    if (FinishInterruptedImport(folder).textId != 0)
        return {importer_text::kEarlierPending, folder};

    // 1. Stage every new file and the settings as they will be written.
    const std::wstring staging = base + kStagingName;
    EmptyAndRemoveFolder(staging);  // left over from an import killed before its switch
    if (!CreateDirectoryW(staging.c_str(), nullptr)) {
        const DWORD error = GetLastError();
        return error == ERROR_ACCESS_DENIED ? ImportOutcome{importer_text::kAccessDenied, folder}
                                            : Failed(L"2", error);
    }
    RegFile settings = package.settings;
    RewriteNotesFolder(settings, folder);
    // The handles of windows running here stay; a package's are another computer's.
    const auto present = ExportUserKey(kMainKey, kRegFileRoot);
    KeepThisComputersValues(settings, present ? &*present : nullptr);
    {
        DWORD error = 0;
        if (!WriteNewFile(staging + L"\\" + kStagedSettingsName, WriteRegFile(settings), &error)) {
            EmptyAndRemoveFolder(staging);
            return Failed(L"3", error);
        }
    }
    for (const ImportFile& file : package.notes) {
        DWORD error = 0;
        if (!WriteNewFile(staging + L"\\" + file.name, file.bytes, &error)) {
            EmptyAndRemoveFolder(staging);
            return Failed(L"3 " + file.name, error);
        }
    }

    // 2. The present settings are kept in "old".
    const std::wstring backup = base + kBackupName;
    if (!CreateDirectoryW(backup.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        const DWORD error = GetLastError();
        EmptyAndRemoveFolder(staging);
        return Failed(L"4", error);
    }
    if (present) {
        const std::wstring name = FreeName(backup, std::wstring(kSettingsBackupName) + L".reg");
        DWORD error = 0;
        if (!WriteNewFile(backup + L"\\" + name, WriteRegFile(*present), &error)) {
            EmptyAndRemoveFolder(staging);
            return Failed(L"7", error);
        }
    }

    // 3. The switch, planned and recorded before its first rename: from here on a kill is
    // finished by FinishInterruptedImport at the next run.
    std::vector<JournalMove> plan;
    for (const std::wstring& name : NoteFilesIn(folder))
        plan.push_back({true, base + name, backup + L"\\" + FreeName(backup, name)});
    for (const ImportFile& file : package.notes)
        plan.push_back({false, staging + L"\\" + file.name, base + file.name});
    {
        RegistryStore store;
        store.WriteValue(RegRoot::CurrentUser, kPendingKey, kPendingValue, folder, RegType::String);
    }
    win::WinFileSystem fs;
    if (fs.WriteAtomic(base + kJournalName, EncodeJournal(plan)) != FileError::None) {
        const DWORD error = GetLastError();
        EndSwitch(base);
        return Failed(L"5", error);
    }

    std::vector<Move> moved;
    // Undone in reverse; the journal stays when the undo could not finish, so the next run
    // completes the switch instead of leaving a mix.
    auto rollBack = [&](ImportOutcome outcome) {
        bool undone = true;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            undone &=
                MoveFileExW(it->to.c_str(), it->from.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
        if (undone) {
            EndSwitch(base);
            return outcome;
        }
        // Some notes are the new ones and some the old ones; the journal finishes the switch
        // at the next run. Nothing was kept as it was, and the user must not be told so.
        return ImportOutcome{importer_text::kHalfSwitched, folder + L": " + outcome.detail};
    };
    for (const JournalMove& step : plan) {
        if (proceed && !proceed()) return {importer_text::kFailedKept, L"stopped"};
        if (!MoveFileExW(step.from.c_str(), step.to.c_str(), MOVEFILE_WRITE_THROUGH))
            return rollBack(
                Failed((step.backup ? L"5 " : L"6 ") + FileNameOf(step.from), GetLastError()));
        moved.push_back({step.from, step.to});
    }

    // 4. The settings replaced as a whole (ReplaceUserKey writes the previous ones back when it
    // fails half-way).
    if (proceed && !proceed()) return {importer_text::kFailedKept, L"stopped"};
    std::wstring registryError;
    if (!ReplaceUserKey(settings, kMainKey, kRegFileRoot, &registryError))
        return rollBack({importer_text::kFailedKept, L"8: " + registryError});
    EndSwitch(base);
    return {};
}

}  // namespace vp
