// Notes: building the tree of 999 side notes at start, switching between two 1 MB notes and
// the autosave pass, each against plain file work of the same data in this run. The switch
// and the autosave write durably (temp file, flush, replace), so their baselines do too: the
// ratio shows only our own overhead.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "../bench_timing.h"
#include "core/memory_store.h"
#include "notes/note_files.h"
#include "notes/note_switch.h"
#include "notes/note_texts.h"
#include "notes/note_tree.h"
#include "platform/fresh_pages.h"
#include "platform/win_ansi_codec.h"
#include "platform/win_file_system.h"

namespace {

// Median rather than best, in milliseconds: runs of 3, 9 and 4 ms sort to 3, 4, 9 and give 4.
template <typename Work>
double Millis(Work work, int rounds) {
    return vp::bench::MedianSeconds(rounds, work) * 1e3;
}

// Every text request gets the same fixed string, so the tree build does not vary with the text
// asked for.
class Texts : public vp::NoteTexts {
  public:
    std::wstring Text(int, std::wstring_view) const override { return L"Vellumpad"; }
};

// Only text, caption and zx hold state. Caret, images, tree selection and focus are ignored. Every
// error question answers Abort and doubtful decryption is refused, so a failing read or save is
// not retried inside the timing.
class BenchView : public vp::NoteView {
  public:
    // As the window's view does: a copy into a fresh buffer, its pages brought in at once.
    std::wstring Text() const override {
        std::wstring copy;
        vp::win::ResizeFresh(copy, text.size());
        copy.assign(text);
        return copy;
    }
    // The window's view hands out the edit control's own buffer: this one hands out its own.
    void UseText(const std::function<void(std::wstring_view)>& use) const override { use(text); }
    // Copied into the buffer the text lives in, as the edit control copies what it is given.
    void SetText(std::wstring_view t) override { text = t; }
    size_t Caret() const override { return 0; }
    void SetCaret(size_t) override {}
    void ShowImage(std::wstring_view) override {}
    void HideImage() override {}
    void SetCaption(std::wstring_view c) override { caption = c; }
    std::wstring Caption() const override { return caption; }
    void CheckOption(int) override {}
    void ShowZxControls(bool) override {}
    std::wstring ZxText() const override { return zx; }
    void SetZxText(std::wstring_view t) override { zx = t; }
    void SetZxScroll(int) override {}
    void SelectTreeNode(int, wchar_t) override {}
    void FocusText() override {}
    bool KeyboardBrowsingTree() const override { return false; }
    vp::ErrorChoice AskSaveError(int, vp::FileError) override { return vp::ErrorChoice::Abort; }
    vp::ErrorChoice AskReadError(int, vp::FileError) override { return vp::ErrorChoice::Abort; }
    bool ConfirmDoubtfulDecryption() override { return false; }
    // main writes a note number into zx (5, 6 or 7) before each ShowNote(4), and those are the
    // numbers whose files it fills.
    std::wstring text, caption, zx = L"4";
};

// Unflushed and without a temporary file: it only seeds the 999 note files, outside any timing.
void PlainWrite(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The same durability the notes get: a temporary file written and flushed, then moved over
// the old one.
void DurableWrite(const std::wstring& path, const std::string& bytes) {
    // The temporary name sits beside the target, so each call overwrites the same .tmp file before
    // moving it.
    const std::wstring temp = path + L".tmp";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Flushing before the move keeps this baseline as durable as the writes it is compared with.
    // Without it, the disk wait would fall on one side of the ratio only.
    FlushFileBuffers(file);
    CloseHandle(file);
    MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

std::string PlainRead(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    // One read sized by the low 32 bits of the file size, enough for the 4 KB and 1 MB files here.
    std::string data(static_cast<size_t>(GetFileSize(file, nullptr)), '\0');
    DWORD got = 0;
    ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &got, nullptr);
    CloseHandle(file);
    return data;
}

using vp::bench::PrintRatio;

}  // namespace

int main() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id in the folder name keeps two runs at the same time from sharing files.
    const std::wstring folder =
        std::wstring(temp) + L"vpnotesbench" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);

    vp::MemoryStore store;
    store.CreateKey(vp::kMainKey, vp::RegRoot::CurrentUser);
    vp::win::WinFileSystem files;
    const vp::win::WinAnsiCodec codec;
    const Texts texts;

    // 999 side notes of 4 KB in 10 categories.
    const std::string note4k(4096, 'n');
    std::wstring categories[10];
    // Each note gets a value, a 4 KB file and a place in categories[n % 10]. Note 1 goes to slot 1
    // and note 10 to slot 0, so zzK1 (slot 0) lists 10, 20 … 990.
    for (int n = 1; n <= 999; ++n) {
        store.Set(vp::SideNoteValueName(n), L"\tNote " + std::to_wstring(n) + L"_");
        PlainWrite(vp::InternalNoteFilePath(folder, n), note4k);
        categories[n % 10] += std::to_wstring(n) + L";";
    }
    for (int j = 1; j <= 10; ++j) {
        store.Set(L"zzK" + std::to_wstring(j),
                  L"Category " + std::to_wstring(j) + L";" + categories[j - 1]);
    }
    // This matches the ten zzK values written above.
    store.Set(L"zzKMax", L"10");

    std::printf("notes: 999 side notes of 4 KB, two 1 MB notes\n");
    vp::NoteTreeModel tree;
    // The same tree object is rebuilt in each of the 20 rounds, together with the notes menu scan.
    const double build = Millis(
        [&] {
            tree.Build(store, texts);
            vp::ScanNotesMenu(store);
        },
        20);
    // Only 3 rounds for the baseline: 999 file reads per round already make it slow.
    const double readAll = Millis(
        [&] {
            for (int n = 1; n <= 999; ++n) PlainRead(vp::InternalNoteFilePath(folder, n));
        },
        3);
    PrintRatio("tree build + notes menu (999 entries)", build, "plain read of the 999 files",
               readAll, 0);

    const std::string big(1 << 20, 'b');
    // The 1 MB contents overwrite the 4 KB files written earlier for notes 5 and 6.
    files.WriteAtomic(vp::InternalNoteFilePath(folder, 5), big);
    files.WriteAtomic(vp::InternalNoteFilePath(folder, 6), big);
    BenchView view;
    vp::NoteSwitch notes(view, store, files, codec, texts, folder);
    view.zx = L"5";
    // Shown once before the timing, so the first timed round already switches away from a loaded
    // note; which therefore starts at 6.
    notes.ShowNote(4);
    int which = 6;
    const double switching = Millis(
        [&] {
            view.zx = std::to_wstring(which);
            notes.ShowNote(4);
            // This alternates 6, 5, 6 …, so every round shows the note that is not currently
            // shown.
            which = which == 5 ? 6 : 5;
        },
        20);
    const std::wstring plainBig = folder + L"\\plain.big";
    // One durable 1 MB write and one 1 MB read per round, matching a switch that saves the note it
    // leaves and loads the one it shows.
    const double plainSwitch = Millis(
        [&] {
            DurableWrite(plainBig, big);
            PlainRead(plainBig);
        },
        20);
    PrintRatio("switch between two 1 MB notes", switching, "durable 1 MB write + read", plainSwitch,
               1.5);

    view.zx = L"7";
    notes.ShowNote(4);
    // 4096 characters make the shown side note 4 KB, the size of note4k in the baseline.
    view.text.assign(4096, L'a');
    const std::wstring quick = L"quick text";
    // Only the main text's length is taken, filled with 'm'. When it is empty, the baseline skips
    // that write.
    const std::string mainText(notes.MainText().size(), 'm');
    const double autosave = Millis([&] { vp::RunAutosavePass(notes, files, codec, quick); }, 50);
    const double plainAutosave = Millis(
        [&] {
            // Three durable writes per round: the main text, the quick text and the 4 KB side
            // note.
            if (!mainText.empty()) DurableWrite(folder + L"\\p1", mainText);
            DurableWrite(folder + L"\\p2", "quick text");
            DurableWrite(folder + L"\\p3", note4k);
        },
        50);
    PrintRatio("autosave pass (4 KB side note)", autosave, "durable writes of the same files",
               plainAutosave, 1.5);

    // Every file in the folder, leftover .tmp files included, is deleted first, since
    // RemoveDirectoryW removes only an empty folder.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileW((folder + L"\\" + data.cFileName).c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
    return 0;
}
