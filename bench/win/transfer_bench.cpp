// Export package: writing a package of 999 side notes of 4 KB (settings, archive, importer,
// escaping, atomic write) against zipping the same files with zlib directly (read, deflate,
// one output file written and flushed), side by side in this run. Goal: at most 1.5 times.
#include <windows.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/settings_store.h"
#include "platform/package_export.h"
#include "platform/win_file_system.h"

namespace {

using Clock = std::chrono::steady_clock;
// Every note is exactly kNoteBytes long, and each of the two timings below is the best of kRounds
// runs.
constexpr int kNotes = 999, kNoteBytes = 4096, kRounds = 5;

// BestMillis runs work kRounds times and returns the shortest wall time in milliseconds, so one
// slow round does not count. The start value 1e300 is replaced by the first round.
double BestMillis(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// NoteText builds the same text for the same n on every run. The seed starts from n, and each step
// advances it, picks one of the 12 words from bits 16 and up, and now and then adds a CRLF.
std::string NoteText(int n) {
    std::string text;
    unsigned seed = static_cast<unsigned>(n) * 2654435761u;
    static const char* words[] = {"note ", "remind ",  "Vellumpad ", "meeting ",
                                  "call ", "list ",    "monday ",    "buy ",
                                  "milk ", "project ", "draft ",     "idea "};
    while (text.size() < kNoteBytes) {
        seed = seed * 1103515245 + 12345;
        text += words[(seed >> 16) % 12];
        if ((seed >> 8) % 9 == 0) text += "\r\n";
    }
    // Words are appended until the text reaches 4096 bytes, then it is cut to exactly that size.
    // The cut may split the last word or a CRLF.
    text.resize(kNoteBytes);
    return text;
}

// NoteName pads n to three digits, for example 7 gives "quicktmp.007". All of 1 to 999 fit.
std::wstring NoteName(int n) {
    wchar_t name[32];
    swprintf(name, 32, L"quicktmp.%03d", n);
    return name;
}

}  // namespace

int main() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"vp-transfer-bench";
    CreateDirectoryW(folder.c_str(), nullptr);
    vp::win::WinFileSystem fs;
    // The notes are written before any timing, through the same file system class, so both
    // measurements read the same files.
    for (int n = 1; n <= kNotes; ++n) fs.WriteAtomic(folder + L"\\" + NoteName(n), NoteText(n));
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, std::wstring(vp::kMainKey).c_str(), 0, nullptr, 0,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::printf("cannot write the settings key\n");
        return 1;
    }
    // set writes a REG_SZ value whose byte count includes the terminating null. For example, "abc"
    // gives (3 + 1) * 2 = 8 bytes.
    auto set = [&](const std::wstring& name, const std::wstring& text) {
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    };
    set(L"FldrSavNotZw", folder);
    // Adds one value per note, zzNot1 to zzNot999, next to FldrSavNotZw, which names the note
    // folder.
    for (int n = 1; n <= kNotes; ++n)
        set(L"zzNot" + std::to_wstring(n), L"\tNote " + std::to_wstring(n) + L"_");
    RegCloseKey(key);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);

    vp::ExportRequest request;
    request.dataFolder = folder;
    request.importerPath = self;
    request.targetPath = folder + L"\\package.exe";
    request.exportTime = L"05.03.2024 13:07:42";
    request.computerName = L"BENCH";
    bool ok = true;
    std::wstring failure;
    // Where the time of the last round went, by the progress marks of the steps: settings (15),
    // files read (50), archive (80), package built (90), written (100).
    std::vector<std::pair<int, double>> marks;
    // marks is cleared at the start of each round, so afterwards it holds the last round, not the
    // fastest one.
    const double exportMs = BestMillis([&] {
        marks.clear();
        const auto start = Clock::now();
        // mark records the milliseconds since the round began, only at the five listed
        // percentages. A percentage that repeats right after itself adds no second entry.
        auto mark = [&](int percent) {
            if (percent == 15 || percent == 50 || percent == 80 || percent == 90 || percent == 100)
                if (marks.empty() || marks.back().first != percent)
                    marks.push_back(
                        {percent,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count()});
        };
        const vp::ExportResult result = vp::WriteExportPackage(request, mark);
        // failure keeps the step and description of the first failing round only. ok stays false
        // once any round fails.
        if (!result.ok && ok)
            failure = L"step " + std::to_wstring(result.step) + L": " + result.description;
        ok = ok && result.ok;
    });

    const std::wstring plainTarget = folder + L"\\plain.zz";
    const double plainMs = BestMillis([&] {
        std::string out;
        z_stream zs{};
        // This is raw deflate: negative window bits mean no zlib header or trailer. It uses level
        // 6 and one stream reused for every file.
        deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // The buffer is sized by deflateBound for twice a note's size, so each 4096-byte note
        // compresses in a single Z_FINISH call.
        std::vector<unsigned char> buffer(deflateBound(&zs, kNoteBytes * 2));
        for (int n = 1; n <= kNotes; ++n) {
            const auto data = fs.ReadAll(folder + L"\\" + NoteName(n));
            if (!data) continue;
            // deflateReset also sets total_out back to zero, so the append below takes only this
            // note's compressed bytes.
            deflateReset(&zs);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data->data()));
            zs.avail_in = static_cast<uInt>(data->size());
            zs.next_out = buffer.data();
            zs.avail_out = static_cast<uInt>(buffer.size());
            deflate(&zs, Z_FINISH);
            out.append(reinterpret_cast<const char*>(buffer.data()), zs.total_out);
        }
        deflateEnd(&zs);
        // The concatenated streams go out in one atomic write, which is inside the timed work.
        fs.WriteAtomic(plainTarget, out);
    });

    // The ratio is exportMs / plainMs. For example, 30 ms against 20 ms gives 1.50, exactly at the
    // goal.
    std::printf(
        "export package, 999 notes of 4 KB: %.1f ms; zlib directly: %.1f ms; ratio %.2f (goal <= "
        "1.5)%s\n",
        exportMs, plainMs, exportMs / plainMs, ok ? "" : " EXPORT FAILED");
    std::printf("  steps of the last export (ms at the mark):");
    for (const auto& [percent, ms] : marks) std::printf(" %d%%=%.0f", percent, ms);
    std::printf("\n");
    if (!ok) std::printf("export failed, %ls\n", failure.c_str());
    // The notes, the package and the plain output are removed before the folder, because
    // RemoveDirectoryW only removes an empty folder.
    for (int n = 1; n <= kNotes; ++n) DeleteFileW((folder + L"\\" + NoteName(n)).c_str());
    DeleteFileW(request.targetPath.c_str());
    DeleteFileW(plainTarget.c_str());
    RemoveDirectoryW(folder.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(vp::kMainKey).c_str());
    return ok ? 0 : 1;
}
