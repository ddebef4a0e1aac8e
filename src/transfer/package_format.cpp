#include "transfer/package_format.h"

namespace vp {

namespace {

// Header texts are short; a longer "text" means the marker found is not a package's.
constexpr size_t kMaxHeaderText = 256;

std::string ReplaceAll(std::string_view in, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(in.size() + in.size() / 64);
    size_t start = 0;
    for (size_t at = in.find(from); at != std::string_view::npos; at = in.find(from, start)) {
        out.append(in.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(in.substr(start));
    return out;
}

std::string HeaderText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '|' || c == '\0') c = ' ';
    return out;
}

}  // namespace

std::string PackageMarker() {
    // Assembled from a volatile key so the compiler cannot fold it into a constant.
    static volatile char key = 0x20;
    std::string marker(4, '\0');
    marker[1] = static_cast<char>('v' ^ key);
    marker[2] = static_cast<char>('P' ^ key);
    marker[3] = static_cast<char>('C' ^ key);
    return marker;
}

std::string EscapeArchive(std::string_view archive) {
    return ReplaceAll(archive, PackageMarker(), kEscapedMarker);
}

std::string UnescapeArchive(std::string_view escaped) {
    return ReplaceAll(escaped, kEscapedMarker, PackageMarker());
}

bool SurvivesEscaping(std::string_view archive) {
    // Unescaping only ever turns the escaped form back; an archive round-trips exactly when it
    // does not contain that form itself. The escaping can create it only from a marker, which
    // is undone again.
    return UnescapeArchive(EscapeArchive(archive)) == archive;
}

std::string BuildPackage(std::string_view importer, std::string_view exportTime,
                         std::string_view computerName, std::string_view archive) {
    std::string out;
    out.reserve(importer.size() + archive.size() + archive.size() / 64 + 64);
    out.append(importer);
    out.append(PackageMarker());
    out.append(HeaderText(exportTime));
    out += '|';
    out.append(HeaderText(computerName));
    out += '|';
    out.append(EscapeArchive(archive));
    return out;
}

std::optional<PackageContents> ParsePackage(std::string_view file, PackageError* error) {
    auto fail = [&](PackageError e) -> std::optional<PackageContents> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (error) *error = PackageError::None;
    const size_t marker = file.rfind(PackageMarker());
    if (marker == std::string_view::npos) return fail(PackageError::NoMarker);
    const size_t timeStart = marker + 4;
    const size_t timeEnd = file.find('|', timeStart);
    if (timeEnd == std::string_view::npos || timeEnd - timeStart > kMaxHeaderText)
        return fail(PackageError::BadHeader);
    const size_t nameEnd = file.find('|', timeEnd + 1);
    if (nameEnd == std::string_view::npos || nameEnd - timeEnd - 1 > kMaxHeaderText)
        return fail(PackageError::BadHeader);
    PackageContents contents;
    contents.exportTime = std::string(file.substr(timeStart, timeEnd - timeStart));
    contents.computerName = std::string(file.substr(timeEnd + 1, nameEnd - timeEnd - 1));
    contents.archive = UnescapeArchive(file.substr(nameEnd + 1));
    return contents;
}

std::wstring DefaultPackagePath(std::wstring_view desktop, int year, int month, int day) {
    std::wstring path(desktop);
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    return path + L"\\vp" + std::to_wstring(year) + L"-" + std::to_wstring(month) + L"-" +
           std::to_wstring(day) + L".exe";
}

}  // namespace vp
