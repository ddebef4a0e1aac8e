// vptransf.exe: the importer at the front of every export package. Started from the package
// file, it reads the data appended to its own file, checks all of it, asks for the notes
// folder, stops a running Vellumpad, replaces the notes and settings, and starts Vellumpad.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "base/guarded.h"
#include "core/settings_store.h"
#include "core/settings_keys.h"
#include "core/text_catalogue.h"
#include "importer_window.h"
#include "platform/handles.h"
#include "platform/package_import.h"
#include "platform/registry_store.h"
#include "platform/win_ansi_codec.h"
#include "platform/win_file_system.h"
#include "transfer/import_package.h"
#include "transfer/importer_texts.h"

namespace {

using namespace vp;

constexpr wchar_t kDownloadPage[] = L"https://vellumpad.example.org/download";
constexpr wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvel Vellumpad_is1";

std::wstring OwnPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

std::wstring FolderPath(int csidl) {
    wchar_t path[MAX_PATH];
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? path
                                                                                          : L"";
}

int ChooseImporterLanguage(SettingsStore& store) {
    const std::wstring stored = store.Get(setting::kLanguage);
    if (!stored.empty() && stored.find_first_not_of(L"0123456789") == std::wstring::npos &&
        stored.size() < 7 && IsLanguageOffset(std::stoi(stored)))
        return std::stoi(stored);
    return LanguageOffsetForLangId(GetSystemDefaultLangID());
}

struct Installation {
    bool installed = false;
    std::wstring program;  // the installed vellumpad.exe when known
};

// The installer's uninstall entry, in the 64-bit and the 32-bit view (the 64-bit setup writes
// the one, the 32-bit setup the other, whichever build of the importer reads them).
std::wstring UninstallValue(const wchar_t* name) {
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        win::UniqueRegKey key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_QUERY_VALUE | view,
                          key.put()) != ERROR_SUCCESS)
            continue;
        wchar_t value[MAX_PATH * 2] = {};
        DWORD type = 0, bytes = sizeof value - sizeof(wchar_t);
        if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &bytes) == ERROR_SUCCESS &&
            type == REG_SZ && value[0])
            return value;
    }
    return {};
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Installed: the program is in the folder the installer recorded, or in Program Files (64 or
// 32 bit), or the settings or the uninstall entry say so (then it is not started afterwards).
Installation FindInstallation(SettingsStore& store) {
    std::vector<std::wstring> folders;
    if (std::wstring location = UninstallValue(L"InstallLocation"); !location.empty()) {
        if (location.size() > 1 && location.front() == L'"' && location.back() == L'"')
            location = location.substr(1, location.size() - 2);
        folders.push_back(location);
    }
    for (const int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86})
        if (const std::wstring programs = FolderPath(csidl); !programs.empty())
            folders.push_back(programs + L"\\Vellumpad");
    for (std::wstring folder : folders) {
        while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
        if (IsFile(folder + L"\\vellumpad.exe")) return {true, folder + L"\\vellumpad.exe"};
    }
    return {
        store.Get(setting::kInitialised) == L"ja" || !UninstallValue(L"UninstallString").empty(),
        {}};
}

void Show(int language, int id, std::wstring_view detail, UINT icon) {
    MessageBoxW(nullptr, ImporterText(id, language, detail).c_str(),
                ImporterText(importer_text::kTitle, language).c_str(),
                MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // the folder browser needs it

    RegistryStore store;
    const int language = ChooseImporterLanguage(store);

    // An import killed in the middle of its switch is completed before anything else, with
    // the program ended first, as for an import.
    if (const std::wstring pending = PendingImportFolder(); HasInterruptedImport(pending)) {
        const bool stopped = StopRunningProgram(kProgramExitWaitMs);
        const ImportOutcome finished =
            stopped ? FinishInterruptedImport(pending) : ImportOutcome{-1, {}};
        const bool done = finished.textId == 0;
        Show(language, done ? importer_text::kEarlierFinished : importer_text::kEarlierPending,
             pending, done ? MB_ICONINFORMATION : MB_ICONSTOP);
        if (!done) return 1;
    }

    ImportPackage package;
    // A package this process cannot hold (a 32-bit program, a large external note) is refused
    // like a damaged one instead of ending the program.
    Guarded(
        "importer: read package",
        [&] {
            win::WinFileSystem fs;
            const auto own = fs.ReadAll(OwnPath());
            if (own)
                package = LoadImportPackage(*own);
            else
                package.refusal = ImportRefusal::NoData;
        },
        [&](std::string_view what) {
            package = ImportPackage{};
            package.refusal = ImportRefusal::Damaged;
            package.detail = std::wstring(what.begin(), what.end());
        });
    switch (package.refusal) {
        case ImportRefusal::None:
            break;
        case ImportRefusal::NoData:
            Show(language, importer_text::kNoData, {}, MB_ICONINFORMATION);
            return 1;
        case ImportRefusal::Damaged:
            Show(language, importer_text::kDamaged, package.detail, MB_ICONSTOP);
            return 1;
        case ImportRefusal::ForbiddenFile:
            Show(language, importer_text::kForbiddenFile, package.detail, MB_ICONSTOP);
            return 1;
        case ImportRefusal::ForeignKey:
            Show(language, importer_text::kForeignKey, package.detail, MB_ICONSTOP);
            return 1;
    }

    const Installation installation = FindInstallation(store);
    if (!installation.installed &&
        MessageBoxW(nullptr, ImporterText(importer_text::kNotInstalled, language).c_str(),
                    ImporterText(importer_text::kTitle, language).c_str(),
                    MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES)
        ShellExecuteW(nullptr, L"open", kDownloadPage, nullptr, nullptr, SW_SHOWNORMAL);

    std::wstring documents = FolderPath(CSIDL_PERSONAL);
    const std::wstring preset =
        (documents.empty() ? std::wstring(L"C:\\program files") : documents) + L"\\Vellumpad";
    CreateDirectoryW(preset.c_str(), nullptr);  // an existing folder or a failure is no error

    const win::WinAnsiCodec codec;
    ImporterWindow window(package, language, codec.Decode(package.exportTime),
                          codec.Decode(package.computerName), preset);
    const INT_PTR result = window.Run();
    if (result == IDOK) {
        if (!installation.program.empty()) {
            Show(language, importer_text::kDoneStarting, {}, MB_ICONINFORMATION);
            ShellExecuteW(nullptr, L"open", installation.program.c_str(), nullptr, nullptr,
                          SW_SHOWNORMAL);
        } else {
            Show(language, importer_text::kDone, {}, MB_ICONINFORMATION);
        }
        return 0;
    }
    if (result == IDABORT)
        Show(language, window.outcome().textId, window.outcome().detail, MB_ICONSTOP);
    return 1;
}
