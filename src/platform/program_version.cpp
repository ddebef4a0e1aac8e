/*
 * Reads major, minor and build from the fixed file information in a module's version resource,
 * falling back to RunningVersion() for this process when its file carries none.
 */
#include "platform/program_version.h"

#include <vector>

namespace vp::win {

std::optional<ProgramVersion> ModuleVersion(HMODULE module) {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
    if (!resource) return std::nullopt;
    HGLOBAL loaded = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) return std::nullopt;
    // VerQueryValue may write into the block: it gets a copy.
    std::vector<BYTE> block(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // The "\\" query returns the VS_FIXEDFILEINFO root. A short block or a wrong signature counts
    // as no version.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != VS_FFI_SIGNATURE) {
        return std::nullopt;
    }
    // Only three parts are kept: dwFileVersionMS 0x00040002 and dwFileVersionLS 0x00070003 give
    // 4.2.7, and the revision word is dropped.
    return ProgramVersion{static_cast<int>(HIWORD(info->dwFileVersionMS)),
                          static_cast<int>(LOWORD(info->dwFileVersionMS)),
                          static_cast<int>(HIWORD(info->dwFileVersionLS))};
}

ProgramVersion ResourceVersion() {
    return ModuleVersion(GetModuleHandleW(nullptr)).value_or(RunningVersion());
}

}  // namespace vp::win
