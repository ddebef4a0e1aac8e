#include "platform/package_import.h"

#include <vector>

#include "core/settings_store.h"
#include "platform/handles.h"
#include "platform/registry_transfer.h"
#include "platform/registry_store.h"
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
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring out = text ? text : L"";
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' ' || out.back() == L'.'))
        out.pop_back();
    return out.empty() ? L"error " + std::to_wstring(code) : out;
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

// Undoes moves in reverse order; best effort (a move that fails now leaves the file where
// it is, under a name that says where it came from).
void Undo(std::vector<Move>& moves) {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        MoveFileExW(it->to.c_str(), it->from.c_str(), MOVEFILE_WRITE_THROUGH);
    moves.clear();
}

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
    win::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, *processId));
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

ImportOutcome ImportIntoFolder(const ImportPackage& package, std::wstring_view folderText) {
    const std::wstring folder = TrimFolder(folderText);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (folder.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {importer_text::kFolderMissing, folder};
    const std::wstring base = folder.back() == L'\\' ? folder : folder + L"\\";

    // Writable? A test file that deletes itself.
    {
        win::UniqueKernelHandle probe(CreateFileW((base + L"tmp.tmp").c_str(), GENERIC_WRITE, 0,
                                                  nullptr, CREATE_ALWAYS,
                                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!probe) {
            const DWORD error = GetLastError();
            if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
                return {importer_text::kAccessDenied, folder};
            return Failed(L"1", error);
        }
    }

    // 1. Stage every new file.
    const std::wstring staging = base + kStagingName;
    EmptyAndRemoveFolder(staging);  // left over from an import that was killed
    if (!CreateDirectoryW(staging.c_str(), nullptr)) {
        const DWORD error = GetLastError();
        return error == ERROR_ACCESS_DENIED ? ImportOutcome{importer_text::kAccessDenied, folder}
                                            : Failed(L"2", error);
    }
    for (const ImportFile& file : package.notes) {
        DWORD error = 0;
        if (!WriteNewFile(staging + L"\\" + file.name, file.bytes, &error)) {
            EmptyAndRemoveFolder(staging);
            return Failed(L"3 " + file.name, error);
        }
    }

    // 2. Old notes into "old".
    const std::wstring backup = base + kBackupName;
    if (!CreateDirectoryW(backup.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        const DWORD error = GetLastError();
        EmptyAndRemoveFolder(staging);
        return Failed(L"4", error);
    }
    std::vector<Move> moved;
    auto rollBack = [&](std::wstring_view step, DWORD error) {
        Undo(moved);
        EmptyAndRemoveFolder(staging);
        return Failed(step, error);
    };
    for (const std::wstring& name : NoteFilesIn(folder)) {
        Move move{base + name, backup + L"\\" + FreeName(backup, name)};
        if (!MoveFileExW(move.from.c_str(), move.to.c_str(), MOVEFILE_WRITE_THROUGH))
            return rollBack(L"5 " + name, GetLastError());
        moved.push_back(std::move(move));
    }
    // 3. New notes in.
    for (const ImportFile& file : package.notes) {
        Move move{staging + L"\\" + file.name, base + file.name};
        if (!MoveFileExW(move.from.c_str(), move.to.c_str(), MOVEFILE_WRITE_THROUGH))
            return rollBack(L"6 " + file.name, GetLastError());
        moved.push_back(std::move(move));
    }
    // 4. Settings: the present ones kept beside the old notes, then replaced.
    RegFile settings = package.settings;
    RewriteNotesFolder(settings, folder);
    if (const auto present = ExportUserKey(kMainKey, kRegFileRoot)) {
        const std::wstring name = FreeName(backup, std::wstring(kSettingsBackupName) + L".reg");
        DWORD error = 0;
        if (!WriteNewFile(backup + L"\\" + name, WriteRegFile(*present), &error))
            return rollBack(L"7", error);
    }
    std::wstring registryError;
    if (!ReplaceUserKey(settings, kMainKey, kRegFileRoot, &registryError)) {
        Undo(moved);
        EmptyAndRemoveFolder(staging);
        return {importer_text::kFailedKept, L"8: " + registryError};
    }
    EmptyAndRemoveFolder(staging);
    return {};
}

}  // namespace vp
