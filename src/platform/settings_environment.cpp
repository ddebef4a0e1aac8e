/*
 * Gathers the system facts the settings layer needs into one SettingsEnvironment: decimal
 * separator, font character set, button colour, Windows version, and where this program lives. The
 * locale's word for True and the My Documents folder are stored as functions, evaluated only when
 * the settings code calls them.
 */
#include "platform/settings_environment.h"

#include <windows.h>
#include <oleauto.h>
#include <shlobj.h>

#include <vector>

#include "platform/file_helpers.h"

namespace vp {

namespace {

std::wstring TrueWord() {
    // The word old versions wrote for True follows the system locale ("Wahr" in German).
    BSTR text = nullptr;
    std::wstring word = L"True";
    if (SUCCEEDED(VarBstrFromBool(VARIANT_TRUE, LOCALE_SYSTEM_DEFAULT, VAR_LOCALBOOL, &text)) &&
        text) {
        // An empty or failed conversion keeps the English "True".
        if (SysStringLen(text) > 0) word.assign(text, SysStringLen(text));
        SysFreeString(text);
    }
    return word;
}

int StandardFontCharset() {
    LOGFONTW font{};
    // GetObjectW must fill the whole LOGFONTW; any other size falls back to DEFAULT_CHARSET.
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) != sizeof font)
        return DEFAULT_CHARSET;
    return font.lfCharSet;
}

void ReadWindowsVersion(SettingsEnvironment& environment) {
    // GetVersionEx reports what the manifest allows; the major version is enough here.
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL ok = GetVersionExW(&info);
#pragma GCC diagnostic pop
    // On failure both version flags keep the defaults SettingsEnvironment gives them.
    if (!ok) return;
    environment.ntFamily = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
    environment.windows2000OrLater = environment.ntFamily && info.dwMajorVersion >= 5;
}

}  // namespace

ProgramLocation CurrentProgramLocation() {
    ProgramLocation location;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return location;
        // A truncated path comes back as the full buffer length, so only a shorter result is
        // complete. The buffer doubles from MAX_PATH; at 32768 characters it gives up and returns
        // an empty location.
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            const size_t slash = path.find_last_of(L'\\');
            std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
            location.folder = slash == std::wstring::npos ? L"" : path.substr(0, slash);
            // Only a final ".exe" is cut, in any letter case: "C:\Tools\Pad.EXE" gives folder
            // "C:\Tools" and file name "Pad".
            if (file.size() > 4 && _wcsicmp(file.c_str() + file.size() - 4, L".exe") == 0)
                file.resize(file.size() - 4);
            location.fileName = file;
            return location;
        }
        if (buffer.size() >= 32768) return location;
        buffer.resize(buffer.size() * 2);
    }
}

SettingsEnvironment ReadSettingsEnvironment() {
    SettingsEnvironment environment;
    environment.decimalSeparator = SystemDecimalSeparator();
    environment.findTrueWord = TrueWord;
    environment.systemCharset = StandardFontCharset();
    environment.buttonFaceColour = GetSysColor(COLOR_BTNFACE);
    ReadWindowsVersion(environment);
    environment.systemCalculatorExists = FileExists(L"calc.exe");
    environment.program = CurrentProgramLocation();
    environment.findMyDocuments = [] { return SpecialFolderPath(CSIDL_PERSONAL); };
    return environment;
}

}  // namespace vp
