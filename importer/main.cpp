// vptransf.exe: the importer at the front of every export package. Started from the package
// file, it reads the data appended to its own file, checks all of it, asks for the notes
// folder, stops a running Vellumpad, replaces the notes and settings, and starts Vellumpad.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "importer_window.h"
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
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

std::wstring FolderPath(int csidl) {
    wchar_t path[MAX_PATH];
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : L"";
}

int ChooseImporterLanguage(SettingsStore& store) {
    const std::wstring stored = store.Get(L"lang");
    if (!stored.empty() && stored.find_first_not_of(L"0123456789") == std::wstring::npos &&
        stored.size() < 7 && IsLanguageOffset(std::stoi(stored)))
        return std::stoi(stored);
    return LanguageOffsetForLangId(GetSystemDefaultLangID());
}

struct Installation {
    bool installed = false;
    std::wstring program;  // the installed vellumpad.exe when known
};

Installation FindInstallation(SettingsStore& store) {
    Installation found;
    std::wstring programs = FolderPath(CSIDL_PROGRAM_FILESX86);
    if (programs.empty()) programs = FolderPath(CSIDL_PROGRAM_FILES);
    if (!programs.empty()) {
        const std::wstring exe = programs + L"\\Vellumpad\\vellumpad.exe";
        const DWORD attributes = GetFileAttributesW(exe.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {true, exe};
    }
    found.installed = store.Get(L"f") == L"ja" ||
                      !store.ReadValue(RegRoot::LocalMachine, kUninstallKey, L"UninstallString").value.empty();
    return found;
}

void Show(int language, int id, std::wstring_view detail, UINT icon) {
    MessageBoxW(nullptr, ImporterText(id, language, detail).c_str(),
                ImporterText(importer_text::kTitle, language).c_str(), MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // the folder browser needs it

    RegistryStore store;
    const int language = ChooseImporterLanguage(store);

    win::WinFileSystem fs;
    const auto own = fs.ReadAll(OwnPath());
    ImportPackage package;
    if (own)
        package = LoadImportPackage(*own);
    else
        package.refusal = ImportRefusal::NoData;
    switch (package.refusal) {
        case ImportRefusal::None: break;
        case ImportRefusal::NoData: Show(language, importer_text::kNoData, {}, MB_ICONINFORMATION); return 1;
        case ImportRefusal::Damaged: Show(language, importer_text::kDamaged, package.detail, MB_ICONSTOP); return 1;
        case ImportRefusal::ForbiddenFile: Show(language, importer_text::kForbiddenFile, package.detail, MB_ICONSTOP); return 1;
        case ImportRefusal::ForeignKey: Show(language, importer_text::kForeignKey, package.detail, MB_ICONSTOP); return 1;
    }

    const Installation installation = FindInstallation(store);
    if (!installation.installed &&
        MessageBoxW(nullptr, ImporterText(importer_text::kNotInstalled, language).c_str(),
                    ImporterText(importer_text::kTitle, language).c_str(),
                    MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES)
        ShellExecuteW(nullptr, L"open", kDownloadPage, nullptr, nullptr, SW_SHOWNORMAL);

    std::wstring documents = FolderPath(CSIDL_PERSONAL);
    const std::wstring preset = (documents.empty() ? std::wstring(L"C:\\program files") : documents) + L"\\Vellumpad";
    CreateDirectoryW(preset.c_str(), nullptr);  // an existing folder or a failure is no error

    const win::WinAnsiCodec codec;
    ImporterWindow window(package, language, codec.Decode(package.exportTime),
                          codec.Decode(package.computerName), preset);
    const INT_PTR result = window.Run();
    if (result == IDOK) {
        if (!installation.program.empty()) {
            Show(language, importer_text::kDoneStarting, {}, MB_ICONINFORMATION);
            ShellExecuteW(nullptr, L"open", installation.program.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        } else {
            Show(language, importer_text::kDone, {}, MB_ICONINFORMATION);
        }
        return 0;
    }
    if (result == IDABORT) Show(language, window.outcome().textId, window.outcome().detail, MB_ICONSTOP);
    return 1;
}
