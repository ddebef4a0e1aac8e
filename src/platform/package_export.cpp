/*
 * Builds an export package in five stages, reporting progress from 0 to 100. It checks that the
 * target can be written, exports the settings key, reads the data folder's note files and the
 * chosen external notes, and packs everything into a ZIP held in memory. It then writes importer
 * plus archive over the target in one atomic step. Any failure returns its step number and a
 * description, and the target itself is written only by that last step. The cancel flag is polled
 * between files, between archive entries and before the final write.
 */
#include "platform/package_export.h"

#include <windows.h>

#include <optional>
#include <string>

#include "base/file_errors.h"
#include "core/settings_store.h"
#include "platform/handles.h"
#include "platform/registry_transfer.h"
#include "platform/win_ansi_codec.h"
#include "platform/win_file_system.h"
#include "transfer/package_format.h"
#include "transfer/zip_archive.h"

namespace vp {

namespace {

// Level 6 is tried first; 9 and then 1 are used only when SurvivesEscaping rejects the archive.
constexpr int kDefaultLevel = 6;
// Levels tried in turn when an archive happens to hold the escaped form of the marker.
constexpr int kOtherLevels[] = {9, 1};

struct PackedFile {
    std::string name;
    std::wstring path;
};

// Converts the UTC write time to local time, then to the DOS date and time a ZIP entry holds. When
// either conversion fails, the stamp stays default-constructed.
ZipTimestamp StampOf(const FILETIME& lastWrite) {
    FILETIME local;
    WORD date = 0, time = 0;
    ZipTimestamp stamp;
    if (FileTimeToLocalFileTime(&lastWrite, &local) &&
        FileTimeToDosDateTime(&local, &date, &time)) {
        stamp.date = date;
        stamp.time = time;
    }
    return stamp;
}

// A note file's bytes and its last write time, through one open handle (a thousand notes: the
// path lookups are a good part of the export's time).
std::optional<std::string> ReadWithStamp(const std::wstring& path, ZipTimestamp& stamp,
                                         FileError& error) {
    win::UniqueKernelHandle file(CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) {
        error = win::WinFileSystem::FromWin32(GetLastError());
        return std::nullopt;
    }
    // Files larger than 0x7fffffff bytes are refused, which keeps each ReadFile request within
    // what a DWORD can hold.
    if (size.QuadPart > 0x7fffffff) {
        error = FileError::TooLarge;
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                      &read, nullptr)) {
            error = win::WinFileSystem::FromWin32(GetLastError());
            return std::nullopt;
        }
        if (read == 0) break;  // shorter now than a moment ago
        done += read;
    }
    // A file that shrank while being read keeps only the bytes actually read; one that grew is cut
    // at the size taken before.
    bytes.resize(done);
    FILETIME lastWrite;
    // Without a readable write time, the entry gets the default stamp instead of failing the
    // export.
    stamp =
        GetFileTime(file.get(), nullptr, nullptr, &lastWrite) ? StampOf(lastWrite) : ZipTimestamp{};
    return bytes;
}

// Keeps the low byte of each UTF-16 unit, so a name made only of ASCII characters comes out
// unchanged.
std::string Narrow(std::wstring_view ascii) {
    std::string out;
    for (const wchar_t c : ascii) out += static_cast<char>(c);
    return out;
}

// The note files the importer accepts: quicktmp.*, QuickText.dat, and transfn*.vp left by an
// earlier import (settings may point at them; they move with the notes folder).
std::vector<PackedFile> DataFolderFiles(const std::wstring& folder) {
    std::vector<PackedFile> files;
    WIN32_FIND_DATAW data;
    // Only the top level of folder is listed; subfolders and their contents are skipped.
    win::UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return files;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::wstring name = data.cFileName;
        if (IsNoteFileName(name)) files.push_back({Narrow(name), folder + L"\\" + name});
    } while (FindNextFileW(find.get(), &data));
    return files;
}

}  // namespace

// Date and time are formatted separately in the user's locale and joined by one space.
std::wstring CurrentExportTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[128] = {}, time[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, 128);
    return std::wstring(date) + L" " + time;
}

std::wstring ComputerNameOrUnknown() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    // On success length holds the name's size without the terminating null, so the string takes
    // exactly those characters.
    if (!GetComputerNameW(name, &length) || length == 0) return L"Unknown";
    return std::wstring(name, length);
}

ExportResult WriteExportPackage(const ExportRequest& request,
                                const std::function<void(int)>& progress,
                                const std::atomic<bool>* cancel) {
    ExportResult result;
    auto fail = [&](int step, std::wstring description) {
        result.step = step;
        result.description = std::move(description);
        return result;
    };
    auto cancelled = [&] { return cancel && cancel->load(); };
    win::WinFileSystem fs;
    std::wstring folder = request.dataFolder;
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();

    // 1. The target must be writable: a probe file beside it, deleted on close.
    {
        // The probe is named target.probe, sits beside the target and vanishes when its handle
        // closes. The target itself is refused when it exists as a folder (IsFolder) or as a
        // read-only file (AccessDenied).
        win::UniqueKernelHandle probe(CreateFileW(
            (request.targetPath + L".probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        const DWORD attributes = GetFileAttributesW(request.targetPath.c_str());
        if (!probe || (attributes != INVALID_FILE_ATTRIBUTES &&
                       (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))) {
            const FileError error = !probe ? win::WinFileSystem::FromWin32(GetLastError())
                                    : (attributes & FILE_ATTRIBUTE_DIRECTORY)
                                        ? FileError::IsFolder
                                        : FileError::AccessDenied;
            result.targetProblem = true;
            return fail(1, FileErrorDescription(error));
        }
    }
    progress(5);

    // 2. The settings, through the registry API.
    std::optional<RegFile> settings = ExportUserKey(kMainKey, kRegFileRoot);
    if (!settings) return fail(2, L"Registry Export not successful");
    // PrepareExportSettings gets the trimmed folder and an existence test, and returns the
    // external notes that go into the archive.
    const std::vector<TransferredNote> external =
        PrepareExportSettings(*settings, folder, request.externalNotes,
                              [&](const std::wstring& path) { return fs.Exists(path); });
    progress(15);

    // 3. The files.
    std::vector<PackedFile> files = DataFolderFiles(folder);
    // Each external note is packed under its TransferNoteName. Any folder file of that name,
    // compared case-insensitively, is dropped first, so the archive holds one entry per name.
    for (const TransferredNote& note : external) {
        // The external file wins over an older transfer file of the same note.
        const std::string name = TransferNoteName(note.number);
        std::erase_if(files, [&](const PackedFile& f) {
            return CompareStringOrdinal(std::wstring(f.name.begin(), f.name.end()).c_str(), -1,
                                        std::wstring(name.begin(), name.end()).c_str(), -1,
                                        TRUE) == CSTR_EQUAL;
        });
        files.push_back({name, note.source});
    }
    std::vector<std::pair<std::string, std::string>> contents;  // name, bytes
    contents.reserve(files.size() + 1);
    contents.push_back({std::string(kRegEntryName), WriteRegFile(*settings)});
    // stamps runs parallel to contents: index 0 is the settings entry with a default stamp, and
    // index i+1 belongs to files[i].
    std::vector<ZipTimestamp> stamps(1, ZipTimestamp{});
    for (size_t i = 0; i < files.size(); ++i) {
        if (cancelled()) return fail(3, L"cancelled");
        FileError error = FileError::None;
        ZipTimestamp stamp;
        auto bytes = ReadWithStamp(files[i].path, stamp, error);
        if (!bytes) return fail(3, files[i].path + L": " + FileErrorDescription(error));
        contents.push_back({files[i].name, std::move(*bytes)});
        stamps.push_back(stamp);
        // Reading fills 15 to 50 percent: with 10 files, after the fifth (i = 4) it reports 15 +
        // 35*5/10 = 32.
        progress(15 + static_cast<int>(35 * (i + 1) / files.size()));
    }

    // 4. The archive; one that would not survive the escaping is written again differently.
    std::string archive;
    bool travels = false;
    int levels[] = {kDefaultLevel, kOtherLevels[0], kOtherLevels[1]};
    // Each level rebuilds the whole archive from contents. The loop stops at the first archive
    // SurvivesEscaping accepts, and travels stays false when all three fail.
    for (const int level : levels) {
        ZipWriter writer(level, kEscapedMarker);
        for (size_t i = 0; i < contents.size(); ++i) {
            if (cancelled()) return fail(4, L"cancelled");
            if (!writer.Add(contents[i].first, contents[i].second, stamps[i]))
                return fail(4, L"Archive too large");
            // Progress is reported for every 32nd entry, starting with the first, across 50 to 80
            // percent.
            if (i % 32 == 0) progress(50 + static_cast<int>(30 * (i + 1) / contents.size()));
        }
        archive = writer.Finish();
        if ((travels = SurvivesEscaping(archive))) break;
    }
    if (!travels) return fail(4, L"The archive cannot be stored in the package");
    progress(80);

    // 5. The package.
    FileError error = FileError::None;
    const auto importer = fs.ReadAll(request.importerPath, &error);
    if (!importer) return fail(5, request.importerPath + L": " + FileErrorDescription(error));
    if (cancelled()) return fail(5, L"cancelled");
    // The time and computer name are encoded by WinAnsiCodec before BuildPackage joins them with
    // the importer and the archive.
    const win::WinAnsiCodec codec;
    const std::string package = BuildPackage(*importer, codec.Encode(request.exportTime),
                                             codec.Encode(request.computerName), archive);
    progress(90);
    // Step 6: the package replaces the target through WriteAtomic. A failure here also sets
    // targetProblem, as step 1 does.
    error = fs.WriteAtomic(request.targetPath, package);
    if (error != FileError::None) {
        result.targetProblem = true;
        return fail(6, FileErrorDescription(error));
    }
    progress(100);
    result.ok = true;
    return result;
}

}  // namespace vp
